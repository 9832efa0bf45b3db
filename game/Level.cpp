/*
 * Builds the level from the settings and a fixed spawn table, and takes it down again. NewGame
 * first calls ReleaseLevel, then allocates the scene and the lists before filling them with
 * players, one item and the enemies. The game object owns all of it through raw pointers, and
 * ReleaseLevel leaves each of those pointers null, so it can run before the first game or twice in
 * a row.
 */
#include "core/Types.h"
#include "game/Game.h"
#include "world/Bullet.h"
#include "world/Enemy.h"
#include "world/Explosion.h"
#include "world/Item.h"
#include "world/Player.h"
#include "world/Scene.h"

namespace {
struct EnemySpawn {
    int type;
    int x;
    int y;
    int facing;
};

// The one level's enemies, in the order of the enemy list; the boss waits in
// the arena at the top left.
constexpr EnemySpawn ENEMY_SPAWNS[] = {
    {CHAR_GUNNER, 224, 1600, DIR_DOWN},         {CHAR_GUNNER, 384, 1600, DIR_DOWN},
    {CHAR_GUNNER, 288, 1504, DIR_DOWN},         {CHAR_GUNNER, 192, 1120, DIR_DOWN},
    {CHAR_GUNNER, 544, 1088, DIR_LEFT},         {CHAR_GUNNER, 544, 1216, DIR_LEFT},
    {CHAR_MACHINEGUNNER, 1184, 1120, DIR_LEFT}, {CHAR_MACHINEGUNNER, 1184, 1248, DIR_LEFT},
    {CHAR_GUNNER, 1632, 1120, DIR_LEFT},        {CHAR_GUNNER, 1664, 1280, DIR_LEFT},
    {CHAR_GUNNER, 1536, 768, DIR_RIGHT},        {CHAR_GUNNER, 1600, 704, DIR_DOWN},
    {CHAR_GUNNER, 1536, 544, DIR_DOWN},         {CHAR_GUNNER, 1568, 160, DIR_DOWN},
    {CHAR_GUNNER, 1344, 192, DIR_RIGHT},        {CHAR_MACHINEGUNNER, 800, 224, DIR_RIGHT},
    {CHAR_MACHINEGUNNER, 704, 160, DIR_RIGHT},  {CHAR_MACHINEGUNNER, 704, 288, DIR_RIGHT},
    {CHAR_GUNNER, 224, 160, DIR_RIGHT},         {CHAR_GUNNER, 224, 224, DIR_RIGHT},
    {CHAR_GUNNER, 224, 288, DIR_RIGHT},         {CHAR_MACHINEGUNNER, 160, 192, DIR_RIGHT},
    {CHAR_MACHINEGUNNER, 160, 256, DIR_RIGHT},  {CHAR_BOSS, 96, 224, DIR_RIGHT},
};

constexpr int PLAYER_START_Y = 2240;
constexpr int PLAYER_1_START_X = 224;
constexpr int PLAYER_2_START_X = 384;

// The list owns its characters, so each is deleted before the vector. Code that deletes a
// character during play must also erase its pointer, as CheckBulletHits and GameOver do, or it
// would be deleted twice here. The pointer's address is passed so that the caller's field can be
// reset.
void DestroyCharacters(std::vector<cCharacter*>** list) {
    if (*list == nullptr) {
        return;
    }
    for (cCharacter* character : **list) {
        delete character;
    }
    delete *list;
    *list = nullptr;
}

// For lists that hold their elements by value: deleting the vector destroys them too, and deleting
// null does nothing.
template <typename T>
void DestroyList(std::vector<T>** list) {
    delete *list;
    *list = nullptr;
}
}  // namespace

void cGame::NewGame() {
    ReleaseLevel();
    scene = new cScene();  // loads the maps again: nothing of the last game survives
    players = new std::vector<cCharacter*>();
    enemies = new std::vector<cCharacter*>();
    bullets = new std::vector<cBullet>();
    explosions = new std::vector<cExplosion>();
    items = new std::vector<cItem>();

    int numPlayers = 1;
    config.GetNumPlayers(&numPlayers);
    int character = CHAR_PLAYER_0;
    config.GetCharacter(1, &character);
    players->push_back(new cPlayer(character, PLAYER_1_START_X, PLAYER_START_Y));
    // Any count other than 2 gives a one-player level. Player 2 must be added second, because
    // UpdateGame finds the players by index.
    if (numPlayers == 2) {
        config.GetCharacter(2, &character);
        players->push_back(new cPlayer(character, PLAYER_2_START_X, PLAYER_START_Y));
    }

    items->push_back(cItem(ITEM_SPEED, 1120, 1344));
    SpawnEnemies();
}

// Appends to the enemy list, which must already exist. The difficulty is read once and handed to
// each enemy.
void cGame::SpawnEnemies() {
    int difficulty = 2;
    config.GetDifficulty(&difficulty);
    for (const EnemySpawn& spawn : ENEMY_SPAWNS) {
        enemies->push_back(new cEnemy(spawn.type, spawn.x, spawn.y, spawn.facing, difficulty));
    }
}

void cGame::ReleaseLevel() {
    delete scene;
    scene = nullptr;
    DestroyCharacters(&players);
    DestroyCharacters(&enemies);
    DestroyList(&bullets);
    DestroyList(&explosions);
    DestroyList(&items);
}
