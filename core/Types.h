#pragma once

#include <cstdint>

// Shared values of the game. All are stored as plain 32-bit signed integers,
// except the explosion kind, which an explosion keeps in one byte.

enum GameState : int32_t {
    STATE_MAIN_MENU = 0,
    STATE_PLAY = 1,
    STATE_SETTINGS = 2,
    STATE_DIFFICULTY = 3,
    STATE_CONTROLS = 4,
    STATE_CREDITS = 5,
    STATE_CHAR_SELECT_1P = 6,
    STATE_CHAR_SELECT_2P = 7,
    STATE_PAUSE = 8,
    STATE_LOSE = 9,
    STATE_WIN = 10,
};

enum Direction : int32_t {
    DIR_NONE = 0,  // a stopped route
    DIR_UP = 1,
    DIR_DOWN = 2,
    DIR_RIGHT = 3,
    DIR_LEFT = 4,
    DIR_UP_RIGHT = 5,
    DIR_UP_LEFT = 6,
    DIR_DOWN_RIGHT = 7,
    DIR_DOWN_LEFT = 8,
};

// The pixel step of each Direction, (dx, dy) with y growing downwards; a
// stopped route does not move.
constexpr int DIRECTION_STEPS[9][2] = {
    {0, 0}, {0, -1}, {0, 1}, {1, 0}, {-1, 0}, {1, -1}, {-1, -1}, {1, 1}, {-1, 1},
};

inline bool IsMovingDirection(int direction) {
    return direction >= DIR_UP && direction <= DIR_DOWN_LEFT;
}

enum CharacterType : int32_t {
    CHAR_PLAYER_0 = 0,
    CHAR_PLAYER_1 = 1,
    CHAR_GUNNER = 2,
    CHAR_MACHINEGUNNER = 3,
    CHAR_BOSS = 4,
};

enum Weapon : int32_t {
    WEAPON_PLAYER_0 = 0,
    WEAPON_PLAYER_1 = 1,
    WEAPON_ENEMY = 2,
    WEAPON_MACHINEGUN = 3,
};

enum ItemType : int32_t {
    ITEM_AMMO = 0,
    ITEM_UNUSED = 1,  // never made
    ITEM_HEALTH = 2,
    ITEM_UPGRADE_0 = 3,
    ITEM_UPGRADE_1 = 4,
    ITEM_SPEED = 5,
};

enum EnemyState : int32_t {
    ENEMY_IDLE = 0,
    ENEMY_CHASE = 1,
    ENEMY_ATTACK = 2,
    ENEMY_SEARCH = 3,
    ENEMY_LOOK_AROUND = 4,
    ENEMY_ROAM = 5,  // the boss only
};

enum ExplosionKind : uint8_t {
    EXPLOSION_DEATH = 0,
    EXPLOSION_IMPACT = 1,
};

enum WalkCell : int32_t {
    WALK_FREE = 1,
    WALK_BOX = 2,
    WALK_DOOR = 3,
    WALK_OCCUPIED = 99,  // free ground under an enemy during a play update
};

// The map: 60 columns by 75 rows of 32-pixel tiles.
constexpr int MAP_COLUMNS = 60;
constexpr int MAP_ROWS = 75;
constexpr int MAP_CELLS = MAP_COLUMNS * MAP_ROWS;
constexpr int TILE_SIZE = 32;

// The current game state, a GameState value. Only the game object writes it;
// the sprite frames of players and enemies and the graphics frame read it.
extern int gameState;
