#include <gtest/gtest.h>

#include <vector>

#include "world/Scene.h"

namespace {

// The map files may or may not be there: the camera reads none of the layers.
class Camera : public ::testing::Test {
protected:
    void View(int x, int y) {
        scene.scrollX = x;
        scene.scrollY = y;
    }

    // One camera update with a single living player.
    void Follow(int* x, int* y) {
        int unusedX = -12345;
        int unusedY = -12345;
        scene.UpdateCamera(true, x, y, false, &unusedX, &unusedY);
        EXPECT_EQ(unusedX, -12345);
        EXPECT_EQ(unusedY, -12345);
    }

    cScene scene;
};

TEST_F(Camera, ScrollAreas) {
    struct Case {
        int x, y;
        bool lock;
        int area;
    };
    const Case cases[] = {
        {448, 1088, false, 0},  {0, 2399, false, 0},   {449, 1088, false, 1},
        {744, 2000, false, 1},  {745, 1088, false, 2}, {1504, 1088, false, 2},
        {1504, 1087, false, 3}, {1900, 0, false, 3},   {1377, 500, false, 4},
        {1503, 1087, false, 4}, {1376, 500, false, 5}, {1376, 500, true, 6},
        {672, 500, false, 5},   {671, 500, false, 6},  {448, 1087, false, 6},
        {-1, 1200, false, 6},   {1377, 500, true, 4},  {300, 1500, true, 0},
    };
    for (const Case& c : cases) {
        scene.bossLock = c.lock;
        int area = -1;
        scene.GetScrollArea(c.x, c.y, &area);
        EXPECT_EQ(area, c.area) << c.x << ", " << c.y << (c.lock ? " locked" : "");
    }
}

TEST_F(Camera, OnePlayerByArea) {
    struct Case {
        int px, py;  // the player
        int vx, vy;  // the view before
        int sx, sy;  // the view after
    };
    const Case cases[] = {
        {224, 2240, 0, 1920, 0, 1888},       // area 0 from the scene's start
        {224, 1300, 0, 1100, 0, 992},        // area 0, raised to 992
        {224, 1700, 0, 1500, 0, 1348},       // area 0
        {600, 1200, 300, 992, 304, 992},     // area 1: twice the pace
        {1500, 1100, 1200, 992, 1280, 992},  // area 2, 1340 lowered
        {900, 1100, 700, 992, 740, 992},     // area 2
        {1600, 800, 1280, 560, 1280, 560},   // area 3
        {1600, 427, 1280, 0, 1280, 0},       // area 3: 0.5 truncated
        {1600, 1087, 1280, 990, 1280, 990},  // area 3: 990.5 truncated
        {1600, 100, 1280, 0, 1280, 0},       // area 3: raised to 0
        {1400, 300, 1280, 0, 1072, 0},       // area 4
        {1503, 300, 1280, 0, 1278, 0},       // area 4
        {900, 300, 640, 0, 640, 0},          // area 5: 552 raised
        {1300, 300, 900, 0, 952, 0},         // area 5
    };
    for (const Case& c : cases) {
        scene.bossLock = false;
        View(c.vx, c.vy);
        int x = c.px;
        int y = c.py;
        Follow(&x, &y);
        EXPECT_EQ(scene.scrollX, c.sx) << c.px << ", " << c.py;
        EXPECT_EQ(scene.scrollY, c.sy) << c.px << ", " << c.py;
        EXPECT_EQ(scene.firstCol, scene.scrollX / 32);
        EXPECT_EQ(scene.firstRow, scene.scrollY / 32);
        EXPECT_FALSE(scene.bossLock);
    }
}

TEST_F(Camera, StartPositionSetsTheFirstTiles) {
    int x = 224;
    int y = 2240;
    Follow(&x, &y);
    EXPECT_EQ(scene.firstCol, 0);
    EXPECT_EQ(scene.firstRow, 59);
}

TEST_F(Camera, BossArenaLocksAndPansToTheLeftEdge) {
    View(640, 0);
    int x = 672;
    int y = 300;
    Follow(&x, &y);
    EXPECT_FALSE(scene.bossLock);
    EXPECT_EQ(scene.scrollX, 640);

    x = 670;
    Follow(&x, &y);
    EXPECT_TRUE(scene.bossLock);
    EXPECT_EQ(scene.scrollX, 636);
    EXPECT_EQ(scene.scrollY, 0);

    // Area 5 is gone once locked: back at 700 the pan goes on.
    x = 700;
    Follow(&x, &y);
    EXPECT_EQ(scene.scrollX, 632);
}

TEST_F(Camera, PanFrom654EndsAtZero) {
    View(654, 0);
    std::vector<int> pan;
    for (int update = 0; update < 170; ++update) {
        int x = 660;
        int y = 300;
        Follow(&x, &y);
        pan.push_back(scene.scrollX);
    }
    EXPECT_EQ(pan[0], 650);
    EXPECT_EQ(pan[1], 646);
    EXPECT_EQ(pan[161], 6);
    EXPECT_EQ(pan[162], 2);
    EXPECT_EQ(pan[163], 0);
    EXPECT_EQ(pan.back(), 0);
    EXPECT_EQ(scene.firstCol, 0);
}

TEST_F(Camera, TwoPlayers) {
    struct Case {
        const char* name;
        int p1x, p1y, p2x, p2y;
        int vx, vy;
        int sx, sy;
    };
    const Case cases[] = {
        // The one further back leads; the other would fall above the view.
        {"other above", 100, 2000, 200, 1600, 0, 1560, 0, 1600},
        {"other above, swapped", 200, 1600, 100, 2000, 0, 1560, 0, 1600},
        {"both fit", 100, 1800, 200, 1700, 0, 1500, 0, 1448},
        {"other was out of view", 100, 2000, 200, 1400, 0, 1560, 0, 1560},
        {"other on the bottom edge", 500, 1500, 600, 1580, 300, 1100, 104, 1100},
        {"area 1 leads area 2", 700, 1200, 745, 1100, 400, 992, 504, 992},
        {"area 1 leads area 2, swapped", 745, 1100, 700, 1200, 400, 992, 504, 992},
        {"area 1: smaller x leads", 600, 1200, 500, 1200, 100, 992, 104, 992},
        // Player 1 follows on a tie, so it sets the vertical rule: it was out of view.
        {"area 1: a tie goes to player 2", 600, 1200, 600, 1600, 300, 1500, 304, 1500},
        {"area 3: larger y leads", 1600, 700, 1700, 800, 1280, 400, 1280, 560},
        {"area 5: larger x leads", 1000, 300, 1100, 300, 700, 0, 752, 0},
        // Players move before the camera: one pushing against the top edge
        // stands a step above it and still counts as on the edge.
        {"ahead 2 above the top: follow the rear", 100, 1558, 200, 1910, 0, 1560, 0, 1558},
        {"ahead 4 above the top: follow the rear", 100, 1556, 200, 1908, 0, 1560, 0, 1556},
        {"ahead on the top, rear far behind: wait", 100, 1558, 200, 2000, 0, 1560, 0, 1560},
        {"ahead 5 above the top is outside", 100, 1555, 200, 1910, 0, 1560, 0, 1560},
    };
    for (const Case& c : cases) {
        scene.bossLock = false;
        View(c.vx, c.vy);
        int x1 = c.p1x;
        int y1 = c.p1y;
        int x2 = c.p2x;
        int y2 = c.p2y;
        scene.UpdateCamera(true, &x1, &y1, true, &x2, &y2);
        EXPECT_EQ(scene.scrollX, c.sx) << c.name;
        EXPECT_EQ(scene.scrollY, c.sy) << c.name;
    }
}

TEST_F(Camera, LivingPlayersAreKeptInView) {
    View(0, 1000);
    int x1 = 100;
    int y1 = 1300;
    int x2 = 300;
    int y2 = 2000;  // dead, below the view
    scene.UpdateCamera(true, &x1, &y1, false, &x2, &y2);
    EXPECT_EQ(x2, 300);
    EXPECT_EQ(y2, 2000);

    // The leader at the bottom of the map: the lowest view cannot hold it.
    View(0, 1920);
    int x = 224;
    int y = 2399;
    Follow(&x, &y);
    EXPECT_EQ(scene.scrollY, 1888);
    EXPECT_EQ(y, 2336);

    struct Case {
        int x, y, cx, cy;
    };
    // Both in the boss arena with the view at rest at (0, 0).
    const Case cases[] = {
        {-3, 200, 0, 200},
        {610, 200, 608, 200},
        {300, 500, 300, 448},
        {300, -3, 300, 0},
    };
    for (const Case& c : cases) {
        scene.bossLock = true;
        View(0, 0);
        int lx = 300;
        int ly = 300;
        int ox = c.x;
        int oy = c.y;
        scene.UpdateCamera(true, &lx, &ly, true, &ox, &oy);
        ASSERT_EQ(scene.scrollX, 0);
        ASSERT_EQ(scene.scrollY, 0);
        EXPECT_EQ(ox, c.cx) << c.x << ", " << c.y;
        EXPECT_EQ(oy, c.cy) << c.x << ", " << c.y;
    }
}

TEST_F(Camera, LockedViewSkipsTheVerticalRule) {
    // The player was below the old view: unlocked, the view stays; locked, it
    // goes where the area puts it.
    for (bool lock : {false, true}) {
        scene.bossLock = lock;
        View(1280, 0);
        int x = 1600;
        int y = 800;
        Follow(&x, &y);
        EXPECT_EQ(scene.scrollY, lock ? 560 : 0) << (lock ? "locked" : "unlocked");
    }
}

}  // namespace
