// The committed images against what the drawing relies on: sizes and cell
// layouts, transparency where the level must show through, the cursor's
// colour key, the bar colours and the icon's two PNG entries.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "ImageFile.h"

namespace {

const char* const kMenus[] = {"main",    "settings",      "difficulty", "controls",
                              "credits", "charselection", "pause"};

std::string Menu(const std::string& name) {
    return "./resources/menu/" + name + ".png";
}
std::string Sprite(const std::string& name) {
    return "./resources/sprites/" + name + ".png";
}

// Exact comparison of two size x size squares given by their top-left corners. One differing pixel
// is enough for false, and the colour stored under a fully transparent pixel counts too.
bool SameCell(const cImageFile& image, int ax, int ay, int bx, int by, int size) {
    for (int y = 0; y < size; y++) {
        for (int x = 0; x < size; x++) {
            if (image.Pixel(ax + x, ay + y) != image.Pixel(bx + x, by + y)) {
                return false;
            }
        }
    }
    return true;
}

// Visible pixels of a cell, weighted by their opacity.
double Coverage(const cImageFile& image, int x0, int y0, int size) {
    double sum = 0;
    for (int y = y0; y < y0 + size; y++) {
        for (int x = x0; x < x0 + size; x++) {
            // An opaque pixel adds 1 and one with alpha 51 adds 0.2, so a picture that fades
            // without shrinking still scores lower, which CountVisible would not show.
            sum += image.Alpha(x, y) / 255.0;
        }
    }
    return sum;
}

TEST(ImagesTest, EveryImageHasItsSize) {
    struct Expected {
        std::string file;
        int width;
        int height;
    };
    // The two end overlays are listed here and not in kMenus, because every name in kMenus must
    // also pass the opacity test.
    std::vector<Expected> expected = {
        {Sprite("characters_trans"), 480, 288},
        {Sprite("items_trans"), 192, 32},
        {Sprite("bullets_trans"), 80, 20},
        {Sprite("explosion_trans"), 224, 64},
        {Sprite("exclamation"), 16, 16},
        {Sprite("query"), 16, 16},
        {Sprite("WTF"), 32, 32},
        {Menu("mouse"), 32, 32},
        {Menu("youwin"), 640, 480},
        {Menu("youlose"), 640, 480},
    };
    for (const char* menu : kMenus) {
        expected.push_back({Menu(menu), 640, 480});
    }
    for (const Expected& e : expected) {
        cImageFile image(e.file);
        // A file that fails to load ends the test here, while a wrong size is reported and the
        // loop goes on to the next file.
        ASSERT_TRUE(image.Loaded()) << e.file << ": " << IMG_GetError();
        EXPECT_EQ(image.Width(), e.width) << e.file;
        EXPECT_EQ(image.Height(), e.height) << e.file;
    }
    cImageFile tiles("./resources/map/tiles.png");
    ASSERT_TRUE(tiles.Loaded());
    EXPECT_EQ(tiles.Width(), 32);
    // The tile sheet is one column of 32 px tiles, so its height may grow, but only by whole
    // tiles.
    EXPECT_EQ(tiles.Height() % 32, 0);
}

TEST(ImagesTest, MenuScreensAreOpaque) {
    for (const char* menu : kMenus) {
        cImageFile image(Menu(menu));
        ASSERT_TRUE(image.Loaded()) << menu;
        int seeThrough = 0;
        for (int y = 0; y < image.Height(); y++) {
            for (int x = 0; x < image.Width(); x++) {
                seeThrough += image.Alpha(x, y) < 255 ? 1 : 0;
            }
        }
        EXPECT_EQ(seeThrough, 0) << menu;
    }
}

TEST(ImagesTest, EndOverlaysShowTheLevelAndTheHudAroundTheirMessage) {
    for (const char* overlay : {"youwin", "youlose"}) {
        cImageFile image(Menu(overlay));
        ASSERT_TRUE(image.Loaded()) << overlay;
        // The HUD's corners stay clear so health and energy remain readable.
        EXPECT_EQ(image.CountVisible(0, 0, 200, 70), 0) << overlay;
        EXPECT_EQ(image.CountVisible(440, 0, 640, 70), 0) << overlay;
        // Clear means alpha 0 exactly. Of the 307200 pixels more than 153600 must be clear, so a
        // faint tint over the whole screen fails as well.
        int clear = 640 * 480 - image.CountVisible(0, 0, 640, 480);
        EXPECT_GT(clear, 640 * 480 / 2) << overlay << " hides most of the level";
        int solid = 0;
        // The middle block is 320 x 120, or 38400 pixels. A little over 5% of them must be nearly
        // opaque for the message to count as present.
        for (int y = 180; y < 300; y++) {
            for (int x = 160; x < 480; x++) {
                solid += image.Alpha(x, y) >= 200 ? 1 : 0;
            }
        }
        EXPECT_GT(solid, 2000) << overlay << " shows no message in the middle";
    }
}

TEST(ImagesTest, CursorIsAnOpaqueArrowOnKeyedMagenta) {
    cImageFile image(Menu("mouse"));
    ASSERT_TRUE(image.Loaded());
    int arrow = 0;
    for (int y = 0; y < 32; y++) {
        for (int x = 0; x < 32; x++) {
            uint32_t pixel = image.Pixel(x, y);
            // The key is compared with its alpha of 0 included. A transparent pixel of another
            // colour is therefore taken as part of the arrow and fails the alpha check below.
            if (pixel == 0x00FF00FFu) {
                continue;
            }
            arrow++;
            EXPECT_EQ(image.Alpha(x, y), 255) << "pixel " << x << ", " << y << " is neither key "
                                              << "nor opaque";
            // Opaque magenta, 0xFFFF00FF, gets past the comparison above, so the colour is tested
            // again with the alpha masked off.
            EXPECT_NE(pixel & 0x00FFFFFFu, 0x00FF00FFu)
                << "magenta in the arrow at " << x << ", " << y;
        }
    }
    EXPECT_EQ(image.Alpha(0, 0), 255) << "the hot spot is the top-left pixel";
    EXPECT_GE(arrow, 40);
}

TEST(ImagesTest, EverySheetCellHoldsAPictureOnATransparentGround) {
    struct Cell {
        std::string file;
        int x;
        int y;
        int size;
    };
    std::vector<Cell> cells;
    for (int type = 0; type < 5; type++) {
        // Nine rows fill the sheet's height of 288. Types 0 and 1 give 2 * 9 * 3 = 54 cells and
        // the other three 3 * 4 * 3 = 36.
        int rows = type < 2 ? 9 : 4;  // skill rows and the dead row: players only
        for (int row = 0; row < rows; row++) {
            for (int frame = 0; frame < 3; frame++) {
                // Each type owns a block of three frames, 96 px wide. Type 4, frame 2 starts at
                // 384 + 64 = 448, the last column of the 480 px sheet.
                cells.push_back({Sprite("characters_trans"), type * 96 + frame * 32, row * 32, 32});
            }
        }
    }
    // Index 1 is left out, so the cell at x 32 is not checked.
    for (int item : {0, 2, 3, 4, 5}) {
        cells.push_back({Sprite("items_trans"), item * 32, 0, 32});
    }
    for (int weapon = 0; weapon < 4; weapon++) {
        cells.push_back({Sprite("bullets_trans"), weapon * 20, 0, 20});
    }
    for (int kind = 0; kind < 2; kind++) {
        for (int frame = 0; frame < 7; frame++) {
            cells.push_back({Sprite("explosion_trans"), frame * 32, kind * 32, 32});
        }
    }
    cells.push_back({Sprite("exclamation"), 0, 0, 16});
    cells.push_back({Sprite("query"), 0, 0, 16});
    cells.push_back({Sprite("WTF"), 0, 0, 32});

    std::string loadedFile;
    std::unique_ptr<cImageFile> image;
    for (const Cell& cell : cells) {
        // Cells of one sheet follow each other in the list, so each sheet is decoded once. Mixing
        // the order would still work but load files again.
        if (cell.file != loadedFile) {
            image = std::make_unique<cImageFile>(cell.file);
            loadedFile = cell.file;
            ASSERT_TRUE(image->Loaded()) << cell.file;
        }
        int area = cell.size * cell.size;
        int visible = image->CountVisible(cell.x, cell.y, cell.x + cell.size, cell.y + cell.size);
        std::string where =
            cell.file + " cell at " + std::to_string(cell.x) + ", " + std::to_string(cell.y);
        // The limits scale with the cell. A 32 px cell has 1024 pixels and needs more than 25 but
        // fewer than 921 visible; a 16 px cell has 256 and needs more than 6 but fewer than 230.
        EXPECT_GT(visible, area / 40) << where << " is empty";
        EXPECT_LT(visible, area * 9 / 10) << where << " has no transparent ground";
    }
}

TEST(ImagesTest, CharacterCellsShowStepsSkillsAndDeath) {
    cImageFile sheet(Sprite("characters_trans"));
    ASSERT_TRUE(sheet.Loaded());
    for (int type = 0; type < 5; type++) {
        int left = type * 96;
        for (int row = 0; row < 4; row++) {
            int top = row * 32;
            // Frame 1, at left + 32, is the middle pose. With the two checks that follow, all
            // three frames of a row must differ from one another.
            EXPECT_FALSE(SameCell(sheet, left, top, left + 32, top, 32))
                << "type " << type << " row " << row << ": frame 0 does not step";
            EXPECT_FALSE(SameCell(sheet, left + 64, top, left + 32, top, 32))
                << "type " << type << " row " << row << ": frame 2 does not step";
            EXPECT_FALSE(SameCell(sheet, left, top, left + 64, top, 32))
                << "type " << type << " row " << row << ": both steps look alike";
            if (type < 2) {
                // 128 px is four rows down, so facing row 0 is compared with row 4 and row 3 with
                // row 7, both in the middle frame.
                EXPECT_FALSE(SameCell(sheet, left + 32, top, left + 32, top + 128, 32))
                    << "type " << type << " row " << row << ": the skill shows nothing";
            }
        }
        // Facings: down, left, right and up are four different pictures.
        for (int a = 0; a < 4; a++) {
            // Starting b after a tests each of the six pairs once and never a row against itself.
            for (int b = a + 1; b < 4; b++) {
                EXPECT_FALSE(SameCell(sheet, left + 32, a * 32, left + 32, b * 32, 32))
                    << "type " << type << ": rows " << a << " and " << b << " look alike";
            }
        }
    }
    for (int type = 0; type < 2; type++) {
        // y 256 is row 8, below the four facing rows and the four skill rows. It must differ from
        // the middle frame of row 0.
        EXPECT_FALSE(SameCell(sheet, type * 96 + 32, 256, type * 96 + 32, 0, 32));
    }
    // The boss looks larger than a gunner.
    EXPECT_GT(Coverage(sheet, 4 * 96 + 32, 0, 32), 1.3 * Coverage(sheet, 2 * 96 + 32, 0, 32));
}

TEST(ImagesTest, ExplosionsGrowThenFadeAndImpactsStaySmall) {
    cImageFile sheet(Sprite("explosion_trans"));
    ASSERT_TRUE(sheet.Loaded());
    // Coverage has to rise strictly from frame 0 to frame 3.
    for (int frame = 1; frame <= 3; frame++) {
        EXPECT_GT(Coverage(sheet, frame * 32, 0, 32), Coverage(sheet, (frame - 1) * 32, 0, 32))
            << "death frame " << frame;
    }
    // The fall is checked from frame 4 to 5 and from 5 to 6. Frame 4 is not compared with frame 3,
    // so the peak may lie on either.
    for (int frame = 5; frame <= 6; frame++) {
        EXPECT_LT(Coverage(sheet, frame * 32, 0, 32), Coverage(sheet, (frame - 1) * 32, 0, 32))
            << "death frame " << frame;
    }
    for (int frame = 0; frame < 7; frame++) {
        // Impacts are the second row, at y 32. Each frame must cover less than half of what death
        // frame 3 covers.
        EXPECT_LT(Coverage(sheet, frame * 32, 32, 32), Coverage(sheet, 3 * 32, 0, 32) / 2)
            << "impact frame " << frame;
    }
}

TEST(ImagesTest, BarImagesHaveTheirColours) {
    struct Bar {
        const char* name;
        // A plain function pointer is enough because the lambdas in the table capture nothing.
        bool (*fits)(int r, int g, int b);
    };
    // The rules compare channels with margins instead of fixing exact colours. For health, (40,
    // 200, 60) passes since 200 > 80 and 200 > 100, while (180, 200, 60) fails since 200 is not
    // above 220.
    const Bar bars[] = {
        {"health", [](int r, int g, int b) { return g > r + 40 && g > b + 40; }},
        {"low_health", [](int r, int g, int b) { return r > g + 80 && r > b + 80; }},
        {"energy", [](int r, int g, int b) { return b > r + 60 && g + b > 2 * r; }},
        {"ammo", [](int r, int g, int b) { return r > b + 80 && g > b + 40 && r >= g; }},
    };
    for (const Bar& bar : bars) {
        cImageFile image(Sprite(bar.name));
        ASSERT_TRUE(image.Loaded()) << bar.name;
        ASSERT_GE(image.Width(), 1) << bar.name;
        // Only column 0, rows 0 to 7, is read below, so the image must have at least that much.
        ASSERT_GE(image.Height(), 8) << bar.name;
        int r = 0, g = 0, b = 0;
        for (int y = 0; y < 8; y++) {
            EXPECT_EQ(image.Alpha(0, y), 255) << bar.name << " row " << y;
            r += image.Red(0, y);
            g += image.Green(0, y);
            b += image.Blue(0, y);
        }
        // Each sum covers eight rows, so dividing by 8 gives the column's average, rounded down.
        // Shading from row to row is allowed as long as the average fits.
        EXPECT_TRUE(bar.fits(r / 8, g / 8, b / 8))
            << bar.name << " is (" << r / 8 << ", " << g / 8 << ", " << b / 8 << ")";
    }
}

TEST(ImagesTest, IconHoldsPngImagesOf64And32Pixels) {
    // Binary mode keeps the bytes as stored; text mode could translate line endings and shift the
    // offsets read below.
    std::ifstream in("./resources/icon/tvrn.ico", std::ios::binary);
    ASSERT_TRUE(in);
    std::vector<unsigned char> data((std::istreambuf_iterator<char>(in)),
                                    std::istreambuf_iterator<char>());
    // The low byte comes first: 0x20 followed by 0x01 reads as 0x0120, or 288.
    auto u16 = [&](size_t at) { return data[at] | data[at + 1] << 8; };
    auto u32 = [&](size_t at) {
        // The high half is made unsigned before the shift, so a set top bit does not land in the
        // sign bit of an int.
        return static_cast<uint32_t>(u16(at)) | static_cast<uint32_t>(u16(at + 2)) << 16;
    };
    // The 6-byte header and two 16-byte entries make 38 bytes. This must hold before the reads
    // below, since data[] checks no bounds.
    ASSERT_GE(data.size(), 6u + 2 * 16);
    EXPECT_EQ(u16(0), 0);
    EXPECT_EQ(u16(2), 1) << "not an icon file";
    ASSERT_EQ(u16(4), 2);
    std::vector<int> sizes;
    for (int entry = 0; entry < 2; entry++) {
        size_t at = 6 + entry * 16;
        int size = data[at];
        uint32_t length = u32(at + 8);
        uint32_t offset = u32(at + 12);
        // Widening to size_t first keeps the sum from wrapping at 32 bits where size_t is larger,
        // so the range is tested before the bytes at the offset are used.
        ASSERT_LE(static_cast<size_t>(offset) + length, data.size()) << "entry " << entry;
        const unsigned char png[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
        ASSERT_TRUE(std::equal(png, png + 8, data.begin() + offset)) << "entry " << entry;
        // The stream reads straight from data without copying, so the vector has to outlive it.
        SDL_RWops* rw = SDL_RWFromConstMem(data.data() + offset, static_cast<int>(length));
        SDL_Surface* surface = IMG_LoadPNG_RW(rw);
        // IMG_LoadPNG_RW leaves the stream open. Closing it before the assertion releases it even
        // when decoding fails and the test returns.
        SDL_RWclose(rw);
        ASSERT_NE(surface, nullptr) << "entry " << entry << ": " << IMG_GetError();
        // The entry's first byte is its stated width, and the decoded picture must be a square of
        // exactly that side.
        EXPECT_EQ(surface->w, size);
        EXPECT_EQ(surface->h, size);
        SDL_FreeSurface(surface);
        sizes.push_back(size);
    }
    // The order counts too: the 64 px entry has to come before the 32 px one.
    EXPECT_EQ(sizes, (std::vector<int>{64, 32}));
}

}  // namespace
