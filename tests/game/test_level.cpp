/*
 * Checks what NewLevel() builds and what ReleaseLevel() takes down, through the game object g that
 * the fixture supplies. Each test starts a level for one or two players and then reads the lists,
 * map and configuration straight from g. The expected positions, the spawn order and the health
 * values are fixed numbers, so a change to the level data has to be matched here. Two tests also
 * go around the cycle again: a new game over a lost one, and a release with nothing to release.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "test_play_fixture.h"

namespace {

using LevelTest = PlayTest;

// Both coordinates go into one pair so that a failed comparison prints them together.
std::pair<int, int> At(const cCharacter* c) {
    return {c->x, c->y};
}

TEST_F(LevelTest, ANewGameHasItsPlayersTheSpeedItemAndThe24EnemiesInOrder) {
    NewLevel(1, CHAR_PLAYER_1);
    ASSERT_EQ(g.players->size(), 1u);
    EXPECT_EQ(Player(0)->type, CHAR_PLAYER_1);
    EXPECT_EQ(At(Player(0)), std::make_pair(224, 2240));

    ASSERT_EQ(g.items->size(), 1u);
    EXPECT_EQ((*g.items)[0].type, ITEM_SPEED);
    EXPECT_EQ(std::make_pair((*g.items)[0].x, (*g.items)[0].y), std::make_pair(1120, 1344));
    EXPECT_TRUE(g.bullets->empty());
    EXPECT_TRUE(g.explosions->empty());

    // G gunner, M machinegunner, B boss, in spawn order.
    std::string kinds;
    for (cCharacter* enemy : *g.enemies) {
        // Any type other than the two named ones counts as B, so the string pins the length and
        // the order of the list but not the boss's exact type.
        kinds += enemy->type == CHAR_GUNNER ? 'G' : enemy->type == CHAR_MACHINEGUNNER ? 'M' : 'B';
    }
    EXPECT_EQ(kinds, "GGGGGGMMGGGGGGGMMMGGGMMB");
    EXPECT_EQ(At(Enemy(0)), std::make_pair(224, 1600));
    EXPECT_EQ(Enemy(0)->direction, DIR_DOWN);
    EXPECT_EQ(At(Enemy(10)), std::make_pair(1536, 768));
    EXPECT_EQ(Enemy(10)->direction, DIR_RIGHT);
    EXPECT_EQ(At(Enemy(23)), std::make_pair(96, 224));
    EXPECT_EQ(Enemy(23)->direction, DIR_RIGHT);
}

TEST_F(LevelTest, EveryoneStartsOnOpenGroundOfTheMap) {
    NewLevel(2);
    for (cCharacter* c : *g.players) {
        EXPECT_TRUE(g.scene->IsWalkable(c->x, c->y, false)) << "player at " << c->x << ", " << c->y;
    }
    for (cCharacter* c : *g.enemies) {
        EXPECT_TRUE(g.scene->IsWalkable(c->x, c->y, false)) << "enemy at " << c->x << ", " << c->y;
    }
    EXPECT_TRUE(g.scene->IsWalkable(1120, 1344, false)) << "the speed item";
}

TEST_F(LevelTest, TwoPlayersStartSideBySideInListOrder) {
    NewLevel(2, CHAR_PLAYER_1, CHAR_PLAYER_0);
    ASSERT_EQ(g.players->size(), 2u);
    EXPECT_EQ(Player(0)->type, CHAR_PLAYER_1);
    EXPECT_EQ(At(Player(0)), std::make_pair(224, 2240));
    EXPECT_EQ(Player(1)->type, CHAR_PLAYER_0);
    EXPECT_EQ(At(Player(1)), std::make_pair(384, 2240));
}

TEST_F(LevelTest, TheDifficultySetsEveryEnemysStartingHealth) {
    for (int difficulty : {1, 3}) {
        // The difficulty has to be set before NewLevel(), since the health is given at the spawn:
        // a machinegunner at difficulty 3 starts with 75 * 3 = 225.
        g.config.SetDifficulty(difficulty);
        NewLevel(1);
        for (cCharacter* enemy : *g.enemies) {
            const int base = enemy->type == CHAR_GUNNER          ? 50
                             : enemy->type == CHAR_MACHINEGUNNER ? 75
                                                                 : 250;
            EXPECT_EQ(enemy->health, base * difficulty) << "type " << enemy->type;
        }
    }
}

TEST_F(LevelTest, ANewGameAfterALostOneBuildsEverythingAnew) {
    NewLevel(1);
    // Row 70, column 7 is the tile the first player starts on: 7 * 32 = 224 and 70 * 32 = 2240.
    const int cell = 70 * MAP_COLUMNS + 7;
    const int original = g.scene->walkMap[cell];
    g.scene->walkMap[cell] = 42;  // as an opened door or box would change it
    g.scene->bossLock = true;
    // The loss empties the player list; the enemies stay for the release.
    delete (*g.players)[0];
    // The list holds plain pointers, so clear() destroys no player. The delete has to come first,
    // and the dangling pointer must be gone before the next NewLevel() releases what is left.
    g.players->clear();
    g.explosions->push_back(cExplosion(224, 2240, EXPLOSION_DEATH));
    delete g.enemies->back();  // a killed enemy is destroyed as it leaves
    g.enemies->pop_back();
    gameState = STATE_LOSE;

    NewLevel(1);
    EXPECT_EQ(g.scene->walkMap[cell], original);
    EXPECT_FALSE(g.scene->bossLock);
    EXPECT_EQ(g.players->size(), 1u);
    EXPECT_EQ(g.enemies->size(), 24u);
    EXPECT_TRUE(g.explosions->empty());
}

TEST_F(LevelTest, ReleasingTheLevelTwiceOrWithoutOneDoesNothing) {
    g.ReleaseLevel();  // none yet
    NewLevel(2);
    g.ReleaseLevel();
    EXPECT_EQ(g.scene, nullptr);
    EXPECT_EQ(g.players, nullptr);
    EXPECT_EQ(g.enemies, nullptr);
    EXPECT_EQ(g.bullets, nullptr);
    EXPECT_EQ(g.explosions, nullptr);
    EXPECT_EQ(g.items, nullptr);
    g.ReleaseLevel();
}

}  // namespace
