// The play update: enemy marks, the hearing of shots, the loss, the
// heartbeat, the camera write-back and the order of the steps.

#include "tests/game/test_play_fixture.h"

namespace {

// Two players on an open level. Some tests call a single step such as MarkEnemyTiles or
// AlertEnemies directly; the others run a whole Update, where the order of the steps matters.
class PlayUpdate : public PlayTest {
protected:
    void SetUp() override {
        PlayTest::SetUp();
        OpenLevel(2);
    }
};

TEST_F(PlayUpdate, MarksCoverTheCellsUnderAnEnemysCornersWhateverTheyHeldAndClearingFreesEvery99) {
    // The box is 32 px wide and high, so its corners span 40 to 71 and 70 to 101. Divided by 32
    // that gives columns 1 and 2, rows 2 and 3. The enemy at 640 ends at 671, still in cell 20.
    AddEnemy(CHAR_GUNNER, 40, 70);    // columns 1-2, rows 2-3
    AddEnemy(CHAR_GUNNER, 640, 640);  // on a tile corner: one cell
    Walk(2, 3) = 0;                   // a wall under an enemy
    Walk(30, 30) = WALK_OCCUPIED;     // as a map file may hold it
    Walk(31, 30) = WALK_DOOR;
    g.MarkEnemyTiles();
    int marked = 0;
    for (int i = 0; i < MAP_CELLS; ++i) {
        marked += g.scene->walkMap[i] == WALK_OCCUPIED ? 1 : 0;
    }
    // Four cells under the first enemy, one under the second, and the one set by hand at (30, 30).
    EXPECT_EQ(marked, 4 + 1 + 1);
    const std::vector<std::pair<int, int>> under = {{1, 2}, {2, 2}, {1, 3}, {2, 3}, {20, 20}};
    for (const auto& cell : under) {
        EXPECT_EQ(Walk(cell.first, cell.second), WALK_OCCUPIED);
    }
    // Clearing goes by the value in the cell and not by the enemies. Marking keeps no copy of what
    // it overwrites, so the wall at (2, 3) comes back as free floor, and so does the hand-set
    // cell; the door was never marked and stays.
    g.ClearEnemyTiles();
    for (int i = 0; i < MAP_CELLS; ++i) {
        ASSERT_NE(g.scene->walkMap[i], WALK_OCCUPIED);
    }
    EXPECT_EQ(Walk(2, 3), WALK_FREE);
    EXPECT_EQ(Walk(30, 30), WALK_FREE);
    EXPECT_EQ(Walk(31, 30), WALK_DOOR);
}

// One situation for AlertEnemies: fired is the player's own flag, anyFire the argument that says a
// fire key is down. Both must be true for a shot to be heard.
struct HearingCase {
    const char* name;
    int enemyType;
    int health;
    bool hasTarget;
    int dx, dy;  // player minus enemy
    bool fired;
    bool anyFire;
    int direction;  // after; the enemy starts facing up
};

TEST_F(PlayUpdate, AnEnemyTurnsToAShotHeardWithin300PixelsUnlessEngagedOrAHealthyBoss) {
    const HearingCase cases[] = {
        {"heard", CHAR_GUNNER, 100, false, 299, 0, true, true, DIR_RIGHT},
        {"300 away", CHAR_GUNNER, 100, false, 300, 0, true, true, DIR_UP},
        {"299.2 away", CHAR_GUNNER, 100, false, 180, 239, true, true, DIR_DOWN},
        {"exactly 300 on a slant", CHAR_GUNNER, 100, false, 180, 240, true, true, DIR_UP},
        {"to the left", CHAR_MACHINEGUNNER, 100, false, -100, 20, true, true, DIR_LEFT},
        {"the player did not fire", CHAR_GUNNER, 100, false, 50, 0, false, true, DIR_UP},
        {"no fire key down", CHAR_GUNNER, 100, false, 50, 0, true, false, DIR_UP},
        {"engaged", CHAR_GUNNER, 100, true, 50, 0, true, true, DIR_UP},
        {"boss at 51", CHAR_BOSS, 51, false, 50, 0, true, true, DIR_UP},
        {"boss at 50", CHAR_BOSS, 50, false, 50, 0, true, true, DIR_RIGHT},
    };
    for (const HearingCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case has a single fresh enemy facing up, so DIR_UP afterwards means that it did not
        // react.
        RemoveEnemies();
        cEnemy* enemy = AddEnemy(c.enemyType, 960, 960, DIR_UP);
        enemy->health = c.health;
        enemy->target = c.hasTarget ? Player(1) : nullptr;
        Player(0)->SetPosition(960 + c.dx, 960 + c.dy);
        Player(0)->justFired = c.fired;
        // Player 2 is far away and has not fired, so only player 1 can be heard. It still serves
        // as the target in the engaged case.
        Player(1)->SetPosition(100, 2300);
        Player(1)->justFired = false;
        g.AlertEnemies(c.anyFire);
        EXPECT_EQ(enemy->direction, c.direction);
    }
}

// A player out of range is passed over and the search goes on to the next one; it does not stop at
// the first that fired.
TEST_F(PlayUpdate, TheFirstPlayerInTheListThatFiredInRangeIsHeard) {
    cEnemy* enemy = AddEnemy(CHAR_GUNNER, 960, 960, DIR_UP);
    // Player 1 fired out of range, player 2 in range to the left.
    Player(0)->SetPosition(960 + 400, 960);
    Player(1)->SetPosition(960 - 100, 960);
    Player(0)->justFired = true;
    Player(1)->justFired = true;
    g.AlertEnemies(true);
    EXPECT_EQ(enemy->direction, DIR_LEFT);
    // Both in range: player 1 is heard.
    Player(0)->SetPosition(960 + 100, 960);
    // Both players are now 100 px away, so distance cannot decide and the order in the list does.
    // The enemy faces left from the first call, which makes the turn visible.
    g.AlertEnemies(true);
    EXPECT_EQ(enemy->direction, DIR_RIGHT);
}

// The fire key test covers all players together, while justFired belongs to each one. Player 2's
// key opens the check, and the flag still set on the dead player 1 then draws the enemy to the
// left.
TEST_F(PlayUpdate, ADeadPlayersLastShotStillAlertsWhileAFireKeyIsDown) {
    // Player 1 died in an update in which it fired; player 2 fires far away.
    cEnemy* enemy = AddEnemy(CHAR_GUNNER, 320, 2240, DIR_UP);
    Player(0)->health = 0;
    Player(0)->SetDead(true);
    Player(0)->justFired = true;
    // 680 px from the enemy, so player 2's own shot is out of hearing and cannot be what turns it.
    Player(1)->SetPosition(1000, 2240);
    Player(1)->fireCounter = 0;
    fake.SetKey(KEY_NUMPAD1, true);
    Update();
    EXPECT_EQ(enemy->direction, DIR_LEFT);

    fake.SetKey(KEY_NUMPAD1, false);
    enemy->SetDirection(DIR_UP);
    Update();
    EXPECT_EQ(enemy->direction, DIR_UP) << "no fire key down: nobody is heard";
}

// Run with one and with two players, as the explosions and their sounds go by the number of
// players while the game-over sound plays once.
TEST_F(PlayUpdate, TheUpdateInWhichEveryPlayerIsDeadEndsTheGameAndRunsNoOtherStep) {
    for (int numPlayers : {1, 2}) {
        SCOPED_TRACE(testing::Message() << numPlayers << " players");
        OpenLevel(numPlayers);
        // Stands on cell (20, 70), from 640 / 32 and 2240 / 32. Enemies are marked before the loss
        // is noticed and cleared at the end of an update, so a mark that remains shows that the
        // update stopped in between.
        AddEnemy(CHAR_GUNNER, 640, 2240);
        g.bullets->assign(1, PlayerShot(600, 2000, DIR_UP));
        // The corners are noted now because the update empties the player list, and the explosions
        // must appear at these places in list order.
        std::vector<std::pair<int, int>> corners;
        for (size_t i = 0; i < g.players->size(); ++i) {
            Player(i)->health = 0;
            Player(i)->SetDead(true);
            Player(i)->SetPosition(200 + 100 * static_cast<int>(i), 2200);
            corners.push_back({200 + 100 * static_cast<int>(i), 2200});
        }
        // Music and heartbeat are started first, so that their silence afterwards shows that the
        // loss stopped them.
        g.soundLayer.PlayMusic(SOUND_STREETS_MUSIC);
        g.soundLayer.PlaySound(SOUND_HEARTBEAT, true);
        g.soundLayer.heartbeatOn = true;
        const int explosionSounds = Plays(SOUND_EXPLOSION);
        const int gameOvers = Plays(SOUND_GAME_OVER);
        const int scrollY = g.scene->scrollY;
        fake.SetTime(777000);

        Update();
        EXPECT_EQ(gameState, STATE_LOSE);
        EXPECT_TRUE(g.players->empty());
        ASSERT_EQ(g.explosions->size(), corners.size());
        for (size_t i = 0; i < corners.size(); ++i) {
            EXPECT_EQ((*g.explosions)[i].kind, EXPLOSION_DEATH);
            EXPECT_EQ((*g.explosions)[i].x, corners[i].first);
            EXPECT_EQ((*g.explosions)[i].y, corners[i].second);
        }
        EXPECT_EQ(Plays(SOUND_EXPLOSION) - explosionSounds, static_cast<int>(corners.size()));
        EXPECT_EQ(Plays(SOUND_GAME_OVER) - gameOvers, 1);
        EXPECT_EQ(g.endTime, 777000u);
        EXPECT_FALSE(Playing(SOUND_HEARTBEAT));
        EXPECT_FALSE(Playing(SOUND_STREETS_MUSIC));
        EXPECT_TRUE(g.soundLayer.heartbeatOn) << "the next frame outside play clears it";
        // Nothing else ran: the marks stay, the bullet did not move, the view stood.
        EXPECT_EQ(Walk(20, 70), WALK_OCCUPIED);
        float x = 0, y = 0;
        g.bullets->front().GetPosition(&x, &y);
        EXPECT_FLOAT_EQ(y, 2000.0f);
        EXPECT_EQ(g.scene->scrollY, scrollY);
        // gameState is a global, so the loss must not carry over into the next pass or test.
        gameState = STATE_PLAY;
    }
}

// Tried with each of the two as the survivor, so the result does not hang on the slot. The dead
// player stays in the list.
TEST_F(PlayUpdate, OneLivingPlayerOfTwoKeepsTheGameGoing) {
    Player(1)->health = 0;
    Player(1)->SetDead(true);
    Update();
    EXPECT_EQ(gameState, STATE_PLAY);
    EXPECT_EQ(g.players->size(), 2u);
    Player(0)->health = 0;
    Player(0)->SetDead(true);
    Player(1)->SetDead(false);
    Player(1)->health = 50;
    Update();
    EXPECT_EQ(gameState, STATE_PLAY);
}

// The limits are 25 and 26, and a dead player's health does not count: in the fifth step the
// lowest is 30, not 10. The steps run on one level, so each starts from the state the last one
// left.
TEST_F(PlayUpdate, TheHeartbeatBeatsWhileTheLowestHealthOfTheUpdatedPlayersIsOneToTwentyFive) {
    const struct {
        int health1, health2;
        bool dead2;
        bool on;
    } steps[] = {
        {100, 25, false, true}, {100, 25, false, true}, {26, 100, false, false},
        {1, 100, false, true},  {30, 10, true, false},  {20, 30, false, true},
    };
    int plays = Plays(SOUND_HEARTBEAT);
    bool wasOn = false;
    for (const auto& s : steps) {
        SCOPED_TRACE(testing::Message() << "health " << s.health1 << " and " << s.health2
                                        << (s.dead2 ? " (dead)" : ""));
        Player(0)->health = s.health1;
        Player(1)->health = s.health2;
        Player(1)->SetDead(s.dead2);
        Update();
        EXPECT_EQ(g.soundLayer.heartbeatOn, s.on);
        EXPECT_EQ(Playing(SOUND_HEARTBEAT), s.on);
        if (s.on) {
            EXPECT_TRUE(Looping(SOUND_HEARTBEAT));
        }
        // It starts only when it was off.
        EXPECT_EQ(Plays(SOUND_HEARTBEAT) - plays, s.on && !wasOn ? 1 : 0);
        // The count and the state carry over to the next step. Over the six steps the sound starts
        // three times, in the first, fourth and sixth; the second finds it already beating.
        plays = Plays(SOUND_HEARTBEAT);
        wasOn = s.on;
    }
}

TEST_F(PlayUpdate, TheHeartbeatReadsTheHealthBeforeThisUpdatesHits) {
    Player(0)->SetPosition(224, 2240);
    Player(0)->health = 30;
    // An enemy's bullet over player 1: it hits after the players' step.
    g.bullets->assign(1, EnemyShot(214, 2245, 1, 0));
    // The heartbeat step sees health 30, above the limit of 25, and only then does the bullet take
    // 10. The second update is the first to see 20.
    Update();
    EXPECT_EQ(Player(0)->health, 20);
    EXPECT_FALSE(g.soundLayer.heartbeatOn);
    Update();
    EXPECT_TRUE(g.soundLayer.heartbeatOn);
}

// The view follows player 1 at x 460, so player 0 at 700 would stand beyond its right edge and is
// pulled in.
TEST_F(PlayUpdate, TheCameraClampsTheLivingPlayersAndTheirPositionsAreWrittenBack) {
    // Both in the second scroll area: the one further back is followed.
    g.scene->scrollX = 0;
    g.scene->scrollY = 992;
    Player(0)->SetPosition(700, 1200);
    Player(1)->SetPosition(460, 1200);
    Update();
    int x = 0, y = 0;
    Player(0)->GetPosition(&x, &y);
    // 608 is the 640 px view less the 32 px box: the furthest right that a player is still wholly
    // in view.
    EXPECT_EQ(x, g.scene->scrollX + 608);
    EXPECT_EQ(y, 1200);

    // A dead player is neither passed nor moved.
    g.scene->scrollX = 0;
    // The same place as before, so the dead flag is what makes the difference: a living player was
    // moved from here.
    Player(0)->SetPosition(700, 1200);
    Player(0)->health = 0;
    Player(0)->SetDead(true);
    Update();
    Player(0)->GetPosition(&x, &y);
    EXPECT_EQ(x, 700);
}

TEST_F(PlayUpdate, TheBossMusicIsAskedForWhileTheLockIsSet) {
    Update();
    EXPECT_FALSE(Playing(SOUND_BOSS_MUSIC));
    g.scene->bossLock = true;
    Update();
    EXPECT_TRUE(Playing(SOUND_BOSS_MUSIC));
    // The sound is stopped and the layer's record of the current music cleared, so it can be heard
    // again only if the next update asks for it.
    g.soundLayer.Stop(SOUND_BOSS_MUSIC);
    g.soundLayer.currentMusic = -1;
    Update();
    EXPECT_TRUE(Playing(SOUND_BOSS_MUSIC)) << "asked again in every update";
}

// Players act before enemies, and bullets move after both. That is why player 1's shot is at the
// front of the list and the boss's burst follows it.
TEST_F(PlayUpdate, BulletsFiredInThisUpdateFlyAndHitInThisUpdate) {
    // A roaming boss bursts in the enemies' turn; the bullets have flown one
    // step (4 px) when the update ends. Player 1's shot has flown 5 px.
    cEnemy* boss = AddEnemy(CHAR_BOSS, 320, 2100);
    boss->enemyState = ENEMY_ROAM;
    boss->bossToggle = false;
    boss->target = Player(1);
    Player(0)->fireCounter = 0;
    fake.SetKey(KEY_H, true);
    Update();
    // One shot from player 1 and eight from the boss. The check is fatal because the first two
    // bullets are read below.
    ASSERT_EQ(g.bullets->size(), 9u);
    float x = 0, y = 0;
    g.bullets->front().GetPosition(&x, &y);
    // A bullet starts 6 px inside its shooter's box on both axes. The shot goes straight up from
    // (230, 2246) to (230, 2241); the boss's first bullet goes right from (326, 2106) to (330,
    // 2106).
    EXPECT_FLOAT_EQ(x, 224 + 6);
    EXPECT_FLOAT_EQ(y, 2240 + 6 - 5);
    (*g.bullets)[1].GetPosition(&x, &y);
    EXPECT_FLOAT_EQ(x, 320 + 6 + 4);
    EXPECT_FLOAT_EQ(y, 2100 + 6);
    EXPECT_EQ(Walk(10, 65), WALK_FREE) << "the boss's mark is cleared at the end";
}

}  // namespace
