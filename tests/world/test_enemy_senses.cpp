/*
 * Checks how an enemy sees, turns, shoots, follows a route and is drawn. Sight tests read a flat
 * walk layer that starts open and gets blocked cells as needed, while route tests plan on an open
 * layer and then call FollowPath once per step. Shooting appends to a bullet vector owned by the
 * test and depends on a counter that each call advances. The drawing tests use the shared sprite
 * fixture, which puts the game state back afterwards, and depend on how many draws came before.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/Types.h"
#include "world/Enemy.h"
#include "world/Player.h"
#include "world/Scene.h"

#include "sprite_frame.h"

namespace {

// An open walk layer with the enemy near the middle of the map.
class EnemySenses : public ::testing::Test {
protected:
    // Both are multiples of 32, so the enemy starts on the corner of column 30, row 37, and adding
    // 32 to either moves exactly one cell.
    static constexpr int EX = 960;
    static constexpr int EY = 1184;

    // The layer is stored row by row. The indices are not checked, so callers must stay inside the
    // map.
    void Set(int column, int row, int value) { walk[row * MAP_COLUMNS + column] = value; }

    // The test framework builds a new fixture for each test, so cells blocked in one test are free
    // again in the next.
    std::vector<int> walk = std::vector<int>(MAP_CELLS, WALK_FREE);
};

TEST(EnemySetup, StatsByTypeAndDifficulty) {
    struct Case {
        int type, difficulty, health, weapon, speed, fireDelay;
        bool bossToggle;
    };
    const Case cases[] = {
        {CHAR_GUNNER, 1, 50, WEAPON_ENEMY, 1, 80, false},
        {CHAR_GUNNER, 3, 150, WEAPON_ENEMY, 1, 80, false},
        {CHAR_MACHINEGUNNER, 2, 150, WEAPON_MACHINEGUN, 1, 80, false},
        {CHAR_MACHINEGUNNER, 3, 225, WEAPON_MACHINEGUN, 1, 80, false},
        {CHAR_BOSS, 2, 500, WEAPON_MACHINEGUN, 2, 20, true},
        {CHAR_BOSS, 3, 750, WEAPON_MACHINEGUN, 2, 20, true},
    };
    for (const Case& c : cases) {
        // Health is a base times the difficulty: 50 for a gunner, 75 for a machinegunner and 250
        // for a boss, so a machinegunner at 3 has 225. The position (96, 224) divides by 32 to
        // tile (3, 7).
        cEnemy enemy(c.type, 96, 224, DIR_LEFT, c.difficulty);
        EXPECT_EQ(enemy.health, c.health) << c.type << "/" << c.difficulty;
        EXPECT_EQ(enemy.weapon, c.weapon);
        EXPECT_EQ(enemy.speed, c.speed);
        EXPECT_EQ(enemy.fireDelay, c.fireDelay);
        EXPECT_EQ(enemy.bossToggle, c.bossToggle);
        EXPECT_EQ(enemy.direction, DIR_LEFT);
        EXPECT_EQ(enemy.tileX, 3);
        EXPECT_EQ(enemy.tileY, 7);
        // Shots come at multiples of the delay and 0 is one of them, so starting at 1 makes a new
        // enemy wait nearly a full delay before its first shot.
        EXPECT_EQ(enemy.fireCounter, 1);
        EXPECT_EQ(enemy.repathCounter, 8);
        EXPECT_EQ(enemy.enemyState, ENEMY_IDLE);
        EXPECT_FALSE(enemy.HasTarget());
        EXPECT_TRUE(enemy.path.IsStopped());
    }
}

TEST_F(EnemySenses, FieldOfViewByFacing) {
    // The eight compass points and the eight points between them, all inside
    // the enemy's own cell, so that only the field of view decides.
    const int offsets[16][2] = {
        {0, -8}, {0, 8},  {8, 0},   {-8, 0},  {8, -8}, {-8, -8}, {8, 8},  {-8, 8},
        {8, -4}, {4, -8}, {-4, -8}, {-8, -4}, {8, 4},  {4, 8},   {-4, 8}, {-8, 4},
    };
    struct Case {
        int facing;
        const char* seen;  // one flag per offset
    };
    // A straight facing sees its half of the plane including the border: DIR_UP accepts (8, 0) but
    // not (8, 4). A diagonal facing rejects the four points lying exactly on an axis but reaches
    // past the axes: DIR_UP_RIGHT accepts (8, 4) and (-4, -8), not (0, -8).
    const Case cases[] = {
        {DIR_UP, "1011110011110000"},         {DIR_DOWN, "0111001100001111"},
        {DIR_RIGHT, "1110101011001100"},      {DIR_LEFT, "1101010100110011"},
        {DIR_UP_RIGHT, "0000100011101000"},   {DIR_UP_LEFT, "0000010001110001"},
        {DIR_DOWN_RIGHT, "0000001010001110"}, {DIR_DOWN_LEFT, "0000000100010111"},
    };
    // Half a tile in, at x 976, so offsets of up to 8 give 968 to 984, which all divide to column
    // 30. No wall can then affect the result.
    const int cx = EX + 16;
    const int cy = EY + 16;
    for (const Case& c : cases) {
        cEnemy enemy(CHAR_GUNNER, cx, cy, c.facing, 1);
        std::string seen;
        for (const auto& o : offsets) {
            seen += enemy.CanSee(cx + o[0], cy + o[1], walk.data()) ? '1' : '0';
        }
        EXPECT_EQ(seen, c.seen) << "facing " << c.facing;
    }
}

TEST_F(EnemySenses, SightPassesFreeAndOccupiedCellsOnly) {
    struct Case {
        int cell;
        bool seen;
    };
    const Case cases[] = {{WALK_FREE, true}, {WALK_OCCUPIED, true},
                          {WALK_BOX, false}, {WALK_DOOR, false},
                          {0, false},        {7, false}};
    for (const Case& c : cases) {
        // The tested cell is column 32, halfway between the enemy in column 30 and the target in
        // column 34. Each case overwrites the same cell, so no earlier value remains.
        Set(EX / 32 + 2, EY / 32, c.cell);
        cEnemy enemy(CHAR_GUNNER, EX, EY, DIR_RIGHT, 1);
        EXPECT_EQ(enemy.CanSee(EX + 128, EY, walk.data()), c.seen) << "cell " << c.cell;
        // Sight is symmetric here: the player's side of the wall does not matter.
        cEnemy across(CHAR_GUNNER, EX + 128, EY, DIR_LEFT, 1);
        EXPECT_EQ(across.CanSee(EX, EY, walk.data()), c.seen) << "cell " << c.cell;
    }
}

TEST_F(EnemySenses, OwnCellIsSeenWithoutAStep) {
    // Walled in on every side: no ray could pass.
    for (int dc = -1; dc <= 1; ++dc) {
        // Blocks the eight neighbours and leaves the enemy's own cell free.
        for (int dr = -1; dr <= 1; ++dr) {
            if (dc != 0 || dr != 0) {
                Set(EX / 32 + dc, EY / 32 + dr, 0);
            }
        }
    }
    cEnemy enemy(CHAR_GUNNER, EX, EY, DIR_UP, 1);
    // 980 / 32 is still column 30, so no ray is needed, and a target level with an enemy facing up
    // is within its view.
    EXPECT_TRUE(enemy.CanSee(EX + 20, EY + 0, walk.data()));
    EXPECT_TRUE(enemy.CanSee(EX, EY, walk.data()));
    EXPECT_FALSE(enemy.CanSee(EX + 20, EY + 10, walk.data()));  // behind it
    // 1000 / 32 is column 31, a blocked neighbour, so being this close does not help.
    EXPECT_FALSE(enemy.CanSee(EX + 40, EY, walk.data()));
}

TEST_F(EnemySenses, RayThatStepsOverAClippedGoalCellSeesNothing) {
    cEnemy enemy(CHAR_GUNNER, EX, EY, DIR_DOWN_RIGHT, 1);
    // The half-tile samples jump from the enemy's cell diagonally past the
    // player's cell, whose corner the line only clips.
    EXPECT_FALSE(enemy.CanSee(EX + 32, EY + 31, walk.data()));
    // One pixel changes the goal cell: EY + 31 is still row 37, beside the enemy, while EY + 32 is
    // row 38, its diagonal neighbour, which the ray does reach.
    EXPECT_TRUE(enemy.CanSee(EX + 32, EY + 32, walk.data()));
}

TEST(EnemyFacing, FaceTowards) {
    struct Case {
        int from, dx, dy, to;
    };
    // The longer axis decides the facing, so (3, -10) turns up, and equal lengths keep the old
    // one, as (5, -5) and (-1, 1) do. The exact pair (-1, -1) is a special value meaning turn
    // round; it has to be told apart before the equal-length rule, which would otherwise keep the
    // facing.
    const Case cases[] = {
        {DIR_UP, -1, -1, DIR_DOWN},
        {DIR_DOWN, -1, -1, DIR_UP},
        {DIR_RIGHT, -1, -1, DIR_LEFT},
        {DIR_LEFT, -1, -1, DIR_RIGHT},
        {DIR_UP_RIGHT, -1, -1, DIR_DOWN_LEFT},
        {DIR_DOWN_LEFT, -1, -1, DIR_UP_RIGHT},
        {DIR_UP_LEFT, -1, -1, DIR_DOWN_RIGHT},
        {DIR_DOWN_RIGHT, -1, -1, DIR_UP_LEFT},
        {DIR_UP_LEFT, -1, 40, DIR_DOWN},
        {DIR_UP_LEFT, 3, -10, DIR_UP},
        {DIR_UP, 10, -3, DIR_RIGHT},
        {DIR_UP, -10, 3, DIR_LEFT},
        {DIR_UP_LEFT, 0, 0, DIR_UP_LEFT},
        {DIR_UP_LEFT, 5, -5, DIR_UP_LEFT},
        {DIR_DOWN, -1, 1, DIR_DOWN},
    };
    for (const Case& c : cases) {
        cEnemy enemy(CHAR_GUNNER, 0, 0, c.from, 1);
        enemy.FaceTowards(c.dx, c.dy);
        EXPECT_EQ(enemy.direction, c.to) << c.from << " (" << c.dx << ", " << c.dy << ")";
    }
}

TEST(EnemyFacing, FaceTile) {
    struct Case {
        int dc, dr, to;
    };
    const Case cases[] = {
        {0, 0, DIR_LEFT},      {3, 0, DIR_RIGHT},      {-1, 0, DIR_LEFT},
        {0, 2, DIR_DOWN},      {0, -1, DIR_UP},        {2, 2, DIR_DOWN_RIGHT},
        {1, -1, DIR_UP_RIGHT}, {-3, 3, DIR_DOWN_LEFT}, {-1, -1, DIR_UP_LEFT},
        {2, 1, DIR_UP},        {-1, 3, DIR_UP},
    };
    for (const Case& c : cases) {
        // Starts facing up, so the DIR_UP expected for (2, 1) and (-1, 3), which are neither
        // straight nor exactly diagonal, is the facing it already had. The same tile does not keep
        // it: (0, 0) gives DIR_LEFT.
        cEnemy enemy(CHAR_GUNNER, 0, 0, DIR_UP, 1);
        enemy.FaceTile(10, 10, 10 + c.dc, 10 + c.dr);
        EXPECT_EQ(enemy.direction, c.to) << "(" << c.dc << ", " << c.dr << ")";
    }
}

TEST(EnemyShoot, FiresAtMultiplesOfTheDelay) {
    cEnemy enemy(CHAR_MACHINEGUNNER, 320, 320, DIR_RIGHT, 1);
    std::vector<cBullet> bullets;
    // Zero is a multiple of any delay, so the next call fires at once; the constructor's 1 would
    // make it wait.
    enemy.fireCounter = 0;
    bool fired = false;
    enemy.Shoot(&bullets, 3, 4, &fired);
    EXPECT_TRUE(fired);
    ASSERT_EQ(bullets.size(), 1u);
    EXPECT_EQ(enemy.fireCounter, 1);

    float bx = 0;
    float by = 0;
    float dx = 0;
    float dy = 0;
    bullets[0].GetPosition(&bx, &by);
    bullets[0].GetDirection(&dx, &dy);
    // The shot starts 6 pixels in from the enemy's corner, which centres a 20-pixel bullet picture
    // in a 32-pixel body: (32 - 20) / 2 = 6.
    EXPECT_FLOAT_EQ(bx, 326.0f);
    EXPECT_FLOAT_EQ(by, 326.0f);
    EXPECT_FLOAT_EQ(dx, 0.6f);
    EXPECT_FLOAT_EQ(dy, 0.8f);
    EXPECT_EQ(bullets[0].speed, 3);
    EXPECT_EQ(bullets[0].weapon, WEAPON_MACHINEGUN);
    EXPECT_EQ(bullets[0].shooter, CHAR_MACHINEGUNNER);

    // From a counter of 1 the 80th call fires; the ones between only count,
    // and leave fired alone.
    int firedOn = 0;
    for (int call = 1; call <= 80; ++call) {
        // Cleared for each call because Shoot only ever sets the flag; one shared variable would
        // stay true after the first shot.
        bool out = false;
        enemy.Shoot(&bullets, 10, 0, &out);
        if (out) {
            firedOn = call;
            break;
        }
    }
    EXPECT_EQ(firedOn, 80);
    EXPECT_EQ(bullets.size(), 2u);

    // A halved delay fires at its next multiple.
    enemy.fireDelay = 40;
    // The first call sees 39, which is no multiple of 40, and counts on to 40; the second sees 40
    // and fires.
    enemy.fireCounter = 39;
    fired = false;
    enemy.Shoot(&bullets, 10, 0, &fired);
    EXPECT_FALSE(fired);
    enemy.Shoot(&bullets, 10, 0, &fired);
    EXPECT_TRUE(fired);
}

TEST(EnemyShoot, ZeroAimShootsAlongTheFacingAndHits) {
    struct Case {
        int facing;
        float dx, dy;
    };
    const float d = 1.0f / std::sqrt(2.0f);
    const Case cases[] = {{DIR_UP, 0, -1},        {DIR_DOWN, 0, 1},      {DIR_RIGHT, 1, 0},
                          {DIR_LEFT, -1, 0},      {DIR_UP_RIGHT, d, -d}, {DIR_UP_LEFT, -d, -d},
                          {DIR_DOWN_RIGHT, d, d}, {DIR_DOWN_LEFT, -d, d}};
    for (const Case& c : cases) {
        // The player stands exactly where the enemy does.
        cEnemy enemy(CHAR_GUNNER, 320, 320, c.facing, 1);
        cPlayer onTop(CHAR_PLAYER_0, 320, 320);
        // Makes the single Shoot call below fire.
        enemy.fireCounter = 0;
        std::vector<cBullet> bullets;
        bool fired = false;
        enemy.Shoot(&bullets, 0, 0, &fired);
        ASSERT_EQ(bullets.size(), 1u);
        cBullet bullet = bullets[0];
        float dx = 0;
        float dy = 0;
        bullet.GetDirection(&dx, &dy);
        EXPECT_NEAR(dx, c.dx, 1e-6) << "facing " << c.facing;
        EXPECT_NEAR(dy, c.dy, 1e-6) << "facing " << c.facing;
        int ix = 0;
        int iy = 0;
        bool killed = false;
        EXPECT_TRUE(onTop.IsHit(bullet, &ix, &iy, &killed));
        // The reported impact point is the player's position moved 16 pixels along the shot, cut
        // to whole pixels. On a diagonal 0.7071 * 16 = 11.3 becomes 11, giving 331 or 309.
        EXPECT_EQ(ix, 320 + static_cast<int>(c.dx * 16.0));
        EXPECT_EQ(iy, 320 + static_cast<int>(c.dy * 16.0));

        // It flies on at the gunner's speed and hits whoever stands there.
        for (int i = 0; i < 40; ++i) {
            bullet.Move();
        }
        float bx = 0;
        float by = 0;
        bullet.GetPosition(&bx, &by);
        // Forty moves at speed 2 cover 80 pixels from the start at 326.
        EXPECT_NEAR(bx, 326 + 80 * c.dx, 1e-3) << "facing " << c.facing;
        EXPECT_NEAR(by, 326 + 80 * c.dy, 1e-3) << "facing " << c.facing;
        // Taking off the 6-pixel offset puts this player around the bullet just as the shooter
        // was. It is a new player, so the hit on the first one does not affect its health.
        cPlayer ahead(CHAR_PLAYER_1, static_cast<int>(bx) - 6, static_cast<int>(by) - 6);
        EXPECT_TRUE(ahead.IsHit(bullet, &ix, &iy, &killed));
        EXPECT_EQ(ahead.health, 90);
    }
}

TEST(EnemyShoot, RingBurstIsEightBulletsInOrder) {
    cEnemy boss(CHAR_BOSS, 64, 96, DIR_DOWN, 1);
    std::vector<cBullet> bullets;
    boss.RingBurst(&bullets);
    // The expected order is the four straight directions, then the four diagonals. Each is scaled
    // to unit length, so a diagonal has 0.7071 per axis and flies no faster than a straight shot.
    const int aims[8][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}, {1, 1}, {1, -1}, {-1, 1}, {-1, -1}};
    ASSERT_EQ(bullets.size(), 8u);
    for (int i = 0; i < 8; ++i) {
        float bx = 0;
        float by = 0;
        float dx = 0;
        float dy = 0;
        bullets[i].GetPosition(&bx, &by);
        bullets[i].GetDirection(&dx, &dy);
        const float length =
            std::sqrt(static_cast<float>(aims[i][0] * aims[i][0] + aims[i][1] * aims[i][1]));
        EXPECT_FLOAT_EQ(bx, 70.0f);
        EXPECT_FLOAT_EQ(by, 102.0f);
        EXPECT_FLOAT_EQ(dx, aims[i][0] / length) << i;
        EXPECT_FLOAT_EQ(dy, aims[i][1] / length) << i;
        EXPECT_EQ(bullets[i].speed, 4);
    }
    // The burst leaves the counter at its starting value, so it does not shift the timing of
    // ordinary shots.
    EXPECT_EQ(boss.fireCounter, 1);
}

TEST(EnemyRoute, PlansFromItsTileThenFollowsAndArrives) {
    std::vector<int> walk(MAP_CELLS, WALK_FREE);
    cEnemy enemy(CHAR_BOSS, 96, 224, DIR_UP, 1);
    // From tile (3, 7) to (5, 7) is two tiles or 64 pixels. At the boss's speed of 2 that takes 32
    // calls, checked in two halves of 16.
    enemy.FindPathTo(walk.data(), 5, 7);
    ASSERT_FALSE(enemy.path.IsStopped());
    EXPECT_EQ(enemy.direction, DIR_RIGHT);  // turned to the first step

    for (int i = 0; i < 16; ++i) {
        enemy.FollowPath();
    }
    EXPECT_EQ(enemy.x, 128);
    EXPECT_EQ(enemy.tileX, 4);
    EXPECT_TRUE(enemy.moving);
    for (int i = 0; i < 16; ++i) {
        enemy.FollowPath();
    }
    EXPECT_EQ(enemy.x, 160);
    EXPECT_EQ(enemy.tileX, 5);
    // The call that reaches the goal also ends the walk, so no further call is needed to clear the
    // flag.
    EXPECT_FALSE(enemy.moving);
    EXPECT_TRUE(enemy.path.IsStopped());

    // Sets the flag by hand to show that following a stopped route clears it again and leaves the
    // position alone.
    enemy.SetMoving(true);
    enemy.FollowPath();  // stopped: stands
    EXPECT_FALSE(enemy.moving);
    EXPECT_EQ(enemy.x, 160);
}

TEST(EnemyRoute, RunningRouteTakesTheNewGoalAtTheNextCorner) {
    std::vector<int> walk(MAP_CELLS, WALK_FREE);
    cEnemy enemy(CHAR_GUNNER, 320, 320, DIR_UP, 1);
    enemy.FindPathTo(walk.data(), 20, 10);
    ASSERT_FALSE(enemy.path.IsStopped());
    // A second request during a walk must not turn the enemy between tiles. At speed 1, 32 calls
    // finish the step from x 320 to 352 with y unchanged, and by then the route holds the new
    // goal.
    enemy.FindPathTo(walk.data(), 10, 20);
    for (int i = 0; i < 32; ++i) {
        enemy.FollowPath();
    }
    // One step towards the first goal, then turned towards the new one.
    EXPECT_EQ(enemy.x, 352);
    EXPECT_EQ(enemy.y, 320);
    EXPECT_EQ(enemy.path.goalX, 10);
    EXPECT_EQ(enemy.path.goalY, 20);
}

class EnemyFrame : public SpriteFrame {
protected:
    // Scrolls in the constructor and leaves SetUp alone, so the base fixture still saves the game
    // state and switches to play.
    EnemyFrame() {
        scene.scrollX = 640;
        scene.scrollY = 0;
    }
};

TEST_F(EnemyFrame, SheetCellByTypeAndFacing) {
    struct Case {
        int type, direction, left, top;
    };
    // Each type has a block of three 32-pixel frames, and an enemy at rest shows the middle one:
    // the gunner's block starts at 192, so its left edge is 192 + 32 = 224. Rows run down, left,
    // right, up, and a diagonal uses the row of its left or right side.
    const Case cases[] = {
        {CHAR_GUNNER, DIR_DOWN, 224, 0},
        {CHAR_GUNNER, DIR_UP_LEFT, 224, 32},
        {CHAR_MACHINEGUNNER, DIR_DOWN_RIGHT, 320, 64},
        {CHAR_MACHINEGUNNER, DIR_UP, 320, 96},
        {CHAR_BOSS, DIR_DOWN_LEFT, 416, 32},
        {CHAR_BOSS, DIR_RIGHT, 416, 64},
    };
    for (const Case& c : cases) {
        cEnemy enemy(c.type, 700, 64, c.direction, 1);
        Rect source{};
        int sx = 0;
        int sy = 0;
        enemy.GetFrame(&source, &sx, &sy, &scene);
        EXPECT_EQ(source.left, c.left) << c.type << " " << c.direction;
        EXPECT_EQ(source.top, c.top) << c.type << " " << c.direction;
        EXPECT_EQ(source.right - source.left, 32);
        EXPECT_EQ(source.bottom - source.top, 32);
        EXPECT_EQ(sx, 60);
        EXPECT_EQ(sy, 64);
    }
}

TEST_F(EnemyFrame, WalksLikeAPlayerAndFreezesOnTheLoseScreen) {
    cEnemy enemy(CHAR_GUNNER, 700, 64, DIR_DOWN, 1);
    enemy.SetMoving(true);
    // Each draw advances the animation by one tick and a frame lasts five, so 20 draws are one
    // full cycle, ending with frame 0.
    EXPECT_EQ(Frames(&enemy, 20), Paced({1, 2, 1, 0}, 5));
    // Draws made only to advance the animation: five use up frame 1 and two enter frame 2, leaving
    // the frame and tick both at 2.
    Frames(&enemy, 7);  // frame 2, two draws into it

    Rect source{};
    int sx = 0;
    int sy = 0;
    gameState = STATE_LOSE;
    // Saved before the draw, since a draw in the play state would change them. On the lose screen
    // the picture and position are still filled in, but the animation holds.
    const int frame = enemy.animFrame;
    const int tick = enemy.animTick;
    enemy.GetFrame(&source, &sx, &sy, &scene);
    EXPECT_EQ(enemy.animFrame, frame);
    EXPECT_EQ(enemy.animTick, tick);
    EXPECT_EQ(sx, 60);

    EXPECT_EQ(frame, 2);
    EXPECT_EQ(tick, 2);

    // At rest, frame 1.
    gameState = STATE_PLAY;
    // Stopping shows up at the next draw, which drops the half-played frame 2 and resets the tick
    // to 0.
    enemy.SetMoving(false);
    enemy.GetFrame(&source, &sx, &sy, &scene);
    EXPECT_EQ(enemy.animFrame, 1);
    EXPECT_EQ(enemy.animTick, 0);
}

}  // namespace
