// A busy frame of the level through the SDL backend's software renderer,
// headless: two players, all 24 enemies on screen with their signs, 60
// bullets, 20 explosions and the HUD, over the real level's tiles.

#include <SDL.h>
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/Types.h"
#include "graphics/GraphicsLayer.h"
#include "platform/Platform.h"
#include "platform/Sprite.h"
#include "platform/VideoDevice.h"
#include "platform/sdl/SdlPlatform.h"
#include "platform/sdl/SdlVideoDevice.h"
#include "world/Bullet.h"
#include "world/Enemy.h"
#include "world/Explosion.h"
#include "world/Item.h"
#include "world/Player.h"
#include "world/Scene.h"

namespace {

namespace fs = std::filesystem;

// Answers 0 to whatever the window is sent, so no message can post a quit or reach a default
// procedure during a run.
long IgnoreMessages(cWindow*, const Message&) {
    return 0;
}

// The game reads "./resources/..." and writes "log.txt" in its working
// directory: run in a scratch directory whose resources are the project's.
class cScratchWorkDir {
public:
    // mkdtemp replaces the six X's in place, so the pattern is a writable string and holds the
    // real name afterwards. If it fails, both paths stay empty, the working directory is unchanged
    // and the destructor does nothing.
    cScratchWorkDir() {
        const fs::path project = fs::path(__FILE__).parent_path().parent_path();
        std::string pattern = (fs::temp_directory_path() / "tavorrin-bench-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) {
            return;
        }
        path = pattern;
        // A link that cannot be made is not reported here; cBusyFrame notices it when the textures
        // are missing.
        std::error_code ignored;
        fs::create_directory_symlink(project / "resources", path / "resources", ignored);
        // Remembered before the change below, since the destructor has to find its way back.
        previous = fs::current_path();
        fs::current_path(path, ignored);
    }
    // Leaves the directory before deleting it. remove_all deletes the resources link itself and
    // does not follow it, so the project's files stay.
    ~cScratchWorkDir() {
        std::error_code ignored;
        if (!previous.empty()) {
            fs::current_path(previous, ignored);
        }
        if (!path.empty()) {
            fs::remove_all(path, ignored);
        }
    }

private:
    fs::path path;
    fs::path previous;
};

// Set before anything starts SDL's video.
struct cHeadless {
    cHeadless() {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
    }
};

// Builds one fixed play scene in its constructor and then draws it as often as asked. A failed
// setup leaves a text in error instead of throwing, and the drawing methods may be called only
// when that text is empty.
class cBusyFrame {
public:
    cBusyFrame() {
        SetPlatform(&platform);
        platform.RegisterWindowClass({IgnoreMessages, nullptr, nullptr, "Tavorrin"});
        cWindow* window =
            platform.CreateMainWindow({"Tavorrin", "Tavorrin", WINDOW_CAPTIONED, 0, 0, 640, 480});
        if (window == nullptr || !layer.Init(window, false)) {
            error = "no headless video device";
            return;
        }
        layer.LoadTextures();
        if (layer.sprite == nullptr || layer.tilesTexture == nullptr ||
            layer.charactersTexture == nullptr) {
            error = "the images of ./resources did not load";
            return;
        }
        scene = std::make_unique<cScene>();
        scene->scrollX = 40;  // off the tile grid: every edge tile is cut
        scene->scrollY = 1880;
        // Integer division gives the first tile partly in view: 40 / 32 = 1 with 8 pixels cut off,
        // and 1880 / 32 = 58 with 24 cut off.
        scene->firstCol = scene->scrollX / TILE_SIZE;
        scene->firstRow = scene->scrollY / TILE_SIZE;

        players.push_back(Own(new cPlayer(CHAR_PLAYER_0, 224, 2240)));
        players.push_back(Own(new cPlayer(CHAR_PLAYER_1, 384, 2240)));
        for (cCharacter* player : players) {
            player->SetMoving(true);
            player->SetWeapon(WEAPON_MACHINEGUN);
            player->SetAmmo(80);
        }
        const int states[] = {ENEMY_CHASE, ENEMY_SEARCH, ENEMY_LOOK_AROUND, ENEMY_ATTACK};
        for (int i = 0; i < 24; i++) {
            // Enemy 23 is the boss; of the others, the multiples of three make 8 machine gunners
            // and the rest 15 gunners.
            const int type = i == 23 ? CHAR_BOSS : i % 3 == 0 ? CHAR_MACHINEGUNNER : CHAR_GUNNER;
            // Three rows of eight: x runs from 80 to 570 and y from 1940 to 2160, inside the 640 x
            // 480 view that starts at (40, 1880).
            auto* enemy = new cEnemy(type, 80 + (i % 8) * 70, 1940 + (i / 8) * 110, DIR_DOWN, 2);
            // Even enemies (chase, look around) differ from their previous state, odd ones
            // (search, attack) repeat it, so both cases are drawn.
            enemy->prevEnemyState = i % 2 == 0 ? ENEMY_IDLE : states[i % 4];
            enemy->enemyState = states[i % 4];
            enemy->SetMoving(true);
            enemies.push_back(Own(enemy));
        }
        // Five rows of twelve, from (60, 1900) to (588, 2260). 1 + i % 8 covers the eight moving
        // directions and skips DIR_NONE.
        for (int i = 0; i < 60; i++) {
            bullets.push_back(
                cBullet(60 + (i % 12) * 48, 1900 + (i / 12) * 90, 1 + i % 8, i % 4, CHAR_PLAYER_0));
        }
        for (int i = 0; i < 20; i++) {
            explosions.push_back(cExplosion(70 + (i % 10) * 55, 1960 + (i / 10) * 200,
                                            i % 2 == 0 ? EXPLOSION_DEATH : EXPLOSION_IMPACT));
        }
        for (int i = 0; i < 5; i++) {
            // Kind 1 is ITEM_UNUSED, so the second item becomes ITEM_SPEED and the five kinds
            // drawn are 0, 5, 2, 3 and 4.
            items.push_back(cItem(i == 1 ? ITEM_SPEED : i, 100 + i * 100, 2300));
        }
        gameState = STATE_PLAY;
    }

    // Also runs after an early return in the constructor. The layer is shut down while the
    // platform is still set, and the global state goes back to the menu for the next benchmark.
    ~cBusyFrame() {
        layer.ReleaseTextures();
        layer.Shutdown();
        SetPlatform(nullptr);
        gameState = STATE_MAIN_MENU;
    }

    // Explosions end after their seven frames: start them again so every
    // frame draws all twenty.
    void Rewind() {
        for (cExplosion& explosion : explosions) {
            explosion.frame = 0;
            explosion.tick = 0;
        }
    }

    bool Render() {
        return layer.Render(nullptr, scene.get(), &players, &enemies, &bullets, &explosions,
                            &items);
    }

    // Calls DrawGame without Render around it, so the sprite batch has to be opened and closed
    // here.
    void DrawGameFlushed() {
        layer.sprite->Begin(SPRITE_ALPHABLEND);
        layer.DrawGame(scene.get(), &players, &enemies, &bullets, &explosions, &items);
        layer.sprite->End();
        // SDL queues draws: the time counts only once they reach the picture.
        SDL_RenderFlush(static_cast<cSdlVideoDevice*>(layer.device)->GetRenderer());
    }

    std::string error;

private:
    // Keeps the character alive as long as the frame and hands back the plain pointer, so players
    // and enemies only borrow.
    cCharacter* Own(cCharacter* character) {
        owned.emplace_back(character);
        return character;
    }

    // Declaration order matters: the SDL settings and the working directory must be in place
    // before the platform and layer are made, and members are destroyed in reverse, so the scratch
    // directory outlives both.
    cHeadless headless;
    cScratchWorkDir workDir;
    cSdlPlatform platform;
    cGraphicsLayer layer;
    std::unique_ptr<cScene> scene;
    std::vector<std::unique_ptr<cCharacter>> owned;
    std::vector<cCharacter*> players;
    std::vector<cCharacter*> enemies;
    std::vector<cBullet> bullets;
    std::vector<cExplosion> explosions;
    std::vector<cItem> items;
};

template <class Draw>
void DrawBusyFrames(benchmark::State& state, Draw draw) {
    // Built once per run, outside the timed loop; only Rewind and the drawing are timed.
    cBusyFrame frame;
    if (!frame.error.empty()) {
        state.SkipWithError(frame.error.c_str());
        return;
    }
    for (auto _ : state) {
        frame.Rewind();
        draw(&frame);
    }
}

// DrawGame alone, its draws flushed into the picture.
void BM_DrawGameBusyFrame(benchmark::State& state) {
    DrawBusyFrames(state, [](cBusyFrame* frame) { frame->DrawGameFlushed(); });
}

// The whole play frame: clear, DrawGame, present to the headless window.
void BM_RenderBusyPlayFrame(benchmark::State& state) {
    DrawBusyFrames(state, [](cBusyFrame* frame) { benchmark::DoNotOptimize(frame->Render()); });
}

}  // namespace

// Each repetition calls the function again and so builds its own frame; only the statistics over
// the five are printed.
BENCHMARK(BM_DrawGameBusyFrame)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly();
BENCHMARK(BM_RenderBusyPlayFrame)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly();
