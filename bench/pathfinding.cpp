#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "core/Types.h"
#include "pathfinding/AStar.h"

namespace {

std::vector<int> OpenLayer() {
    return std::vector<int>(MAP_CELLS, WALK_FREE);
}

// Full-width walls every seventh row, their gaps at alternate ends: the route
// from the top-left to the bottom-right corner snakes through the whole map.
std::vector<int> SnakeLayer() {
    std::vector<int> walk = OpenLayer();
    bool gapRight = true;
    for (int r = 6; r < MAP_ROWS - 1; r += 7) {
        for (int c = 0; c < MAP_COLUMNS; c++) {
            bool gap = gapRight ? c >= MAP_COLUMNS - 2 : c < 2;
            if (!gap) {
                walk[r * MAP_COLUMNS + c] = 0;
            }
        }
        gapRight = !gapRight;
    }
    return walk;
}

// One search on an object that is reused, as the marks allow.
void Search(benchmark::State& state, const std::vector<int>& walk) {
    auto aStar = std::make_unique<cAStar>();
    aStar->InitPathBuffer();
    aStar->CopyWalkMap(walk.data());
    for (auto _ : state) {
        int found = aStar->FindPath(0, 0, MAP_COLUMNS - 1, MAP_ROWS - 1);
        benchmark::DoNotOptimize(found);
        if (found != aStar->pathFound) {
            state.SkipWithError("no route");
            break;
        }
    }
    state.counters["steps"] = aStar->stepCount;
    aStar->FreePathBuffer();
}

// What one route costs the route follower: a new object, its buffer, the
// copy of the layer and one search.
void RouteFromScratch(benchmark::State& state, const std::vector<int>& walk) {
    for (auto _ : state) {
        auto aStar = std::make_unique<cAStar>();
        aStar->InitPathBuffer();
        aStar->CopyWalkMap(walk.data());
        benchmark::DoNotOptimize(aStar->FindPath(0, 0, MAP_COLUMNS - 1, MAP_ROWS - 1));
        aStar->FreePathBuffer();
    }
}

void BM_FindPathOpen(benchmark::State& state) {
    Search(state, OpenLayer());
}
void BM_FindPathSnake(benchmark::State& state) {
    Search(state, SnakeLayer());
}
void BM_RouteOpen(benchmark::State& state) {
    RouteFromScratch(state, OpenLayer());
}
void BM_RouteSnake(benchmark::State& state) {
    RouteFromScratch(state, SnakeLayer());
}

}  // namespace

BENCHMARK(BM_FindPathOpen)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FindPathSnake)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RouteOpen)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RouteSnake)->Unit(benchmark::kMicrosecond);
