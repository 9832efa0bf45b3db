// Player control: the key table of both players, the wall test, firing and
// its sounds, the skill, and the action key (reviving, doors, boxes).

#include "tests/game/test_play_fixture.h"

namespace {

struct KeySet {
    // The rows of KEYS are filled by position, so this order, with right before left, must match
    // theirs.
    int up, down, right, left, fire, skill, action;
};
// Indexed by the place in the player list, not by the character chosen.
constexpr KeySet KEYS[2] = {
    {KEY_W, KEY_S, KEY_D, KEY_A, KEY_H, KEY_J, KEY_K},
    {KEY_UP, KEY_DOWN, KEY_RIGHT, KEY_LEFT, KEY_NUMPAD1, KEY_NUMPAD2, KEY_NUMPAD3},
};

// One row of the key table: the letters of the keys held, the expected step as a sign per axis,
// and the expected facing.
struct DirectionCase {
    const char* keys;  // u d r l
    int dx;
    int dy;
    int direction;  // DIR_UP for none: the facing stays
};
constexpr DirectionCase DIRECTION_CASES[] = {
    {"", 0, 0, DIR_UP},
    {"u", 0, -1, DIR_UP},
    {"d", 0, 1, DIR_DOWN},
    {"r", 1, 0, DIR_RIGHT},
    {"l", -1, 0, DIR_LEFT},
    {"dr", 1, 1, DIR_DOWN_RIGHT},
    {"dl", -1, 1, DIR_DOWN_LEFT},
    {"ur", 1, -1, DIR_UP_RIGHT},
    {"ul", -1, -1, DIR_UP_LEFT},
    // Opposite keys resolve towards down and right.
    {"ud", 0, 1, DIR_DOWN},
    {"rl", 1, 0, DIR_RIGHT},
    {"udrl", 1, 1, DIR_DOWN_RIGHT},
    {"udl", -1, 1, DIR_DOWN_LEFT},
    {"url", 1, -1, DIR_UP_RIGHT},
};

class PlayControl : public PlayTest {
protected:
    void SetUp() override {
        // The base fixture has to be set up before a level can be opened. Two players are present
        // in each test, so Player(1) is available as a partner.
        PlayTest::SetUp();
        OpenLevel(2);
    }

    // Only presses keys and lets none go, so the caller releases the earlier ones first. Any
    // letter other than u, d and r counts as left.
    void PressDirection(const KeySet& keys, const char* which) {
        for (const char* c = which; *c != '\0'; ++c) {
            fake.SetKey(*c == 'u'   ? keys.up
                        : *c == 'd' ? keys.down
                        : *c == 'r' ? keys.right
                                    : keys.left,
                        true);
        }
    }

    // A player standing at (x, y) for a direct call of the player control.
    cPlayer* Stand(size_t index, int x, int y) {
        cPlayer* player = Player(index);
        player->SetPosition(x, y);
        // With the counter at 0 a shot goes off at once; tests of the time between shots set it to
        // something else afterwards.
        player->fireCounter = 0;
        return player;
    }

    int Control(cPlayer* player, int dx, int dy, int direction, bool fire = false,
                bool toggle = false, bool action = false) {
        // Starts at -1, so that a control call that failed to hand back the health would show.
        int health = -1;
        g.UpdatePlayer(player, dx, dy, direction, fire, toggle, action, &health);
        return health;
    }
};

TEST_F(PlayControl, EachPlayersDirectionKeysStepOnlyThatPlayerByTheKeyTable) {
    for (int who = 0; who < 2; ++who) {
        for (const DirectionCase& c : DIRECTION_CASES) {
            SCOPED_TRACE(testing::Message() << "player " << who + 1 << " keys '" << c.keys << "'");
            // Both players go back to their start and face up before each case, so steps don't add
            // up and a facing left over from the last case can't pass for a result.
            Player(0)->SetPosition(224, 2240);
            Player(1)->SetPosition(384, 2240);
            Player(0)->SetDirection(DIR_UP);
            Player(1)->SetDirection(DIR_UP);
            fake.ReleaseAllKeys();
            PressDirection(KEYS[who], c.keys);
            Update();

            int x = 0, y = 0;
            Player(who)->GetPosition(&x, &y);
            // One update moves 2 px on each axis that is pressed. A diagonal gets the full step on
            // both, so "dr" takes player 1 from (224, 2240) to (226, 2242).
            EXPECT_EQ(x, (who == 0 ? 224 : 384) + 2 * c.dx);
            EXPECT_EQ(y, 2240 + 2 * c.dy);
            EXPECT_EQ(Player(who)->direction, c.direction);
            EXPECT_EQ(Player(who)->moving, c.dx != 0 || c.dy != 0);
            int ox = 0, oy = 0;
            Player(1 - who)->GetPosition(&ox, &oy);
            // The partner must stay where it was, which shows that the two key sets don't overlap.
            EXPECT_EQ(ox, who == 0 ? 384 : 224);
            EXPECT_EQ(oy, 2240);
        }
    }
}

TEST_F(PlayControl, FireAndSkillKeysActForTheirOwnPlayerAndTheSkillOnlyOnAPress) {
    for (int who = 0; who < 2; ++who) {
        SCOPED_TRACE(testing::Message() << "player " << who + 1);
        fake.ReleaseAllKeys();
        Update();  // releases fire: the next press fires at once
        g.bullets->clear();

        fake.SetKey(KEYS[who].fire, true);
        Update();
        ASSERT_EQ(g.bullets->size(), 1u);
        int shooter = -1;
        g.bullets->front().GetShooter(&shooter);
        int type = -1;
        Player(who)->GetType(&type);
        // A bullet carries its shooter's character type, not the index in the player list, so the
        // expected value is read from the player.
        EXPECT_EQ(shooter, type);
        fake.SetKey(KEYS[who].fire, false);

        fake.SetKey(KEYS[who].skill, true);
        // The first update sees the key go down and switches the skill on. Holding it changes
        // nothing, and only after an update with the key up does the next press switch it off.
        Update();
        EXPECT_TRUE(Player(who)->IsSkillOn());
        EXPECT_FALSE(Player(1 - who)->IsSkillOn());
        Update();  // still held: no second toggle
        EXPECT_TRUE(Player(who)->IsSkillOn());
        fake.SetKey(KEYS[who].skill, false);
        Update();
        fake.SetKey(KEYS[who].skill, true);
        Update();
        EXPECT_FALSE(Player(who)->IsSkillOn());
        fake.SetKey(KEYS[who].skill, false);
        // Reads the released key, so that the next player's turn starts with no key held.
        Update();
    }
}

// A start position with speed and direction, the walls laid on an otherwise free map, and the
// position and facing expected after one call.
struct WallCase {
    const char* name;
    int x, y, speed, dx, dy, direction;
    std::vector<std::pair<int, int>> walls;  // blocked cells (column, row)
    int expectX, expectY;
    bool moving;
    int expectDirection;
};

// Tiles are 32 px wide, so column 3 begins at x = 96. With the single corner cell (3, 3), x = 66
// at the old y and y = 66 at the old x are both free, so the player goes to (66, 66). A blocked
// axis is refused as a whole and not shortened: from x = 62 a step of 2 arrives at 64, while a
// step of 4 doesn't move at all.
TEST_F(PlayControl, TheWallTestTakesEachAxisFromTheOldPosition) {
    const std::vector<std::pair<int, int>> column3 = {{3, 0}, {3, 1}, {3, 2}, {3, 3}, {3, 4}};
    const std::vector<std::pair<int, int>> corner = {{3, 3}};
    std::vector<std::pair<int, int>> column3AndRow3 = column3;
    column3AndRow3.insert(column3AndRow3.end(), {{0, 3}, {1, 3}, {2, 3}});
    const WallCase cases[] = {
        {"free step", 64, 64, 2, 1, 0, DIR_RIGHT, {}, 66, 64, true, DIR_RIGHT},
        {"diagonal slides along the free axis", 64, 64, 2, 1, 1, DIR_DOWN_RIGHT, column3, 64, 66,
         true, DIR_DOWN_RIGHT},
        {"diagonal blocked on both axes", 64, 64, 2, 1, 1, DIR_DOWN_RIGHT, column3AndRow3, 64, 64,
         false, DIR_UP},
        {"diagonal past a corner", 64, 64, 2, 1, 1, DIR_DOWN_RIGHT, corner, 66, 66, true,
         DIR_DOWN_RIGHT},
        {"speed 2 stops short of a wall 3 px away", 62, 64, 2, 1, 0, DIR_RIGHT, column3, 64, 64,
         true, DIR_RIGHT},
        {"speed 4 looks 4 px ahead", 62, 64, 4, 1, 0, DIR_RIGHT, column3, 62, 64, false, DIR_UP},
        {"nothing walks off the map", 0, 64, 2, -1, 0, DIR_LEFT, {}, 0, 64, false, DIR_UP},
    };
    for (const WallCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears the level's own walls and those of the previous case.
        std::fill(g.scene->walkMap, g.scene->walkMap + MAP_CELLS, static_cast<int>(WALK_FREE));
        for (const auto& wall : c.walls) {
            Walk(wall.first, wall.second) = 0;
        }
        cPlayer* player = Stand(0, c.x, c.y);
        // Differs from each direction the cases ask for, so a facing still up afterwards means the
        // blocked player was not turned.
        player->SetDirection(DIR_UP);
        player->SetSpeed(c.speed);
        Control(player, c.dx, c.dy, c.direction);
        int x = 0, y = 0;
        player->GetPosition(&x, &y);
        EXPECT_EQ(x, c.expectX);
        EXPECT_EQ(y, c.expectY);
        EXPECT_EQ(player->moving, c.moving);
        EXPECT_EQ(player->direction, c.expectDirection);
    }
}

// The weapon, ammunition and counter before one held-fire call, and the sound, ammunition and
// weapon expected after it.
struct ShotCase {
    const char* name;
    int character, weapon, ammo, fireCounter;
    int sound;  // -1: none
    int ammoAfter, weaponAfter;
};

// Ammunition of -1 stands for no count, as with weapons 0 and 1. The machine gun still fires at 0
// rounds; that shot takes the count from 0 to -1 and puts the character's own weapon back.
TEST_F(PlayControl, AShotPlaysItsWeaponsSoundAndTheMachineGunSpendsARound) {
    const ShotCase cases[] = {
        {"weapon 0", CHAR_PLAYER_0, WEAPON_PLAYER_0, -1, 0, SOUND_PLAYER_0_SHOT, -1,
         WEAPON_PLAYER_0},
        {"weapon 1", CHAR_PLAYER_1, WEAPON_PLAYER_1, -1, 0, SOUND_PLAYER_1_SHOT, -1,
         WEAPON_PLAYER_1},
        {"machine gun", CHAR_PLAYER_0, WEAPON_MACHINEGUN, 5, 0, SOUND_MACHINEGUN, 4,
         WEAPON_MACHINEGUN},
        {"last round still fires, then weapon 0", CHAR_PLAYER_0, WEAPON_MACHINEGUN, 0, 0,
         SOUND_MACHINEGUN, -1, WEAPON_PLAYER_0},
        {"held between shots: no bullet, no sound", CHAR_PLAYER_0, WEAPON_MACHINEGUN, 5, 3, -1, 5,
         WEAPON_MACHINEGUN},
    };
    for (const ShotCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Picks the player by character, since the order in the list depends on how the level was
        // opened.
        cPlayer* player = Stand(c.character == Player(0)->type ? 0 : 1, 320, 320);
        player->SetWeapon(c.weapon);
        player->SetAmmo(c.ammo);
        player->fireCounter = c.fireCounter;
        g.bullets->clear();
        const std::vector<int> before = AllPlays();
        // A direction of -1 goes with a step of (0, 0): the player stands still.
        Control(player, 0, 0, -1, true);
        const std::vector<int> after = AllPlays();
        EXPECT_EQ(g.bullets->size(), c.sound < 0 ? 0u : 1u);
        // All sounds are compared, not just the expected one, so an extra or a wrong sound fails
        // as well.
        for (int id = 0; id < NUM_SOUNDS; ++id) {
            EXPECT_EQ(after[id] - before[id], id == c.sound ? 1 : 0) << "sound " << id;
        }
        int ammo = 0, weapon = 0;
        player->GetAmmo(&ammo);
        player->GetWeapon(&weapon);
        EXPECT_EQ(ammo, c.ammoAfter);
        EXPECT_EQ(weapon, c.weaponAfter);
    }
}

struct EnergyCase {
    const char* name;
    int character;
    bool skillOn;
    int energy, fireCounter;
    bool fire, toggle;
    int energyAfter;
    bool skillAfter;
};

// The cost applies to character 1 while the skill is on. Holding fire between shots takes 3000 to
// 2950; with 30 left it stops at 0 and the skill ends. A bullet leaving the gun takes all the
// energy at once. In the last case the shot comes while the skill is still off, so the toggle
// finds 3000 untouched; toggling first would have cost all of it.
TEST_F(PlayControl, FiringWhileHiddenCostsFiftyEnergyPerUpdate) {
    // The clock stands still, so the energy step itself changes nothing.
    const EnergyCase cases[] = {
        {"held between shots", CHAR_PLAYER_1, true, 3000, 3, true, false, 2950, true},
        {"never below zero, and the skill goes off", CHAR_PLAYER_1, true, 30, 3, true, false, 0,
         false},
        {"a bullet empties the energy", CHAR_PLAYER_1, true, 3000, 0, true, false, 0, false},
        {"no fire, no cost", CHAR_PLAYER_1, true, 3000, 3, false, false, 3000, true},
        {"character 0 pays nothing", CHAR_PLAYER_0, true, 3000, 3, true, false, 3000, true},
        {"fire comes before the toggle", CHAR_PLAYER_1, false, 3000, 0, true, true, 3000, true},
    };
    for (const EnergyCase& c : cases) {
        SCOPED_TRACE(c.name);
        cPlayer* player = Stand(c.character == Player(0)->type ? 0 : 1, 320, 320);
        // Written directly rather than toggled, so that the call under test is the only one to act
        // on the skill and the energy.
        player->skillOn = c.skillOn;
        player->SetEnergy(c.energy);
        player->fireCounter = c.fireCounter;
        Control(player, 0, 0, -1, c.fire, c.toggle);
        int energy = -1;
        player->GetEnergy(&energy);
        EXPECT_EQ(energy, c.energyAfter);
        EXPECT_EQ(player->IsSkillOn(), c.skillAfter);
    }
}

TEST_F(PlayControl, TheToggleSoundsOnBothWaysAndTheHealthIsHandedBack) {
    cPlayer* player = Stand(0, 320, 320);
    player->health = 37;
    const int before = Plays(SOUND_SKILL);
    // The health comes back through the pointer that Control() passes on, unchanged by the toggle.
    EXPECT_EQ(Control(player, 0, 0, -1, false, true), 37);
    EXPECT_TRUE(player->IsSkillOn());
    Control(player, 0, 0, -1, false, true);
    EXPECT_FALSE(player->IsSkillOn());
    EXPECT_EQ(Plays(SOUND_SKILL) - before, 2);
}

// The distance counts in tiles along one axis at a time: one column or one row away is near
// enough, one of each is not.
TEST_F(PlayControl, ThePartnerComesBackOnTheSameTileOrAStraightNeighbourOnly) {
    const struct {
        int dc, dr;
        bool revived;
    } cases[] = {{0, 0, true},  {1, 0, true},  {-1, 0, true}, {0, 1, true},
                 {0, -1, true}, {1, 1, false}, {2, 0, false}, {-1, -1, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "partner at (" << c.dc << ", " << c.dr << ")");
        cPlayer* player = Stand(0, 320, 320);  // tile (10, 10)
        cPlayer* partner = Player(1);
        partner->SetPosition((10 + c.dc) * 32, (10 + c.dr) * 32);
        // Health and the dead flag are separate, so both are set for each case; an earlier case
        // may have revived the partner.
        partner->health = 0;
        partner->SetDead(true);
        int health = 0;
        g.UpdatePlayerWithPartner(player, partner, 0, 0, -1, false, false, true, &health);
        EXPECT_EQ(partner->IsDead(), !c.revived);
        // A revived partner returns with 26 health, and one out of reach keeps 0.
        EXPECT_EQ(partner->health, c.revived ? 26 : 0);
    }
}

TEST_F(PlayControl, ReviveNeedsTheActionKeyAndAPartner) {
    cPlayer* player = Stand(0, 320, 320);
    cPlayer* partner = Player(1);
    partner->SetPosition(352, 320);
    partner->health = 0;
    partner->SetDead(true);
    int health = 0;
    // First without the key but with the partner next to the player, then with the key but through
    // the call that knows no partner. Each lacks one of the two conditions.
    g.UpdatePlayerWithPartner(player, partner, 0, 0, -1, false, false, false, &health);
    EXPECT_TRUE(partner->IsDead());
    Control(player, 0, 0, -1, false, false, true);  // the one-player control has no partner
    EXPECT_TRUE(partner->IsDead());
    EXPECT_EQ(partner->health, 0);
}

// A walk value for one map cell; column and row are in tiles.
struct Cell {
    int column, row, walk;
};

struct ActionCase {
    const char* name;
    int character;
    int column, row;           // the player's tile
    std::vector<Cell> cells;   // laid before the press
    std::vector<Cell> opened;  // of those, the ones open afterwards
};

// A press looks for one door and one box separately, so it can open both. Between them the cases
// fix the search order: right before left, left before below, below before above.
TEST_F(PlayControl, TheActionKeyOpensTheFirstNeighbouringDoorAndBox) {
    constexpr int P0 = CHAR_PLAYER_0;
    constexpr int P1 = CHAR_PLAYER_1;
    constexpr int D = WALK_DOOR;
    constexpr int B = WALK_BOX;
    const ActionCase cases[] = {
        {"character 1 opens a door", P1, 10, 10, {{11, 10, D}}, {{11, 10, D}}},
        {"character 0 does not", P0, 10, 10, {{11, 10, D}}, {}},
        {"the right door before the left", P1, 10, 10, {{11, 10, D}, {9, 10, D}}, {{11, 10, D}}},
        {"the box below before above", P0, 10, 10, {{10, 9, B}, {10, 11, B}}, {{10, 11, B}}},
        {"a left box before one below", P0, 10, 10, {{10, 11, B}, {9, 10, B}}, {{9, 10, B}}},
        {"a door and a box", P1, 10, 10, {{10, 9, B}, {11, 10, D}}, {{10, 9, B}, {11, 10, D}}},
        {"diagonal cells are not neighbours", P1, 10, 10, {{11, 11, B}, {9, 9, D}}, {}},
        // Beyond the left and right edges a row index would wrap into the
        // neighbouring row: those cells are not neighbours.
        {"no neighbour left of column 0", P0, 0, 10, {{59, 9, B}}, {}},
        {"no neighbour right of column 59", P0, 59, 10, {{0, 11, B}}, {}},
        {"no neighbour above row 0", P1, 5, 0, {}, {}},
        {"no neighbour below row 74", P1, 5, 74, {}, {}},
    };
    for (const ActionCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::fill(g.scene->walkMap, g.scene->walkMap + MAP_CELLS, static_cast<int>(WALK_FREE));
        for (const Cell& cell : c.cells) {
            Walk(cell.column, cell.row) = cell.walk;
            // Any value but 0 would do: opening a cell sets its object to 0, and 7 shows that it
            // was left alone.
            Object(cell.column, cell.row) = 7;
        }
        cPlayer* player = Stand(c.character == Player(0)->type ? 0 : 1, c.column * 32, c.row * 32);
        const int doors = Plays(SOUND_DOOR_OPEN);
        const int boxes = Plays(SOUND_OPEN_BOX);
        Control(player, 0, 0, -1, false, false, true);
        int doorsOpened = 0, boxesOpened = 0;
        for (const Cell& cell : c.cells) {
            // A cell counts as opened if its position is listed, so the walk value in the opened
            // list is not compared.
            const bool open = std::any_of(c.opened.begin(), c.opened.end(), [&](const Cell& o) {
                return o.column == cell.column && o.row == cell.row;
            });
            SCOPED_TRACE(testing::Message() << "cell " << cell.column << "," << cell.row);
            EXPECT_EQ(Walk(cell.column, cell.row), open ? WALK_FREE : cell.walk);
            EXPECT_EQ(Object(cell.column, cell.row), open ? 0 : 7);
            // The condition covers the whole "open and door" test, so closed cells add nothing to
            // the expected number of sounds.
            doorsOpened += open && cell.walk == D ? 1 : 0;
            boxesOpened += open && cell.walk == B ? 1 : 0;
        }
        // One sound per opened door region and box.
        EXPECT_EQ(Plays(SOUND_DOOR_OPEN) - doors, doorsOpened);
        EXPECT_EQ(Plays(SOUND_OPEN_BOX) - boxes, boxesOpened);
    }
}

TEST_F(PlayControl, AnActionHeldOnAnOpenedCellDoesNothingMore) {
    Walk(11, 10) = WALK_BOX;
    cPlayer* player = Stand(0, 320, 320);
    const int boxes = Plays(SOUND_OPEN_BOX);
    Control(player, 0, 0, -1, false, false, true);
    // The first call has made the cell free, so this one finds no box there and plays no second
    // sound.
    Control(player, 0, 0, -1, false, false, true);
    EXPECT_EQ(Plays(SOUND_OPEN_BOX) - boxes, 1);
}

}  // namespace
