/*
 * Checks the run settings by storing through the setters and reading back through the getters.
 * Read gathers all four values into one Settings, which the tests compare with what they expect.
 * Each test has its own cConfig, so the order of the tests does not matter.
 */
#include <gtest/gtest.h>

#include "core/Types.h"
#include "game/Config.h"

namespace {

struct Settings {
    // No test expects 0 players or difficulty 0, so a getter that stores nothing fails the
    // comparison.
    int players = 0, difficulty = 0, first = -1, second = -1;
};

Settings Read(const cConfig& config) {
    Settings s;
    config.GetNumPlayers(&s.players);
    config.GetDifficulty(&s.difficulty);
    config.GetCharacter(1, &s.first);
    config.GetCharacter(2, &s.second);
    return s;
}

TEST(Config, AFreshRunHasOnePlayerDifficultyTwoAndCharacterZero) {
    Settings s = Read(cConfig());
    EXPECT_EQ(s.players, 1);
    EXPECT_EQ(s.difficulty, 2);
    EXPECT_EQ(s.first, CHAR_PLAYER_0);
    EXPECT_EQ(s.second, CHAR_PLAYER_0);
}

TEST(Config, SettersStoreAndGettersGiveBack) {
    cConfig config;
    config.SetNumPlayers(2);
    config.SetDifficulty(3);
    config.SetCharacter(1, CHAR_PLAYER_1);
    config.SetCharacter(2, CHAR_PLAYER_0);
    config.SetCharacter(2, CHAR_PLAYER_1);
    Settings s = Read(config);
    EXPECT_EQ(s.players, 2);
    EXPECT_EQ(s.difficulty, 3);
    EXPECT_EQ(s.first, CHAR_PLAYER_1);
    EXPECT_EQ(s.second, CHAR_PLAYER_1);
    // A later game's menus change the players and characters, not the difficulty.
    config.SetNumPlayers(1);
    config.SetCharacter(1, CHAR_PLAYER_0);
    EXPECT_EQ(Read(config).difficulty, 3);
}

TEST(Config, OtherPlayerNumbersChangeAndGiveNothing) {
    cConfig config;
    config.SetCharacter(1, CHAR_PLAYER_1);
    config.SetCharacter(2, CHAR_PLAYER_1);
    for (int player : {0, 3, -1}) {
        config.SetCharacter(player, 77);
        // Neither the 77 just offered nor a real character: if the setter kept 77 and the getter
        // gave it back, the 42 would be gone.
        int character = 42;
        config.GetCharacter(player, &character);
        EXPECT_EQ(character, 42) << player;
    }
    // The refused numbers must not have spilled over into players 1 and 2 either.
    Settings s = Read(config);
    EXPECT_EQ(s.first, CHAR_PLAYER_1);
    EXPECT_EQ(s.second, CHAR_PLAYER_1);
}

}  // namespace
