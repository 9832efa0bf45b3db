#include <cstdlib>
#include <ctime>

#include "core/Types.h"
#include "game/Game.h"
#include "platform/TickCounter.h"
#include "sound/SoundLayer.h"
#include "world/Bullet.h"
#include "world/Character.h"
#include "world/Explosion.h"
#include "world/Item.h"

namespace {
// A kill's drop from a draw r of 1 to 50: health on 1-5, the machine gun on
// 11-13, nothing otherwise. -1 is no drop.
int DropForDraw(int r) {
    if (r >= 1 && r <= 5) {
        return ITEM_HEALTH;
    }
    if (r >= 11 && r <= 13) {
        return ITEM_AMMO;
    }
    return -1;
}
}  // namespace

void cGame::CheckBulletHits() {
    // Reseeded on every pass: kills in the same second draw alike.
    std::srand(static_cast<unsigned>(std::time(nullptr)));
    for (auto bullet = bullets->begin(); bullet != bullets->end();) {
        bool taken = false;
        int x = 0;
        int y = 0;
        bool killed = false;
        for (auto enemy = enemies->begin(); enemy != enemies->end(); ++enemy) {
            if (!(*enemy)->IsHit(*bullet, &x, &y, &killed)) {
                continue;
            }
            taken = true;
            if (!killed) {
                explosions->push_back(cExplosion(x, y, EXPLOSION_IMPACT));
                break;
            }
            explosions->push_back(cExplosion(x, y, EXPLOSION_DEATH));
            soundLayer.PlaySound(SOUND_EXPLOSION, false);
            int type = 0;
            (*enemy)->GetType(&type);
            if (type == CHAR_BOSS) {
                // The rest of this pass and of the update still runs.
                gameState = STATE_WIN;
                endTime = GetTickCount();
                soundLayer.Stop(SOUND_BOSS_MUSIC);
                soundLayer.PlaySound(SOUND_LEVEL_COMPLETE, false);
            }
            delete *enemy;
            enemies->erase(enemy);
            const int drop = DropForDraw(std::rand() % 50 + 1);
            if (drop >= 0) {
                items->push_back(cItem(drop, x, y));
            }
            break;
        }
        // Players are asked only when no enemy took the bullet; dead ones too.
        if (!taken) {
            for (cCharacter* player : *players) {
                if (player->IsHit(*bullet, &x, &y, &killed)) {
                    taken = true;
                    explosions->push_back(cExplosion(x, y, EXPLOSION_IMPACT));
                    break;
                }
            }
        }
        if (taken) {
            bullet = bullets->erase(bullet);
        } else {
            ++bullet;
        }
    }
}

void cGame::UpdateExplosions() {
    for (auto explosion = explosions->begin(); explosion != explosions->end();) {
        if (explosion->IsFinished()) {
            explosion = explosions->erase(explosion);
        } else {
            ++explosion;
        }
    }
}
