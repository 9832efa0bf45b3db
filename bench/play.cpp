// One play update on the real level: two players, all 24 enemies chasing
// them and 60 bullets in flight.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <system_error>
#include <vector>

#include "core/Types.h"
#include "game/Game.h"
#include "tests/fake/FakePlatform.h"
#include "tests/fake/ScratchDir.h"
#include "world/Bullet.h"
#include "world/Enemy.h"
#include "world/Explosion.h"
#include "world/Item.h"
#include "world/Player.h"
#include "world/Scene.h"

namespace {

constexpr int BULLETS = 60;
constexpr int REPLAN_EVERY = 8;  // a chasing enemy re-plans every eighth update

// Sixty bullets on open ground inside the first view, half of each side,
// flying every way, none yet over a character.
std::vector<cBullet> BulletsInFlight(const cScene& scene) {
    std::vector<cBullet> bullets;
    const int directions[] = {DIR_UP, DIR_RIGHT, DIR_DOWN_LEFT, DIR_UP_RIGHT, DIR_LEFT};
    // Up to 17 rows of 10 points, scanned from the top, for 60 bullets. Walls and the players'
    // corner use up points, so the list can come out short; the caller tests its size.
    for (int y = scene.scrollY + 40; y < scene.scrollY + 440 && bullets.size() < BULLETS; y += 24) {
        for (int x = scene.scrollX + 40; x < scene.scrollX + 600 && bullets.size() < BULLETS;
             x += 56) {
            const bool nearPlayers = y > 2200 && x < 440;
            if (nearPlayers || !scene.IsWalkable(x, y, true)) {
                continue;
            }
            // Counts the bullets placed, not the points visited, so skipped points do not upset
            // the alternation of sides.
            const int k = static_cast<int>(bullets.size());
            if (k % 2 == 0) {
                bullets.push_back(cBullet(x, y, directions[k % 5], WEAPON_PLAYER_0, CHAR_PLAYER_0));
            } else {
                // Both aim values come from k: bullet 1 gets 1 - 3 = -2 and 4 - 1 = 3.
                bullets.push_back(
                    cBullet::Aimed(x, y, k % 7 - 3, 4 - k % 5, WEAPON_ENEMY, CHAR_GUNNER));
            }
        }
    }
    return bullets;
}

// Each iteration rebuilds the same situation untimed and then times a single UpdateGame.
void PlayUpdate(benchmark::State& state) {
    // Declared before the platform and the game, so it is destroyed after them.
    cScratchDir dir;
    std::error_code ignored;
    const std::filesystem::path project =
        std::filesystem::path(__FILE__).parent_path().parent_path();
    std::filesystem::create_directory_symlink(
        project / "resources", std::filesystem::path(dir.Path()) / "resources", ignored);

    cFakePlatform fake;
    fake.SetTime(1000);
    cGame g;
    if (!g.Init(fake.TestWindow(), false)) {
        state.SkipWithError("the game did not start on the fake platform");
        return;
    }
    // The defaults are one player and CHAR_PLAYER_0 for both, so the second player must be asked
    // for. SetCharacter counts players from 1.
    g.config.SetNumPlayers(2);
    g.config.SetCharacter(1, CHAR_PLAYER_0);
    g.config.SetCharacter(2, CHAR_PLAYER_1);
    gameState = STATE_PLAY;
    g.NewGame();
    g.UpdateGame();  // the first update places the view on the players
    // This is the first player's tile: 224 / 32 = 7 and 2240 / 32 = 70. It must be free ground in
    // the loaded level.
    if (g.scene->walkMap[70 * MAP_COLUMNS + 7] != WALK_FREE) {
        state.SkipWithError("the level of ./resources did not load");
        g.Shutdown();
        return;
    }
    const std::vector<cBullet> bullets = BulletsInFlight(*g.scene);
    if (bullets.size() != BULLETS) {
        state.SkipWithError("the first view has too little open ground for the bullets");
        g.Shutdown();
        return;
    }
    // Kept because an update can scroll the view, while the bullets were laid out for this one.
    const int view[2] = {g.scene->scrollX, g.scene->scrollY};

    std::vector<double> samples;
    int round = 0;
    for (auto _ : state) {
        // A fresh level state each time, so that every update is alike: the
        // enemies back at their posts chasing, an eighth of them planning.
        for (cCharacter* enemy : *g.enemies) {
            delete enemy;
        }
        // The list holds plain pointers, so it is emptied after the deletes and before new enemies
        // are added.
        g.enemies->clear();
        g.SpawnEnemies();
        for (size_t i = 0; i < g.enemies->size(); ++i) {
            cEnemy* enemy = static_cast<cEnemy*>((*g.enemies)[i]);
            cCharacter* target = (*g.players)[i % 2];
            enemy->enemyState = ENEMY_CHASE;
            enemy->prevEnemyState = ENEMY_CHASE;
            enemy->target = static_cast<cPlayer*>(target);
            target->GetPosition(&enemy->targetX, &enemy->targetY);
            // Spreads the counts over 1 to 8, three of the 24 enemies on each. In round 0 enemies
            // 7, 15 and 23 get 8, in round 1 enemies 6, 14 and 22.
            enemy->repathCounter = 1 + static_cast<int>(i + round) % REPLAN_EVERY;
        }
        for (cCharacter* player : *g.players) {
            // Undoes the hits of the last update; otherwise damage would add up over the
            // iterations and players would die.
            static_cast<cPlayer*>(player)->health = 100;
            static_cast<cPlayer*>(player)->SetDead(false);
        }
        (*g.players)[0]->SetPosition(224, 2240);
        (*g.players)[1]->SetPosition(384, 2240);
        g.scene->scrollX = view[0];
        g.scene->scrollY = view[1];
        *g.bullets = bullets;
        g.explosions->clear();
        // An update may have left the play state, and the next one must start in it.
        gameState = STATE_PLAY;
        ++round;

        // Only the update lies between the two clock readings. UseManualTime makes the benchmark
        // take this time, so the reset above is not counted.
        const auto start = std::chrono::steady_clock::now();
        g.UpdateGame();
        const auto end = std::chrono::steady_clock::now();
        const double seconds = std::chrono::duration<double>(end - start).count();
        state.SetIterationTime(seconds);
        samples.push_back(seconds);
    }
    if (!samples.empty()) {
        // Puts the middle sample in place without a full sort; of an even number it is the upper
        // middle, so of four samples the third smallest.
        std::nth_element(samples.begin(), samples.begin() + samples.size() / 2, samples.end());
        state.counters["median_us"] = samples[samples.size() / 2] * 1e6;
    }
    // The state is global and outlives the game object, so it is put back for whatever runs next.
    g.Shutdown();
    gameState = STATE_MAIN_MENU;
}
BENCHMARK(PlayUpdate)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
