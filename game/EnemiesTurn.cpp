#include "core/Types.h"
#include "game/Game.h"
#include "sound/SoundLayer.h"
#include "world/Bullet.h"
#include "world/Enemy.h"
#include "world/Explosion.h"
#include "world/Scene.h"

namespace {
constexpr int VIEW_WIDTH = 640;
constexpr int VIEW_HEIGHT = 480;
constexpr float IMPACT_LEAD = 16.0f;  // a wall's impact shows a little past the bullet
}  // namespace

void cGame::UpdateEnemies() {
    for (cCharacter* character : *enemies) {
        cEnemy* enemy = static_cast<cEnemy*>(character);
        bool fired = false;
        enemy->Think(*players, bullets, scene->walkMap, &fired);
        if (!fired) {
            continue;
        }
        // One sound per enemy, however many bullets its turn made; enemies
        // carry only their own gun or the machine gun.
        int weapon = 0;
        enemy->GetWeapon(&weapon);
        soundLayer.PlaySound(weapon == WEAPON_MACHINEGUN ? SOUND_MACHINEGUN : SOUND_ENEMY_SHOT,
                             false);
    }
}

void cGame::UpdateBullets() {
    const float left = static_cast<float>(scene->scrollX);
    const float top = static_cast<float>(scene->scrollY);
    const float right = static_cast<float>(scene->scrollX + VIEW_WIDTH);
    const float bottom = static_cast<float>(scene->scrollY + VIEW_HEIGHT);
    for (auto bullet = bullets->begin(); bullet != bullets->end();) {
        bullet->Move();
        float x = 0.0f;
        float y = 0.0f;
        bullet->GetPosition(&x, &y);
        const bool walkable = scene->IsWalkable(static_cast<int>(x), static_cast<int>(y), true);
        if (walkable && left < x && x < right && top < y && y < bottom) {
            ++bullet;
            continue;
        }
        // Only a wall leaves an impact; leaving the view is silent.
        if (!walkable) {
            float dx = 0.0f;
            float dy = 0.0f;
            bullet->GetDirection(&dx, &dy);
            explosions->push_back(cExplosion(static_cast<int>(x + IMPACT_LEAD * dx),
                                             static_cast<int>(y + IMPACT_LEAD * dy),
                                             EXPLOSION_IMPACT));
        }
        bullet = bullets->erase(bullet);
    }
}
