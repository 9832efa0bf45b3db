/*
 * Tests the A* search on small hand-made walk maps, where the exact steps, cost and marks are
 * fixed, and on random ones, where a breadth-first search says whether a route exists. A search
 * needs InitPathBuffer, CopyWalkMap and FindPath in that order; its steps are then read by number
 * or one after another with GetNextCell, and FreePathBuffer ends it. One set-up can serve several
 * searches, which is why the marks left in the cell table matter. Cells are column and row pairs
 * throughout.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>
#include <deque>
#include <memory>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "core/Types.h"
#include "pathfinding/AStar.h"

namespace {

using Cell = std::pair<int, int>;
using Cells = std::vector<Cell>;

// A walk map that starts out all free, so a test sets just its obstacles. It is stored row by row
// in one array, whereas the search's own tables are indexed by column first.
struct WalkLayer {
    std::vector<int> cells = std::vector<int>(MAP_CELLS, WALK_FREE);
    void Set(int c, int r, int value) { cells[r * MAP_COLUMNS + c] = value; }
    int Get(int c, int r) const { return cells[r * MAP_COLUMNS + c]; }
};

// One search as the route follower runs it; the object outlives it for
// inspection.
struct Search {
    // The result stays -1 until FindPath has returned. The path buffer remains allocated after a
    // failed search too, so the destructor frees it in either case.
    std::unique_ptr<cAStar> aStar = std::make_unique<cAStar>();
    int result = -1;

    Search(const WalkLayer& layer, Cell start, Cell goal) {
        aStar->InitPathBuffer();
        aStar->CopyWalkMap(layer.cells.data());
        result = aStar->FindPath(start.first, start.second, goal.first, goal.second);
    }
    ~Search() { aStar->FreePathBuffer(); }

    Cells Steps() const {
        Cells steps;
        // Steps are numbered from 1 to stepCount. The start is not among them and the goal is the
        // last.
        for (int k = 1; k <= aStar->stepCount; k++) {
            steps.push_back({aStar->GetStepX(k), aStar->GetStepY(k)});
        }
        return steps;
    }
};

// The route leaves out the start and ends with the goal. A straight step costs 10 and a diagonal
// one 14, so two diagonals and one straight step make 14 + 14 + 10 = 38. A route need not be the
// cheapest: around a block at 11,11 the search takes five straight steps for 50, though 11,10
// 12,10 13,11 13,12 would cost 44.
struct RouteCase {
    const char* name;
    Cell start;
    Cell goal;
    Cells blocked;
    Cells route;
    int cost;
};

// Every route here is fixed by the heap's tie-breaks, not just by its cost.
const RouteCase kRoutes[] = {
    {"straight", {10, 10}, {13, 10}, {}, {{11, 10}, {12, 10}, {13, 10}}, 30},
    {"diagonals first", {10, 10}, {13, 12}, {}, {{11, 11}, {12, 12}, {13, 12}}, 38},
    {"below a block, no corner cutting",
     {10, 10},
     {12, 10},
     {{11, 10}},
     {{10, 11}, {11, 11}, {12, 11}, {12, 10}},
     40},
    {"left of a block going down",
     {10, 10},
     {10, 13},
     {{10, 12}},
     {{9, 11}, {9, 12}, {9, 13}, {10, 13}},
     44},
    {"right of a block going up",
     {10, 13},
     {10, 10},
     {{10, 11}},
     {{11, 12}, {11, 11}, {11, 10}, {10, 10}},
     44},
    {"around a diagonal block",
     {10, 10},
     {12, 12},
     {{11, 11}},
     {{10, 11}, {10, 12}, {11, 12}, {12, 12}},
     40},
    {"not the cheapest route",
     {10, 10},
     {13, 12},
     {{11, 11}},
     {{10, 11}, {10, 12}, {11, 12}, {12, 12}, {13, 12}},
     50},
    {"goal next to the start", {10, 10}, {11, 11}, {}, {{11, 11}}, 14},
    {"along the top edge", {0, 0}, {2, 0}, {{1, 0}}, {{0, 1}, {1, 1}, {2, 1}, {2, 0}}, 40},
    // Equal children: the right one moves up when an entry sinks.
    {"sinking prefers the right child",
     {10, 10},
     {10, 8},
     {{10, 9}, {11, 11}},
     {{11, 10}, {11, 9}, {11, 8}, {10, 8}},
     40},
    // A re-parented entry rises only above strictly dearer parents.
    {"re-parenting keeps ties in place",
     {10, 10},
     {14, 13},
     {{11, 11}, {13, 13}},
     {{11, 10}, {12, 10}, {13, 11}, {14, 12}, {14, 13}},
     58},
};

class AStarRoutes : public testing::TestWithParam<RouteCase> {};

// Compares the whole route and not just its cost, so a change in how the heap orders equal entries
// fails here even when the new route is as good.
TEST_P(AStarRoutes, MatchStepForStep) {
    const RouteCase& c = GetParam();
    WalkLayer layer;
    for (const Cell& b : c.blocked) {
        layer.Set(b.first, b.second, 0);
    }
    Search search(layer, c.start, c.goal);
    ASSERT_EQ(search.result, search.aStar->pathFound);
    EXPECT_EQ(search.Steps(), c.route);
    EXPECT_EQ(search.aStar->costSoFar[c.goal.first][c.goal.second], c.cost);
    // The goal is taken as soon as it enters the open list.
    EXPECT_EQ(search.aStar->listMark[c.goal.first][c.goal.second], search.aStar->closedMark - 1);

    // GetNextCell reads the same steps in order.
    Cells read;
    // Reads exactly as many cells as the route has; a cell GetNextCell did not fill would stay -1,
    // -1 and show up in the comparison.
    for (size_t i = 0; i < c.route.size(); i++) {
        Cell cell{-1, -1};
        search.aStar->GetNextCell(&cell.first, &cell.second);
        read.push_back(cell);
    }
    EXPECT_EQ(read, c.route);
}

INSTANTIATE_TEST_SUITE_P(Listed, AStarRoutes, testing::ValuesIn(kRoutes),
                         [](const testing::TestParamInfo<RouteCase>& info) {
                             std::string name;
                             for (const char* p = info.param.name; *p; p++) {
                                 // GoogleTest takes only letters, digits and underscores in these
                                 // names. "below a block, no corner cutting" becomes
                                 // "below_a_block__no_corner_cutting", and two cases must not end
                                 // up with the same name.
                                 name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
                             }
                             return name;
                         });

// The goal must hold exactly WALK_FREE; walls, boxes, doors, occupied cells and unknown values are
// all refused before the search begins, with the marks still at the 10 of a new object.
TEST(AStar, GoalOnAnythingButFreeGroundFailsAtOnce) {
    for (int value : {0, int(WALK_BOX), int(WALK_DOOR), int(WALK_OCCUPIED), -1, 7}) {
        WalkLayer layer;
        layer.Set(12, 10, value);
        Search search(layer, {10, 10}, {12, 10});
        EXPECT_EQ(search.result, search.aStar->pathNone) << value;
        // No search ran: the marks did not move.
        EXPECT_EQ(search.aStar->closedMark, 10) << value;
        EXPECT_NE(search.aStar->pathBuffer, nullptr);
    }
}

TEST(AStar, EnclosedGoalFailsAfterExhaustingTheReachableCells) {
    WalkLayer layer;
    for (int c = 19; c <= 21; c++) {
        for (int r = 19; r <= 21; r++) {
            layer.Set(c, r, 0);
        }
    }
    // Frees the middle of the 3 by 3 block, leaving a ring of eight walls. The goal itself is
    // free, so the early refusal does not apply and the search runs until its open list is empty,
    // raising closedMark from 10 to 12.
    layer.Set(20, 20, WALK_FREE);
    Search search(layer, {0, 0}, {20, 20});
    EXPECT_EQ(search.result, search.aStar->pathNone);
    EXPECT_EQ(search.aStar->stepCount, 0);
    EXPECT_EQ(search.aStar->closedMark, 12);
    // Every open cell outside the ring was closed.
    EXPECT_EQ(search.aStar->listMark[59][74], 12);
    EXPECT_NE(search.aStar->pathBuffer, nullptr);
}

TEST(AStar, BlockedStartStillSearches) {
    // The searching enemy stands on a cell marked 99.
    WalkLayer layer;
    // Only the goal's cell is checked for being free. If the start were too, a searcher that marks
    // its own cell as occupied could never find a route.
    layer.Set(10, 10, WALK_OCCUPIED);
    Search search(layer, {10, 10}, {13, 10});
    ASSERT_EQ(search.result, search.aStar->pathFound);
    EXPECT_EQ(search.Steps(), (Cells{{11, 10}, {12, 10}, {13, 10}}));
}

// Covers a start equal to the goal, a negative start column, and goals one past the last column,
// 59, and the last row, 74.
TEST(AStar, DegenerateRequestsFindNothing) {
    const struct {
        Cell start, goal;
    } cases[] = {{{5, 5}, {5, 5}}, {{-1, 0}, {3, 3}}, {{0, 0}, {60, 0}}, {{0, 0}, {0, 75}}};
    for (const auto& c : cases) {
        WalkLayer layer;
        Search search(layer, c.start, c.goal);
        EXPECT_EQ(search.result, search.aStar->pathNone);
        EXPECT_EQ(search.aStar->stepCount, 0);
    }
}

TEST(AStar, GetNextCellStopsAtTheLastStep) {
    WalkLayer layer;
    Search search(layer, {10, 10}, {11, 10});
    int c = -1;
    int r = -1;
    search.aStar->GetNextCell(&c, &r);
    EXPECT_EQ(Cell(c, r), Cell(11, 10));
    // Past the last step GetNextCell leaves its outputs alone, so -7 survives. GetStepX and
    // GetStepY instead return -1 for a number outside 1 to stepCount.
    c = r = -7;
    search.aStar->GetNextCell(&c, &r);
    EXPECT_EQ(Cell(c, r), Cell(-7, -7));
    EXPECT_EQ(search.aStar->GetStepX(2), -1);
    EXPECT_EQ(search.aStar->GetStepY(0), -1);
}

TEST(AStar, MarksOfEarlierSearchesDoNotLeakIntoLaterOnes) {
    WalkLayer layer;
    layer.Set(11, 11, 0);
    cAStar aStar;
    aStar.InitPathBuffer();
    aStar.CopyWalkMap(layer.cells.data());
    const Cells expected{{10, 11}, {10, 12}, {11, 12}, {12, 12}, {13, 12}};
    // Searches again on the same object without a new set-up, so marks from the run before are
    // still in the table.
    auto run = [&] {
        EXPECT_EQ(aStar.FindPath(10, 10, 13, 12), aStar.pathFound);
        Cells steps;
        for (int k = 1; k <= aStar.stepCount; k++) {
            steps.push_back({aStar.GetStepX(k), aStar.GetStepY(k)});
        }
        return steps;
    };
    EXPECT_EQ(run(), expected);
    EXPECT_EQ(run(), expected);
    // Each search raises closedMark by 2, from 10 to 12 to 14, so older marks match neither the
    // open nor the closed mark of the present search.
    EXPECT_EQ(aStar.closedMark, 14);

    // Past the limit the table is cleared: stale values equal to the fresh
    // marks would otherwise close the cells along the route.
    aStar.closedMark = 1000001;
    for (int c = 0; c < MAP_COLUMNS; c++) {
        for (int r = 0; r < MAP_ROWS; r++) {
            aStar.listMark[c][r] = 12;
        }
    }
    EXPECT_EQ(run(), expected);
    // The count starts over at 10 and the search adds 2, as on a new object.
    EXPECT_EQ(aStar.closedMark, 12);
    aStar.FreePathBuffer();
}

// Breadth-first reachability under the same move rules.
bool Reachable(const WalkLayer& layer, Cell start, Cell goal) {
    auto open = [&](int c, int r) {
        return c >= 0 && c < MAP_COLUMNS && r >= 0 && r < MAP_ROWS && layer.Get(c, r) == WALK_FREE;
    };
    std::vector<bool> seen(MAP_CELLS, false);
    std::deque<Cell> queue{start};
    // Cells are marked when queued, not when taken out, so none is queued twice. The start is not
    // tested for being free, just as in the search.
    seen[start.second * MAP_COLUMNS + start.first] = true;
    while (!queue.empty()) {
        Cell p = queue.front();
        queue.pop_front();
        if (p == goal) {
            return true;
        }
        for (int dr = -1; dr <= 1; dr++) {
            for (int dc = -1; dc <= 1; dc++) {
                int c = p.first + dc;
                int r = p.second + dr;
                if (!open(c, r) || seen[r * MAP_COLUMNS + c]) {
                    continue;
                }
                // A diagonal needs both cells beside it free: from 10,10 to 11,11 that means 11,10
                // and 10,11.
                if (dc != 0 && dr != 0 && (!open(c, p.second) || !open(p.first, r))) {
                    continue;
                }
                seen[r * MAP_COLUMNS + c] = true;
                queue.push_back({c, r});
            }
        }
    }
    return false;
}

TEST(AStar, RoutesOnRandomLayersAreLegalAndFoundWheneverOneExists) {
    std::mt19937 random(20240607);
    int found = 0;
    for (int trial = 0; trial < 200; trial++) {
        WalkLayer layer;
        // The share of walls cycles through 0.05, 0.15, 0.25 and 0.35, giving both open maps and
        // maps where many goals are cut off.
        std::bernoulli_distribution wall(0.05 + 0.3 * (trial % 4) / 3.0);
        for (int& v : layer.cells) {
            v = wall(random) ? 0 : WALK_FREE;
        }
        Cell start{int(random() % MAP_COLUMNS), int(random() % MAP_ROWS)};
        Cell goal{int(random() % MAP_COLUMNS), int(random() % MAP_ROWS)};
        // FindPath finds nothing when start and goal are equal, but Reachable would say true, so
        // such a pair cannot be compared.
        if (start == goal) {
            continue;
        }
        // The goal is left as drawn. If it is a wall, both the search and Reachable must report no
        // route.
        layer.Set(start.first, start.second, WALK_FREE);
        Search search(layer, start, goal);
        bool reachable = Reachable(layer, start, goal);
        ASSERT_EQ(search.result == search.aStar->pathFound, reachable) << "trial " << trial;
        if (!reachable) {
            continue;
        }
        found++;
        Cells steps = search.Steps();
        ASSERT_FALSE(steps.empty());
        EXPECT_EQ(steps.back(), goal);
        Cell from = start;
        int cost = 0;
        // Walks the route from the start, checking that each step goes to a free neighbouring cell
        // without cutting a corner. The summed cost must equal the search's own figure; it is not
        // held against the cheapest possible cost.
        for (const Cell& to : steps) {
            int dc = to.first - from.first;
            int dr = to.second - from.second;
            ASSERT_TRUE(std::abs(dc) <= 1 && std::abs(dr) <= 1 && (dc != 0 || dr != 0));
            ASSERT_EQ(layer.Get(to.first, to.second), WALK_FREE);
            if (dc != 0 && dr != 0) {
                ASSERT_EQ(layer.Get(to.first, from.second), WALK_FREE) << "cut corner";
                ASSERT_EQ(layer.Get(from.first, to.second), WALK_FREE) << "cut corner";
            }
            cost += (dc != 0 && dr != 0) ? 14 : 10;
            from = to;
        }
        EXPECT_EQ(cost, search.aStar->costSoFar[goal.first][goal.second]);
    }
    // Guards against a run in which nearly every trial was skipped or unreachable and the route
    // checks hardly ran.
    EXPECT_GT(found, 50);
}

}  // namespace
