#pragma once

#include "core/Types.h"

// The settings that the menus choose for the run; nothing is stored between
// runs. The setters store what they are given without a test.
class cConfig {
public:
    cConfig() = default;
    virtual ~cConfig() = default;

    void SetNumPlayers(int number);
    void GetNumPlayers(int* number) const;
    void SetDifficulty(int value);
    void GetDifficulty(int* value) const;
    // Players 1 and 2 only; any other player number changes nothing and
    // leaves the out-parameter untouched.
    void SetCharacter(int player, int character);
    void GetCharacter(int player, int* character) const;

    int numPlayers = 1;
    int difficulty = 2;
    int player1Character = CHAR_PLAYER_0;
    int player2Character = CHAR_PLAYER_0;
};
