/*
 * Checks the health cap, ammo count, screen test and tile lookup that characters share, using
 * players built at literal positions, without a scene or any drawing.
 */
#include <gtest/gtest.h>

#include "core/Types.h"
#include "world/Player.h"

namespace {

TEST(CharacterBase, AddHealthIsCappedAt100) {
    cPlayer player(CHAR_PLAYER_0, 0, 0);
    player.health = 90;
    player.AddHealth(26);
    EXPECT_EQ(player.health, 100);
    player.health = 40;
    player.AddHealth(20);
    EXPECT_EQ(player.health, 60);
}

TEST(CharacterBase, SpendingTheLastRoundFallsBackToWeaponZero) {
    cPlayer player(CHAR_PLAYER_0, 0, 0);
    player.SetWeapon(WEAPON_MACHINEGUN);
    player.SetAmmo(5);
    player.DecAmmo();
    int ammo = 0;
    int weapon = 0;
    player.GetAmmo(&ammo);
    player.GetWeapon(&weapon);
    EXPECT_EQ(ammo, 4);
    EXPECT_EQ(weapon, WEAPON_MACHINEGUN);

    // Spending from 0 takes the count to -1, and that is when the weapon is replaced; the earlier
    // step from 5 to 4 keeps the machine gun.
    player.SetAmmo(0);
    player.DecAmmo();
    player.GetAmmo(&ammo);
    player.GetWeapon(&weapon);
    EXPECT_EQ(ammo, -1);
    EXPECT_EQ(weapon, WEAPON_PLAYER_0);
}

TEST(CharacterBase, OnScreenTestsTheCornerStrictly) {
    struct Case {
        int x, y;
        bool onScreen;
    };
    // View at (300, 1000).
    const Case cases[] = {
        {300, 1200, false}, {301, 1200, true},  {939, 1200, true}, {940, 1200, false},
        {400, 1000, false}, {400, 1001, true},  {400, 1479, true}, {400, 1480, false},
        {301, 1001, true},  {300, 1000, false},
    };
    // With a 640 by 480 view, x must lie in 301 to 939 and y in 1001 to 1479; a corner on the
    // border is outside.
    for (const Case& c : cases) {
        cPlayer player(CHAR_PLAYER_0, c.x, c.y);
        EXPECT_EQ(player.IsOnScreen(300, 1000), c.onScreen) << c.x << ", " << c.y;
    }
}

TEST(CharacterBase, TileIsTheBoxCentre) {
    struct Case {
        int x, y, column, row;
    };
    const Case cases[] = {{0, 0, 0, 0}, {15, 15, 0, 0}, {16, 16, 1, 1}, {1120, 1344, 35, 42}};
    // Adding 16 before dividing by 32 finds the centre's tile: 15 gives 31 / 32 = 0 and 16 gives
    // 32 / 32 = 1.
    for (const Case& c : cases) {
        cPlayer player(CHAR_PLAYER_1, c.x, c.y);
        int column = -1;
        int row = -1;
        player.GetTile(&column, &row);
        EXPECT_EQ(column, c.column) << c.x;
        EXPECT_EQ(row, c.row) << c.y;
    }
}

}  // namespace
