/*
 * Draws the HUD on a fake platform and reads the result back from the recorded draw calls. A bar
 * arrives there as a row of separate one pixel wide cells, so a helper folds the matching draws
 * into a start, an end and a count. One test feeds single values through each bar, another checks
 * how two players share the picture, and the last draws an empty list.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/graphics/test_draw_fixture.h"

namespace drawtest {
namespace {

// With no matching draw the file stays empty and both ends stay -1, so columns == 0 means no bar.
struct Bar {
    std::string file;
    int firstX = -1;
    int lastX = -1;
    int columns = 0;
};

// The columns drawn at one bar row, checked to be one contiguous run of
// 1 x 8 cells from one image.
Bar BarAt(const std::vector<FakeDraw>& draws, float y) {
    Bar bar;
    for (const FakeDraw& d : draws) {
        // The portrait starts at y 32 like the health bar; only its wider source keeps it out of
        // the count.
        if (d.y != y || d.source.right != 1) {
            continue;
        }
        EXPECT_EQ(d.source.left, 0);
        EXPECT_EQ(d.source.top, 0);
        EXPECT_EQ(d.source.bottom, 8);
        EXPECT_EQ(d.color, kOpaque);
        const int x = static_cast<int>(d.x);
        if (bar.columns == 0) {
            bar.file = d.file;
            bar.firstX = x;
        } else {
            // After a cell at 72 the next must be at 73, so a gap, a repeat or another drawing
            // order fails.
            EXPECT_EQ(d.file, bar.file);
            EXPECT_EQ(x, bar.lastX + 1);
        }
        bar.lastX = x;
        bar.columns++;
    }
    return bar;
}

class HudTest : public DrawTest {
protected:
    // The bar at row y of the HUD of this one player.
    Bar BarOf(cPlayer* player, float y) {
        std::vector<cCharacter*> one = {player};
        // Without this, cells of an earlier call would be counted again.
        fake.ClearCalls();
        layer.DrawHUD(&one);
        return BarAt(Draws(), y);
    }
};

// A bar of value n is n + 1 columns from x 72: health at y 32 (its image by
// health > 25), energy at y 42 (its length computed as a float), the
// ammunition at y 52 only with the machine gun.
TEST_F(HudTest, EachBarIsItsValuePlusOneColumns) {
    struct Case {
        const char* name;
        void (*set)(cPlayer*);
        float y;
        const char* file;
        int columns;
    };
    // Energy takes 50 columns per 3000, cut down to a whole number: 2999 gives 49.98, so 49 + 1 =
    // 50. A maximum of 0 must still give the single base column.
    const std::vector<Case> cases = {
        {"full health", [](cPlayer* p) { p->health = 100; }, 32, kHealth, 101},
        {"health 26", [](cPlayer* p) { p->health = 26; }, 32, kHealth, 27},
        {"health 25", [](cPlayer* p) { p->health = 25; }, 32, kLowHealth, 26},
        {"dead", [](cPlayer* p) { p->health = 0; }, 32, kLowHealth, 1},
        {"no energy", [](cPlayer* p) { p->energy = 0; }, 42, kEnergy, 1},
        {"2999 of 3000", [](cPlayer* p) { p->energy = 2999; }, 42, kEnergy, 50},
        {"full energy", [](cPlayer* p) { p->energy = 3000; }, 42, kEnergy, 51},
        {"half energy", [](cPlayer* p) { p->energy = 1500; }, 42, kEnergy, 26},
        {"upgraded full",
         [](cPlayer* p) {
             p->skillUpgraded = true;
             p->energy = p->maxEnergy = 6000;
         },
         42, kEnergy, 101},
        {"upgraded half",
         [](cPlayer* p) {
             // Energy keeps its starting value, which fills half of the upgraded bar: 50 + 1 = 51.
             p->skillUpgraded = true;
             p->maxEnergy = 6000;
         },
         42, kEnergy, 51},
        {"no maximum", [](cPlayer* p) { p->maxEnergy = 0; }, 42, kEnergy, 1},
        {"machine gun empty",
         [](cPlayer* p) {
             p->weapon = WEAPON_MACHINEGUN;
             p->ammo = 0;
         },
         52, kAmmo, 1},
        {"machine gun 40",
         [](cPlayer* p) {
             p->weapon = WEAPON_MACHINEGUN;
             p->ammo = 40;
         },
         52, kAmmo, 41},
        {"own gun", [](cPlayer* p) { p->ammo = 40; }, 52, "", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        cPlayer player(CHAR_PLAYER_0, 0, 0);
        c.set(&player);
        Bar bar = BarOf(&player, c.y);
        EXPECT_EQ(bar.columns, c.columns);
        // With no columns there is no image or start to compare.
        if (c.columns > 0) {
            EXPECT_EQ(bar.file, c.file);
            EXPECT_EQ(bar.firstX, 72);
        }
    }
}

TEST_F(DrawTest, FirstPlayerTakesTheLeftCornerAndTheOtherTheRight) {
    cPlayer* first = AddPlayer(CHAR_PLAYER_1, 0, 0);
    cPlayer* second = AddPlayer(CHAR_PLAYER_0, 0, 0);
    first->skillOn = true;  // the portrait shows the skill cell, opaque
    second->weapon = WEAPON_MACHINEGUN;
    second->ammo = 10;
    layer.DrawHUD(&players);

    // Player 1's portrait, health and energy, then player 2's four parts.
    std::vector<FakeDraw> left;
    std::vector<FakeDraw> right;
    bool seenRight = false;
    for (const FakeDraw& d : Draws()) {
        // Once a draw reaches x 468 the flag stays set, so each later draw must lie on the right
        // too. This proves that the first player's parts are finished before the second's begin.
        seenRight = seenRight || d.x >= 468.0f;
        (seenRight ? right : left).push_back(d);
        if (seenRight) {
            EXPECT_GE(d.x, 468.0f);
        }
    }
    // One portrait, 100 + 1 health and 50 + 1 energy columns; the right side adds 10 + 1 for
    // ammunition.
    ASSERT_EQ(left.size(), 1u + 101 + 51);
    ASSERT_EQ(right.size(), 1u + 101 + 51 + 11);

    const FakeDraw& p1 = left[0];
    EXPECT_EQ(p1.file, kCharacters);
    EXPECT_EQ(p1.x, 32.0f);
    EXPECT_EQ(p1.y, 32.0f);
    EXPECT_EQ(p1.color, kOpaque);
    EXPECT_EQ(p1.source.left, 96 + 32);
    EXPECT_EQ(p1.source.top, 128);
    EXPECT_EQ(p1.source.right, 96 + 64);
    EXPECT_EQ(p1.source.bottom, 160);

    const FakeDraw& p2 = right[0];
    EXPECT_EQ(p2.file, kCharacters);
    EXPECT_EQ(p2.x, 576.0f);
    EXPECT_EQ(p2.source.left, 32);
    EXPECT_EQ(p2.source.top, 0);

    // Full health ends at 468 + 100 = 568, short of the portrait at 576.
    Bar health = BarAt(right, 32.0f);
    EXPECT_EQ(health.firstX, 468);
    EXPECT_EQ(health.lastX, 568);
    EXPECT_EQ(BarAt(right, 52.0f).columns, 11);
    EXPECT_EQ(BarAt(left, 32.0f).lastX, 172);
}

TEST_F(DrawTest, NoPlayersNoHud) {
    layer.DrawHUD(&players);
    EXPECT_TRUE(Draws().empty());
}

}  // namespace
}  // namespace drawtest
