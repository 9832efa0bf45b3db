/*
 * Times a turn in which 24 enemies plan their routes at once, on two made-up walk layers. A layer
 * function fills a map-sized grid, and EnemyStarts places the enemies around two players, off the
 * walls. ReplanTogether then puts every enemy back at its start in each iteration, marks the
 * occupied cells, lets all of them think and counts the routes. The marks are wiped before the
 * next iteration, so each one begins with the same layer.
 */
#include <benchmark/benchmark.h>

#include <vector>

#include "core/Types.h"
#include "world/Enemy.h"
#include "world/Player.h"

namespace {

// Twelve offsets for each of two players; a larger count would read past the offset table in
// EnemyStarts.
constexpr int ENEMY_COUNT = 24;

bool Border(int column, int row) {
    return row == 0 || column == 0 || row == MAP_ROWS - 1 || column == MAP_COLUMNS - 1;
}

// City blocks: 7 x 5 buildings with streets two tiles wide between them.
std::vector<int> BlocksLayer() {
    std::vector<int> walk(MAP_CELLS, WALK_FREE);
    for (int row = 0; row < MAP_ROWS; ++row) {
        for (int column = 0; column < MAP_COLUMNS; ++column) {
            // Columns 2 to 8 of each ten and rows 2 to 6 of each eight are wall. Cell (13, 10)
            // gives 3 and 2, a building; columns 9 to 11 are street.
            const bool building =
                column % 10 >= 2 && column % 10 <= 8 && row % 8 >= 2 && row % 8 <= 6;
            if (Border(column, row) || building) {
                walk[row * MAP_COLUMNS + column] = 0;
            }
        }
    }
    return walk;
}

// Long walls every tenth row with their gaps at alternate ends: a chase across
// a wall detours round its far end, the worst the search meets.
std::vector<int> LongWallsLayer() {
    std::vector<int> walk(MAP_CELLS, WALK_FREE);
    for (int row = 0; row < MAP_ROWS; ++row) {
        for (int column = 0; column < MAP_COLUMNS; ++column) {
            // Row 20 gives 20 / 10 = 2, so its gap is at the right, from column 56; row 30 has it
            // at the left. The border closes the outermost column of each gap.
            const bool gapRight = (row / 10) % 2 == 0;
            const bool gap = gapRight ? column >= MAP_COLUMNS - 4 : column < 4;
            if (Border(column, row) || (row % 10 == 0 && !gap)) {
                walk[row * MAP_COLUMNS + column] = 0;
            }
        }
    }
    return walk;
}

struct Start {
    int column;
    int row;
};

// The enemies stand within noticing range of the player they chase, with
// walls between many of them and it.
std::vector<Start> EnemyStarts(const std::vector<int>& walk, const Start players[2]) {
    const int offsets[12][2] = {{-12, 0}, {12, 0}, {0, -12},  {0, 12}, {-8, -8}, {8, 8},
                                {-8, 8},  {8, -8}, {-5, -10}, {5, 10}, {10, -5}, {-10, 5}};
    std::vector<Start> starts;
    for (int i = 0; i < ENEMY_COUNT; ++i) {
        // Enemies 2k and 2k + 1 share offset k, one around each player: enemy 0 starts at (15 -
        // 12, 25) = (3, 25), enemy 1 at (33, 55).
        const Start& player = players[i % 2];
        Start s{player.column + offsets[i / 2][0], player.row + offsets[i / 2][1]};
        // Nothing bounds the row, so a layer must have free ground below each start. Among the
        // blocks, (45, 67) moves down to row 71.
        while (walk[s.row * MAP_COLUMNS + s.column] != WALK_FREE) {
            s.row += 1;  // off the wall
        }
        starts.push_back(s);
    }
    return starts;
}

// One enemies' turn in which every enemy chases and plans a new route.
void ReplanTogether(benchmark::State& state, std::vector<int> walk) {
    // Both tiles are free in either layer: 25 % 8 = 1 and 55 % 8 = 7 are street rows, and neither
    // row is a multiple of ten.
    const Start playerTiles[2] = {{15, 25}, {45, 55}};
    cPlayer one(CHAR_PLAYER_0, playerTiles[0].column * 32, playerTiles[0].row * 32);
    cPlayer two(CHAR_PLAYER_1, playerTiles[1].column * 32, playerTiles[1].row * 32);
    const std::vector<cCharacter*> players = {&one, &two};

    const std::vector<Start> starts = EnemyStarts(walk, playerTiles);
    std::vector<cEnemy*> enemies;
    for (int i = 0; i < ENEMY_COUNT; ++i) {
        const int type = i == 0 ? CHAR_BOSS : (i % 2 == 0 ? CHAR_GUNNER : CHAR_MACHINEGUNNER);
        enemies.push_back(new cEnemy(type, starts[i].column * 32, starts[i].row * 32, DIR_DOWN, 2));
    }
    std::vector<cBullet> bullets;
    // Room for 64 bullets up front, so that firing does not reallocate inside the timed loop below
    // that number.
    bullets.reserve(64);

    int planned = 0;
    for (auto _ : state) {
        // Places and marks everyone before the first Think, so each enemy plans with all the
        // others already on the layer.
        for (int i = 0; i < ENEMY_COUNT; ++i) {
            cEnemy* enemy = enemies[i];
            enemy->SetPosition(starts[i].column * 32, starts[i].row * 32);
            enemy->tileX = starts[i].column;
            enemy->tileY = starts[i].row;
            enemy->path.Stop();
            enemy->enemyState = ENEMY_CHASE;
            enemy->target = static_cast<cPlayer*>(players[i % 2]);
            enemy->repathCounter = 8;
            walk[enemy->tileY * MAP_COLUMNS + enemy->tileX] = WALK_OCCUPIED;
        }
        for (cEnemy* enemy : enemies) {
            bool fired = false;
            enemy->Think(players, &bullets, walk.data(), &fired);
            benchmark::DoNotOptimize(fired);
        }
        planned = 0;
        for (cEnemy* enemy : enemies) {
            planned += enemy->path.IsStopped() ? 0 : 1;
        }
        // Sweeps the whole layer, not just the start cells, so a mark is removed wherever the turn
        // left it.
        for (int& cell : walk) {
            if (cell == WALK_OCCUPIED) {
                cell = WALK_FREE;
            }
        }
        bullets.clear();
    }
    // planned holds the last iteration's count; a single enemy without a route turns the result
    // into an error.
    if (planned != ENEMY_COUNT) {
        state.SkipWithError("an enemy found no route");
    }
    state.counters["routes"] = planned;
    for (cEnemy* enemy : enemies) {
        delete enemy;
    }
}
void BM_EnemiesReplanAmongBlocks(benchmark::State& state) {
    ReplanTogether(state, BlocksLayer());
}
void BM_EnemiesReplanAcrossLongWalls(benchmark::State& state) {
    ReplanTogether(state, LongWallsLayer());
}
BENCHMARK(BM_EnemiesReplanAmongBlocks)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_EnemiesReplanAcrossLongWalls)->Unit(benchmark::kMicrosecond);

}  // namespace
