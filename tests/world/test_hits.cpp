/*
 * Fires single bullets at players and enemies and checks what the hit does to health, facing, fire
 * delay and the reported point. BulletAt builds the bullet in the way that suits the shooter's
 * side, and IsHit tests the side and the overlap, applies the damage and fills in its three output
 * values. Outputs are often preset to the opposite of the expected value, so a call that forgets
 * to write them fails the test.
 */
#include <gtest/gtest.h>

#include <vector>

#include "core/Types.h"
#include "world/Enemy.h"
#include "world/Player.h"

namespace {

// A bullet of the shooter's side, with its box's top-left corner at (x, y).
cBullet BulletAt(int x, int y, int weapon, int shooter, int aimX = 1, int aimY = 0) {
    // A player's bullet flies in one of the fixed directions, here right, so the aim arguments
    // have no effect for it. An enemy's bullet takes them as a vector, which need not have length
    // one.
    if (shooter == CHAR_PLAYER_0 || shooter == CHAR_PLAYER_1) {
        return cBullet(x, y, DIR_RIGHT, weapon, shooter);
    }
    return cBullet::Aimed(x, y, aimX, aimY, weapon, shooter);
}

// The bullet's box is 20 pixels wide. At x 80 its right corners lie at 100, on the edge, and miss;
// at 81 they lie at 101 and hit. On the far side 132 touches and 131 is inside. The same holds for
// y.
TEST(BulletBox, OnlyCornersStrictlyInsideCollide) {
    struct Case {
        int bx, by;
        bool hit;
    };
    // The character's box spans (100, 100) to (132, 132).
    const Case cases[] = {
        {80, 110, false}, {81, 110, true}, {132, 110, false}, {131, 110, true},
        {110, 80, false}, {110, 81, true}, {110, 132, false}, {110, 131, true},
        {80, 80, false},  {81, 81, true},  {131, 131, true},  {132, 132, false},
    };
    for (const Case& c : cases) {
        cPlayer player(CHAR_PLAYER_0, 100, 100);
        EXPECT_EQ(player.Collides(c.bx, c.by, 20), c.hit) << c.bx << ", " << c.by;
    }
}

// The machinegun takes 20 from a player but 50 from an enemy, so damage depends on the side hit as
// well as the weapon. The skill of CHAR_PLAYER_0 halves it, 10 to 5 and 20 to 10, while that of
// CHAR_PLAYER_1 changes nothing. Bullets from the character's own side pass through.
TEST(BulletHit, DamageBySideAndWeapon) {
    struct Case {
        int type;
        bool skill;
        int shooter;
        int weapon;
        bool hit;
        int healthAfter;  // from 100
    };
    const Case cases[] = {
        {CHAR_PLAYER_0, true, CHAR_GUNNER, WEAPON_ENEMY, true, 95},
        {CHAR_PLAYER_0, true, CHAR_MACHINEGUNNER, WEAPON_MACHINEGUN, true, 90},
        {CHAR_PLAYER_0, false, CHAR_GUNNER, WEAPON_ENEMY, true, 90},
        {CHAR_PLAYER_0, false, CHAR_BOSS, WEAPON_MACHINEGUN, true, 80},
        {CHAR_PLAYER_1, true, CHAR_GUNNER, WEAPON_ENEMY, true, 90},
        {CHAR_PLAYER_1, true, CHAR_BOSS, WEAPON_MACHINEGUN, true, 80},
        {CHAR_PLAYER_1, false, CHAR_PLAYER_0, WEAPON_PLAYER_0, false, 100},
        {CHAR_PLAYER_0, false, CHAR_PLAYER_0, WEAPON_MACHINEGUN, false, 100},
        {CHAR_GUNNER, false, CHAR_PLAYER_0, WEAPON_PLAYER_0, true, 75},
        {CHAR_GUNNER, false, CHAR_PLAYER_1, WEAPON_PLAYER_1, true, 85},
        {CHAR_MACHINEGUNNER, false, CHAR_PLAYER_0, WEAPON_MACHINEGUN, true, 50},
        {CHAR_BOSS, false, CHAR_PLAYER_1, WEAPON_PLAYER_1, true, 85},
        {CHAR_GUNNER, false, CHAR_MACHINEGUNNER, WEAPON_MACHINEGUN, false, 100},
        {CHAR_BOSS, false, CHAR_GUNNER, WEAPON_ENEMY, false, 100},
    };
    for (const Case& c : cases) {
        cPlayer player(c.type == CHAR_PLAYER_1 ? CHAR_PLAYER_1 : CHAR_PLAYER_0, 100, 100);
        // Both characters are built for each row and only one is shot at. The choice relies on the
        // player types being numbered below CHAR_GUNNER.
        cEnemy enemy(c.type < CHAR_GUNNER ? CHAR_GUNNER : c.type, 100, 100, DIR_UP, 1);
        cCharacter* character = c.type < CHAR_GUNNER ? static_cast<cCharacter*>(&player) : &enemy;
        // Gives all types the same start, so the table can list the health left without their
        // different defaults.
        character->health = 100;
        player.skillOn = c.skill;
        const int direction = character->direction;
        int ix = -1;
        int iy = -1;
        bool killed = true;
        // At (90, 90) the bullet's lower right corner is at (110, 110), well inside the box, so a
        // row without a hit is due to the sides and not to the position.
        const bool hit = character->IsHit(BulletAt(90, 90, c.weapon, c.shooter), &ix, &iy, &killed);
        EXPECT_EQ(hit, c.hit) << c.type << " by " << c.shooter << " weapon " << c.weapon;
        EXPECT_EQ(character->health, c.healthAfter) << c.type << " by " << c.shooter;
        EXPECT_FALSE(killed);
        if (!c.hit) {
            EXPECT_EQ(character->direction, direction);
            EXPECT_FALSE(enemy.wasHit);
            EXPECT_FALSE(player.dead);
        }
    }
}

// Even a miss writes the killed flag, which goes from true to false here; health, facing and the
// hit flag stay as they were.
TEST(BulletHit, MissChangesNothing) {
    cEnemy enemy(CHAR_GUNNER, 100, 100, DIR_UP, 1);
    int ix = 0;
    int iy = 0;
    bool killed = true;
    // 80.9 truncates to 80: the right corners touch the edge only.
    cBullet bullet(80, 110, DIR_RIGHT, WEAPON_PLAYER_0, CHAR_PLAYER_0);
    // Without the truncation the right corners would be at 100.9, inside the box, and this would
    // be a hit.
    bullet.x = 80.9f;
    EXPECT_FALSE(enemy.IsHit(bullet, &ix, &iy, &killed));
    EXPECT_FALSE(killed);
    EXPECT_EQ(enemy.health, 50);
    EXPECT_FALSE(enemy.wasHit);
    EXPECT_EQ(enemy.direction, DIR_UP);
}

// 10 - 20 would be -10, but health stops at 0. A player's death shows in its own dead state, and
// the killed output stays false, so callers can't rely on that output for players.
TEST(BulletHit, FatalHitOnAPlayerStopsAtZeroAndMarksItDead) {
    cPlayer player(CHAR_PLAYER_1, 100, 200);
    player.health = 10;
    int ix = 0;
    int iy = 0;
    bool killed = true;
    EXPECT_TRUE(player.IsHit(BulletAt(110, 210, WEAPON_MACHINEGUN, CHAR_MACHINEGUNNER, 3, 4), &ix,
                             &iy, &killed));
    EXPECT_EQ(player.health, 0);
    EXPECT_TRUE(player.IsDead());
    EXPECT_FALSE(killed);
    EXPECT_EQ(ix, 109);
    EXPECT_EQ(iy, 212);
}

// The point is the bullet's corner, moved 16 pixels along its direction with the fraction cut
// towards zero, then 10 back on both axes. For (3, 4), of length 5, x is 110 + 9 - 10 = 109 and y
// is 210 + 12 - 10 = 212; for (-3, -4), 110 - 9 - 10 = 91. Fixed diagonals aren't scaled to length
// one, so DIR_UP_LEFT moves the full 16 on both axes.
TEST(BulletHit, ImpactPointLiesSixteenPixelsAlongTheBullet) {
    struct Case {
        cBullet bullet;
        int ix, iy;
    };
    const Case cases[] = {
        {cBullet::Aimed(110, 210, 3, 4, WEAPON_ENEMY, CHAR_GUNNER), 109, 212},
        {cBullet::Aimed(110, 210, -3, -4, WEAPON_ENEMY, CHAR_GUNNER), 91, 188},
        {cBullet::Aimed(110, 210, -10, 0, WEAPON_MACHINEGUN, CHAR_BOSS), 84, 200},
        {cBullet(110, 210, DIR_UP_LEFT, WEAPON_PLAYER_0, CHAR_PLAYER_0), 84, 184},
        {cBullet(110, 210, DIR_DOWN, WEAPON_PLAYER_1, CHAR_PLAYER_1), 100, 216},
    };
    for (const Case& c : cases) {
        int shooter = 0;
        c.bullet.GetShooter(&shooter);
        cPlayer player(CHAR_PLAYER_0, 100, 200);
        cEnemy enemy(CHAR_BOSS, 100, 200, DIR_UP, 1);
        // The target must be of the other side or the bullet would pass through. The cast gives
        // both branches one type, as the two classes have only their base in common.
        cCharacter* target = shooter >= CHAR_GUNNER ? static_cast<cCharacter*>(&player) : &enemy;
        int ix = 0;
        int iy = 0;
        bool killed = true;
        ASSERT_TRUE(target->IsHit(c.bullet, &ix, &iy, &killed));
        EXPECT_FALSE(killed);
        EXPECT_EQ(ix, c.ix);
        EXPECT_EQ(iy, c.iy);
    }
}

// 25 - 25 leaves exactly 0, which already counts as killed. The output point is then the enemy's
// own corner, not the impact point used for hits it survives.
TEST(BulletHit, KilledEnemyReportsItsOwnPosition) {
    cEnemy gunner(CHAR_GUNNER, 100, 200, DIR_UP, 1);
    gunner.health = 25;
    int ix = 0;
    int iy = 0;
    bool killed = false;
    EXPECT_TRUE(
        gunner.IsHit(BulletAt(110, 210, WEAPON_PLAYER_0, CHAR_PLAYER_0), &ix, &iy, &killed));
    EXPECT_TRUE(killed);
    EXPECT_EQ(gunner.health, 0);
    EXPECT_EQ(ix, 100);
    EXPECT_EQ(iy, 200);
}

TEST(BulletHit, FirstWoundBelowFiftyHalvesTheFireDelayOnce) {
    struct Case {
        int type, health, delayAfterFirst;
    };
    const Case cases[] = {
        {CHAR_GUNNER, 60, 40},         // 45 after the hit
        {CHAR_MACHINEGUNNER, 64, 40},  // 49
        {CHAR_MACHINEGUNNER, 65, 80},  // 50 is not below 50
        {CHAR_BOSS, 60, 10},
    };
    for (const Case& c : cases) {
        cEnemy enemy(c.type, 100, 100, DIR_UP, 1);
        enemy.health = c.health;
        // Read before the first hit, so the later checks compare against the undamaged delay.
        const int delay = enemy.fireDelay;
        int ix = 0;
        int iy = 0;
        bool killed = false;
        ASSERT_TRUE(
            enemy.IsHit(BulletAt(90, 90, WEAPON_PLAYER_1, CHAR_PLAYER_1), &ix, &iy, &killed));
        EXPECT_EQ(enemy.health, c.health - 15);
        EXPECT_EQ(enemy.fireDelay, c.delayAfterFirst) << c.type << " at " << c.health;
        EXPECT_TRUE(enemy.wasHit);
        ASSERT_TRUE(
            enemy.IsHit(BulletAt(90, 90, WEAPON_PLAYER_1, CHAR_PLAYER_1), &ix, &iy, &killed));
        // By now all rows are below 50, including the one that began at 65 and has gone to 50 and
        // then 35. All therefore show one halving, whichever hit caused it.
        EXPECT_EQ(enemy.fireDelay, delay / 2) << "the second wound halves nothing more";
        ASSERT_TRUE(
            enemy.IsHit(BulletAt(90, 90, WEAPON_PLAYER_1, CHAR_PLAYER_1), &ix, &iy, &killed));
        EXPECT_EQ(enemy.fireDelay, delay / 2);
    }
}

// An enemy without a target turns to the opposite direction when hit, while one that has a target
// keeps its facing. The boss turns only when the hit leaves it at 50 or less: 66 - 15 = 51 does
// nothing, 65 - 15 = 50 turns it.
TEST(BulletHit, UnengagedEnemyTurnsAbout) {
    struct Case {
        int type, health;
        bool engaged;
        int from, to;
    };
    const Case cases[] = {
        {CHAR_GUNNER, 100, false, DIR_UP, DIR_DOWN},
        {CHAR_GUNNER, 100, false, DIR_UP_RIGHT, DIR_DOWN_LEFT},
        {CHAR_MACHINEGUNNER, 100, false, DIR_LEFT, DIR_RIGHT},
        {CHAR_GUNNER, 100, true, DIR_UP, DIR_UP},
        {CHAR_BOSS, 200, false, DIR_UP, DIR_UP},   // 185 after the hit
        {CHAR_BOSS, 66, false, DIR_UP, DIR_UP},    // 51
        {CHAR_BOSS, 65, false, DIR_UP, DIR_DOWN},  // 50
    };
    for (const Case& c : cases) {
        cPlayer player(CHAR_PLAYER_1, 0, 0);
        cEnemy enemy(c.type, 100, 100, c.from, 1);
        enemy.health = c.health;
        // The player only has to exist as a target; its position plays no part in the hit.
        enemy.target = c.engaged ? &player : nullptr;
        int ix = 0;
        int iy = 0;
        bool killed = false;
        ASSERT_TRUE(
            enemy.IsHit(BulletAt(90, 90, WEAPON_PLAYER_1, CHAR_PLAYER_1), &ix, &iy, &killed));
        EXPECT_EQ(enemy.direction, c.to) << c.type << " at " << c.health;
    }
}

}  // namespace
