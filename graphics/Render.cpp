#include <cstdint>
#include <vector>

#include "core/Types.h"
#include "graphics/GraphicsLayer.h"
#include "input/Mouse.h"
#include "platform/Rect.h"
#include "platform/Sprite.h"
#include "platform/VideoDevice.h"

namespace {

constexpr uint32_t kBlack = 0xFF000000;

using TextureField = cTexture* cGraphicsLayer::*;

// The whole image that is the screen of a menu state; null where the level is
// drawn and for a state the game does not have.
TextureField MenuScreen(int state) {
    switch (state) {
        case STATE_MAIN_MENU:
            return &cGraphicsLayer::mainTexture;
        case STATE_SETTINGS:
            return &cGraphicsLayer::settingsTexture;
        case STATE_DIFFICULTY:
            return &cGraphicsLayer::difficultyTexture;
        case STATE_CONTROLS:
            return &cGraphicsLayer::controlsTexture;
        case STATE_CREDITS:
            return &cGraphicsLayer::creditsTexture;
        case STATE_CHAR_SELECT_1P:
        case STATE_CHAR_SELECT_2P:
            return &cGraphicsLayer::charSelectionTexture;
        case STATE_PAUSE:
            return &cGraphicsLayer::pauseTexture;
        default:
            return nullptr;
    }
}

bool DrawsLevel(int state) {
    return state == STATE_PLAY || state == STATE_LOSE || state == STATE_WIN;
}

void DrawWhole(cSprite* sprite, cTexture* texture) {
    sprite->Draw(texture, nullptr, 0.0f, 0.0f, SPRITE_OPAQUE);
}

}  // namespace

bool cGraphicsLayer::Render(cMouse* cursor, cScene* scene, std::vector<cCharacter*>* players,
                            std::vector<cCharacter*>* enemies, std::vector<cBullet>* bullets,
                            std::vector<cExplosion>* explosions, std::vector<cItem>* items) {
    if (device == nullptr) {
        return true;
    }
    // No result is tested: a lost device just shows nothing new.
    device->Clear(kBlack);
    device->BeginScene();
    // Without a sprite every frame stays black.
    if (sprite != nullptr) {
        sprite->Begin(SPRITE_ALPHABLEND);
        if (DrawsLevel(gameState)) {
            // The pause menu and the other menus leave the level alone, so
            // its animations and notice times stand still there.
            if (scene != nullptr && players != nullptr && enemies != nullptr &&
                bullets != nullptr && explosions != nullptr && items != nullptr) {
                DrawGame(scene, players, enemies, bullets, explosions, items);
            }
            if (gameState == STATE_LOSE) {
                DrawWhole(sprite, youLoseTexture);
            } else if (gameState == STATE_WIN) {
                DrawWhole(sprite, youWinTexture);
            }
        } else {
            if (TextureField screen = MenuScreen(gameState)) {
                DrawWhole(sprite, this->*screen);
            }
            if (cursor != nullptr) {
                // The menus keep the cursor in the picture; it is drawn where it is.
                Rect cell;
                SetRect(&cell, 0, 0, 32, 32);
                sprite->Draw(mouseTexture, &cell, static_cast<float>(cursor->x),
                             static_cast<float>(cursor->y), SPRITE_OPAQUE);
            }
        }
        sprite->End();
    }
    device->EndScene();
    device->Present();
    return true;
}

void cGraphicsLayer::DrawGame(cScene* scene, std::vector<cCharacter*>* players,
                              std::vector<cCharacter*>* enemies, std::vector<cBullet>* bullets,
                              std::vector<cExplosion>* explosions, std::vector<cItem>* items) {
    DrawBaseLayer(scene);
    DrawObjectLayer(scene);
    DrawItems(items, scene);
    DrawBullets(bullets, scene);
    DrawPlayers(players, scene);
    DrawEnemies(enemies, scene);
    DrawExplosions(explosions, scene);
    DrawOverLayer(players, scene);
    DrawHUD(players);
}
