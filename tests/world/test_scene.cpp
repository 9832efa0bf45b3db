/*
 * The tests drive cScene with real files: loading its layers, box walkability, opening doors and
 * boxes, and the indoor area. SceneFiles moves the process into a temporary directory, where a
 * test writes the level first and then builds a scene, because the constructor reads the files.
 * SceneMap does both steps in its SetUp, and its tests then edit single cells of the loaded arrays
 * before calling the scene. Failed loads are judged by the text of log.txt together with the
 * values left in the layer.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "core/Types.h"
#include "world/Item.h"
#include "world/Scene.h"

namespace {

namespace fs = std::filesystem;

const char* const kLayerFiles[4] = {"basemap.txt", "objectmap.txt", "walkmap.txt", "overmap.txt"};

// Runs each test in a fresh temporary working directory holding
// resources/map/, so the scene's fixed paths and log.txt land there.
class SceneFiles : public testing::Test {
protected:
    void SetUp() override {
        // Saved before the change, so TearDown can put the process back; the working directory is
        // shared by all tests in the process.
        previous = fs::current_path();
        // mkdtemp writes the chosen name over the six X characters, so this has to be a writable
        // array and not a pointer to a literal.
        char pattern[] = "/tmp/tavorrin-scene-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir = pattern;
        fs::create_directories(dir / "resources" / "map");
        fs::current_path(dir);
    }
    void TearDown() override {
        // The process leaves the directory before it is deleted; otherwise the next SetUp would
        // ask for a current path that no longer exists.
        fs::current_path(previous);
        fs::remove_all(dir);
    }

    static std::string MapPath(const char* name) { return std::string("./resources/map/") + name; }

    // The stream is a temporary that closes at the end of the statement, so the text is on disk
    // before the caller goes on. An existing file is replaced.
    static void WriteFile(const std::string& path, const std::string& text) {
        std::ofstream(path, std::ios::binary) << text;
    }

    // A whole layer of one value per cell, one row per line.
    static std::string Uniform(int value) {
        std::ostringstream out;
        for (int r = 0; r < MAP_ROWS; r++) {
            for (int c = 0; c < MAP_COLUMNS; c++) {
                out << value << (c + 1 < MAP_COLUMNS ? " " : "\n");
            }
        }
        return out.str();
    }

    // The four files: every cell free ground, distinct values per layer.
    static void WriteLevel() {
        WriteFile(MapPath("basemap.txt"), Uniform(5));
        WriteFile(MapPath("objectmap.txt"), Uniform(6));
        WriteFile(MapPath("walkmap.txt"), Uniform(WALK_FREE));
        WriteFile(MapPath("overmap.txt"), Uniform(8));
    }

    // A log.txt that does not exist and one without content both give an empty string, so
    // comparing with "" means that nothing was logged.
    static std::string Log() {
        std::ifstream in("log.txt");
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    fs::path previous;
    fs::path dir;
};

TEST_F(SceneFiles, ConstructorLoadsEachFileIntoItsLayer) {
    WriteLevel();
    cScene scene;
    EXPECT_EQ(scene.firstCol, 0);
    // The view starts at the bottom of the map: row 60 is pixel 60 * 32 = 1920, and 1920 + 480 is
    // the map's full height of 75 rows.
    EXPECT_EQ(scene.firstRow, 60);
    EXPECT_EQ(scene.scrollX, 0);
    EXPECT_EQ(scene.scrollY, 1920);
    EXPECT_FALSE(scene.bossLock);
    // The first, an inner and the last cell; the last one shows that the load did not stop early.
    for (int k : {0, 1234, MAP_CELLS - 1}) {
        EXPECT_EQ(scene.baseMap[k], 5);
        EXPECT_EQ(scene.objectMap[k], 6);
        EXPECT_EQ(scene.walkMap[k], WALK_FREE);
        EXPECT_EQ(scene.overMap[k], 8);
    }
    EXPECT_EQ(Log(), "");
}

TEST_F(SceneFiles, LayoutOfWhitespaceAndSignsDoesNotMatter) {
    // The k-th value is k - 2250 with alternating explicit signs.
    std::vector<int> values(MAP_CELLS);
    // The values run from -2250 to 2249, so negative numbers, zero and positive numbers are all
    // parsed.
    for (int k = 0; k < MAP_CELLS; k++) {
        values[k] = k - 2250;
    }
    auto text = [&](const char* separator, int perLine, const char* lineEnd) {
        std::ostringstream out;
        for (int k = 0; k < MAP_CELLS; k++) {
            // Only positive values at even k get a plus: k = 2252 is written as +2, while k = 2251
            // stays a plain 1.
            if (values[k] > 0 && k % 2 == 0) {
                out << '+';
            }
            // The line end replaces the separator after every perLine-th value. With 7 per line,
            // 4500 values leave 6 on the last line, so that file ends in blanks; with everything
            // on one line it ends right at the last digit.
            out << values[k] << ((k + 1) % perLine == 0 ? lineEnd : separator);
        }
        return out.str();
    };
    const struct {
        const char* name;
        std::string content;
    } layouts[] = {
        {"one value per line", text("\n", 1, "\n")},
        {"one row per line", text(" ", MAP_COLUMNS, "\n")},
        {"all on one line", text(" ", MAP_CELLS, "")},
        {"tabs, CRLF and runs of blanks", "\r\n\t " + text(" \t  ", 7, "\r\n")},
        {"trailing text after the last value", text(" ", MAP_COLUMNS, "\n") + "1 2 garbage\n"},
    };
    WriteLevel();
    cScene scene;
    for (const auto& layout : layouts) {
        WriteFile("layer.txt", layout.content);
        scene.LoadObjectMap("layer.txt");
        EXPECT_EQ(std::vector<int>(scene.objectMap, scene.objectMap + MAP_CELLS), values)
            << layout.name;
    }
    // One check covers the constructor and all five loads, including the one with text after the
    // last value: what follows a full layer is not an error.
    EXPECT_EQ(Log(), "");
}

TEST_F(SceneFiles, BadFileGivesOneLogLineAndZeroForEveryValueNotRead) {
    std::string bytes(20000, '\0');
    // The fixed seed gives the same bytes at every run, so a failure can be repeated.
    std::mt19937 random(7);
    for (char& b : bytes) {
        b = static_cast<char>(random());
    }
    // valuesRead counts the values before the reading stops. In "4 4.5 4" it is 2, since the
    // second 4 is read up to the point and ".5" is not an integer. The number too large for an int
    // counts as not read: its cell must be 0, not a clamped maximum.
    const struct {
        const char* name;
        std::string content;  // empty: no file at all
        int valuesRead;       // -1: unknown (random bytes)
    } cases[] = {
        {"missing", "", 0},
        {"empty", " \n", 0},
        {"short", "4 4 4\n4 4", 5},
        {"text inside", "4 4 four 4", 2},
        {"number out of range", "4 99999999999 4", 1},
        {"decimal point", "4 4.5 4", 2},
        {"random bytes", bytes, -1},
    };
    WriteLevel();
    cScene scene;
    for (const auto& c : cases) {
        // Both files go first, so the log can only hold this case's line and no content is left
        // over from the case before.
        fs::remove("log.txt");
        fs::remove("bad.txt");
        if (!c.content.empty()) {
            WriteFile("bad.txt", c.content);
        }
        scene.LoadWalkMap("bad.txt");
        EXPECT_EQ(Log(), "Error reading map file bad.txt\n") << c.name;
        if (c.valuesRead < 0) {
            // How many numbers the random bytes happen to form is not known here, so only the log
            // line is checked.
            continue;
        }
        for (int k = 0; k < MAP_CELLS; k++) {
            // The same scene is loaded again and again, so the zeros must be written by the load
            // itself: "short" leaves 4 in cells 0 to 4, and "text inside" must then turn cells 2
            // to 4 back into 0.
            ASSERT_EQ(scene.walkMap[k], k < c.valuesRead ? 4 : 0) << c.name << " at " << k;
        }
    }
}

TEST_F(SceneFiles, NullFileNameReadsAsAMissingFile) {
    WriteLevel();
    cScene scene;
    scene.LoadWalkMap(nullptr);
    // The name is simply empty in the message, which leaves the blank before the line end.
    EXPECT_EQ(Log(), "Error reading map file \n");
    for (int k = 0; k < MAP_CELLS; k++) {
        ASSERT_EQ(scene.walkMap[k], 0) << k;
    }
}

TEST_F(SceneFiles, MissingLevelFilesAreLoggedByNameAndLeaveEmptyLayers) {
    WriteLevel();
    // Removed after the level is written but before the scene is built, so the constructor meets
    // two good files and two missing ones.
    fs::remove(MapPath("walkmap.txt"));
    fs::remove(MapPath("overmap.txt"));
    cScene scene;
    EXPECT_EQ(Log(),
              "Error reading map file ./resources/map/walkmap.txt\n"
              "Error reading map file ./resources/map/overmap.txt\n");
    EXPECT_EQ(scene.baseMap[0], 5);
    for (int k = 0; k < MAP_CELLS; k++) {
        ASSERT_EQ(scene.walkMap[k], 0);
        ASSERT_EQ(scene.overMap[k], 0);
    }
    // A walk value of 0 is not passable, so a level without its walk map is blocked everywhere
    // instead of open everywhere.
    EXPECT_FALSE(scene.IsWalkable(100, 100, false));
}

class SceneMap : public SceneFiles {
protected:
    void SetUp() override {
        // The base SetUp has to run first: it creates the directory that WriteLevel fills and the
        // constructor reads from.
        SceneFiles::SetUp();
        WriteLevel();
        scene = std::make_unique<cScene>();
    }
    // Gives a reference into the row-by-row array, so tests can assign through it: cell (1, 1) is
    // element 61. The column and row are not checked.
    int& Walk(int c, int r) { return scene->walkMap[r * MAP_COLUMNS + c]; }
    int& Object(int c, int r) { return scene->objectMap[r * MAP_COLUMNS + c]; }

    std::unique_ptr<cScene> scene;
};

TEST_F(SceneMap, IsWalkableAtTheMapsEdges) {
    // The large box is 32 pixels wide and the small one 20, and the last pixel must stay on the
    // map: 1888 + 31 and 1900 + 19 are both 1919, the last column of pixels. The -2 cases matter
    // because -2 / 32 is 0 in C++, so dividing alone would place them in the first cell.
    const struct {
        int x, y;
        bool small, walkable;
    } cases[] = {
        {0, 0, false, true},       {-2, 100, false, false},    {100, -2, false, false},
        {-2, 100, true, false},    {1888, 100, false, true},   {1889, 100, false, false},
        {1900, 100, true, true},   {1901, 100, true, false},   {100, 2368, false, true},
        {100, 2369, false, false}, {100, 2380, true, true},    {100, 2381, true, false},
        {INT_MIN, 0, true, false}, {0, INT_MIN, false, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(scene->IsWalkable(c.x, c.y, c.small), c.walkable)
            << c.x << "," << c.y << (c.small ? " small" : " large");
    }
}

TEST_F(SceneMap, IsWalkableReachesACellWithTheBoxsOuterPixels) {
    // Cell (1, 1) covers pixels 32..63 on both axes.
    Walk(1, 1) = 0;
    // A small box at 12 ends at pixel 31 and misses the cell, while at 13 it ends at 32 and
    // touches it. Both axes must overlap, so (12, 13) still passes. On the far side 63 is the
    // cell's last pixel and 64 is clear.
    const struct {
        int x, y;
        bool small, walkable;
    } cases[] = {
        {12, 13, true, true},  {13, 12, true, true}, {13, 13, true, false},
        {0, 1, false, true},   {1, 0, false, true},  {1, 1, false, false},
        {63, 63, true, false}, {64, 64, true, true}, {33, 64, false, true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(scene->IsWalkable(c.x, c.y, c.small), c.walkable)
            << c.x << "," << c.y << (c.small ? " small" : " large");
    }
}

TEST_F(SceneMap, IsWalkablePassesOnlyFreeAndOccupiedCells) {
    const struct {
        int value;
        bool walkable;
    } cases[] = {{WALK_FREE, true}, {WALK_OCCUPIED, true}, {WALK_BOX, false}, {WALK_DOOR, false},
                 {0, false},        {98, false},           {-1, false}};
    for (const auto& c : cases) {
        // All four cells get the value because the large box covers x 336 to 367 and y 656 to 687,
        // across the cell borders at 352 and 672.
        for (int col : {10, 11}) {
            for (int row : {20, 21}) {
                Walk(col, row) = c.value;
            }
        }
        // A 32-pixel box across four cells and a 20-pixel one inside a cell.
        EXPECT_EQ(scene->IsWalkable(10 * 32 + 16, 20 * 32 + 16, false), c.walkable) << c.value;
        EXPECT_EQ(scene->IsWalkable(10 * 32 + 2, 20 * 32 + 2, true), c.walkable) << c.value;
    }
}

TEST_F(SceneMap, OpenDoorOpensTheFourConnectedDoorRegion) {
    // A door three cells wide with one more door cell touching it diagonally.
    for (int c = 20; c <= 22; c++) {
        Walk(c, 30) = WALK_DOOR;
        Object(c, 30) = 40;
    }
    // Shares only a corner with (22, 30), so the opening must not reach it.
    Walk(23, 31) = WALK_DOOR;
    Object(23, 31) = 41;
    // A box right beside the door: the opening spreads through door cells only.
    Walk(19, 30) = WALK_BOX;

    // Starting in the middle makes the region grow in both directions.
    scene->OpenDoor(21, 30);
    for (int c = 20; c <= 22; c++) {
        EXPECT_EQ(Walk(c, 30), WALK_FREE) << c;
        EXPECT_EQ(Object(c, 30), 0) << c;
    }
    EXPECT_EQ(Walk(23, 31), WALK_DOOR);
    EXPECT_EQ(Object(23, 31), 41);
    EXPECT_EQ(Walk(19, 30), WALK_BOX);
    EXPECT_EQ(Object(19, 30), 6);

    // Once more on the opened region: nothing changes anywhere.
    std::vector<int> walk(scene->walkMap, scene->walkMap + MAP_CELLS);
    std::vector<int> object(scene->objectMap, scene->objectMap + MAP_CELLS);
    scene->OpenDoor(20, 30);
    EXPECT_EQ(std::vector<int>(scene->walkMap, scene->walkMap + MAP_CELLS), walk);
    EXPECT_EQ(std::vector<int>(scene->objectMap, scene->objectMap + MAP_CELLS), object);
}

TEST_F(SceneMap, OpenDoorDoesNotWrapAcrossRows) {
    // In the array these cells are elements 659, 660 and 600, so stepping by one element without
    // checking the column would run from the first into the second.
    Walk(59, 10) = WALK_DOOR;
    Walk(0, 11) = WALK_DOOR;  // the next element, but not a neighbour
    Walk(0, 10) = WALK_DOOR;  // the other end of the same row, not a neighbour either
    scene->OpenDoor(59, 10);
    EXPECT_EQ(Walk(59, 10), WALK_FREE);
    EXPECT_EQ(Walk(0, 11), WALK_DOOR);
    EXPECT_EQ(Walk(0, 10), WALK_DOOR);
}

// The largest region possible, 4500 cells from a single call, so the search has to cope with every
// cell being part of it.
TEST_F(SceneMap, OpenDoorOnAWholeMapOfDoors) {
    std::fill(scene->walkMap, scene->walkMap + MAP_CELLS, WALK_DOOR);
    scene->OpenDoor(30, 40);
    for (int k = 0; k < MAP_CELLS; k++) {
        ASSERT_EQ(scene->walkMap[k], WALK_FREE) << k;
        ASSERT_EQ(scene->objectMap[k], 0) << k;
    }
}

TEST_F(SceneMap, OpenBoxYieldsTheItemOfTheTwoFilledBoxes) {
    // The item appears at the box's own pixel position: 54 * 32 = 1728 and 28 * 32 = 896. The pair
    // (28, 54) swaps column and row and must yield nothing, though the box still opens.
    const struct {
        int column, row;
        bool yields;
        int type, x, y;
    } cases[] = {
        {54, 28, true, ITEM_UPGRADE_1, 1728, 896},
        {51, 3, true, ITEM_UPGRADE_0, 1632, 96},
        {28, 54, false, 0, 0, 0},
        {10, 10, false, 0, 0, 0},
    };
    for (const auto& c : cases) {
        Walk(c.column, c.row) = WALK_BOX;
        Object(c.column, c.row) = 33;
        // The list starts with one item, so the new one must be appended and the old one kept.
        std::vector<cItem> items{cItem(ITEM_AMMO, 1, 2)};
        scene->OpenBox(c.column, c.row, &items);
        EXPECT_EQ(Walk(c.column, c.row), WALK_FREE);
        EXPECT_EQ(Object(c.column, c.row), 0);
        ASSERT_EQ(items.size(), c.yields ? 2u : 1u) << c.column << "," << c.row;
        if (c.yields) {
            int type = -1, x = -1, y = -1;
            items.back().GetType(&type);
            items.back().GetPosition(&x, &y);
            EXPECT_EQ(type, c.type);
            EXPECT_EQ(x, c.x);
            EXPECT_EQ(y, c.y);
        }
    }
}

TEST_F(SceneMap, OpeningOffTheMapDoesNothing) {
    std::vector<int> walk(scene->walkMap, scene->walkMap + MAP_CELLS);
    std::vector<cItem> items;
    // (60, 0) would be element 60, a valid index that belongs to cell (0, 1), so column and row
    // must be checked separately. (0, 75) would be element 4500, one past the end.
    for (auto cell : {std::pair<int, int>{-1, 0}, {60, 0}, {0, -1}, {0, 75}, {-1, 76}}) {
        scene->OpenDoor(cell.first, cell.second);
        scene->OpenBox(cell.first, cell.second, &items);
    }
    EXPECT_TRUE(items.empty());
    EXPECT_EQ(std::vector<int>(scene->walkMap, scene->walkMap + MAP_CELLS), walk);
}

TEST_F(SceneMap, IsIndoorsCoversColumns53OnAndRows17To39) {
    // Cells on both sides of the left, top and bottom borders; column 59 is the map's last, so
    // there is no right border to cross.
    const struct {
        int column, row;
        bool indoors;
    } cases[] = {{53, 17, true},  {59, 39, true},  {56, 28, true},
                 {52, 20, false}, {53, 16, false}, {53, 40, false}};
    for (const auto& c : cases) {
        EXPECT_EQ(scene->IsIndoors(c.column, c.row), c.indoors) << c.column << "," << c.row;
    }
}

}  // namespace
