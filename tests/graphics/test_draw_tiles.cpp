/*
 * Checks the base, object and over layers of the map by filling their cells with known numbers and
 * reading back which part of the tile sheet each recorded draw shows. A number n shows tile n - 1,
 * counted down the sheet, so giving each cell its own number lets a draw be traced back to its
 * column and row. On that footing the tests check that the pieces cover the picture at several
 * scrolls and how cells are cut at its edges. Others check which numbers draw nothing and when the
 * indoor roofs are left out.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <memory>
#include <ostream>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "tests/graphics/test_draw_fixture.h"

namespace drawtest {
namespace {

struct Cell {
    int column;
    int row;
};

// Every cell holds its own tile (index + 1), so a draw names its cell.
void NumberCells(int* layer) {
    for (int i = 0; i < MAP_CELLS; i++) {
        // The count starts at 1 because 0 is an empty cell in the object and over layers.
        layer[i] = i + 1;
    }
}

// Holds only after NumberCells. The division drops the rows cut off a tile's top: a source top of
// 24 and one of 0 both give index 0.
Cell CellOf(const FakeDraw& d) {
    int index = d.source.top / TILE_SIZE;
    return {index % MAP_COLUMNS, index / MAP_COLUMNS};
}

struct WindowCase {
    int scrollX;
    int scrollY;
    int columns;  // drawn, the cut edge column included
    int rows;
};

// GoogleTest finds this by the argument's namespace and uses it to describe the parameter when a
// test fails.
void PrintTo(const WindowCase& w, std::ostream* out) {
    *out << "scroll (" << w.scrollX << ", " << w.scrollY << ")";
}

class TileWindow : public DrawTest, public ::testing::WithParamInterface<WindowCase> {};

// Whatever the scroll, the drawn cells must tile the picture exactly once, and
// each picture pixel must show the world pixel at scroll + its place.
TEST_P(TileWindow, CoversThePictureOnceWithTheWorldPixelsAtTheScroll) {
    const WindowCase w = GetParam();
    SetScroll(w.scrollX, w.scrollY);
    NumberCells(scene.baseMap);
    layer.DrawBaseLayer(&scene);

    // One counter per picture pixel, row by row, raised for each draw that covers it.
    std::vector<int> cover(640 * 480, 0);
    std::set<int> columns;
    std::set<int> rows;
    for (const FakeDraw& d : Draws()) {
        ASSERT_EQ(d.file, kTiles);
        ASSERT_TRUE(d.hasSource);
        ASSERT_EQ(d.color, kOpaque);
        const Cell cell = CellOf(d);
        columns.insert(cell.column);
        rows.insert(cell.row);
        const int width = d.source.right - d.source.left;
        const int height = d.source.bottom - d.source.top;
        ASSERT_GT(width, 0);
        ASSERT_GT(height, 0);
        const int tileTop = (d.source.top / TILE_SIZE) * TILE_SIZE;
        // With scroll 40 the first piece is column 1 from source x 8 at screen x 0: 32 + 8 = 40 +
        // 0.
        EXPECT_EQ(cell.column * TILE_SIZE + d.source.left, w.scrollX + static_cast<int>(d.x));
        EXPECT_EQ(cell.row * TILE_SIZE + (d.source.top - tileTop),
                  w.scrollY + static_cast<int>(d.y));
        // The rectangle stays inside its own tile.
        ASSERT_LE(d.source.bottom, tileTop + TILE_SIZE);
        for (int py = static_cast<int>(d.y); py < d.y + height; py++) {
            for (int px = static_cast<int>(d.x); px < d.x + width; px++) {
                // This check also guards the write below, which would leave the vector for a pixel
                // outside the picture.
                ASSERT_TRUE(px >= 0 && px < 640 && py >= 0 && py < 480) << px << "," << py;
                cover[py * 640 + px]++;
            }
        }
    }
    // An extra draw of a cell, or a count that only fits by chance, shows up between this product
    // and the two set sizes.
    EXPECT_EQ(static_cast<int>(Draws().size()), w.columns * w.rows);
    EXPECT_EQ(static_cast<int>(columns.size()), w.columns);
    EXPECT_EQ(static_cast<int>(rows.size()), w.rows);
    // A set is sorted, so its first entry is the leftmost column or the topmost row.
    EXPECT_EQ(*columns.begin(), w.scrollX / TILE_SIZE);
    EXPECT_EQ(*rows.begin(), w.scrollY / TILE_SIZE);
    // A count of 0 is a gap and 2 is an overlap.
    for (int i = 0; i < 640 * 480; i++) {
        ASSERT_EQ(cover[i], 1) << "pixel " << i % 640 << "," << i / 640;
    }
}

// A scroll off the 32 px grid cuts a cell at both edges and so needs one more: at x 40, 24 + 19 *
// 32 + 8 = 640 makes 21 columns. In the far corner 1280 + 640 and 1920 + 480 end exactly on the
// map's edge.
INSTANTIATE_TEST_SUITE_P(Scrolls, TileWindow,
                         ::testing::Values(WindowCase{0, 0, 20, 15},
                                           WindowCase{40, 0, 21, 15},       // ox 8
                                           WindowCase{0, 1880, 20, 16},     // oy 24
                                           WindowCase{0, 1888, 20, 15},     // row 74 zero height
                                           WindowCase{1280, 1920, 20, 15},  // the map's far corner
                                           WindowCase{1259, 1901, 21, 16}));

TEST_F(DrawTest, EdgeCellsShowTheirCutPartsAtThePictureEdges) {
    NumberCells(scene.baseMap);
    auto drawOf = [&](int column, int row) -> FakeDraw {
        for (const FakeDraw& d : Draws()) {
            if (CellOf(d).column == column && CellOf(d).row == row) {
                return d;
            }
        }
        // An ASSERT can't be used in a function that returns a value, so the failure is recorded
        // and an empty draw returned.
        ADD_FAILURE() << "no draw of " << column << "," << row;
        return FakeDraw{};
    };

    // Column 1 loses 8 px and shows 24, column 2 follows at x 24, and column 21 begins at 24 + 19
    // * 32 = 632 with 8 px left.
    SetScroll(40, 0);
    layer.DrawBaseLayer(&scene);
    FakeDraw first = drawOf(1, 0);
    EXPECT_EQ(first.x, 0.0f);
    EXPECT_EQ(first.source.left, 8);
    EXPECT_EQ(first.source.right, 32);
    EXPECT_EQ(drawOf(2, 0).x, 24.0f);
    FakeDraw last = drawOf(21, 0);
    EXPECT_EQ(last.x, 632.0f);
    EXPECT_EQ(last.source.left, 0);
    EXPECT_EQ(last.source.right, 8);

    fake.ClearCalls();
    SetScroll(0, 1880);
    layer.DrawBaseLayer(&scene);
    // Column 0 of row 58 holds tile index 58 * MAP_COLUMNS, and the sheet stacks its tiles
    // downwards.
    const int top58 = 58 * MAP_COLUMNS * TILE_SIZE;
    FakeDraw row58 = drawOf(0, 58);
    // Row 58 starts at world y 1856, so scroll 1880 hides 24 px of it. Row 73 then lands at 8 + 14
    // * 32 = 456 and has 24 px left to the bottom.
    EXPECT_EQ(row58.y, 0.0f);
    EXPECT_EQ(row58.source.top, top58 + 24);
    EXPECT_EQ(row58.source.bottom, top58 + 32);
    EXPECT_EQ(drawOf(0, 59).y, 8.0f);
    const int top73 = 73 * MAP_COLUMNS * TILE_SIZE;
    FakeDraw row73 = drawOf(0, 73);
    EXPECT_EQ(row73.y, 456.0f);
    EXPECT_EQ(row73.source.top, top73);
    EXPECT_EQ(row73.source.bottom, top73 + 24);
}

// Each layer's cells, filled with one value: which tile shows, if any.
TEST_F(DrawTest, EachLayerDrawsOrLeavesOutItsValues) {
    // A 0 counts as tile 1 in the base layer and as nothing in the other two. Negative numbers
    // draw nothing, nor does a base number one past the sheet's last tile.
    const std::vector<std::pair<std::string, std::vector<std::pair<int, int>>>> rules = {
        // value -> tile drawn (0: nothing)
        {"base", {{0, 1}, {7, 7}, {-3, 0}, {kSheetTiles + 1, 0}}},
        {"object", {{0, 0}, {-1, 0}, {7, 7}}},
        {"over", {{0, 0}, {7, 7}, {-2, 0}}},
    };
    for (const auto& rule : rules) {
        int* cells = rule.first == "base"     ? scene.baseMap
                     : rule.first == "object" ? scene.objectMap
                                              : scene.overMap;
        for (const auto& [value, tile] : rule.second) {
            SCOPED_TRACE(rule.first + " holding " + std::to_string(value));
            std::fill(cells, cells + MAP_CELLS, value);
            fake.ClearCalls();
            if (rule.first == "base") {
                layer.DrawBaseLayer(&scene);
            } else if (rule.first == "object") {
                layer.DrawObjectLayer(&scene);
            } else {
                layer.DrawOverLayer(&players, &scene);
            }
            if (tile == 0) {
                EXPECT_TRUE(Draws().empty());
                continue;
            }
            // The view on the tile grid is 20 x 15 cells, here filled with the same tile; value 7
            // reads from 192 to 224.
            ASSERT_EQ(Draws().size(), 300u);
            EXPECT_EQ(Draws()[0].source.top, (tile - 1) * 32);
            EXPECT_EQ(Draws()[0].source.bottom, tile * 32);
        }
        std::fill(cells, cells + MAP_CELLS, rule.first == "base" ? 1 : 0);
    }
}

// A tile sheet that failed to load draws nothing anyway, but a map number
// too large for any sheet must not wrap the source rectangle on the way.
TEST_F(DrawTest, WithoutTheTileSheetAHugeMapNumberDrawsNothing) {
    layer.tilesTexture->Release();
    layer.tilesTexture = nullptr;
    // The division yields 67108863, whose bottom edge at 32 px per tile is 2147483616 and still
    // fits an int. One more tile would need 2147483648, which doesn't.
    const std::vector<std::pair<int, size_t>> cases = {
        // value -> draws
        {7, 300},
        {std::numeric_limits<int>::max() / TILE_SIZE, 300},
        {std::numeric_limits<int>::max() / TILE_SIZE + 1, 0},
        {std::numeric_limits<int>::max(), 0},
    };
    for (const auto& [value, draws] : cases) {
        SCOPED_TRACE(value);
        for (int* cells : {scene.baseMap, scene.objectMap, scene.overMap}) {
            std::fill(cells, cells + MAP_CELLS, value);
        }
        fake.ClearCalls();
        layer.DrawBaseLayer(&scene);
        layer.DrawObjectLayer(&scene);
        layer.DrawOverLayer(&players, &scene);
        ASSERT_EQ(Draws().size(), 3 * draws);
        for (const FakeDraw& d : Draws()) {
            // The draws still reach the fake without a texture, which is what makes their
            // rectangles visible here.
            EXPECT_EQ(d.texture, nullptr);
            EXPECT_GE(d.source.top, 0);
            // A wrapped bottom edge would be negative and fall below the top.
            EXPECT_LE(d.source.top, d.source.bottom);
        }
    }
}

struct IndoorCase {
    const char* name;
    std::vector<std::pair<int, int>> players;  // world positions
    // Marks the last player of the list as dead, so it needs at least one player.
    bool deadLast;
    bool hidden;
};

// The view at the indoor box (columns 53-59, rows 17-39) shows 7 x 15 of its cells.
TEST_F(DrawTest, OverLayerOpensTheIndoorRoofsWhileAnyPlayerIsInside) {
    const int inside = 55 * 32;
    const int row = 25 * 32;
    // The tile is taken 16 px right of the player's x. From 53 * 32 - 16 that gives 1696, column
    // 53; one pixel less gives 1695, column 52.
    const std::vector<IndoorCase> cases = {
        {"nobody", {}, false, false},
        {"one outside", {{40 * 32, row}}, false, false},
        {"second inside", {{40 * 32, row}, {inside, row}}, false, true},
        {"dead inside", {{inside, row}}, true, true},
        // The tile is the centre's: 16 px left of column 53 still counts.
        {"centre just inside", {{53 * 32 - 16, row}}, false, true},
        {"centre just outside", {{53 * 32 - 17, row}}, false, false},
    };
    // The view covers columns 40 to 59 and rows 20 to 34, so the box shares 7 columns and 15 rows
    // with it.
    SetScroll(1280, 20 * 32);
    NumberCells(scene.overMap);
    for (const IndoorCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<cCharacter*> list;
        // Owns the players for this case, as the list holds plain pointers that must stay valid
        // through the draw.
        std::vector<std::unique_ptr<cPlayer>> owned;
        for (const auto& [x, y] : c.players) {
            owned.push_back(std::make_unique<cPlayer>(CHAR_PLAYER_0, x, y));
            list.push_back(owned.back().get());
        }
        if (c.deadLast) {
            owned.back()->SetDead(true);
        }
        fake.ClearCalls();
        layer.DrawOverLayer(&list, &scene);
        int boxCells = 0;
        for (const FakeDraw& d : Draws()) {
            Cell cell = CellOf(d);
            boxCells += scene.IsIndoors(cell.column, cell.row) ? 1 : 0;
        }
        EXPECT_EQ(boxCells, c.hidden ? 0 : 7 * 15);
        // An opened roof takes away only its 105 cells; the other 195 are still drawn.
        EXPECT_EQ(Draws().size(), c.hidden ? 300u - 7 * 15 : 300u);
    }
}

}  // namespace
}  // namespace drawtest
