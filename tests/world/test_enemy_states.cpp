/*
 * Puts an enemy and one or more players on a map, runs the enemy's update by hand and checks the
 * state, target, path, facing and bullets that come out. The fixture owns the walk layer, the
 * bullet list and the fired flag, and hands them to Think, which reads the first and reports
 * through the other two. Several tests write the enemy's state, target or counters directly to
 * start in the middle of a behaviour instead of playing up to it. Timing is counted in Think
 * calls, so one call more or less changes the results.
 */
#include <gtest/gtest.h>

#include <ctime>
#include <vector>

#include "core/Types.h"
#include "world/Enemy.h"
#include "world/Player.h"

namespace {

// An open walk layer; the enemy stands on a tile corner facing right, and
// players are placed straight to its right at a chosen distance.
class EnemyStates : public ::testing::Test {
protected:
    // Both are multiples of 32, the tile size used here, so the enemy starts exactly on the corner
    // of column 10, row 20. The chase of a dead target below shows why this matters: it ends only
    // once the enemy is back on a corner.
    static constexpr int EX = 320;
    static constexpr int EY = 640;

    // Clears the flag first, so after the call it speaks for this update alone. The bullet list is
    // not cleared and grows over a whole test, which is why sizes are checked as running totals.
    void Think(cEnemy* enemy, std::vector<cCharacter*> players) {
        fired = false;
        enemy->Think(players, &bullets, walk.data(), &fired);
    }

    // Fills the boss arena (the top-left 19 x 14 tiles) with a walk value.
    void FillArena(int value) {
        // Cells are stored row after row with the full map width as stride, so tile (column 6, row
        // 5) is at 5 * MAP_COLUMNS + 6. Tiles outside the arena keep the value they had.
        for (int row = 0; row < 14; ++row) {
            for (int column = 0; column < 19; ++column) {
                walk[row * MAP_COLUMNS + column] = value;
            }
        }
    }

    // The test framework builds a new fixture for each test, so doors and blocked tiles set in one
    // test don't leak into the next.
    std::vector<int> walk = std::vector<int>(MAP_CELLS, WALK_FREE);
    std::vector<cBullet> bullets;
    bool fired = false;
};

// Each row is one Think call from a given state at a given distance. For gunners 99 counts as
// near, 101 to 414 as mid-range, and exactly 100 as neither, so at 100 an idle, chasing or
// attacking gunner keeps its state. A searching machinegunner at 100 has no such luck: with no
// path to walk it goes on to look around.
TEST_F(EnemyStates, TransitionRules) {
    enum Player { SEEN, HIDDEN, DEAD };
    struct Case {
        int type;
        int state;
        int distance;
        Player player;
        int expected;
        int health;  // 0 keeps the enemy's own
    };
    const Case cases[] = {
        // Idle gunners notice in mid-range or near, 100 is neither.
        {CHAR_GUNNER, ENEMY_IDLE, 99, SEEN, ENEMY_CHASE, 0},
        {CHAR_GUNNER, ENEMY_IDLE, 100, SEEN, ENEMY_IDLE, 0},
        {CHAR_GUNNER, ENEMY_IDLE, 101, SEEN, ENEMY_CHASE, 0},
        {CHAR_GUNNER, ENEMY_IDLE, 414, SEEN, ENEMY_CHASE, 0},
        {CHAR_GUNNER, ENEMY_IDLE, 415, SEEN, ENEMY_IDLE, 0},
        {CHAR_GUNNER, ENEMY_IDLE, 200, HIDDEN, ENEMY_IDLE, 0},
        {CHAR_GUNNER, ENEMY_IDLE, 200, DEAD, ENEMY_IDLE, 0},
        {CHAR_GUNNER, ENEMY_CHASE, 99, SEEN, ENEMY_ATTACK, 0},
        {CHAR_GUNNER, ENEMY_CHASE, 100, SEEN, ENEMY_CHASE, 0},
        {CHAR_GUNNER, ENEMY_CHASE, 101, SEEN, ENEMY_CHASE, 0},
        {CHAR_GUNNER, ENEMY_CHASE, 99, HIDDEN, ENEMY_SEARCH, 0},
        {CHAR_GUNNER, ENEMY_CHASE, 200, DEAD, ENEMY_IDLE, 0},
        {CHAR_GUNNER, ENEMY_ATTACK, 99, SEEN, ENEMY_ATTACK, 0},
        {CHAR_GUNNER, ENEMY_ATTACK, 100, SEEN, ENEMY_ATTACK, 0},
        {CHAR_GUNNER, ENEMY_ATTACK, 101, SEEN, ENEMY_CHASE, 0},
        {CHAR_GUNNER, ENEMY_ATTACK, 414, SEEN, ENEMY_CHASE, 0},
        {CHAR_GUNNER, ENEMY_ATTACK, 415, SEEN, ENEMY_ATTACK, 0},
        {CHAR_GUNNER, ENEMY_ATTACK, 50, DEAD, ENEMY_IDLE, 0},
        {CHAR_GUNNER, ENEMY_ATTACK, 50, HIDDEN, ENEMY_SEARCH, 0},
        {CHAR_MACHINEGUNNER, ENEMY_SEARCH, 99, SEEN, ENEMY_ATTACK, 0},
        {CHAR_MACHINEGUNNER, ENEMY_SEARCH, 100, SEEN, ENEMY_LOOK_AROUND, 0},
        {CHAR_MACHINEGUNNER, ENEMY_SEARCH, 200, SEEN, ENEMY_CHASE, 0},
        {CHAR_MACHINEGUNNER, ENEMY_SEARCH, 200, HIDDEN, ENEMY_LOOK_AROUND, 0},
        {CHAR_MACHINEGUNNER, ENEMY_LOOK_AROUND, 99, SEEN, ENEMY_ATTACK, 0},
        {CHAR_MACHINEGUNNER, ENEMY_LOOK_AROUND, 101, SEEN, ENEMY_CHASE, 0},
        {CHAR_MACHINEGUNNER, ENEMY_LOOK_AROUND, 415, SEEN, ENEMY_LOOK_AROUND, 0},
        {CHAR_MACHINEGUNNER, ENEMY_LOOK_AROUND, 200, HIDDEN, ENEMY_LOOK_AROUND, 0},
        // The boss notices further off, and roams until it is weak.
        {CHAR_BOSS, ENEMY_IDLE, 474, SEEN, ENEMY_ROAM, 0},
        {CHAR_BOSS, ENEMY_IDLE, 475, SEEN, ENEMY_IDLE, 0},
        {CHAR_BOSS, ENEMY_IDLE, 50, SEEN, ENEMY_ROAM, 0},
        {CHAR_BOSS, ENEMY_IDLE, 200, HIDDEN, ENEMY_IDLE, 0},
        {CHAR_BOSS, ENEMY_ROAM, 200, SEEN, ENEMY_ROAM, 101},
        {CHAR_BOSS, ENEMY_ROAM, 200, SEEN, ENEMY_CHASE, 100},
        {CHAR_BOSS, ENEMY_ROAM, 99, SEEN, ENEMY_ROAM, 101},
        {CHAR_BOSS, ENEMY_ROAM, 99, SEEN, ENEMY_ATTACK, 100},
        {CHAR_BOSS, ENEMY_ROAM, 100, SEEN, ENEMY_ROAM, 100},
        {CHAR_BOSS, ENEMY_CHASE, 99, SEEN, ENEMY_ATTACK, 0},
        {CHAR_BOSS, ENEMY_CHASE, 99, HIDDEN, ENEMY_ROAM, 0},
        {CHAR_BOSS, ENEMY_CHASE, 200, DEAD, ENEMY_ROAM, 0},
        {CHAR_BOSS, ENEMY_ATTACK, 101, SEEN, ENEMY_CHASE, 0},
        {CHAR_BOSS, ENEMY_ATTACK, 100, SEEN, ENEMY_ATTACK, 0},
        {CHAR_BOSS, ENEMY_ATTACK, 50, DEAD, ENEMY_ROAM, 0},
        {CHAR_BOSS, ENEMY_ATTACK, 50, HIDDEN, ENEMY_ROAM, 0},
    };
    for (const Case& c : cases) {
        // A new enemy per row keeps counters, path and target from carrying over. Its target is
        // left unset, so the player is found through the list.
        cEnemy enemy(c.type, EX, EY, DIR_RIGHT, 1);
        enemy.enemyState = c.state;
        // The boss rows turn on this value: at 101 it goes on roaming with a player at 200, at 100
        // it starts the chase.
        if (c.health != 0) {
            enemy.health = c.health;
        }
        // Hiding is the skill of CHAR_PLAYER_1, so the HIDDEN rows need that character; the other
        // one's skill is a shield and would leave it visible.
        cPlayer player(c.player == HIDDEN ? CHAR_PLAYER_1 : CHAR_PLAYER_0, EX + c.distance, EY);
        player.skillOn = c.player == HIDDEN;
        player.dead = c.player == DEAD;
        Think(&enemy, {&player});
        EXPECT_EQ(enemy.enemyState, c.expected)
            << "type " << c.type << " from " << c.state << " at " << c.distance;
        // The previous state is recorded on every update, including those that change nothing, so
        // it equals the starting state in all rows.
        EXPECT_EQ(enemy.prevEnemyState, c.state);
    }
}

TEST_F(EnemyStates, IdleEnemyDoesNotSeeBehindItOrThroughWalls) {
    cEnemy enemy(CHAR_GUNNER, EX, EY, DIR_RIGHT, 1);
    // 200 pixels would be mid-range if the player stood in front, so only the facing can keep the
    // enemy idle.
    cPlayer behind(CHAR_PLAYER_0, EX - 200, EY);
    Think(&enemy, {&behind});
    EXPECT_EQ(enemy.enemyState, ENEMY_IDLE);

    // The door is at column 10 + 3 = 13, covering x 416 to 447, between the enemy at 320 and the
    // player at 520. The distance and facing would otherwise start a chase, as in the table above.
    walk[(EY / 32) * MAP_COLUMNS + EX / 32 + 3] = WALK_DOOR;
    cPlayer beyondDoor(CHAR_PLAYER_0, EX + 200, EY);
    Think(&enemy, {&beyondDoor});
    EXPECT_EQ(enemy.enemyState, ENEMY_IDLE);
}

// An enemy that already has a target judges the situation by that one alone, even when another
// player in the list is closer.
TEST_F(EnemyStates, ThinkExaminesOnlyTheTarget) {
    cEnemy enemy(CHAR_GUNNER, EX, EY, DIR_RIGHT, 1);
    cPlayer nearer(CHAR_PLAYER_0, EX + 50, EY);
    cPlayer target(CHAR_PLAYER_1, EX + 300, EY);
    enemy.enemyState = ENEMY_ATTACK;
    enemy.target = &target;
    Think(&enemy, {&nearer, &target});
    // Examining the nearer player would have kept it attacking that one.
    EXPECT_EQ(enemy.enemyState, ENEMY_CHASE);
    EXPECT_EQ(enemy.target, &target);
    // The target's position is stored along with the decision: 320 + 300 = 620.
    EXPECT_EQ(enemy.targetX, EX + 300);
}

// The first player gives no reason to leave idle, so the enemy goes on to the second and takes it
// as its target. List order matters here, not distance.
TEST_F(EnemyStates, WithoutTargetPlayersAreExaminedInTurn) {
    cEnemy enemy(CHAR_GUNNER, EX, EY, DIR_RIGHT, 1);
    cPlayer behind(CHAR_PLAYER_0, EX - 200, EY);
    cPlayer ahead(CHAR_PLAYER_1, EX + 200, EY);
    Think(&enemy, {&behind, &ahead});
    EXPECT_EQ(enemy.enemyState, ENEMY_CHASE);
    EXPECT_EQ(enemy.target, &ahead);

    // No player: nothing is examined and nothing fires.
    cEnemy alone(CHAR_GUNNER, EX, EY, DIR_RIGHT, 1);
    // Set by hand and passed to Think directly, because the helper would clear the flag itself and
    // hide whether Think does.
    fired = true;
    alone.Think({}, &bullets, walk.data(), &fired);
    EXPECT_FALSE(fired);
    EXPECT_EQ(alone.enemyState, ENEMY_IDLE);
}

// The hidden player is the target throughout, so nothing interrupts the routine: a turn on the
// first update and every 20 updates after it, then idle 20 updates after the last turn. Going idle
// also drops the target.
TEST_F(EnemyStates, LookAroundTurnsThreeTimesThenIdles) {
    cEnemy enemy(CHAR_GUNNER, EX, EY, DIR_UP, 1);
    cPlayer hiding(CHAR_PLAYER_1, EX + 200, EY);
    hiding.skillOn = true;
    enemy.enemyState = ENEMY_LOOK_AROUND;
    enemy.target = &hiding;
    std::vector<int> turns;
    int idleAt = 0;
    // Stops at the first idle update. If idling came later than 61, idleAt would stay 0 and the
    // check below would fail.
    for (int update = 1; update <= 61 && idleAt == 0; ++update) {
        const int before = enemy.direction;
        Think(&enemy, {&hiding});
        if (enemy.direction != before) {
            turns.push_back(update);
        }
        if (enemy.enemyState == ENEMY_IDLE) {
            idleAt = update;
        }
    }
    EXPECT_EQ(turns, (std::vector<int>{1, 21, 41}));
    EXPECT_EQ(enemy.direction, DIR_DOWN);
    EXPECT_EQ(idleAt, 61);
    EXPECT_FALSE(enemy.HasTarget());
}

// A hit tells a searching enemy where its target is now, even though it can't see it, and the flag
// is used up by the new plan.
TEST_F(EnemyStates, HitWhileSearchingReplansToTheTargetsCurrentTile) {
    cPlayer hiding(CHAR_PLAYER_1, 960, 1280);
    hiding.skillOn = true;
    cEnemy enemy(CHAR_GUNNER, EX, EY, DIR_RIGHT, 1);
    enemy.enemyState = ENEMY_SEARCH;
    enemy.target = &hiding;
    enemy.targetX = 640;  // where it was last seen
    enemy.targetY = 640;
    // With 3 left in the counter no plan is due, as the search without a replan further down
    // shows, so the path checked here must come from the hit.
    enemy.repathCounter = 3;
    enemy.SetWasHit(true);
    Think(&enemy, {&hiding});
    EXPECT_EQ(enemy.enemyState, ENEMY_SEARCH);
    EXPECT_EQ(enemy.prevEnemyState, ENEMY_SEARCH);
    EXPECT_FALSE(enemy.wasHit);
    ASSERT_FALSE(enemy.path.IsStopped());
    // Path goals are in tiles: 960 / 32 = 30 and 1280 / 32 = 40. The place where it was last seen
    // would have given 20, 20.
    EXPECT_EQ(enemy.path.goalX, 30);
    EXPECT_EQ(enemy.path.goalY, 40);
    EXPECT_EQ(enemy.targetX, 640);  // the search keeps its old bearing

    // Seen again after a hit: the chase resumes.
    cPlayer seen(CHAR_PLAYER_1, EX + 280, EY);
    cEnemy searcher(CHAR_GUNNER, EX, EY, DIR_RIGHT, 1);
    searcher.enemyState = ENEMY_SEARCH;
    searcher.target = &seen;
    searcher.SetWasHit(true);
    Think(&searcher, {&seen});
    EXPECT_EQ(searcher.enemyState, ENEMY_CHASE);
    EXPECT_EQ(searcher.prevEnemyState, ENEMY_SEARCH);
}

// The hit flag is kept through chasing and also through the update that switches to searching.
// Only the next update, which starts in the search state, acts on it and clears it.
TEST_F(EnemyStates, HitOutsideASearchWaitsForIt) {
    cPlayer player(CHAR_PLAYER_1, EX + 200, EY);
    cEnemy enemy(CHAR_GUNNER, EX, EY, DIR_RIGHT, 1);
    Think(&enemy, {&player});
    ASSERT_EQ(enemy.enemyState, ENEMY_CHASE);
    enemy.SetWasHit(true);
    Think(&enemy, {&player});
    EXPECT_TRUE(enemy.wasHit);
    player.skillOn = true;
    Think(&enemy, {&player});
    ASSERT_EQ(enemy.enemyState, ENEMY_SEARCH);
    EXPECT_TRUE(enemy.wasHit);
    Think(&enemy, {&player});
    EXPECT_FALSE(enemy.wasHit);
}

// Losing sight of the target in an attack starts a search, but with the counter at 3 no path is
// made. The next update finds nothing to walk and goes straight to looking around, without moving
// a pixel.
TEST_F(EnemyStates, SearchFromAttackWithoutReplanLooksAroundWithoutWalking) {
    cPlayer player(CHAR_PLAYER_1, EX + 50, EY);
    cEnemy enemy(CHAR_GUNNER, EX, EY, DIR_RIGHT, 1);
    enemy.enemyState = ENEMY_ATTACK;
    enemy.target = &player;
    enemy.repathCounter = 3;
    player.skillOn = true;
    Think(&enemy, {&player});
    EXPECT_EQ(enemy.enemyState, ENEMY_SEARCH);
    Think(&enemy, {&player});
    EXPECT_EQ(enemy.enemyState, ENEMY_LOOK_AROUND);
    EXPECT_EQ(enemy.x, EX);
    EXPECT_EQ(enemy.y, EY);
    // The two updates together advance the counter by one, from 3 to 4.
    EXPECT_EQ(enemy.repathCounter, 4);
}

// The counter isn't reset when a chase begins. Starting at 2, the enemy stands still for six
// updates and plans on the seventh, which also takes the first step and leaves the counter at 1.
// Compare the chase of a dead target below, where a new enemy plans and steps in its first update.
TEST_F(EnemyStates, ReplanCounterCarriesOverBetweenChases) {
    cPlayer player(CHAR_PLAYER_0, EX + 300, EY);
    cEnemy enemy(CHAR_GUNNER, EX, EY, DIR_RIGHT, 1);
    enemy.repathCounter = 2;  // left over from an earlier chase
    for (int update = 1; update <= 6; ++update) {
        Think(&enemy, {&player});
        ASSERT_EQ(enemy.enemyState, ENEMY_CHASE);
        EXPECT_TRUE(enemy.path.IsStopped()) << update;
        EXPECT_EQ(enemy.x, EX) << update;
    }
    Think(&enemy, {&player});
    EXPECT_FALSE(enemy.path.IsStopped());
    EXPECT_EQ(enemy.x, EX + 1);
    EXPECT_EQ(enemy.repathCounter, 1);
}

TEST_F(EnemyStates, ChaseOfADeadTargetEndsOnTheNextTileCorner) {
    cPlayer player(CHAR_PLAYER_0, EX + 200, EY);
    cEnemy enemy(CHAR_GUNNER, EX, EY, DIR_RIGHT, 1);
    Think(&enemy, {&player});
    ASSERT_EQ(enemy.x, EX + 1);
    player.dead = true;
    // Makes a shot due at once, so the next update can show that death alone doesn't stop the
    // firing.
    enemy.fireCounter = 0;
    Think(&enemy, {&player});
    EXPECT_EQ(enemy.enemyState, ENEMY_CHASE);
    EXPECT_TRUE(fired);  // still shooting at the body
    // Walks the rest of the tile, from x 322 to 352. The state must remain chase the whole way,
    // though the target is already dead.
    while (enemy.x % 32 != 0) {
        Think(&enemy, {&player});
        ASSERT_EQ(enemy.enemyState, ENEMY_CHASE);
    }
    EXPECT_EQ(enemy.x, EX + 32);
    // The first update that starts on a corner ends the chase, and clears target, path and fire
    // counter together.
    Think(&enemy, {&player});
    EXPECT_EQ(enemy.enemyState, ENEMY_IDLE);
    EXPECT_FALSE(enemy.HasTarget());
    EXPECT_TRUE(enemy.path.IsStopped());
    EXPECT_EQ(enemy.fireCounter, 0);
}

// An idle update sets the fire counter to 0, which means a shot is ready. The update that notices
// the player therefore fires too, while an enemy that never idled has to wait.
TEST_F(EnemyStates, GunnerFiresAtOnceAfterIdling) {
    cPlayer player(CHAR_PLAYER_0, EX - 200, EY);
    cEnemy enemy(CHAR_GUNNER, EX, EY, DIR_RIGHT, 1);
    Think(&enemy, {&player});  // behind it: an idle update
    EXPECT_EQ(enemy.fireCounter, 0);
    player.SetPosition(EX + 200, EY);
    Think(&enemy, {&player});
    EXPECT_EQ(enemy.enemyState, ENEMY_CHASE);
    EXPECT_TRUE(fired);
    ASSERT_EQ(bullets.size(), 1u);

    // A new enemy that notices in its first update has not idled yet.
    cEnemy fresh(CHAR_GUNNER, EX, EY, DIR_RIGHT, 1);
    Think(&fresh, {&player});
    EXPECT_FALSE(fired);
}

// At 500 the player is past the 414 limit. The counter must stay at 7 rather than run on, so the
// wait resumes where it stopped once the player is in range.
TEST_F(EnemyStates, ChasingGunnerHoldsFireBeyondRange) {
    cPlayer player(CHAR_PLAYER_0, EX + 500, EY);
    cEnemy enemy(CHAR_GUNNER, EX, EY, DIR_RIGHT, 1);
    enemy.enemyState = ENEMY_CHASE;
    enemy.fireCounter = 7;
    for (int update = 0; update < 10; ++update) {
        Think(&enemy, {&player});
        EXPECT_FALSE(fired);
    }
    EXPECT_EQ(enemy.fireCounter, 7);
    EXPECT_TRUE(bullets.empty());
}

// The boss has no such limit: the player is 980 away, far past its own notice distance of 474, and
// the shot still comes. The loop ends at the first shot, so exactly one bullet is expected.
TEST_F(EnemyStates, ChasingBossFiresAtAnyRangeOnItsTwentiethCall) {
    cPlayer player(CHAR_PLAYER_0, EX + 980, EY);
    cEnemy boss(CHAR_BOSS, EX, EY, DIR_RIGHT, 1);
    boss.enemyState = ENEMY_CHASE;
    int firstShot = 0;
    for (int update = 1; update <= 20 && firstShot == 0; ++update) {
        Think(&boss, {&player});
        if (fired) {
            firstShot = update;
        }
    }
    EXPECT_EQ(firstShot, 20);
    EXPECT_EQ(bullets.size(), 1u);
}

// Roaming alternates between two actions, each started when the path is stopped: pick a
// destination and walk there, then fire eight bullets. bossToggle is false after a pick and true
// after a burst. The player is far out of notice range, so the boss keeps roaming.
TEST_F(EnemyStates, RoamingBossWalksThenBurstsThenPicksAgain) {
    cPlayer player(CHAR_PLAYER_0, 1800, 2300);
    cEnemy boss(CHAR_BOSS, 160, 160, DIR_DOWN, 3);
    boss.enemyState = ENEMY_ROAM;
    Think(&boss, {&player});
    ASSERT_FALSE(boss.path.IsStopped());
    EXPECT_FALSE(boss.bossToggle);
    int update = 1;
    // The limit of 2000 only keeps a boss that never arrives from hanging the test; the assertion
    // after the loop tells the two endings apart.
    while (!boss.path.IsStopped() && update < 2000) {
        Think(&boss, {&player});
        EXPECT_TRUE(bullets.empty());
        ++update;
    }
    ASSERT_TRUE(boss.path.IsStopped());
    // The walk must end on a tile corner inside the arena, whose size is 19 * 32 = 608 by 14 * 32
    // = 448 pixels.
    EXPECT_EQ(boss.x % 32, 0);
    EXPECT_EQ(boss.y % 32, 0);
    EXPECT_LT(boss.x, 19 * 32);
    EXPECT_LT(boss.y, 14 * 32);

    Think(&boss, {&player});
    EXPECT_TRUE(fired);
    EXPECT_EQ(bullets.size(), 8u);
    EXPECT_TRUE(boss.bossToggle);
    EXPECT_FALSE(boss.HasTarget());

    Think(&boss, {&player});
    EXPECT_FALSE(fired);
    EXPECT_FALSE(boss.path.IsStopped());
}

// Without a target, Think goes through the players and the boss acts once for each, so two players
// run both roaming actions in a single update. The fired flag is overwritten by the last action
// and reads false although eight bullets were added, so it can't be used to tell that nothing was
// shot.
TEST_F(EnemyStates, RoamingBossWithTwoPlayersActsOncePerPlayer) {
    cPlayer one(CHAR_PLAYER_0, 1800, 2300);
    cPlayer two(CHAR_PLAYER_1, 1700, 2300);
    cEnemy boss(CHAR_BOSS, 160, 160, DIR_DOWN, 3);
    boss.enemyState = ENEMY_ROAM;
    boss.bossToggle = false;
    Think(&boss, {&one, &two});
    // Burst for the first, a new destination for the second: the last action
    // did not shoot.
    EXPECT_EQ(bullets.size(), 8u);
    EXPECT_FALSE(fired);
    EXPECT_FALSE(boss.bossToggle);
    EXPECT_FALSE(boss.path.IsStopped());
}

TEST_F(EnemyStates, DestinationIsAFreeArenaTileOtherThanItsOwn) {
    FillArena(0);
    walk[5 * MAP_COLUMNS + 5] = WALK_FREE;      // the boss's own tile
    walk[5 * MAP_COLUMNS + 6] = WALK_FREE;      // the only destination
    walk[2 * MAP_COLUMNS + 2] = WALK_OCCUPIED;  // under another enemy
    cEnemy boss(CHAR_BOSS, 160, 160, DIR_DOWN, 1);
    // Called without Think, so only the choice of tile is under test. The map outside the arena is
    // still free, and reaching (6, 5) shows that those tiles, the occupied one and the boss's own
    // are all passed over.
    boss.PickRandomDestination(walk.data());
    ASSERT_FALSE(boss.path.IsStopped());
    // One tile is 32 pixels, so 16 calls are enough at 2 pixels a call or faster.
    for (int i = 0; i < 16 && !boss.path.IsStopped(); ++i) {
        boss.FollowPath();
    }
    EXPECT_EQ(boss.tileX, 6);
    EXPECT_EQ(boss.tileY, 5);
}

// A pick that finds no tile still uses up its turn: the boss stands still for that update without
// shooting, and the next one is the burst.
TEST_F(EnemyStates, NoFreeArenaTileMeansABurstNextUpdate) {
    FillArena(0);
    walk[5 * MAP_COLUMNS + 5] = WALK_FREE;  // only the boss's own tile
    cPlayer player(CHAR_PLAYER_0, 1800, 2300);
    cEnemy boss(CHAR_BOSS, 160, 160, DIR_DOWN, 1);
    boss.enemyState = ENEMY_ROAM;
    Think(&boss, {&player});
    EXPECT_TRUE(boss.path.IsStopped());
    EXPECT_FALSE(boss.moving);
    EXPECT_TRUE(bullets.empty());
    Think(&boss, {&player});
    EXPECT_TRUE(fired);
    EXPECT_EQ(bullets.size(), 8u);
}

// The random seed comes from the clock in whole seconds, so two bosses that draw in the same
// second over the same map get the same tile.
TEST_F(EnemyStates, DestinationsDrawnWithinOneSecondRepeat) {
    for (int attempt = 0; attempt < 3; ++attempt) {
        const std::time_t start = std::time(nullptr);
        cEnemy first(CHAR_BOSS, 160, 160, DIR_DOWN, 1);
        cEnemy second(CHAR_BOSS, 160, 160, DIR_DOWN, 1);
        first.PickRandomDestination(walk.data());
        second.PickRandomDestination(walk.data());
        // Read after both draws. If the second is still the one read at the start, both draws fell
        // inside it and may be compared; otherwise the attempt is thrown away and repeated, up to
        // three times.
        if (std::time(nullptr) != start) {
            continue;  // crossed a second boundary: the seeds differ
        }
        EXPECT_EQ(first.path.goalX, second.path.goalX);
        EXPECT_EQ(first.path.goalY, second.path.goalY);
        return;
    }
    GTEST_SKIP() << "the clock kept crossing second boundaries";
}

}  // namespace
