/*
 * Drives a cPath through planning, stepping, retargeting and stopping over a walk layer in which
 * each cell starts free. The mover owns the layer, position and facing and passes pointers to them
 * into the calls, so the path writes its results straight into the fields the tests read. A plan
 * comes first and sets the facing; steps then move the pixel position, and a tile is reached when
 * both coordinates are multiples of 32. A pending target waits for that moment before the route is
 * planned again.
 */
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "core/Types.h"
#include "pathfinding/Path.h"

namespace {

using Cell = std::pair<int, int>;

// A mover on a walk layer, as an enemy drives its route follower.
struct Mover {
    // The path keeps the raw pointer to this data in walkMap, so the vector must not be resized
    // while a route is in use.
    std::vector<int> walk = std::vector<int>(MAP_CELLS, WALK_FREE);
    cPath path;
    int x = 0;
    int y = 0;
    int tileX = 0;
    int tileY = 0;
    int facing = DIR_LEFT;

    Mover(int column, int row) : x(column * 32), y(row * 32), tileX(column), tileY(row) {}

    // The layer is stored row by row, so c must stay below MAP_COLUMNS or the index lands in the
    // next row.
    void Block(int c, int r) { walk[r * MAP_COLUMNS + c] = 0; }
    void Plan(int c, int r) { path.FindPath(walk.data(), tileX, tileY, c, r, &facing); }
    int Step(int speed) { return path.Move(speed, &x, &y, &tileX, &tileY, &facing); }

    // Moves until arrival; the tiles reached on the way, the last included.
    std::vector<Cell> WalkToEnd(int speed) {
        std::vector<Cell> reached;
        // The bound turns a route that never ends into a test failure instead of a hang.
        for (int i = 0; i < 10000; i++) {
            int result = Step(speed);
            // This comes before the arrival check, so the goal tile is recorded before the return.
            if (x % 32 == 0 && y % 32 == 0) {
                reached.push_back({tileX, tileY});
            }
            if (result == cPath::kArrived) {
                path.Stop();
                return reached;
            }
        }
        ADD_FAILURE() << "never arrived";
        return reached;
    }
};

TEST(Path, WalksTileByTileToTheGoal) {
    Mover m(3, 7);
    m.Plan(5, 7);
    EXPECT_EQ(m.facing, DIR_RIGHT);
    EXPECT_FALSE(m.path.IsStopped());
    // One tile is 32 pixels, so 16 calls at speed 2 take x from 96 to 128. The tile in between
    // still reports kMoving.
    for (int i = 0; i < 16; i++) {
        ASSERT_EQ(m.Step(2), cPath::kMoving) << i;
    }
    EXPECT_EQ(Cell(m.x, m.y), Cell(128, 224));
    EXPECT_EQ(Cell(m.tileX, m.tileY), Cell(4, 7));
    EXPECT_EQ(m.facing, DIR_RIGHT);
    for (int i = 0; i < 15; i++) {
        ASSERT_EQ(m.Step(2), cPath::kMoving) << i;
    }
    EXPECT_EQ(m.Step(2), cPath::kArrived);
    EXPECT_EQ(Cell(m.x, m.y), Cell(160, 224));
    EXPECT_EQ(Cell(m.tileX, m.tileY), Cell(5, 7));
    // Arrival drops the search by itself; Stop was not called here.
    EXPECT_EQ(m.path.aStar, nullptr);
}

// The speed applies to both axes at once: from (320, 320) to (352, 288) takes 32 calls, as many as
// a straight step.
TEST(Path, DiagonalNeighbourTakes32CallsAtSpeedOne) {
    const struct {
        Cell goal;
        int direction;
    } cases[] = {{{11, 9}, DIR_UP_RIGHT},
                 {{9, 9}, DIR_UP_LEFT},
                 {{11, 11}, DIR_DOWN_RIGHT},
                 {{9, 11}, DIR_DOWN_LEFT}};
    for (const auto& c : cases) {
        Mover m(10, 10);
        m.Plan(c.goal.first, c.goal.second);
        EXPECT_EQ(m.facing, c.direction);
        for (int i = 0; i < 31; i++) {
            ASSERT_EQ(m.Step(1), cPath::kMoving);
        }
        EXPECT_EQ(m.Step(1), cPath::kArrived);
        EXPECT_EQ(Cell(m.x, m.y), Cell(c.goal.first * 32, c.goal.second * 32));
    }
}

TEST(Path, FollowsTheSearchedRouteAndFacesEachStep) {
    Mover m(10, 10);
    // Without the block the route would be two steps right. The search does not cut the corner
    // diagonally either, so it goes down, right, right, up.
    m.Block(11, 10);
    m.Plan(12, 10);
    EXPECT_EQ(m.facing, DIR_DOWN);
    std::vector<int> facings;
    for (int i = 0; i < 4 * 16; i++) {
        m.Step(2);
        if (m.x % 32 == 0 && m.y % 32 == 0) {
            // At a boundary the facing is already that of the next step: on reaching (10, 11) it
            // reads right, not down. At the goal the last facing stays.
            facings.push_back(m.facing);
        }
    }
    EXPECT_EQ(facings, (std::vector<int>{DIR_RIGHT, DIR_RIGHT, DIR_UP, DIR_UP}));
    EXPECT_EQ(Cell(m.tileX, m.tileY), Cell(12, 10));
}

TEST(Path, StartEqualToGoalChangesNothing) {
    Mover m(4, 4);
    m.path.FindPath(m.walk.data(), 4, 4, 4, 4, &m.facing);
    EXPECT_EQ(m.facing, DIR_LEFT);
    EXPECT_TRUE(m.path.IsStopped());
    // The layer is not even stored, because the call returns before it touches the path.
    EXPECT_EQ(m.path.walkMap, nullptr);
    EXPECT_EQ(m.path.aStar, nullptr);
    EXPECT_EQ(Cell(m.path.pendingX, m.path.pendingY), Cell(-1, -1));
}

TEST(Path, FailedPlanLeavesTheRouteStoppedAndTheFacingAlone) {
    Mover m(3, 3);
    m.Plan(20, 20);  // a good route first: its goal and search must go
    m.Block(10, 10);
    // (30, 30) shares no column or row with the goal (20, 20), so it is accepted and the failed
    // plan has something to clear.
    m.path.SetPendingTarget(m.walk.data(), 30, 30);
    m.facing = DIR_UP_LEFT;
    // Stop alone keeps the search, so the null aStar below comes from the failed plan.
    m.path.Stop();
    m.Plan(10, 10);
    EXPECT_TRUE(m.path.IsStopped());
    EXPECT_EQ(m.facing, DIR_UP_LEFT);
    EXPECT_EQ(m.path.aStar, nullptr);
    EXPECT_EQ(Cell(m.path.pendingX, m.path.pendingY), Cell(-1, -1));
    // The old goal stays.
    EXPECT_EQ(Cell(m.path.goalX, m.path.goalY), Cell(20, 20));
}

TEST(Path, PendingTargetSharingAColumnOrRowIsIgnored) {
    Mover m(10, 10);
    m.Plan(20, 10);
    // Column 20 is the goal's and not the mover's, so the comparison is with the current goal.
    m.path.SetPendingTarget(m.walk.data(), 20, 30);  // same column
    m.path.SetPendingTarget(m.walk.data(), 5, 10);   // same row
    EXPECT_EQ(Cell(m.path.pendingX, m.path.pendingY), Cell(-1, -1));
    EXPECT_EQ(m.WalkToEnd(2).back(), Cell(20, 10));
}

TEST(Path, PendingTargetReplansAtTheNextBoundary) {
    Mover m(10, 10);
    m.Plan(20, 10);
    for (int i = 0; i < 5; i++) {
        m.Step(2);  // between tiles
    }
    // A second layer shows that a pending target brings its own, and that walkMap switches at once
    // while the route waits for the boundary.
    std::vector<int> other(MAP_CELLS, WALK_FREE);
    m.path.SetPendingTarget(other.data(), 8, 14);
    // Sharing row 14 with the target already pending does not matter.
    m.path.SetPendingTarget(other.data(), 11, 14);  // the later one wins
    EXPECT_EQ(Cell(m.path.pendingX, m.path.pendingY), Cell(11, 14));
    EXPECT_EQ(m.path.walkMap, other.data());

    std::vector<Cell> reached = m.WalkToEnd(2);
    ASSERT_GE(reached.size(), 2u);
    // The re-plan starts from the boundary reached, (11, 10), and runs straight down.
    EXPECT_EQ(reached.front(), Cell(11, 10));
    EXPECT_EQ(reached, (std::vector<Cell>{{11, 10}, {11, 11}, {11, 12}, {11, 13}, {11, 14}}));
    EXPECT_EQ(Cell(m.path.goalX, m.path.goalY), Cell(11, 14));
}

TEST(Path, PendingTargetOnTheCellReachedIsArrival) {
    Mover m(10, 10);
    m.Plan(20, 12);
    EXPECT_EQ(m.facing, DIR_DOWN_RIGHT);
    m.Step(1);
    // The mover is one pixel into its step towards (11, 11), so the new target is where that step
    // ends.
    m.path.SetPendingTarget(m.walk.data(), 11, 11);
    for (int i = 0; i < 30; i++) {
        ASSERT_EQ(m.Step(1), cPath::kMoving);
    }
    // At the boundary start and goal are equal, which has to count as arrival. That is call 32: 1
    // + 30 + 1.
    EXPECT_EQ(m.Step(1), cPath::kArrived);
    EXPECT_EQ(Cell(m.tileX, m.tileY), Cell(11, 11));
    EXPECT_EQ(Cell(m.path.pendingX, m.path.pendingY), Cell(-1, -1));
    EXPECT_EQ(m.path.aStar, nullptr);
}

TEST(Path, FailedReplanStopsTheRouteAtTheBoundary) {
    Mover m(10, 10);
    m.Plan(20, 10);
    m.Block(15, 15);
    m.path.SetPendingTarget(m.walk.data(), 15, 15);
    for (int i = 0; i < 15; i++) {
        ASSERT_EQ(m.Step(2), cPath::kMoving);
    }
    // The call that fails to re-plan still returns kMoving, so a caller learns of the failure only
    // from IsStopped.
    EXPECT_EQ(m.Step(2), cPath::kMoving);
    EXPECT_TRUE(m.path.IsStopped());
    EXPECT_EQ(m.path.aStar, nullptr);
    EXPECT_EQ(Cell(m.path.pendingX, m.path.pendingY), Cell(-1, -1));
    EXPECT_EQ(Cell(m.x, m.y), Cell(11 * 32, 10 * 32));
    EXPECT_EQ(m.facing, DIR_RIGHT);
}

TEST(Path, MoveAfterArrivalWithoutStopStaysPut) {
    Mover m(10, 10);
    m.Plan(11, 10);
    while (m.Step(4) != cPath::kArrived) {
    }
    // The search is already gone here, so Move has to cope without one.
    EXPECT_EQ(m.Step(4), cPath::kArrived);
    EXPECT_EQ(Cell(m.x, m.y), Cell(11 * 32, 10 * 32));
}

TEST(Path, StopKeepsTheSearchAndANewPlanReplacesIt) {
    Mover m(10, 10);
    m.Plan(20, 10);
    m.path.Stop();
    EXPECT_TRUE(m.path.IsStopped());
    EXPECT_NE(m.path.aStar, nullptr);
    m.Plan(10, 20);
    EXPECT_EQ(m.facing, DIR_DOWN);
    EXPECT_EQ(m.WalkToEnd(2).back(), Cell(10, 20));
}

TEST(Path, DirectionToByDelta) {
    const struct {
        int dx, dy, expected;
    } cases[] = {
        {1, 0, DIR_RIGHT},      {-1, 0, DIR_LEFT},      {0, 1, DIR_DOWN},
        {0, -1, DIR_UP},        {1, 1, DIR_DOWN_RIGHT}, {1, -1, DIR_UP_RIGHT},
        {-1, 1, DIR_DOWN_LEFT}, {-1, -1, DIR_UP_LEFT},  {2, 1, DIR_UP},  // no line: unchanged
    };
    for (const auto& c : cases) {
        cPath path;
        // Preset so that the last case, (2, 1), can show that an unmatched delta keeps the old
        // direction and hands it on to the facing.
        path.direction = DIR_UP;
        int facing = 0;
        path.DirectionTo(5, 5, 5 + c.dx, 5 + c.dy, &facing);
        EXPECT_EQ(path.direction, c.expected) << c.dx << "," << c.dy;
        EXPECT_EQ(facing, c.expected) << c.dx << "," << c.dy;
    }
}

}  // namespace
