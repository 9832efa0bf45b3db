// The committed level against the rules the game's code relies on: the
// layers' format, the tile numbers, the fixed start positions and boxes, the
// walls that keep players inside each camera area, and searches by the
// game's own move rule: from player 1's start to the boss, and on from the
// speed item with each of the four position parities that speed 4 keeps.

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <queue>
#include <string>
#include <utility>
#include <vector>

#include "ImageFile.h"
#include "core/Types.h"
#include "world/Scene.h"

namespace {

constexpr int kMapWidth = MAP_COLUMNS * TILE_SIZE;
constexpr int kMapHeight = MAP_ROWS * TILE_SIZE;

int Cell(const int* layer, int column, int row) {
    return layer[row * MAP_COLUMNS + column];
}

bool Passable(int walk) {
    return walk == WALK_FREE || walk == WALK_OCCUPIED;
}

// Walkable once doors and boxes are open.
bool Openable(int walk) {
    return Passable(walk) || walk == WALK_BOX || walk == WALK_DOOR;
}

struct Position {
    int x;
    int y;
    const char* what;
};

// Where the level set-up puts the players, the first item and the enemies.
const Position kStarts[] = {
    {224, 2240, "player 1"},  {384, 2240, "player 2"}, {1120, 1344, "speed item"},
    {224, 1600, "enemy 1"},   {384, 1600, "enemy 2"},  {288, 1504, "enemy 3"},
    {192, 1120, "enemy 4"},   {544, 1088, "enemy 5"},  {544, 1216, "enemy 6"},
    {1184, 1120, "enemy 7"},  {1184, 1248, "enemy 8"}, {1632, 1120, "enemy 9"},
    {1664, 1280, "enemy 10"}, {1536, 768, "enemy 11"}, {1600, 704, "enemy 12"},
    {1536, 544, "enemy 13"},  {1568, 160, "enemy 14"}, {1344, 192, "enemy 15"},
    {800, 224, "enemy 16"},   {704, 160, "enemy 17"},  {704, 288, "enemy 18"},
    {224, 160, "enemy 19"},   {224, 224, "enemy 20"},  {224, 288, "enemy 21"},
    {160, 192, "enemy 22"},   {160, 256, "enemy 23"},  {96, 224, "the boss"},
};

const Position kPlayerStart = {224, 2240, "player 1"};
const Position kBoss = {96, 224, "the boss"};

// The camera's fixed views: below y 1088 right of x 448 the view shows rows
// 31-45; above it left of x 1504 rows 0-14. A box outside them is dragged.
bool BreaksFixedView(int x, int y) {
    if (y >= 1088 && x > 448) {
        return y > 1440;
    }
    if (y < 1088 && x < 1504) {
        return y > 448;
    }
    return false;
}

// The eight directions a player holds, as (dx, dy).
constexpr int kDirections[8][2] = {{-1, -1}, {0, -1}, {1, -1}, {-1, 0},
                                   {1, 0},   {-1, 1}, {0, 1},  {1, 1}};

// One update of the player's move rule: each axis tested from the old
// position, the diagonal target not, so a diagonal press can push a box up to
// its speed into a wall's corner.
Position Step(const cScene& scene, const Position& at, int dx, int dy, int speed) {
    int mx = dx != 0 && scene.IsWalkable(at.x + dx * speed, at.y, false) ? dx : 0;
    int my = dy != 0 && scene.IsWalkable(at.x, at.y + dy * speed, false) ? dy : 0;
    return {at.x + mx * speed, at.y + my * speed, ""};
}

size_t PixelIndex(int x, int y) {
    return static_cast<size_t>(y) * kMapWidth + x;
}

bool Touches(const Position& p, const Position& q) {
    return p.x < q.x + TILE_SIZE && p.x + TILE_SIZE > q.x && p.y < q.y + TILE_SIZE &&
           p.y + TILE_SIZE > q.y;
}

// Every position a 32 x 32 box reaches from the seeds by the move rule.
class cReach {
public:
    cReach(const cScene& scene, int speed, const std::vector<Position>& seeds, std::string what)
        : scene(scene),
          speed(speed),
          what(std::move(what)),
          visited(static_cast<size_t>(kMapWidth) * kMapHeight, false) {
        std::queue<Position> pending;
        for (const Position& seed : seeds) {
            Visit(seed.x, seed.y, &pending);
        }
        while (!pending.empty()) {
            Position at = pending.front();
            pending.pop();
            for (const auto& d : kDirections) {
                Position to = Step(scene, at, d[0], d[1], speed);
                Visit(to.x, to.y, &pending);
            }
        }
    }

    int Speed() const { return speed; }
    const std::string& What() const { return what; }
    const std::vector<Position>& Reached() const { return reached; }

    // Whether some reached box has its centre tile at (column, row).
    bool CentreOn(int column, int row) const {
        for (const Position& p : reached) {
            if ((p.x + 16) / TILE_SIZE == column && (p.y + 16) / TILE_SIZE == row) {
                return true;
            }
        }
        return false;
    }

    // Whether a box of the player stood next to (column, row), as the action
    // key needs to open a door or a box there.
    bool NextTo(int column, int row) const {
        return CentreOn(column + 1, row) || CentreOn(column - 1, row) ||
               CentreOn(column, row + 1) || CentreOn(column, row - 1);
    }

    // The reached positions from which no way leads to a box touching the
    // goal: a search backwards from the goal over the reached moves.
    std::vector<Position> CannotReach(const Position& goal) const {
        std::vector<bool> leads(visited.size(), false);
        std::queue<Position> pending;
        for (const Position& p : reached) {
            if (Touches(p, goal)) {
                leads[PixelIndex(p.x, p.y)] = true;
                pending.push(p);
            }
        }
        while (!pending.empty()) {
            Position to = pending.front();
            pending.pop();
            // A move changes each coordinate by 0 or the speed.
            for (int ox = -1; ox <= 1; ox++) {
                for (int oy = -1; oy <= 1; oy++) {
                    Position from{to.x - ox * speed, to.y - oy * speed, ""};
                    if (from.x < 0 || from.y < 0 || from.x >= kMapWidth || from.y >= kMapHeight ||
                        !visited[PixelIndex(from.x, from.y)] || leads[PixelIndex(from.x, from.y)] ||
                        !MovesTo(from, to)) {
                        continue;
                    }
                    leads[PixelIndex(from.x, from.y)] = true;
                    pending.push(from);
                }
            }
        }
        std::vector<Position> trapped;
        for (const Position& p : reached) {
            if (!leads[PixelIndex(p.x, p.y)]) {
                trapped.push_back(p);
            }
        }
        return trapped;
    }

private:
    void Visit(int x, int y, std::queue<Position>* pending) {
        size_t index = PixelIndex(x, y);
        if (!visited[index]) {
            visited[index] = true;
            reached.push_back({x, y, ""});
            pending->push({x, y, ""});
        }
    }

    bool MovesTo(const Position& from, const Position& to) const {
        for (const auto& d : kDirections) {
            Position at = Step(scene, from, d[0], d[1], speed);
            if (at.x == to.x && at.y == to.y) {
                return true;
            }
        }
        return false;
    }

    const cScene& scene;
    int speed;
    std::string what;
    std::vector<bool> visited;
    std::vector<Position> reached;
};

// Opens every door of the level, and every box too when `boxes` is set.
void OpenEvery(cScene* scene, bool boxes) {
    std::vector<cItem> dropped;
    for (int i = 0; i < MAP_CELLS; i++) {
        if (scene->walkMap[i] == WALK_DOOR) {
            scene->OpenDoor(i % MAP_COLUMNS, i / MAP_COLUMNS);
        } else if (boxes && scene->walkMap[i] == WALK_BOX) {
            scene->OpenBox(i % MAP_COLUMNS, i / MAP_COLUMNS, &dropped);
        }
    }
}

const Position kSpeedItem = {1120, 1344, "speed item"};

// The four parities (x and y modulo 4) that a box keeps at speed 4.
struct Parity {
    int x;
    int y;
};
const Parity kParities[] = {{0, 0}, {0, 2}, {2, 0}, {2, 2}};

std::string Describe(const Parity& parity) {
    return "running at speed 4 with x % 4 == " + std::to_string(parity.x) +
           ", y % 4 == " + std::to_string(parity.y);
}

class LevelTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        scene = std::make_unique<cScene>();
        walk = scene->walkMap;
        cImageFile sheet("./resources/map/tiles.png");
        tileCount = sheet.Height() / TILE_SIZE;
        fromStart = std::make_unique<cReach>(*scene, 2, std::vector<Position>{kPlayerStart},
                                             "walking, doors and boxes closed");

        // Everything opened, as the players leave the level behind them.
        opened = std::make_unique<cScene>();
        OpenEvery(opened.get(), true);
        walking = std::make_unique<cReach>(*opened, 2, std::vector<Position>{kPlayerStart},
                                           "walking at speed 2");
        // The speed item is taken where a box's centre tile is the item's: from
        // there on the box keeps that position's parity.
        const int itemColumn = (kSpeedItem.x + 16) / TILE_SIZE;
        const int itemRow = (kSpeedItem.y + 16) / TILE_SIZE;
        for (int i = 0; i < 4; i++) {
            std::vector<Position> seeds;
            for (const Position& p : walking->Reached()) {
                if ((p.x + 16) / TILE_SIZE == itemColumn && (p.y + 16) / TILE_SIZE == itemRow &&
                    p.x % 4 == kParities[i].x && p.y % 4 == kParities[i].y) {
                    seeds.push_back(p);
                }
            }
            fast[i] = std::make_unique<cReach>(*opened, 4, seeds, Describe(kParities[i]));
        }
    }
    static void TearDownTestSuite() {
        for (auto& reach : fast) {
            reach.reset();
        }
        walking.reset();
        opened.reset();
        fromStart.reset();
        scene.reset();
    }

    // Walking from the start and, after the speed item, running with each
    // parity: every way a player moves through the opened level.
    static std::vector<const cReach*> EveryWay() {
        return {walking.get(), fast[0].get(), fast[1].get(), fast[2].get(), fast[3].get()};
    }

    static std::unique_ptr<cScene> scene;
    static const int* walk;
    static int tileCount;
    static std::unique_ptr<cReach> fromStart;
    static std::unique_ptr<cScene> opened;
    static std::unique_ptr<cReach> walking;
    static std::unique_ptr<cReach> fast[4];
};

std::unique_ptr<cScene> LevelTest::scene;
const int* LevelTest::walk = nullptr;
int LevelTest::tileCount = 0;
std::unique_ptr<cReach> LevelTest::fromStart;
std::unique_ptr<cScene> LevelTest::opened;
std::unique_ptr<cReach> LevelTest::walking;
std::unique_ptr<cReach> LevelTest::fast[4];

TEST(LevelFilesTest, EachLayerHoldsExactly4500Integers) {
    for (const char* name : {"basemap", "objectmap", "walkmap", "overmap"}) {
        std::ifstream in(std::string("./resources/map/") + name + ".txt");
        ASSERT_TRUE(in) << name;
        int count = 0;
        int value = 0;
        while (in >> value) {
            count++;
        }
        EXPECT_EQ(count, MAP_CELLS) << name;
        EXPECT_TRUE(in.eof()) << name << ": something that is not a number follows value " << count;
    }
}

TEST_F(LevelTest, EveryTileNumberNamesATileOfTheSheet) {
    ASSERT_GT(tileCount, 0);
    for (int i = 0; i < MAP_CELLS; i++) {
        int base = scene->baseMap[i] == 0 ? 1 : scene->baseMap[i];
        EXPECT_TRUE(base >= 1 && base <= tileCount) << "base cell " << i << ": " << base;
        EXPECT_LE(scene->objectMap[i], tileCount) << "object cell " << i;
        int over = scene->overMap[i];
        EXPECT_TRUE(over >= 0 && over <= tileCount) << "over cell " << i << ": " << over;
    }
}

TEST_F(LevelTest, WalkLayerHoldsOnlyWallsGroundBoxesAndDoors) {
    for (int i = 0; i < MAP_CELLS; i++) {
        EXPECT_TRUE(walk[i] >= 0 && walk[i] <= WALK_DOOR) << "cell " << i << ": " << walk[i];
    }
}

TEST_F(LevelTest, EveryStartPositionStandsOnFreeGround) {
    for (const Position& p : kStarts) {
        EXPECT_EQ(Cell(walk, p.x / TILE_SIZE, p.y / TILE_SIZE), WALK_FREE) << p.what;
        EXPECT_TRUE(scene->IsWalkable(p.x, p.y, false)) << p.what;
    }
}

TEST_F(LevelTest, BoxesAndDoorsCarryTheirTiles) {
    const int boxTile = Cell(scene->objectMap, 54, 28);
    ASSERT_GT(boxTile, 0);
    for (auto [column, row] : {std::pair{54, 28}, std::pair{51, 3}}) {
        EXPECT_EQ(Cell(walk, column, row), WALK_BOX) << column << ", " << row;
        EXPECT_EQ(Cell(scene->objectMap, column, row), boxTile) << column << ", " << row;
    }
    std::vector<int> doorTiles;
    for (int i = 0; i < MAP_CELLS; i++) {
        // A box looks like a box wherever it is, and nothing else does.
        EXPECT_EQ(walk[i] == WALK_BOX, scene->objectMap[i] == boxTile) << "cell " << i;
        if (walk[i] == WALK_DOOR) {
            EXPECT_GT(scene->objectMap[i], 0) << "door cell " << i << " shows no door";
            doorTiles.push_back(scene->objectMap[i]);
        }
    }
    for (int i = 0; i < MAP_CELLS; i++) {
        if (walk[i] != WALK_DOOR) {
            for (int door : doorTiles) {
                EXPECT_NE(scene->objectMap[i], door) << "cell " << i << " looks like a door";
            }
        }
    }
}

TEST_F(LevelTest, WallsCloseTheCourseWhereTheCameraExpectsThem) {
    struct Region {
        int c0, r0, c1, r1;
        const char* what;
    };
    const Region closed[] = {
        {0, 74, 59, 74, "row 74, below the lowest view"},
        {15, 46, 59, 74, "right of the start corridor below the lower street"},
        {0, 15, 46, 33, "above the lower street and left of the climb"},
    };
    for (const Region& region : closed) {
        for (int r = region.r0; r <= region.r1; r++) {
            for (int c = region.c0; c <= region.c1; c++) {
                EXPECT_FALSE(Openable(Cell(walk, c, r)))
                    << region.what << ": cell (" << c << ", " << r << ")";
            }
        }
    }
}

TEST_F(LevelTest, IndoorBoxIsWalledAndRoofed) {
    int doorways = 0;
    for (int r = 17; r <= 39; r++) {
        for (int c = 53; c <= 59; c++) {
            bool edge = c == 53 || c == 59 || r == 17 || r == 39;
            bool open = Openable(Cell(walk, c, r));
            if (edge && open) {
                doorways++;
                continue;
            }
            EXPECT_GT(Cell(scene->overMap, c, r), 0) << "no roof at (" << c << ", " << r << ")";
        }
    }
    EXPECT_GT(doorways, 0) << "the indoor box has no way in";
}

TEST_F(LevelTest, BossHasFreeTilesToRoamAndReachesThemAll) {
    // The boss picks destinations among the free tiles of the top-left
    // 19 x 14 tiles and walks there by the path search: eight neighbours,
    // no cutting of corners.
    std::vector<bool> seen(MAP_CELLS, false);
    std::queue<int> pending;
    seen[7 * MAP_COLUMNS + 3] = true;
    pending.push(7 * MAP_COLUMNS + 3);
    while (!pending.empty()) {
        int c = pending.front() % MAP_COLUMNS;
        int r = pending.front() / MAP_COLUMNS;
        pending.pop();
        for (int dc = -1; dc <= 1; dc++) {
            for (int dr = -1; dr <= 1; dr++) {
                int nc = c + dc;
                int nr = r + dr;
                if (nc < 0 || nr < 0 || nc >= MAP_COLUMNS || nr >= MAP_ROWS ||
                    Cell(walk, nc, nr) != WALK_FREE || seen[nr * MAP_COLUMNS + nc]) {
                    continue;
                }
                if (dc != 0 && dr != 0 &&
                    (Cell(walk, nc, r) != WALK_FREE || Cell(walk, c, nr) != WALK_FREE)) {
                    continue;
                }
                seen[nr * MAP_COLUMNS + nc] = true;
                pending.push(nr * MAP_COLUMNS + nc);
            }
        }
    }
    int free = 0;
    for (int r = 0; r < 14; r++) {
        for (int c = 0; c < 19; c++) {
            if (Cell(walk, c, r) == WALK_FREE) {
                free++;
                EXPECT_TRUE(seen[r * MAP_COLUMNS + c])
                    << "the boss cannot reach (" << c << ", " << r << ")";
            }
        }
    }
    EXPECT_GE(free, 100);
}

TEST_F(LevelTest, SearchFromTheStartReachesTheBossWithDoorsAndBoxesClosed) {
    bool touches = false;
    for (const Position& p : fromStart->Reached()) {
        if (Touches(p, kBoss)) {
            touches = true;
            break;
        }
    }
    EXPECT_TRUE(touches);
}

TEST_F(LevelTest, NoReachablePositionLeavesTheFixedViews) {
    // A diagonal press pushes a box up to its speed into a corner: walking
    // from the start and running from the speed item reach different ones.
    for (const cReach* reach : EveryWay()) {
        int breaks = 0;
        for (const Position& p : reach->Reached()) {
            if (BreaksFixedView(p.x, p.y) && breaks++ < 5) {
                ADD_FAILURE() << reach->What() << ", a player can stand at (" << p.x << ", " << p.y
                              << ")";
            }
        }
        EXPECT_EQ(breaks, 0) << reach->What();
    }
}

struct View {
    int x;
    int y;
    int area;
};

// The view the camera gives a lone player at (x, y): with one player the area
// rule alone places it, whatever the old view was, as long as that held the
// player.
View ViewAt(cScene* camera, int x, int y) {
    camera->bossLock = false;
    camera->scrollX = 0;
    camera->scrollY = y;
    int area = 0;
    camera->GetScrollArea(x, y, &area);
    int p2x = 0;
    int p2y = 0;
    camera->UpdateCamera(true, &x, &y, false, &p2x, &p2y);
    return {camera->scrollX, camera->scrollY, area};
}

TEST_F(LevelTest, NoStepMakesTheViewJump) {
    // Walking (at speed 2 or, with the speed item, 4) and running after the
    // item (at 4): one update moves the view at most 12 px each way, except
    // where the boss lock takes over and pans.
    constexpr int kMaxShift = 12;
    constexpr int kBossArea = 6;
    cScene camera;
    for (const cReach* reach : EveryWay()) {
        int jumps = 0;
        for (const Position& from : reach->Reached()) {
            const View before = ViewAt(&camera, from.x, from.y);
            for (int speed = reach->Speed(); speed <= 4; speed += 2) {
                for (const auto& d : kDirections) {
                    const Position to = Step(*opened, from, d[0], d[1], speed);
                    const View after = ViewAt(&camera, to.x, to.y);
                    const bool jump = std::abs(after.x - before.x) > kMaxShift ||
                                      std::abs(after.y - before.y) > kMaxShift;
                    if (jump && before.area != kBossArea && after.area != kBossArea &&
                        jumps++ < 5) {
                        ADD_FAILURE() << reach->What() << ", a step at " << speed << " from ("
                                      << from.x << ", " << from.y << ") to (" << to.x << ", "
                                      << to.y << ") moves the view from (" << before.x << ", "
                                      << before.y << ") to (" << after.x << ", " << after.y << ")";
                    }
                }
            }
        }
        EXPECT_EQ(jumps, 0) << "steps that make the view jump, " << reach->What();
    }
}

TEST_F(LevelTest, TheBossLockPanPushesNobodyIntoAWall) {
    // Once the lock is on, the view pans left to x 0 and drags a player right
    // of x 608 along, as far left as 608, whatever stands in the way.
    for (const cReach* reach : EveryWay()) {
        int stuck = 0;
        for (const Position& p : reach->Reached()) {
            if (p.y >= 1088 || p.x <= 608 || p.x >= 672) {
                continue;
            }
            for (int x = p.x; x >= 608; x--) {
                if (!opened->IsWalkable(x, p.y, false)) {
                    if (stuck++ < 5) {
                        ADD_FAILURE() << reach->What() << ", a player at (" << p.x << ", " << p.y
                                      << ") is pushed into a wall at x " << x;
                    }
                    break;
                }
            }
        }
        EXPECT_EQ(stuck, 0) << "positions the pan pushes into a wall, " << reach->What();
    }
}

TEST_F(LevelTest, AfterTheSpeedItemEveryBoxAndTheBossStayWithinReach) {
    std::vector<std::pair<int, int>> boxes;
    for (int i = 0; i < MAP_CELLS; i++) {
        if (walk[i] == WALK_BOX && walking->NextTo(i % MAP_COLUMNS, i / MAP_COLUMNS)) {
            boxes.emplace_back(i % MAP_COLUMNS, i / MAP_COLUMNS);
        }
    }
    EXPECT_GE(boxes.size(), 2u) << "boxes a walking player can open";
    for (int i = 0; i < 4; i++) {
        SCOPED_TRACE(fast[i]->What());
        ASSERT_FALSE(fast[i]->Reached().empty()) << "the speed item cannot be taken so";
        for (auto [column, row] : boxes) {
            EXPECT_TRUE(fast[i]->NextTo(column, row)) << "box at (" << column << ", " << row << ")";
        }
        // From wherever the player runs, the boss can still be reached.
        const std::vector<Position> trapped = fast[i]->CannotReach(kBoss);
        for (size_t t = 0; t < trapped.size() && t < 5; t++) {
            ADD_FAILURE() << "no way to the boss from (" << trapped[t].x << ", " << trapped[t].y
                          << ")";
        }
        EXPECT_EQ(trapped.size(), 0u) << "trapped positions";
    }
}

TEST_F(LevelTest, ItemsBoxesAndTheIndoorBoxAreWithinReach) {
    EXPECT_TRUE(fromStart->CentreOn(1120 / TILE_SIZE, 1344 / TILE_SIZE)) << "speed item";
    EXPECT_TRUE(fromStart->NextTo(51, 3)) << "box at (51, 3)";
    bool indoors = false;
    for (const Position& p : fromStart->Reached()) {
        indoors = indoors || scene->IsIndoors((p.x + 16) / TILE_SIZE, (p.y + 16) / TILE_SIZE);
    }
    EXPECT_TRUE(indoors) << "no way into the indoor box";

    // Character 1 opens doors: behind them lies the box at (54, 28).
    cScene doorsOpen;
    OpenEvery(&doorsOpen, false);
    cReach withDoors(doorsOpen, 2, {kPlayerStart}, "walking, doors open");
    EXPECT_TRUE(withDoors.NextTo(54, 28)) << "box at (54, 28)";
}

}  // namespace
