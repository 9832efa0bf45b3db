// The enemies' turn, the bullet flight, the hits with their kills and drops,
// and the removal of finished explosions.

#include <cstdlib>

#include "tests/game/test_play_fixture.h"

namespace {

// Checks single steps of a play update on an open two-player level: bullet flight, hits, enemy
// turns and explosion cleanup. A test places actors and bullets by hand, calls one g.Update... or
// g.CheckBulletHits step directly, then reads the lists, health and sound counters, so no other
// step of a frame interferes. Flight and hits are thus tested apart: a bullet in a hit test stays
// where it was placed. The kill tests also reseed std::rand with the second in which the pass ran
// and replay its draws to predict the drops.
class PlayFlight : public PlayTest {
protected:
    void SetUp() override {
        PlayTest::SetUp();
        // The base set-up has to come first, as it initialises the game object that OpenLevel
        // fills. The view and the player positions follow because they apply to the level just
        // built.
        OpenLevel(2);
        g.scene->scrollX = 320;
        g.scene->scrollY = 320;
        // Out of every line of fire unless a test moves them.
        Player(0)->SetPosition(1600, 2200);
        Player(1)->SetPosition(1700, 2200);
    }

    // Counts one kind only, so that a test can tell impacts from deaths when a pass leaves both in
    // the list.
    int ExplosionsOf(ExplosionKind kind) {
        int n = 0;
        for (const cExplosion& e : *g.explosions) {
            n += e.kind == kind ? 1 : 0;
        }
        return n;
    }
};

// One bullet before its update and what is left after it. A bullet that neither stays nor explodes
// is one that left at the view's edge; the explosion position is read only when explodes is true.
struct FlightCase {
    const char* name;
    cBullet bullet;
    int wallColumn;  // -1: none
    bool stays;
    bool explodes;
    int explosionX, explosionY;
};

// A straight player shot moves 5 px per update and is gone once it reaches the edge: 954 becomes
// 959 and stays, 955 becomes 960 and leaves. Column 15 starts at x = 480. From 457 the shot moves
// to 462 and its impact lies 16 px ahead, at 478. The aimed shot moves to (461.2, 401.6), leads by
// (9.6, 12.8) and ends at (470.8, 414.4), cut to (470, 414). In the last case the shot is past the
// edge at 962 and also meets a wall in column 30; the wall wins, so it explodes.
TEST_F(PlayFlight, ABulletLeavesAtAWallWithAnImpactAheadAndAtTheViewsEdgeSilently) {
    // The view is (320, 320) to (960, 800).
    const FlightCase cases[] = {
        {"inside the view", PlayerShot(400, 400, DIR_RIGHT), -1, true, false, 0, 0},
        {"one pixel inside the right edge", PlayerShot(954, 400, DIR_RIGHT), -1, true, false, 0, 0},
        {"on the right edge", PlayerShot(955, 400, DIR_RIGHT), -1, false, false, 0, 0},
        {"on the left edge", PlayerShot(325, 400, DIR_LEFT), -1, false, false, 0, 0},
        {"on the top edge", PlayerShot(400, 325, DIR_UP), -1, false, false, 0, 0},
        {"on the bottom edge", PlayerShot(400, 795, DIR_DOWN), -1, false, false, 0, 0},
        {"short of a wall", PlayerShot(455, 400, DIR_RIGHT), 15, true, false, 0, 0},
        {"into a wall", PlayerShot(457, 400, DIR_RIGHT), 15, false, true, 478, 400},
        // A player's diagonal leads 16 px on each axis: its direction is (1, 1).
        {"diagonal into a wall", PlayerShot(459, 400, DIR_DOWN_RIGHT), 15, false, true, 478, 419},
        // An enemy's aim has length 1: (0.6, 0.8) at speed 2 moves (1.2, 1.6).
        {"aimed into a wall", EnemyShot(460, 400, 3, 4), 15, false, true, 470, 414},
        {"out of the view into a wall", PlayerShot(957, 400, DIR_RIGHT), 30, false, true, 978, 400},
    };
    for (const FlightCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one map, so the wall of the previous case has to be cleared first.
        std::fill(g.scene->walkMap, g.scene->walkMap + MAP_CELLS, static_cast<int>(WALK_FREE));
        if (c.wallColumn >= 0) {
            // The wall fills the whole column, so a case depends on the bullet's x alone, whatever
            // row it flies in.
            for (int row = 0; row < MAP_ROWS; ++row) {
                Walk(c.wallColumn, row) = 0;
            }
        }
        g.bullets->assign(1, c.bullet);
        g.explosions->clear();
        g.UpdateBullets();
        EXPECT_EQ(g.bullets->size(), c.stays ? 1u : 0u);
        // Has to stop the test on a mismatch, because front() on an empty list is undefined.
        ASSERT_EQ(g.explosions->size(), c.explodes ? 1u : 0u);
        if (c.explodes) {
            const cExplosion& e = g.explosions->front();
            EXPECT_EQ(e.x, c.explosionX);
            EXPECT_EQ(e.y, c.explosionY);
            EXPECT_EQ(e.kind, EXPLOSION_IMPACT);
        }
    }
}

// Cell (14, 12) spans x 448 to 479 and y 384 to 415, so the third bullet starts inside an occupied
// cell and must survive. The two before it both leave at the right edge; a removal that skipped
// the next element would leave one of them in the list or the third one unmoved at 450.
TEST_F(PlayFlight, BulletsFlyOverEnemiesAndTheOneAfterARemovedBulletStillMoves) {
    Walk(14, 12) = WALK_OCCUPIED;
    g.bullets->assign({PlayerShot(955, 400, DIR_RIGHT), PlayerShot(955, 500, DIR_RIGHT),
                       PlayerShot(450, 390, DIR_RIGHT)});
    g.UpdateBullets();
    ASSERT_EQ(g.bullets->size(), 1u);
    float x = 0, y = 0;
    g.bullets->front().GetPosition(&x, &y);
    EXPECT_FLOAT_EQ(x, 455.0f);
    EXPECT_FLOAT_EQ(y, 390.0f);
}

TEST_F(PlayFlight, AnEnemyThatShotPlaysItsWeaponsSoundOnceWhateverItsBullets) {
    // A gunner attacking a player near by fires at once; a roaming boss whose
    // route has stopped bursts eight bullets.
    cPlayer* player = Player(0);
    // Puts the target 64 px to the right of the gunner, in the direction it faces.
    player->SetPosition(384, 320);
    cEnemy* gunner = AddEnemy(CHAR_GUNNER, 320, 320, DIR_RIGHT);
    gunner->enemyState = ENEMY_ATTACK;
    gunner->target = player;
    gunner->fireCounter = 0;
    cEnemy* boss = AddEnemy(CHAR_BOSS, 640, 640);
    boss->enemyState = ENEMY_ROAM;
    boss->bossToggle = false;
    boss->target = Player(1);                  // examined once: the roaming action drops the target
    AddEnemy(CHAR_MACHINEGUNNER, 1200, 1200);  // sees nobody, shoots nothing

    // Counts are compared as differences, since starting the level may already have played sounds.
    const std::vector<int> before = AllPlays();
    g.UpdateEnemies();
    const std::vector<int> after = AllPlays();
    // One bullet from the gunner and eight from the boss. The loop below still expects a single
    // play for each shooter, and none for any other sound.
    EXPECT_EQ(g.bullets->size(), 9u);
    for (int id = 0; id < NUM_SOUNDS; ++id) {
        const int expected = id == SOUND_ENEMY_SHOT || id == SOUND_MACHINEGUN ? 1 : 0;
        EXPECT_EQ(after[id] - before[id], expected) << "sound " << id;
    }
}

// The bullet overlaps both gunners, which stand 5 px apart, so list order alone decides. The first
// loses 25 health and the bullet is used up before the second is tried.
TEST_F(PlayFlight, OnlyTheFirstEnemyInTheListThatTheBulletTouchesTakesIt) {
    cEnemy* first = AddEnemy(CHAR_GUNNER, 320, 320);
    cEnemy* second = AddEnemy(CHAR_GUNNER, 325, 320);
    g.bullets->assign(1, PlayerShot(310, 325, DIR_RIGHT));
    g.CheckBulletHits();
    EXPECT_TRUE(g.bullets->empty());
    EXPECT_EQ(first->health, 100 - 25);
    EXPECT_EQ(second->health, 100);
    ASSERT_EQ(g.explosions->size(), 1u);
    EXPECT_EQ(g.explosions->front().kind, EXPLOSION_IMPACT);
    // The impact is placed from the corner of the enemy hit, 16 px along the shot, and not from
    // the bullet's own (310, 325).
    EXPECT_EQ(g.explosions->front().x, 320 + 16);
    EXPECT_EQ(g.explosions->front().y, 320);
}

TEST_F(PlayFlight, AnEnemysBulletPassesEnemiesAndHitsPlayersDeadOrAliveWithoutASound) {
    cEnemy* enemy = AddEnemy(CHAR_GUNNER, 320, 320);
    Player(0)->SetPosition(400, 320);
    Player(1)->SetPosition(500, 320);
    // A dead player still absorbs a bullet: it is removed and leaves an impact, but health stays
    // at 0. That gives two impacts for three bullets, with the one over the enemy left flying.
    Player(1)->health = 0;
    Player(1)->SetDead(true);
    g.bullets->assign(
        {EnemyShot(310, 325, 1, 0), EnemyShot(390, 325, 1, 0), EnemyShot(490, 325, 1, 0)});
    const std::vector<int> before = AllPlays();
    g.CheckBulletHits();
    EXPECT_EQ(AllPlays(), before);
    ASSERT_EQ(g.bullets->size(), 1u) << "the bullet over the enemy stays";
    float x = 0, y = 0;
    g.bullets->front().GetPosition(&x, &y);
    EXPECT_FLOAT_EQ(x, 310.0f);
    EXPECT_EQ(enemy->health, 100);
    EXPECT_EQ(Player(0)->health, 90);
    EXPECT_EQ(Player(1)->health, 0);
    EXPECT_TRUE(Player(1)->IsDead());
    EXPECT_EQ(ExplosionsOf(EXPLOSION_IMPACT), 2);
}

TEST_F(PlayFlight, APlayersBulletOverAPlayerPassesAndAHitOnAnEnemyNeverReachesThePlayers) {
    cEnemy* enemy = AddEnemy(CHAR_GUNNER, 320, 320);
    Player(0)->SetPosition(320, 320);  // on the enemy
    Player(1)->SetPosition(500, 320);
    g.bullets->assign({EnemyShot(310, 325, 1, 0), PlayerShot(490, 325, DIR_RIGHT)});
    g.CheckBulletHits();
    // The enemy's bullet hit player 1 under the enemy; the player's passes player 2.
    EXPECT_EQ(Player(0)->health, 90);
    EXPECT_EQ(Player(1)->health, 100);
    EXPECT_EQ(enemy->health, 100);
    EXPECT_EQ(g.bullets->size(), 1u);

    // Enemy and player 1 share a tile here, so the shot touches both. Only the enemy may lose
    // health; assign also drops the bullet that survived the first pass.
    g.bullets->assign(1, PlayerShot(310, 325, DIR_RIGHT));
    Player(0)->health = 100;
    g.CheckBulletHits();
    EXPECT_EQ(enemy->health, 75);
    EXPECT_EQ(Player(0)->health, 100);
}

// The drop that a kill's draw r (1 to 50) gives.
int ExpectedDrop(int r) {
    // Draws 1 to 5 give health, 5 in 50. Draws 6 to 10 fall between the two ranges and give
    // nothing.
    if (r <= 5) {
        return ITEM_HEALTH;
    }
    if (r >= 11 && r <= 13) {
        return ITEM_AMMO;
    }
    // No drop; callers test for a value of at least 0 before they expect an item.
    return -1;
}

TEST_F(PlayFlight, EveryKillExplodesSoundsAndDropsByItsDrawFromTheReseededGenerator) {
    // Many kills in one pass, each bullet over its own gunner, next to each
    // other in the list; the drops replay the generator seeded from the clock.
    constexpr int KILLS = 200;
    int explosionSounds = 0;
    // The body may run more than once if the clock ticks over, so it rebuilds every list and
    // overwrites explosionSounds instead of adding to it.
    const std::time_t second = WithinOneSecond([&] {
        RemoveEnemies();
        g.bullets->clear();
        g.items->clear();
        g.explosions->clear();
        for (int k = 0; k < KILLS; ++k) {
            // Lays the gunners out in rows of 25, 64 px apart, so that no bullet can touch a
            // neighbour: k = 27 stands at (128, 64).
            const int x = 64 * (k % 25);
            const int y = 64 * (k / 25);
            // 25 health is exactly one shot of the default player weapon, so each bullet makes one
            // kill.
            AddEnemy(CHAR_GUNNER, x, y)->health = 25;
            g.bullets->push_back(PlayerShot(x - 10, y + 5, DIR_RIGHT));
        }
        const int before = Plays(SOUND_EXPLOSION);
        g.CheckBulletHits();
        explosionSounds = Plays(SOUND_EXPLOSION) - before;
    });

    EXPECT_TRUE(g.enemies->empty());
    EXPECT_TRUE(g.bullets->empty());
    EXPECT_EQ(explosionSounds, KILLS);
    ASSERT_EQ(ExplosionsOf(EXPLOSION_DEATH), KILLS);
    // Explosions must appear in kill order, which is also the order in which the draws below are
    // matched to positions.
    for (int k = 0; k < KILLS; ++k) {
        EXPECT_EQ((*g.explosions)[k].x, 64 * (k % 25));
        EXPECT_EQ((*g.explosions)[k].y, 64 * (k / 25));
    }

    // The replay works only if the pass seeds once and then draws once per kill. Seeding again for
    // each kill within the same second would repeat the first draw 200 times.
    std::srand(static_cast<unsigned>(second));
    std::vector<std::vector<int>> expected;  // type, x, y
    for (int k = 0; k < KILLS; ++k) {
        const int drop = ExpectedDrop(std::rand() % 50 + 1);
        if (drop >= 0) {
            expected.push_back({drop, 64 * (k % 25), 64 * (k / 25)});
        }
    }
    std::vector<std::vector<int>> dropped;
    for (const cItem& item : *g.items) {
        dropped.push_back({item.type, item.x, item.y});
    }
    EXPECT_EQ(dropped, expected);
    const auto count = [&](int type) {
        return std::count_if(expected.begin(), expected.end(),
                             [&](const std::vector<int>& d) { return d[0] == type; });
    };
    // Makes sure that the replayed sequence contains both kinds of drop, so the comparison above
    // covers each of them.
    EXPECT_GT(count(ITEM_HEALTH), 0);
    EXPECT_GT(count(ITEM_AMMO), 0);
}

TEST_F(PlayFlight, TheBossKillWinsAndThePassGoesOnWithTheBulletsAfterIt) {
    // The boss music has to be running beforehand, or its stop could not be observed.
    g.soundLayer.PlayMusic(SOUND_BOSS_MUSIC);
    int completes = 0, bossStops = 0;
    const std::time_t second = WithinOneSecond([&] {
        RemoveEnemies();
        g.items->clear();
        g.explosions->clear();
        // A repeated run would otherwise start in STATE_WIN, left by the boss kill of the run
        // before.
        gameState = STATE_PLAY;
        AddEnemy(CHAR_BOSS, 96, 224)->health = 50;
        AddEnemy(CHAR_GUNNER, 224, 224)->health = 25;
        Player(0)->SetPosition(400, 224);
        Player(0)->health = 100;
        // The boss dies to the first bullet, so the other two show that the pass continues after
        // the win: one kills the gunner, the last takes 10 health from player 1.
        g.bullets->assign({PlayerShot(86, 229, DIR_LEFT, WEAPON_MACHINEGUN),
                           PlayerShot(214, 229, DIR_LEFT), EnemyShot(390, 229, 1, 0)});
        const int c = Plays(SOUND_LEVEL_COMPLETE);
        const int s = Stops(SOUND_BOSS_MUSIC);
        // Set just before the pass, so that endTime can be checked against an exact value.
        fake.SetTime(123456);
        g.CheckBulletHits();
        completes = Plays(SOUND_LEVEL_COMPLETE) - c;
        bossStops = Stops(SOUND_BOSS_MUSIC) - s;
    });
    EXPECT_EQ(gameState, STATE_WIN);
    EXPECT_EQ(g.endTime, 123456u);
    EXPECT_EQ(completes, 1);
    EXPECT_GE(bossStops, 1);
    EXPECT_FALSE(Playing(SOUND_BOSS_MUSIC));
    EXPECT_TRUE(g.enemies->empty()) << "the gunner after the boss died in the same pass";
    EXPECT_TRUE(g.bullets->empty());
    EXPECT_EQ(Player(0)->health, 90);
    EXPECT_EQ(ExplosionsOf(EXPLOSION_DEATH), 2);

    // The boss's drop lands at its own corner, like any other kill's.
    std::srand(static_cast<unsigned>(second));
    std::vector<std::vector<int>> expected;
    // Listed in kill order. The boss uses up a draw of its own, so leaving it out would shift the
    // gunner's result.
    const int corners[2][2] = {{96, 224}, {224, 224}};
    for (const auto& corner : corners) {
        const int drop = ExpectedDrop(std::rand() % 50 + 1);
        if (drop >= 0) {
            expected.push_back({drop, corner[0], corner[1]});
        }
    }
    std::vector<std::vector<int>> dropped;
    for (const cItem& item : *g.items) {
        dropped.push_back({item.type, item.x, item.y});
    }
    EXPECT_EQ(dropped, expected);
}

TEST_F(PlayFlight, FinishedExplosionsLeaveTogetherAndRunningOnesStayUntouched) {
    cExplosion finished(1, 1, EXPLOSION_DEATH);
    // Frame 7 counts as finished and frame 6 as still running, which places the two on either side
    // of the limit.
    finished.frame = 7;
    cExplosion running(2, 2, EXPLOSION_IMPACT);
    running.frame = 6;
    running.tick = 17;
    // Finished entries stand next to each other, before and after the running one, to catch a
    // removal that skips an element or stops early.
    g.explosions->assign({finished, finished, running, finished});
    g.UpdateExplosions();
    ASSERT_EQ(g.explosions->size(), 1u);
    EXPECT_EQ(g.explosions->front().x, 2);
    // Frame and tick keep their values because UpdateExplosions only removes entries here and does
    // not advance the animation.
    EXPECT_EQ(g.explosions->front().frame, 6);
    EXPECT_EQ(g.explosions->front().tick, 17);
}

}  // namespace
