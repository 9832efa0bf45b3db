// Writes a picture of two-player play for the README: the real level and the
// game's own drawing through the SDL backend's software renderer, headless.
// The moment is staged (positions, states, shots in flight) so that the
// picture is the same at every run.
// Usage, from the project root: build/tavorrin_screenshot [OUTPUT.png]

#include <SDL.h>
#include <SDL_image.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

#include "core/Types.h"
#include "game/Game.h"
#include "platform/Platform.h"
#include "platform/TickCounter.h"
#include "platform/VideoDevice.h"
#include "platform/sdl/SdlPlatform.h"
#include "world/Bullet.h"
#include "world/Enemy.h"
#include "world/Explosion.h"
#include "world/Item.h"
#include "world/Player.h"
#include "world/Scene.h"

namespace {

constexpr int kWidth = 640;
constexpr int kHeight = 480;
constexpr uint32_t kNow = 100000;

long IgnoreMessages(cWindow*, const Message&) {
    return 0;
}

// Both players up the first street, the gunners at the sandbags noticing
// them and the shooting begun.
void Stage(cGame* g) {
    g->config.SetNumPlayers(2);
    g->config.SetCharacter(1, CHAR_PLAYER_0);
    g->config.SetCharacter(2, CHAR_PLAYER_1);
    gameState = STATE_PLAY;
    g->NewGame();

    auto* first = static_cast<cPlayer*>((*g->players)[0]);
    auto* second = static_cast<cPlayer*>((*g->players)[1]);
    first->SetPosition(136, 1736);
    first->SetDirection(DIR_UP);
    first->health = 64;
    second->SetPosition(288, 1840);
    second->SetDirection(DIR_UP_LEFT);
    second->SetWeapon(WEAPON_MACHINEGUN);
    second->SetAmmo(40);
    second->SetEnergy(2600);

    // The first two enemies of the list stand at the sandbags.
    auto* left = static_cast<cEnemy*>((*g->enemies)[0]);
    auto* right = static_cast<cEnemy*>((*g->enemies)[1]);
    left->SetPosition(208, 1632);
    left->SetDirection(DIR_DOWN);
    left->prevEnemyState = ENEMY_IDLE;
    left->enemyState = ENEMY_ATTACK;
    right->SetPosition(352, 1648);
    right->SetDirection(DIR_DOWN_LEFT);
    right->prevEnemyState = ENEMY_CHASE;
    right->enemyState = ENEMY_SEARCH;

    g->bullets->push_back(cBullet(152, 1696, DIR_UP, WEAPON_PLAYER_0, CHAR_PLAYER_0));
    g->bullets->push_back(cBullet(152, 1620, DIR_UP, WEAPON_PLAYER_0, CHAR_PLAYER_0));
    g->bullets->push_back(cBullet(282, 1812, DIR_UP_LEFT, WEAPON_MACHINEGUN, CHAR_PLAYER_1));
    g->bullets->push_back(cBullet(262, 1792, DIR_UP_LEFT, WEAPON_MACHINEGUN, CHAR_PLAYER_1));
    g->bullets->push_back(cBullet::Aimed(204, 1680, -1, 1, WEAPON_ENEMY, CHAR_GUNNER));
    g->explosions->push_back(cExplosion(214, 1662, EXPLOSION_IMPACT));
    g->items->push_back(cItem(ITEM_HEALTH, 96, 1888));

    int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    first->GetPosition(&x1, &y1);
    second->GetPosition(&x2, &y2);
    // As if they had walked there: the view already follows the one behind.
    g->scene->scrollY = y2 - 352;
    g->scene->UpdateCamera(true, &x1, &y1, true, &x2, &y2);
}

bool Save(const std::vector<uint32_t>& picture, const char* file) {
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint32_t*>(picture.data()), kWidth, kHeight,
                                           32, kWidth * 4, SDL_PIXELFORMAT_ARGB8888);
    if (surface == nullptr) {
        std::fprintf(stderr, "screenshot: %s\n", SDL_GetError());
        return false;
    }
    const bool saved = IMG_SavePNG(surface, file) == 0;
    if (!saved) {
        std::fprintf(stderr, "screenshot: cannot write %s: %s\n", file, IMG_GetError());
    }
    SDL_FreeSurface(surface);
    return saved;
}

}  // namespace

int main(int argc, char** argv) {
    const char* out = argc > 1 ? argv[1] : "docs/screenshot.png";
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
    SetTickSource([] { return kNow; });

    int status = 1;
    {
        cSdlPlatform platform;
        SetPlatform(&platform);
        cGame g;
        cWindow* window = nullptr;
        if (platform.RegisterWindowClass({IgnoreMessages, nullptr, nullptr, "Tavorrin"})) {
            window = platform.CreateMainWindow(
                {"Tavorrin", "Tavorrin", WINDOW_CAPTIONED, 0, 0, kWidth, kHeight});
        }
        if (window == nullptr || !g.Init(window, false)) {
            std::fprintf(stderr, "screenshot: cannot start the game (see above and log.txt)\n");
        } else {
            Stage(&g);
            std::vector<uint32_t> picture(kWidth * kHeight);
            if (g.RenderScene() &&
                g.graphicsLayer.device->ReadPicture(picture.data()) == RESULT_OK &&
                Save(picture, out)) {
                std::printf("Wrote %s\n", out);
                status = 0;
            }
        }
        g.Shutdown();
        SetPlatform(nullptr);
    }
    return status;
}
