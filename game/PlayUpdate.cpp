#include <algorithm>

#include "core/Types.h"
#include "game/Game.h"
#include "input/Keyboard.h"
#include "platform/InputDevice.h"
#include "platform/TickCounter.h"
#include "sound/SoundLayer.h"
#include "world/Enemy.h"
#include "world/Explosion.h"
#include "world/Player.h"
#include "world/Scene.h"

namespace {
constexpr int HEARING_RANGE = 300;    // pixels between top-left corners
constexpr int BOSS_DEAF_HEALTH = 50;  // a boss above this ignores shots
constexpr int HEARTBEAT_HEALTH = 25;

struct PlayKeys {
    int up;
    int down;
    int right;
    int left;
    int fire;
    int skill;
    int action;
};

// Fixed keys: play polls these codes directly.
constexpr PlayKeys PLAYER_1_KEYS = {KEY_W, KEY_S, KEY_D, KEY_A, KEY_H, KEY_J, KEY_K};
constexpr PlayKeys PLAYER_2_KEYS = {KEY_UP,      KEY_DOWN,    KEY_RIGHT,  KEY_LEFT,
                                    KEY_NUMPAD1, KEY_NUMPAD2, KEY_NUMPAD3};

struct PlayInput {
    int dx = 0;
    int dy = 0;
    int direction = -1;  // no direction key held
    bool fire = false;
    bool toggle = false;
    bool action = false;
};

// The first row whose keys are all down wins; down and right come first, so
// opposite keys resolve towards them.
struct DirectionRow {
    bool down;
    bool up;
    bool right;
    bool left;
    int dx;
    int dy;
    int direction;
};

constexpr DirectionRow DIRECTION_ROWS[] = {
    {true, false, true, false, 1, 1, DIR_DOWN_RIGHT},
    {true, false, false, true, -1, 1, DIR_DOWN_LEFT},
    {false, true, true, false, 1, -1, DIR_UP_RIGHT},
    {false, true, false, true, -1, -1, DIR_UP_LEFT},
    {true, false, false, false, 0, 1, DIR_DOWN},
    {false, true, false, false, 0, -1, DIR_UP},
    {false, false, true, false, 1, 0, DIR_RIGHT},
    {false, false, false, true, -1, 0, DIR_LEFT},
};

PlayInput ReadPlayInput(cKeyboard* keyboard, const PlayKeys& keys) {
    PlayInput input;
    if (keyboard == nullptr) {
        return input;  // no keyboard: every key up
    }
    const bool down = keyboard->IsKeyDown(keys.down);
    const bool up = keyboard->IsKeyDown(keys.up);
    const bool right = keyboard->IsKeyDown(keys.right);
    const bool left = keyboard->IsKeyDown(keys.left);
    for (const DirectionRow& row : DIRECTION_ROWS) {
        if ((!row.down || down) && (!row.up || up) && (!row.right || right) &&
            (!row.left || left)) {
            input.dx = row.dx;
            input.dy = row.dy;
            input.direction = row.direction;
            break;
        }
    }
    input.fire = keyboard->IsKeyDown(keys.fire);
    input.toggle = keyboard->IsKeyDown(keys.skill) && keyboard->IsKeyChanged(keys.skill);
    input.action = keyboard->IsKeyDown(keys.action);
    return input;
}

// A dead player, or the absent second player of a one-player game.
bool IsGone(const cPlayer* player) {
    return player == nullptr || player->IsDead();
}

cPlayer* PlayerAt(std::vector<cCharacter*>* players, size_t index) {
    return index < players->size() ? static_cast<cPlayer*>((*players)[index]) : nullptr;
}
}  // namespace

void cGame::UpdateGame() {
    if (scene == nullptr || players == nullptr) {
        return;  // no level yet
    }
    MarkEnemyTiles();

    // Both players' keys are read whatever the number of players.
    cKeyboard* keyboard = inputLayer.GetKeyboard();
    const PlayInput input1 = ReadPlayInput(keyboard, PLAYER_1_KEYS);
    const PlayInput input2 = ReadPlayInput(keyboard, PLAYER_2_KEYS);

    int numPlayers = 1;
    config.GetNumPlayers(&numPlayers);
    const bool two = numPlayers == 2;
    cPlayer* player1 = PlayerAt(players, 0);
    cPlayer* player2 = two ? PlayerAt(players, 1) : nullptr;

    int lowestHealth = 100;
    bool active1 = false;
    bool active2 = false;
    int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    if (!IsGone(player1)) {
        int health = 100;
        if (two) {
            UpdatePlayerWithPartner(player1, player2, input1.dx, input1.dy, input1.direction,
                                    input1.fire, input1.toggle, input1.action, &health);
        } else {
            UpdatePlayer(player1, input1.dx, input1.dy, input1.direction, input1.fire,
                         input1.toggle, input1.action, &health);
        }
        lowestHealth = std::min(lowestHealth, health);
        active1 = true;
        player1->GetPosition(&x1, &y1);
    }
    // Tested only now: player 1 may just have revived player 2.
    if (!IsGone(player2)) {
        int health = 100;
        UpdatePlayerWithPartner(player2, player1, input2.dx, input2.dy, input2.direction,
                                input2.fire, input2.toggle, input2.action, &health);
        lowestHealth = std::min(lowestHealth, health);
        active2 = true;
        player2->GetPosition(&x2, &y2);
    }

    // The marks stay and the key state is not saved: this level is not played again.
    if (IsGone(player1) && IsGone(player2)) {
        gameState = STATE_LOSE;
        GameOver();
        return;
    }

    if (lowestHealth >= 1 && lowestHealth <= HEARTBEAT_HEALTH) {
        if (!soundLayer.heartbeatOn) {
            soundLayer.PlaySound(SOUND_HEARTBEAT, true);
            soundLayer.heartbeatOn = true;
        }
    } else if (soundLayer.heartbeatOn) {
        soundLayer.Stop(SOUND_HEARTBEAT);
        soundLayer.heartbeatOn = false;
    }

    scene->UpdateCamera(active1, &x1, &y1, active2, &x2, &y2);
    if (active1) {
        player1->SetPosition(x1, y1);
    }
    if (active2) {
        player2->SetPosition(x2, y2);
    }
    if (scene->bossLock) {
        soundLayer.PlayMusic(SOUND_BOSS_MUSIC);
    }

    AlertEnemies(input1.fire || input2.fire);
    UpdateEnemies();
    UpdateBullets();
    CheckBulletHits();
    UpdateExplosions();
    CheckItemPickups();
    ClearEnemyTiles();
    if (keyboard != nullptr) {
        keyboard->SavePreviousState();
    }
}

void cGame::MarkEnemyTiles() {
    // The cells under the four corners of each enemy's box: passable for
    // players, bullets and sight, but blocked for route searches.
    for (cCharacter* enemy : *enemies) {
        int x = 0;
        int y = 0;
        enemy->GetPosition(&x, &y);
        for (int i = 0; i < 2; ++i) {
            for (int j = 0; j < 2; ++j) {
                const int column = (x + (TILE_SIZE - 1) * i) / TILE_SIZE;
                const int row = (y + (TILE_SIZE - 1) * j) / TILE_SIZE;
                scene->walkMap[row * MAP_COLUMNS + column] = WALK_OCCUPIED;
            }
        }
    }
}

void cGame::ClearEnemyTiles() {
    int* walkMap = scene->walkMap;
    std::replace(walkMap, walkMap + MAP_CELLS, static_cast<int>(WALK_OCCUPIED),
                 static_cast<int>(WALK_FREE));
}

void cGame::AlertEnemies(bool anyFire) {
    if (!anyFire) {
        return;
    }
    for (cCharacter* character : *enemies) {
        cEnemy* enemy = static_cast<cEnemy*>(character);
        int ex = 0;
        int ey = 0;
        enemy->GetPosition(&ex, &ey);
        // The first player in list order that fired within range is the one heard.
        for (cCharacter* player : *players) {
            if (!player->HasFired()) {
                continue;
            }
            int px = 0;
            int py = 0;
            player->GetPosition(&px, &py);
            const int dx = px - ex;
            const int dy = py - ey;
            // The truncated distance is below 300 exactly when its square is.
            if (dx * dx + dy * dy >= HEARING_RANGE * HEARING_RANGE) {
                continue;
            }
            int type = 0;
            int health = 0;
            enemy->GetType(&type);
            enemy->GetHealth(&health);
            if (!enemy->HasTarget() && !(type == CHAR_BOSS && health > BOSS_DEAF_HEALTH)) {
                enemy->FaceTowards(dx, dy);
            }
            break;
        }
    }
}

void cGame::GameOver() {
    for (auto player = players->begin(); player != players->end();) {
        int x = 0;
        int y = 0;
        (*player)->GetPosition(&x, &y);
        explosions->push_back(cExplosion(x, y, EXPLOSION_DEATH));
        soundLayer.PlaySound(SOUND_EXPLOSION, false);
        delete *player;
        player = players->erase(player);
    }
    endTime = GetTickCount();
    soundLayer.PlaySound(SOUND_GAME_OVER, false);
    // The heartbeat flag stays: the first frame outside play clears it.
    soundLayer.Stop(SOUND_HEARTBEAT);
    soundLayer.Stop(SOUND_STREETS_MUSIC);
    soundLayer.Stop(SOUND_BOSS_MUSIC);
}
