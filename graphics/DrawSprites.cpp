#include <cstdint>
#include <cstdlib>
#include <vector>

#include "core/Types.h"
#include "graphics/GraphicsLayer.h"
#include "platform/Rect.h"
#include "platform/Sprite.h"
#include "platform/TickCounter.h"
#include "world/Bullet.h"
#include "world/Character.h"
#include "world/Enemy.h"
#include "world/Explosion.h"
#include "world/Item.h"
#include "world/Player.h"
#include "world/Scene.h"

namespace {

constexpr uint32_t kHidden = 0x88FFFFFF;  // character 1 with its skill on

constexpr int kItemCell = 32;
constexpr int kBobTop = 6;  // pixels below the item's place at the bottom of the bob
// Restarting the counter here, not at -18, makes the bob jump back to 3 px.
constexpr int kBobRestart = -9;

constexpr uint32_t kExclamationMs = 750;
constexpr int kSignRaise = 20;    // the sign's top above the enemy's top
constexpr int kSmallSignIn = 10;  // the 16-pixel signs stand in from the left edge

void Draw(cSprite* sprite, cTexture* texture, const Rect& source, int x, int y,
          uint32_t color = SPRITE_OPAQUE) {
    sprite->Draw(texture, &source, static_cast<float>(x), static_cast<float>(y), color);
}

// A change from idle, search or look-around into chase or attack: the enemy
// has just noticed a player.
bool JustNoticed(int prev, int state) {
    const bool wasUnaware = prev == ENEMY_IDLE || prev == ENEMY_SEARCH || prev == ENEMY_LOOK_AROUND;
    const bool isEngaged = state == ENEMY_CHASE || state == ENEMY_ATTACK;
    return wasUnaware && isEngaged;
}

}  // namespace

void cGraphicsLayer::DrawItems(std::vector<cItem>* items, cScene* scene) {
    for (cItem& item : *items) {
        if (!item.IsOnScreen(scene->scrollX, scene->scrollY)) {
            continue;  // off screen the bob stands still
        }
        int x = 0;
        int y = 0;
        int type = 0;
        item.GetPosition(&x, &y);
        item.GetType(&type);
        const int bob = std::abs(item.bobCounter / 3);
        Rect source;
        SetRect(&source, kItemCell * type, 0, kItemCell * type + kItemCell, kItemCell);
        Draw(sprite, itemsTexture, source, x - scene->scrollX, y + bob - scene->scrollY);
        if (bob < kBobTop) {
            item.bobCounter++;
        } else {
            item.bobCounter = kBobRestart;
        }
    }
}

void cGraphicsLayer::DrawBullets(std::vector<cBullet>* bullets, cScene* scene) {
    for (const cBullet& bullet : *bullets) {
        Rect source;
        float x = 0.0f;
        float y = 0.0f;
        bullet.GetFrame(&source, &x, &y, scene);
        sprite->Draw(bulletsTexture, &source, x, y, SPRITE_OPAQUE);
    }
}

void cGraphicsLayer::DrawPlayers(std::vector<cCharacter*>* players, cScene* scene) {
    for (cCharacter* character : *players) {
        auto* player = static_cast<cPlayer*>(character);
        Rect source;
        int x = 0;
        int y = 0;
        player->GetFrame(&source, &x, &y, scene);
        int type = 0;
        player->GetType(&type);
        const bool hidden = type == CHAR_PLAYER_1 && player->IsSkillOn();
        Draw(sprite, charactersTexture, source, x, y, hidden ? kHidden : SPRITE_OPAQUE);
    }
}

void cGraphicsLayer::DrawEnemies(std::vector<cCharacter*>* enemies, cScene* scene) {
    for (cCharacter* character : *enemies) {
        auto* enemy = static_cast<cEnemy*>(character);
        // Off screen nothing moves and nothing is noticed as far as the
        // exclamation goes.
        if (!enemy->IsOnScreen(scene->scrollX, scene->scrollY)) {
            continue;
        }
        Rect source;
        int sx = 0;
        int sy = 0;
        enemy->GetFrame(&source, &sx, &sy, scene);
        Draw(sprite, charactersTexture, source, sx, sy);

        int prev = 0;
        int state = 0;
        enemy->GetPrevState(&prev);
        enemy->GetState(&state);
        if (JustNoticed(prev, state)) {
            enemy->StampTimeKnowYou();
        }

        uint32_t noticed = 0;
        enemy->GetTimeKnowYou(&noticed);
        const uint32_t now = GetTickCount();
        Rect sign;
        // Unsigned on purpose: the sum wraps with the tick counter.
        if (static_cast<uint32_t>(noticed + kExclamationMs) > now) {
            SetRect(&sign, 0, 0, 16, 16);
            Draw(sprite, exclamationTexture, sign, sx + kSmallSignIn, sy - kSignRaise);
        } else if (state == ENEMY_SEARCH) {
            SetRect(&sign, 0, 0, 16, 16);
            Draw(sprite, queryTexture, sign, sx + kSmallSignIn, sy - kSignRaise);
        } else if (state == ENEMY_LOOK_AROUND) {
            SetRect(&sign, 0, 0, 32, 32);
            Draw(sprite, wtfTexture, sign, sx, sy - kSignRaise);
        }
    }
}

void cGraphicsLayer::DrawExplosions(std::vector<cExplosion>* explosions, cScene* scene) {
    for (cExplosion& explosion : *explosions) {
        // A finished explosion stays in the list on the end screens.
        if (explosion.IsFinished()) {
            continue;
        }
        Rect source;
        int x = 0;
        int y = 0;
        explosion.GetFrame(&source, &x, &y, scene);
        Draw(sprite, explosionTexture, source, x, y);
    }
}
