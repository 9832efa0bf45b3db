/*
 * Defines the shared game state, which starts at the main menu.
 */
#include "core/Types.h"

int gameState = STATE_MAIN_MENU;
