// Item pick-ups: the rule table by item and character, and which player takes
// which item when several share a tile.

#include <cstdlib>

#include "tests/game/test_play_fixture.h"

namespace {

// Every test starts on a two-player level with both players parked away from the items' tiles, so
// an item goes only to a player that a test moves onto its tile.
class PlayPickups : public PlayTest {
protected:
    void SetUp() override {
        PlayTest::SetUp();
        OpenLevel(2);
        // Player 1 is character 0, player 2 character 1; both off the items' tiles.
        Player(0)->SetPosition(1600, 2200);
        Player(1)->SetPosition(1700, 2200);
    }

    // Finds the player by character, not by slot. Only slot 0 is checked and anything else means
    // slot 1, so the level must have two players with the two characters shared out between them.
    cPlayer* PlayerOf(int character) { return Player(Player(0)->type == character ? 0 : 1); }
};

// One row of the rule table: whether this character, standing on the item's tile, takes the item.
struct RuleCase {
    int item;
    int character;
    bool taken;
};

TEST_F(PlayPickups, EachItemIsTakenOnlyByTheCharactersItServes) {
    const RuleCase cases[] = {
        {ITEM_UPGRADE_0, CHAR_PLAYER_0, true},  {ITEM_UPGRADE_0, CHAR_PLAYER_1, false},
        {ITEM_UPGRADE_1, CHAR_PLAYER_0, false}, {ITEM_UPGRADE_1, CHAR_PLAYER_1, true},
        {ITEM_AMMO, CHAR_PLAYER_0, true},       {ITEM_AMMO, CHAR_PLAYER_1, false},
        {ITEM_HEALTH, CHAR_PLAYER_0, true},     {ITEM_HEALTH, CHAR_PLAYER_1, true},
        {ITEM_SPEED, CHAR_PLAYER_0, true},      {ITEM_SPEED, CHAR_PLAYER_1, true},
        {ITEM_UNUSED, CHAR_PLAYER_0, false},    {ITEM_UNUSED, CHAR_PLAYER_1, false},
    };
    for (const RuleCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "item " << c.item << ", character " << c.character);
        cPlayer* player = PlayerOf(c.character);
        player->SetPosition(320, 320);
        // The same two players serve all the rows, so health is put back to 50; a health item in
        // an earlier row has raised it.
        player->health = 50;
        g.items->assign(1, cItem(c.item, 320, 320));
        // Plays counts over the whole test, so each row compares with the count just before its
        // own pick-up.
        const int sounds = Plays(SOUND_ITEM);
        g.CheckItemPickups();
        EXPECT_EQ(g.items->empty(), c.taken);
        EXPECT_EQ(Plays(SOUND_ITEM) - sounds, c.taken ? 1 : 0);
        // Back off the tile before the next row. If character 0 stayed after taking its upgrade in
        // row one, it would also take the one in row two, which character 1 must leave lying.
        player->SetPosition(c.character == CHAR_PLAYER_0 ? 1600 : 1700, 2200);
    }
}

// The steps build on one another: the same player keeps its energy, health and upgrade from one
// pick-up to the next.
TEST_F(PlayPickups, TheEffectsOfUpgradeHealthAndSpeed) {
    cPlayer* player = PlayerOf(CHAR_PLAYER_1);
    player->SetPosition(320, 320);
    player->SetEnergy(100);
    // Health items add 20 up to a limit of 100: 90 ends at 100 here, while 30 further down ends at
    // 50.
    player->health = 90;

    g.items->assign(1, cItem(ITEM_UPGRADE_1, 320, 320));
    g.CheckItemPickups();
    int energy = 0, maxEnergy = 0;
    player->GetEnergy(&energy);
    player->GetMaxEnergy(&maxEnergy);
    EXPECT_EQ(maxEnergy, 6000);
    EXPECT_EQ(energy, 6000);
    EXPECT_TRUE(player->IsSkillUpgraded());

    player->SetEnergy(10);  // a second upgrade refills
    g.items->assign(1, cItem(ITEM_UPGRADE_1, 320, 320));
    g.CheckItemPickups();
    player->GetEnergy(&energy);
    EXPECT_EQ(energy, 6000);

    g.items->assign(1, cItem(ITEM_HEALTH, 320, 320));
    g.CheckItemPickups();
    EXPECT_EQ(player->health, 100);
    player->health = 30;
    g.items->assign(1, cItem(ITEM_HEALTH, 320, 320));
    g.CheckItemPickups();
    EXPECT_EQ(player->health, 50);

    g.items->assign(1, cItem(ITEM_SPEED, 320, 320));
    g.CheckItemPickups();
    int speed = 0;
    player->GetSpeed(&speed);
    EXPECT_EQ(speed, 4);
}

// The pick-up seeds the generator from the clock, so the test learns the second it ran in, seeds
// with the same value and repeats the draw. If the draw modulo 20 is 7, the item gives 23 rounds:
// 10 becomes 33 and -1 becomes 22, as the old count is added to even when negative.
TEST_F(PlayPickups, AmmunitionGivesTheMachineGunAndSixteenToThirtyFiveRoundsByAFreshDraw) {
    cPlayer* player = PlayerOf(CHAR_PLAYER_0);
    player->SetPosition(320, 320);
    for (int startAmmo : {-1, 10}) {
        SCOPED_TRACE(testing::Message() << "ammunition before " << startAmmo);
        int ammo = 0;
        // The lambda sets weapon, ammunition and item itself, so each run of it starts from the
        // same state.
        const std::time_t second = WithinOneSecond([&] {
            player->SetWeapon(WEAPON_PLAYER_0);
            player->SetAmmo(startAmmo);
            g.items->assign(1, cItem(ITEM_AMMO, 320, 320));
            std::srand(1);  // whatever the generator held, the pick-up reseeds
            g.CheckItemPickups();
            player->GetAmmo(&ammo);
        });
        // Must come after the pick-up and directly before the one rand() call below; another draw
        // in between would give a different number.
        std::srand(static_cast<unsigned>(second));
        EXPECT_EQ(ammo, startAmmo + std::rand() % 20 + 16);
        // These bounds hold without the generator: the remainder is 0 to 19, and 16 is added.
        EXPECT_GE(ammo - startAmmo, 16);
        EXPECT_LE(ammo - startAmmo, 35);
        int weapon = 0;
        player->GetWeapon(&weapon);
        EXPECT_EQ(weapon, WEAPON_MACHINEGUN);
    }
}

// Items are tried in list order. Health goes 10, 30, 50, 70 as the three health items go one by
// one; the item at (330, 310) counts because its centre (346, 326) is also on tile (10, 10). The
// fourth update finds nothing to take.
TEST_F(PlayPickups, APlayerTakesTheFirstItemItMayTakeAndOnlyOnePerUpdate) {
    cPlayer* player = PlayerOf(CHAR_PLAYER_1);
    player->SetPosition(320, 320);  // centre tile (10, 10)
    player->health = 10;
    g.items->assign({cItem(ITEM_UPGRADE_0, 320, 320), cItem(ITEM_HEALTH, 320, 320),
                     cItem(ITEM_HEALTH, 330, 310), cItem(ITEM_HEALTH, 320, 320),
                     cItem(ITEM_SPEED, 352, 320)});
    // The other character's upgrade is passed over; one health item per update.
    for (int health : {30, 50, 70, 70}) {
        g.CheckItemPickups();
        EXPECT_EQ(player->health, health);
    }
    // Fatal on a wrong size, because the next lines index the list.
    ASSERT_EQ(g.items->size(), 2u);
    EXPECT_EQ((*g.items)[0].type, ITEM_UPGRADE_0);
    EXPECT_EQ((*g.items)[1].type, ITEM_SPEED) << "the speed item lies on the next tile";
}

// Players are served in list order, and an item that is taken is gone for those after. An item the
// first player may not take stays available to the second in the same call.
TEST_F(PlayPickups, OnASharedTileTheEarlierPlayerWinsAndALaterOneTakesWhatItCould) {
    Player(0)->SetPosition(320, 320);
    Player(1)->SetPosition(320, 320);
    Player(0)->health = 40;
    Player(1)->health = 40;
    g.items->assign(1, cItem(ITEM_HEALTH, 320, 320));
    g.CheckItemPickups();
    EXPECT_EQ(Player(0)->health, 60);
    EXPECT_EQ(Player(1)->health, 40);

    // Player 1 is character 1 now and passes the ammunition over to player 2.
    OpenLevel(2, CHAR_PLAYER_1, CHAR_PLAYER_0);
    Player(0)->SetPosition(320, 320);
    Player(1)->SetPosition(320, 320);
    g.items->assign(1, cItem(ITEM_AMMO, 320, 320));
    g.CheckItemPickups();
    EXPECT_TRUE(g.items->empty());
    int weapon = 0;
    Player(1)->GetWeapon(&weapon);
    EXPECT_EQ(weapon, WEAPON_MACHINEGUN);
}

// The pick-up looks at neither the dead flag nor the health: 0 becomes 20 and the item is used up,
// but the flag stays set. Health above zero therefore does not mean that a player is alive.
TEST_F(PlayPickups, ADeadPlayerTakesItemsAndStaysDead) {
    cPlayer* player = Player(1);
    player->SetPosition(320, 320);
    player->health = 0;
    player->SetDead(true);
    g.items->assign(1, cItem(ITEM_HEALTH, 320, 320));
    g.CheckItemPickups();
    EXPECT_TRUE(g.items->empty());
    EXPECT_EQ(player->health, 20);
    EXPECT_TRUE(player->IsDead());
}

// The centre is the corner plus 16, divided by 32 for the tile. At x 80 that is 96 / 32 = 3, at 79
// it is 95 / 32 = 2. The player at (100, 112) shares the item's corner tile, but its centre row is
// 128 / 32 = 4, so it takes nothing.
TEST_F(PlayPickups, TheTilesComparedAreTheBoxCentres) {
    // The item at (100, 100) lies on centre tile (3, 3).
    const struct {
        int x, y;
        bool taken;
    } cases[] = {{90, 110, true}, {80, 80, true}, {79, 110, false}, {100, 112, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "player at (" << c.x << ", " << c.y << ")");
        Player(0)->SetPosition(c.x, c.y);
        // assign replaces the whole list, so an item left lying by the case before cannot affect
        // this one.
        g.items->assign(1, cItem(ITEM_SPEED, 100, 100));
        g.CheckItemPickups();
        EXPECT_EQ(g.items->empty(), c.taken);
    }
}

}  // namespace
