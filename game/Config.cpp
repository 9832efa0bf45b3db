/*
 * Stores the menu's choices in plain fields and hands them back through out-parameters, which must
 * not be null.
 */
#include "game/Config.h"

void cConfig::SetNumPlayers(int number) {
    numPlayers = number;
}

void cConfig::GetNumPlayers(int* number) const {
    *number = numPlayers;
}

void cConfig::SetDifficulty(int value) {
    difficulty = value;
}

void cConfig::GetDifficulty(int* value) const {
    *value = difficulty;
}

// Players count from 1, so 0 is ignored like any other unknown number.
void cConfig::SetCharacter(int player, int character) {
    if (player == 1) {
        player1Character = character;
    } else if (player == 2) {
        player2Character = character;
    }
}

void cConfig::GetCharacter(int player, int* character) const {
    if (player == 1) {
        *character = player1Character;
    } else if (player == 2) {
        *character = player2Character;
    }
}
