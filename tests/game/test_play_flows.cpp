// Whole games on the real level through cGame::Frame: started from the menus
// with the mouse, played with the keys, lost, won, with a revival, a door
// and a box, and the heartbeat.

#include <deque>
#include <functional>

#include "input/Mouse.h"
#include "tests/game/test_play_fixture.h"

namespace {

constexpr int BUTTON_CENTRE_Y[] = {260, 295, 328, 360, 392};  // buttons 1 to 5
constexpr int BUTTON_CENTRE_X = 160;

class PlayFlow : public PlayTest {
protected:
    // Moves the cursor onto a menu button and clicks it: press in one frame,
    // release in the next.
    void Click(int button) {
        int x = 0, y = 0;
        g.inputLayer.GetMouse()->GetPosition(&x, &y);
        fake.MoveMouse(BUTTON_CENTRE_X - x, BUTTON_CENTRE_Y[button - 1] - y);
        fake.SetMouseButton(0, true);
        RunFrame();
        fake.SetMouseButton(0, false);
        RunFrame();
    }

    // From the main menu: one or two players, then the character button.
    void StartByMenu(int numPlayers, int characterButton) {
        ASSERT_EQ(gameState, STATE_MAIN_MENU);
        Click(numPlayers);
        ASSERT_EQ(gameState, numPlayers == 1 ? STATE_CHAR_SELECT_1P : STATE_CHAR_SELECT_2P);
        Click(characterButton);
        ASSERT_EQ(gameState, STATE_PLAY);
        ASSERT_EQ(g.players->size(), static_cast<size_t>(numPlayers));
    }

    // Puts a player on a tile corner with the view around it, as if it had
    // walked there; the camera then follows it from there.
    void Teleport(cPlayer* player, int x, int y) {
        player->SetPosition(x, y);
        g.scene->scrollX = std::max(0, std::min(1280, x - 304));
        g.scene->scrollY = std::max(0, std::min(1888, y - 224));
    }

    // The shortest 4-connected route of walkable cells from the player's tile
    // to the goal; empty when there is none.
    std::vector<std::pair<int, int>> Route(int fromColumn, int fromRow, int toColumn, int toRow) {
        std::vector<int> previous(MAP_CELLS, -1);
        std::deque<int> open = {fromRow * MAP_COLUMNS + fromColumn};
        previous[open.front()] = open.front();
        while (!open.empty()) {
            const int cell = open.front();
            open.pop_front();
            if (cell == toRow * MAP_COLUMNS + toColumn) {
                std::vector<std::pair<int, int>> route;
                for (int c = cell; c != previous[c]; c = previous[c]) {
                    route.insert(route.begin(), {c % MAP_COLUMNS, c / MAP_COLUMNS});
                }
                return route;
            }
            const int column = cell % MAP_COLUMNS;
            const int row = cell / MAP_COLUMNS;
            const int steps[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
            for (const auto& step : steps) {
                const int c = column + step[0];
                const int r = row + step[1];
                if (c < 0 || c >= MAP_COLUMNS || r < 0 || r >= MAP_ROWS) {
                    continue;
                }
                const int next = r * MAP_COLUMNS + c;
                const int walk = g.scene->walkMap[next];
                if (previous[next] < 0 && (walk == WALK_FREE || walk == WALK_OCCUPIED)) {
                    previous[next] = cell;
                    open.push_back(next);
                }
            }
        }
        return {};
    }

    // Walks player `who` (0 or 1) with its keys to the goal tile, one frame
    // at a time, until it arrives or `stop` holds. False when it got neither.
    bool WalkTo(int who, int goalColumn, int goalRow, int maxFrames,
                const std::function<bool()>& stop) {
        const int up = who == 0 ? KEY_W : KEY_UP;
        const int down = who == 0 ? KEY_S : KEY_DOWN;
        const int left = who == 0 ? KEY_A : KEY_LEFT;
        const int right = who == 0 ? KEY_D : KEY_RIGHT;
        int x = 0, y = 0;
        Player(who)->GetPosition(&x, &y);
        const auto route = Route(x / 32, y / 32, goalColumn, goalRow);
        size_t next = 0;
        for (int frame = 0; frame < maxFrames; ++frame) {
            if (stop()) {
                Keys({up, down, left, right}, false);
                return true;
            }
            Player(who)->GetPosition(&x, &y);
            while (next < route.size() && x == route[next].first * 32 &&
                   y == route[next].second * 32) {
                ++next;
            }
            if (next == route.size()) {
                Keys({up, down, left, right}, false);
                return true;
            }
            const int tx = route[next].first * 32;
            const int ty = route[next].second * 32;
            fake.SetKey(right, tx > x);
            fake.SetKey(left, tx < x);
            fake.SetKey(down, ty > y);
            fake.SetKey(up, ty < y);
            RunFrame();
        }
        Keys({up, down, left, right}, false);
        return false;
    }

    // The first free cell next to a cell holding `value`, and that cell.
    bool FindNextTo(int value, int* column, int* row, int* cellColumn, int* cellRow) {
        const int steps[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
        for (int r = 1; r < MAP_ROWS - 1; ++r) {
            for (int c = 1; c < MAP_COLUMNS - 1; ++c) {
                if (Walk(c, r) != value) {
                    continue;
                }
                for (const auto& step : steps) {
                    if (Walk(c + step[0], r + step[1]) == WALK_FREE) {
                        *column = c + step[0];
                        *row = r + step[1];
                        *cellColumn = c;
                        *cellRow = r;
                        return true;
                    }
                }
            }
        }
        return false;
    }

    // Lets the end screen run out: still there at 7400 ms, gone after 7500.
    void ExpectBackToTheMainMenuAfterTheEndScreen(int endState) {
        fake.SetTime(g.endTime + 7400);
        RunFrame();
        EXPECT_EQ(gameState, endState);
        fake.SetTime(g.endTime + 7501);
        RunFrame();
        EXPECT_EQ(gameState, STATE_MAIN_MENU);
    }
};

TEST_F(PlayFlow, OnePlayerWalksIntoTheFirstEnemiesAndIsKilled) {
    StartByMenu(1, 3);
    const int gameOvers = Plays(SOUND_GAME_OVER);
    int lastX = 0, lastY = 0;
    const auto lost = [&] {
        if (gameState == STATE_PLAY) {
            Player(0)->GetPosition(&lastX, &lastY);
        }
        return gameState != STATE_PLAY;
    };
    // Up the first street towards the gunners at row 50, then stand and wait.
    ASSERT_TRUE(WalkTo(0, 8, 53, 2000, lost));
    for (int frame = 0; frame < 6000 && !lost(); ++frame) {
        RunFrame();
    }
    ASSERT_EQ(gameState, STATE_LOSE);
    EXPECT_TRUE(g.players->empty());
    const auto death =
        std::find_if(g.explosions->begin(), g.explosions->end(), [&](const cExplosion& e) {
            return e.kind == EXPLOSION_DEATH && e.x == lastX && e.y == lastY;
        });
    EXPECT_NE(death, g.explosions->end()) << "the player's explosion at its last position";
    EXPECT_EQ(Plays(SOUND_GAME_OVER) - gameOvers, 1);
    EXPECT_FALSE(Playing(SOUND_STREETS_MUSIC));
    EXPECT_EQ(g.enemies->size(), 24u) << "nobody shot back";
    ExpectBackToTheMainMenuAfterTheEndScreen(STATE_LOSE);
    EXPECT_FALSE(Playing(SOUND_GAME_OVER));
}

TEST_F(PlayFlow, KillingTheBossWinsAndTheOtherEnemiesExplodeOnTheWinScreen) {
    StartByMenu(1, 3);
    // Brought into the arena half over the boss, facing it on the next step.
    cEnemy* boss = nullptr;
    for (cCharacter* enemy : *g.enemies) {
        if (enemy->type == CHAR_BOSS) {
            boss = static_cast<cEnemy*>(enemy);
        }
    }
    ASSERT_NE(boss, nullptr);
    boss->health = 25;  // one shot of weapon 0
    int bx = 0, by = 0;
    boss->GetPosition(&bx, &by);
    Teleport(Player(0), bx + 16, by);
    RunFrame();
    ASSERT_EQ(gameState, STATE_PLAY);
    EXPECT_TRUE(g.scene->bossLock);
    EXPECT_TRUE(Playing(SOUND_BOSS_MUSIC));
    EXPECT_FALSE(Playing(SOUND_STREETS_MUSIC));

    const int completes = Plays(SOUND_LEVEL_COMPLETE);
    Keys({KEY_A, KEY_H}, true);
    RunFrame();
    Keys({KEY_A, KEY_H}, false);
    ASSERT_EQ(gameState, STATE_WIN);
    EXPECT_EQ(Plays(SOUND_LEVEL_COMPLETE) - completes, 1);
    EXPECT_FALSE(Playing(SOUND_BOSS_MUSIC));
    ASSERT_EQ(g.enemies->size(), 23u);

    // The first frame of the win screen blows up everyone left.
    std::vector<std::pair<int, int>> corners;
    for (cCharacter* enemy : *g.enemies) {
        int x = 0, y = 0;
        enemy->GetPosition(&x, &y);
        corners.push_back({x, y});
    }
    const size_t before = g.explosions->size();
    RunFrame();
    EXPECT_EQ(gameState, STATE_WIN);
    EXPECT_TRUE(g.enemies->empty());
    EXPECT_TRUE(g.bullets->empty());
    ASSERT_EQ(g.explosions->size(), before + corners.size());
    for (size_t i = 0; i < corners.size(); ++i) {
        const cExplosion& e = (*g.explosions)[before + i];
        EXPECT_EQ(e.kind, EXPLOSION_DEATH);
        EXPECT_EQ(std::make_pair(e.x, e.y), corners[i]);
    }
    ExpectBackToTheMainMenuAfterTheEndScreen(STATE_WIN);
}

TEST_F(PlayFlow, TheViewFollowsTheRearPlayerUpWhileTheOneAheadPushesAgainstTheTopEdge) {
    StartByMenu(2, 3);
    RemoveEnemies();  // the camera alone
    int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    // One update with `keys` held; the view may move at most one step.
    const auto hold = [&](std::initializer_list<int> keys) {
        const int before = g.scene->scrollY;
        Keys(keys, true);
        RunFrame();
        Keys(keys, false);
        EXPECT_LE(std::abs(g.scene->scrollY - before), 4) << "the view jumped";
        Player(0)->GetPosition(&x1, &y1);
        Player(1)->GetPosition(&x2, &y2);
    };
    RunFrame();
    ASSERT_EQ(g.scene->scrollY, 1888);
    for (int i = 0; i < 48; ++i) {
        hold({KEY_A, KEY_LEFT});
    }
    for (int i = 0; i < 16; ++i) {
        hold({KEY_LEFT});
    }
    ASSERT_EQ(x1, 128);
    ASSERT_EQ(x2, 256);
    // Player 1 walks ahead up to the view's top edge.
    for (int i = 0; i < 200; ++i) {
        hold({KEY_W});
    }
    ASSERT_EQ(y1, 1888);
    ASSERT_EQ(g.scene->scrollY, 1888);
    // Both walk up: the view moves with the player behind, every update, and
    // the one ahead rides its top edge.
    for (int i = 0; i < 250; ++i) {
        const int rearBefore = y2;
        const int viewBefore = g.scene->scrollY;
        hold({KEY_W, KEY_UP});
        ASSERT_LT(y2, rearBefore) << "update " << i;
        EXPECT_EQ(g.scene->scrollY, std::min(1888, y2 - 352)) << "update " << i;
        if (y2 - 352 < 1888) {
            EXPECT_LT(g.scene->scrollY, viewBefore) << "the view stood still in update " << i;
        }
        EXPECT_EQ(y1, g.scene->scrollY);
    }
    EXPECT_EQ(y2, 2240 - 500);
    hold({});
}

TEST_F(PlayFlow, InATwoPlayerGameOnePlayerRevivesTheOtherWhoActsInTheSameUpdate) {
    StartByMenu(2, 3);
    cPlayer* second = Player(1);
    // Player 2 is shot down.
    second->health = 10;
    int x2 = 0, y2 = 0;
    second->GetPosition(&x2, &y2);
    g.bullets->push_back(EnemyShot(x2 - 10, y2 + 5, 1, 0));
    RunFrame();
    ASSERT_TRUE(second->IsDead());
    EXPECT_EQ(gameState, STATE_PLAY);

    // Player 1 walks up next to it and holds the action key, while player 2
    // holds right.
    int column = 0, row = 0;
    second->GetTile(&column, &row);
    ASSERT_TRUE(WalkTo(0, column - 1, row, 400, [] { return false; }));
    EXPECT_TRUE(second->IsDead());
    second->GetPosition(&x2, &y2);
    const int heartbeats = Plays(SOUND_HEARTBEAT);
    Keys({KEY_K, KEY_RIGHT}, true);
    RunFrame();
    Keys({KEY_K, KEY_RIGHT}, false);
    EXPECT_FALSE(second->IsDead());
    EXPECT_EQ(second->health, 26);
    int x = 0, y = 0;
    second->GetPosition(&x, &y);
    EXPECT_EQ(x, x2 + 2) << "the revived player moved in the update of its revival";
    EXPECT_EQ(Plays(SOUND_HEARTBEAT), heartbeats) << "26 health is no heartbeat";
    EXPECT_FALSE(g.soundLayer.heartbeatOn);
}

TEST_F(PlayFlow, ADoorOpensForCharacterOneAndNotForCharacterZero) {
    for (int characterButton : {3, 4}) {
        const bool opens = characterButton == 4;  // player 1 is character 1
        SCOPED_TRACE(opens ? "character 1" : "character 0");
        StartByMenu(1, characterButton);
        int column = 0, row = 0, doorColumn = 0, doorRow = 0;
        ASSERT_TRUE(FindNextTo(WALK_DOOR, &column, &row, &doorColumn, &doorRow));
        Teleport(Player(0), column * 32, row * 32);
        const int doorSounds = Plays(SOUND_DOOR_OPEN);
        fake.SetKey(KEY_K, true);
        RunFrame();
        fake.SetKey(KEY_K, false);
        EXPECT_EQ(Walk(doorColumn, doorRow), opens ? WALK_FREE : WALK_DOOR);
        EXPECT_EQ(Object(doorColumn, doorRow) == 0, opens);
        EXPECT_EQ(Plays(SOUND_DOOR_OPEN) - doorSounds, opens ? 1 : 0);
        // Back to the main menu for the next game.
        fake.SetKey(KEY_ESCAPE, true);
        RunFrame();
        fake.SetKey(KEY_ESCAPE, false);
        Click(5);
    }
}

TEST_F(PlayFlow, ABoxDropsItsUpgradeWhichItsCharacterPicksUp) {
    StartByMenu(1, 4);  // character 1, whose upgrade lies in the box at (54, 28)
    ASSERT_EQ(Walk(54, 28), WALK_BOX);
    ASSERT_EQ(Walk(54, 29), WALK_FREE);
    Teleport(Player(0), 54 * 32, 29 * 32);
    const int boxSounds = Plays(SOUND_OPEN_BOX);
    fake.SetKey(KEY_K, true);
    RunFrame();
    fake.SetKey(KEY_K, false);
    EXPECT_EQ(Walk(54, 28), WALK_FREE);
    EXPECT_EQ(Plays(SOUND_OPEN_BOX) - boxSounds, 1);
    const auto upgrade = std::find_if(g.items->begin(), g.items->end(), [](const cItem& item) {
        return item.type == ITEM_UPGRADE_1 && item.x == 1728 && item.y == 896;
    });
    ASSERT_NE(upgrade, g.items->end());

    const int itemSounds = Plays(SOUND_ITEM);
    ASSERT_TRUE(WalkTo(0, 54, 28, 100, [&] { return Player(0)->IsSkillUpgraded(); }));
    EXPECT_TRUE(Player(0)->IsSkillUpgraded());
    int maxEnergy = 0;
    Player(0)->GetMaxEnergy(&maxEnergy);
    EXPECT_EQ(maxEnergy, 6000);
    EXPECT_EQ(Plays(SOUND_ITEM) - itemSounds, 1);
}

TEST_F(PlayFlow, TheHeartbeatStartsAt25StopsAt26AndStopsInThePause) {
    StartByMenu(1, 3);
    Player(0)->health = 25;
    RunFrame();
    EXPECT_TRUE(g.soundLayer.heartbeatOn);
    EXPECT_TRUE(Playing(SOUND_HEARTBEAT));
    Player(0)->health = 26;
    RunFrame();
    EXPECT_FALSE(g.soundLayer.heartbeatOn);
    EXPECT_FALSE(Playing(SOUND_HEARTBEAT));
    Player(0)->health = 25;
    RunFrame();
    EXPECT_TRUE(Playing(SOUND_HEARTBEAT));

    fake.SetKey(KEY_ESCAPE, true);
    RunFrame();
    fake.SetKey(KEY_ESCAPE, false);
    ASSERT_EQ(gameState, STATE_PAUSE);
    EXPECT_FALSE(g.soundLayer.heartbeatOn);
    EXPECT_FALSE(Playing(SOUND_HEARTBEAT));

    Click(4);  // resume: the health is still low
    ASSERT_EQ(gameState, STATE_PLAY);
    EXPECT_TRUE(g.soundLayer.heartbeatOn);
    EXPECT_TRUE(Playing(SOUND_HEARTBEAT));
}

}  // namespace
