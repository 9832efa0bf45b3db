#include <cstdint>

#include "core/Types.h"
#include "game/Game.h"
#include "input/Keyboard.h"
#include "input/Mouse.h"
#include "platform/InputDevice.h"
#include "platform/Rect.h"
#include "platform/TickCounter.h"
#include "world/Bullet.h"
#include "world/Character.h"
#include "world/Explosion.h"

namespace {
constexpr uint32_t END_SCREEN_MS = 7500;
constexpr int PICTURE_WIDTH = 640;
constexpr int PICTURE_HEIGHT = 480;

// The same five buttons on every menu screen; the heights and gaps differ.
constexpr Rect BUTTONS[] = {
    {70, 248, 250, 273}, {70, 284, 250, 307}, {70, 317, 250, 340},
    {70, 348, 250, 372}, {70, 381, 250, 404},
};

// The first button (1 to 5) under the cursor, or 0 for none.
int ButtonUnderCursor(cMouse* mouse) {
    int button = 1;
    for (const Rect& rect : BUTTONS) {
        if (mouse->IsInRect(rect.left, rect.top, rect.right, rect.bottom)) {
            return button;
        }
        ++button;
    }
    return 0;
}

int Clamp(int value, int low, int high) {
    return value < low ? low : (value > high ? high : value);
}

void StartGame(cGame* self) {
    gameState = STATE_PLAY;
    self->NewGame();
}

// Acts on a released click over a button in the current state; false only for
// Quit in the main menu.
bool ClickButton(cGame* self, int button) {
    cConfig& config = self->config;
    switch (gameState) {
        case STATE_MAIN_MENU:
            switch (button) {
                case 1:
                    config.SetNumPlayers(1);
                    gameState = STATE_CHAR_SELECT_1P;
                    break;
                case 2:
                    config.SetNumPlayers(2);
                    gameState = STATE_CHAR_SELECT_2P;
                    break;
                case 3:
                    gameState = STATE_SETTINGS;
                    break;
                case 4:
                    gameState = STATE_CREDITS;
                    break;
                case 5:
                    return false;
            }
            break;
        case STATE_SETTINGS:
            if (button == 3) {
                gameState = STATE_DIFFICULTY;
            } else if (button == 4) {
                gameState = STATE_CONTROLS;
            } else if (button == 5) {
                gameState = STATE_MAIN_MENU;
            }
            break;
        case STATE_DIFFICULTY:
            if (button >= 2 && button <= 4) {
                config.SetDifficulty(button - 1);
                gameState = STATE_MAIN_MENU;
            } else if (button == 5) {
                gameState = STATE_MAIN_MENU;
            }
            break;
        case STATE_CONTROLS:
        case STATE_CREDITS:
            if (button == 5) {
                gameState = STATE_MAIN_MENU;
            }
            break;
        case STATE_CHAR_SELECT_1P:
        case STATE_CHAR_SELECT_2P: {
            const bool two = gameState == STATE_CHAR_SELECT_2P;
            if (button == 3 || button == 4) {
                const int first = button == 3 ? CHAR_PLAYER_0 : CHAR_PLAYER_1;
                config.SetCharacter(1, first);
                if (two) {
                    config.SetCharacter(2, first == CHAR_PLAYER_0 ? CHAR_PLAYER_1 : CHAR_PLAYER_0);
                }
                StartGame(self);
            } else if (button == 5) {
                gameState = STATE_MAIN_MENU;
            }
            break;
        }
        case STATE_PAUSE:
            if (button == 4) {
                gameState = STATE_PLAY;  // the same level goes on
            } else if (button == 5) {
                gameState = STATE_MAIN_MENU;
            }
            break;
        default:
            break;  // play and the end screens take no clicks
    }
    return true;
}

// The win screen blows up every enemy still standing, once.
void ExplodeRemainingEnemies(cGame* self) {
    for (cCharacter* enemy : *self->enemies) {
        int x = 0;
        int y = 0;
        enemy->GetPosition(&x, &y);
        self->explosions->push_back(cExplosion(x, y, EXPLOSION_DEATH));
    }
    self->bullets->clear();
    for (cCharacter* enemy : *self->enemies) {
        delete enemy;
    }
    self->enemies->clear();
}
}  // namespace

bool cGame::ProcessMenus(cKeyboard* keyboard, cMouse* mouse) {
    // Escape is tested as held, not as a new press.
    const bool escape = keyboard != nullptr && keyboard->IsKeyDown(KEY_ESCAPE);
    if (escape && gameState == STATE_PLAY) {
        gameState = STATE_PAUSE;
        return true;
    }

    if (gameState == STATE_LOSE || gameState == STATE_WIN) {
        // The unsigned difference keeps the time-out right across the counter's wrap.
        if (escape || static_cast<uint32_t>(GetTickCount() - endTime) > END_SCREEN_MS) {
            soundLayer.Stop(SOUND_GAME_OVER);
            soundLayer.Stop(SOUND_LEVEL_COMPLETE);
            soundLayer.Stop(SOUND_EXPLOSION);
            gameState = STATE_MAIN_MENU;  // the level stays until the next game
            return true;
        }
        if (gameState == STATE_WIN && enemies != nullptr && !enemies->empty()) {
            ExplodeRemainingEnemies(this);
        }
    }

    if (mouse == nullptr) {
        return true;
    }
    int x = 0;
    int y = 0;
    mouse->GetPosition(&x, &y);
    mouse->SetPosition(Clamp(x, 0, PICTURE_WIDTH - 1), Clamp(y, 0, PICTURE_HEIGHT - 1));

    // A click acts on release, at the cursor and in the state of that frame.
    if (!clickArmed) {
        clickArmed = mouse->IsButtonDown(0);
    }
    if (!mouse->IsButtonUp(0) || !clickArmed) {
        return true;
    }
    if (!ClickButton(this, ButtonUnderCursor(mouse))) {
        return false;
    }
    clickArmed = false;
    return true;
}
