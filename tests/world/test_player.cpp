/*
 * Checks the player's movement, firing, skill energy and sprite choice, calling each step directly
 * without a game loop. Energy follows elapsed ticks, so those tests swap in a clock they set
 * themselves, while firing and animation are paced by the number of calls. The parts meet in the
 * skill: a shot can empty the energy, and the next energy update then switches the skill off.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "core/Types.h"
#include "platform/TickCounter.h"
#include "world/Player.h"
#include "world/Scene.h"

#include "sprite_frame.h"

namespace {

// A clock the test moves by hand.
class PlayerClock : public ::testing::Test {
protected:
    void SetUp() override {
        // The function reads the member at each call, so assigning to now is all a test does to
        // move time.
        SetTickSource([this] { return now; });
    }
    // The installed function holds a pointer to this fixture, so it must be removed before the
    // fixture is destroyed.
    void TearDown() override { SetTickSource({}); }

    uint32_t now = 1000;
};

// Both characters share all starting values except the weapon. The fire counter starts at 1 and
// not 0, so a new player has to wait for its first shot, as the firing test below shows.
TEST(PlayerSetup, DefaultsByCharacter) {
    cPlayer zero(CHAR_PLAYER_0, 224, 2240);
    cPlayer one(CHAR_PLAYER_1, 256, 2240);
    EXPECT_EQ(zero.weapon, WEAPON_PLAYER_0);
    EXPECT_EQ(one.weapon, WEAPON_PLAYER_1);
    for (const cPlayer* p : {&zero, &one}) {
        EXPECT_EQ(p->health, 100);
        EXPECT_EQ(p->speed, 2);
        EXPECT_EQ(p->fireDelay, 20);
        EXPECT_EQ(p->fireCounter, 1);
        EXPECT_EQ(p->direction, DIR_UP);
        EXPECT_EQ(p->ammo, -1);
        EXPECT_EQ(p->animFrame, 1);
        EXPECT_EQ(p->energy, 3000);
        EXPECT_EQ(p->maxEnergy, 3000);
        EXPECT_FALSE(p->skillOn);
        EXPECT_FALSE(p->dead);
    }
}

// Both axes move by the full speed on a diagonal: from (100, 200) at speed 2 to (98, 202). The
// changed speed counts from the next move, 98 + 4 = 102.
TEST(PlayerMove, SetsFacingAndStepsBySpeed) {
    cPlayer player(CHAR_PLAYER_0, 100, 200);
    player.Move(DIR_DOWN_LEFT, -1, 1);
    EXPECT_EQ(player.direction, DIR_DOWN_LEFT);
    EXPECT_EQ(player.x, 98);
    EXPECT_EQ(player.y, 202);
    player.SetSpeed(4);
    player.Move(DIR_RIGHT, 1, 0);
    EXPECT_EQ(player.direction, DIR_RIGHT);
    EXPECT_EQ(player.x, 102);
    EXPECT_EQ(player.y, 202);
}

// Fire is called on each update while the button is held and shoots only when the delay of 20 has
// run out. HasFired must agree with the output flag on every call, not just on those that shoot.
TEST(PlayerFire, HeldFromTheStartFiresEveryTwentiethUpdate) {
    cPlayer player(CHAR_PLAYER_0, 100, 200);
    std::vector<cBullet> bullets;
    std::vector<int> shotUpdates;
    for (int update = 1; update <= 60; ++update) {
        bool shot = false;
        player.Fire(&bullets, &shot);
        EXPECT_EQ(player.HasFired(), shot);
        if (shot) {
            shotUpdates.push_back(update);
        }
    }
    EXPECT_EQ(shotUpdates, (std::vector<int>{20, 40, 60}));
    ASSERT_EQ(bullets.size(), 3u);

    // A player that never moved shoots straight up from the middle of its box.
    float bx = 0;
    float by = 0;
    float dx = 0;
    float dy = 0;
    int weapon = -1;
    int shooter = -1;
    bullets[0].GetPosition(&bx, &by);
    bullets[0].GetDirection(&dx, &dy);
    bullets[0].GetWeapon(&weapon);
    bullets[0].GetShooter(&shooter);
    // A 20 pixel bullet centred in the 32 pixel box sits (32 - 20) / 2 = 6 pixels in, hence 106
    // and 206. Up is negative y.
    EXPECT_FLOAT_EQ(bx, 106.0f);
    EXPECT_FLOAT_EQ(by, 206.0f);
    EXPECT_FLOAT_EQ(dx, 0.0f);
    EXPECT_FLOAT_EQ(dy, -1.0f);
    EXPECT_EQ(weapon, WEAPON_PLAYER_0);
    EXPECT_EQ(shooter, CHAR_PLAYER_0);
}

// Two held updates leave the first shot far off. NoFire makes one ready and clears the fired
// state, so the next press shoots without waiting, and after that the full delay of 20 applies
// again.
TEST(PlayerFire, ReleaseMakesTheNextPressFireAtOnce) {
    cPlayer player(CHAR_PLAYER_1, 100, 200);
    std::vector<cBullet> bullets;
    bool shot = false;
    player.Fire(&bullets, &shot);
    player.Fire(&bullets, &shot);
    ASSERT_FALSE(shot);
    player.NoFire();
    EXPECT_FALSE(player.HasFired());
    player.Fire(&bullets, &shot);
    EXPECT_TRUE(shot);
    ASSERT_EQ(bullets.size(), 1u);
    // Then once per fire delay again.
    int next = 0;
    for (int update = 1; update <= 20 && next == 0; ++update) {
        player.Fire(&bullets, &shot);
        if (shot) {
            next = update;
        }
    }
    EXPECT_EQ(next, 20);
}

TEST_F(PlayerClock, NewPlayerStartsItsEnergyClockNow) {
    now = 777;
    cPlayer player(CHAR_PLAYER_0, 0, 0);
    EXPECT_EQ(player.lastTick, 777u);
}

// Energy falls by one per tick while the skill is on and rises by one per tick while it is off,
// kept between 0 and the maximum. Reaching 0 switches the skill off, even when no time has passed.
// The elapsed time is an unsigned difference: 0x100 - 0xFFFFFF00 wraps to 512, leaving 3000 - 512
// = 2488. Treated as signed, the long pause would be negative and add energy instead of draining
// it.
TEST_F(PlayerClock, EnergyStep) {
    struct Case {
        const char* name;
        bool skillOn;
        int energy;
        int maxEnergy;
        uint32_t lastTick;
        uint32_t now;
        int energyAfter;
        bool skillAfter;
    };
    const Case cases[] = {
        {"drains", true, 3000, 3000, 1000, 1500, 2500, true},
        {"drained exactly", true, 500, 3000, 1000, 1500, 0, false},
        {"drained past zero", true, 500, 3000, 1000, 5000, 0, false},
        {"switched on empty", true, 0, 3000, 50, 50, 0, false},
        {"refills", false, 1000, 3000, 1000, 2500, 2500, false},
        {"refill capped", false, 2900, 3000, 0, 1000, 3000, false},
        {"full stays", false, 3000, 3000, 100, 9000, 3000, false},
        {"upgraded cap", false, 3000, 6000, 0, 2000, 5000, false},
        {"drains over the wrap", true, 3000, 3000, 0xFFFFFF00u, 0x100u, 2488, true},
        {"refills over the wrap", false, 0, 6000, 0xFFFFFFF0u, 0x10u, 32, false},
        {"long pause drains", true, 3000, 3000, 0, 0xF0000000u, 0, false},
    };
    for (const Case& c : cases) {
        // Must be set before the player is built, since the constructor takes its last tick from
        // the clock.
        now = c.lastTick;
        cPlayer player(CHAR_PLAYER_1, 0, 0);
        player.skillOn = c.skillOn;
        player.energy = c.energy;
        player.maxEnergy = c.maxEnergy;
        now = c.now;
        player.UpdateSkillEnergy();
        EXPECT_EQ(player.energy, c.energyAfter) << c.name;
        EXPECT_EQ(player.IsSkillOn(), c.skillAfter) << c.name;
        // The last tick moves forward even when energy is full or empty, so idle time isn't
        // counted again later.
        EXPECT_EQ(player.lastTick, c.now) << c.name;
    }
}

// For the hiding character a shot costs all its energy but doesn't end the skill itself. That
// happens in UpdateSkillEnergy, which has to run after Fire for the character to show in the same
// update. The clock stands still here, so the loss can't come from draining.
TEST_F(PlayerClock, HiddenCharacterFiringLosesItsSkillInTheSameUpdate) {
    cPlayer player(CHAR_PLAYER_1, 0, 0);
    player.ToggleSkill();
    // Makes a shot ready, or the first Fire would only count down.
    player.NoFire();
    std::vector<cBullet> bullets;
    bool shot = false;
    player.Fire(&bullets, &shot);
    EXPECT_TRUE(shot);
    EXPECT_EQ(player.energy, 0);
    player.UpdateSkillEnergy();
    EXPECT_FALSE(player.IsSkillOn());

    // The shielded character keeps its energy when it fires.
    cPlayer shielded(CHAR_PLAYER_0, 0, 0);
    shielded.ToggleSkill();
    shielded.NoFire();
    shielded.Fire(&bullets, &shot);
    EXPECT_EQ(shielded.energy, 3000);
}

class PlayerFrame : public SpriteFrame {
protected:
    PlayerFrame() {
        // A scroll other than zero makes the screen position differ from the world position, so
        // mixing them up would be noticed: 250 - 100 = 150 and 1300 - 1000 = 300.
        scene.scrollX = 100;
        scene.scrollY = 1000;
    }
};

// The column is the animation frame, 1 for a new player, plus three cells for CHAR_PLAYER_1: (3 +
// 1) * 32 = 128. The rows run down, left, right, up, with diagonals using the left or right row.
// An active skill adds 128, so up becomes 96 + 128 = 224. Death uses the row at 256 whatever the
// facing or skill.
TEST_F(PlayerFrame, SheetCellByTypeFacingSkillAndDeath) {
    struct Case {
        int type, direction;
        bool skill, dead;
        int left, top;
    };
    const Case cases[] = {
        {CHAR_PLAYER_0, DIR_DOWN, false, false, 32, 0},
        {CHAR_PLAYER_0, DIR_LEFT, false, false, 32, 32},
        {CHAR_PLAYER_0, DIR_UP_LEFT, false, false, 32, 32},
        {CHAR_PLAYER_0, DIR_DOWN_LEFT, false, false, 32, 32},
        {CHAR_PLAYER_1, DIR_RIGHT, false, false, 128, 64},
        {CHAR_PLAYER_1, DIR_UP_RIGHT, false, false, 128, 64},
        {CHAR_PLAYER_1, DIR_DOWN_RIGHT, false, false, 128, 64},
        {CHAR_PLAYER_1, DIR_UP, false, false, 128, 96},
        {CHAR_PLAYER_0, DIR_DOWN, true, false, 32, 128},
        {CHAR_PLAYER_1, DIR_UP, true, false, 128, 224},
        {CHAR_PLAYER_0, DIR_LEFT, true, true, 32, 256},
        {CHAR_PLAYER_1, DIR_UP, false, true, 128, 256},
    };
    for (const Case& c : cases) {
        cPlayer player(c.type, 250, 1300);
        player.direction = c.direction;
        player.skillOn = c.skill;
        player.dead = c.dead;
        Rect source{};
        int sx = 0;
        int sy = 0;
        player.GetFrame(&source, &sx, &sy, &scene);
        EXPECT_EQ(source.left, c.left) << c.type << " " << c.direction;
        EXPECT_EQ(source.top, c.top) << c.type << " " << c.direction;
        EXPECT_EQ(source.right, c.left + 32);
        EXPECT_EQ(source.bottom, c.top + 32);
        EXPECT_EQ(sx, 150);
        EXPECT_EQ(sy, 300);
    }
}

// The cycle swings back and forth through the middle frame instead of jumping from 2 to 0.
TEST_F(PlayerFrame, WalkCycleIsOneTwoOneZeroEveryFiveDraws) {
    cPlayer player(CHAR_PLAYER_1, 0, 0);
    player.SetMoving(true);
    EXPECT_EQ(Frames(&player, 30), Paced({1, 2, 1, 0, 1, 2}, 5));
}

TEST_F(PlayerFrame, StoppingShowsTheLastFrameOnceThenRests) {
    cPlayer player(CHAR_PLAYER_0, 0, 0);
    player.SetMoving(true);
    // The frame advances at the end of the fifth draw, so that draw still shows 1 and the next one
    // would show 2.
    Frames(&player, 5);  // now on frame 2, walking forwards
    player.SetMoving(false);
    // The first draw after stopping still shows the old frame and only then resets to 1. The swing
    // direction survives the rest, so the next walk goes to 0 after 1.
    EXPECT_EQ(Frames(&player, 3), (std::vector<int>{2, 1, 1}));
    EXPECT_EQ(player.animTick, 0);
    // The next walk goes on the other way round.
    player.SetMoving(true);
    EXPECT_EQ(Frames(&player, 10), Paced({1, 0}, 5));
}

// The slow pace belongs to a dead player at rest. The moving flag takes precedence over death, so
// whoever stops a fallen player must clear it to get the slow pace.
TEST_F(PlayerFrame, DeadPlayerPacesAtTwentyFiveUnlessStillMoving) {
    cPlayer lying(CHAR_PLAYER_0, 0, 0);
    lying.dead = true;
    EXPECT_EQ(Frames(&lying, 75), Paced({1, 2, 1}, 25));

    cPlayer fellWalking(CHAR_PLAYER_0, 0, 0);
    fellWalking.dead = true;
    fellWalking.SetMoving(true);
    EXPECT_EQ(Frames(&fellWalking, 15), Paced({1, 2, 1}, 5));
}

TEST_F(PlayerFrame, FrozenOnTheWinScreen) {
    cPlayer player(CHAR_PLAYER_0, 300, 1200);
    player.SetMoving(true);
    // Seven draws end partway through a step, so a counter that kept running would show up as well
    // as a changed frame.
    Frames(&player, 7);
    const int frame = player.animFrame;
    const int tick = player.animTick;
    gameState = STATE_WIN;
    Rect source{};
    int sx = 0;
    int sy = 0;
    for (int i = 0; i < 10; ++i) {
        player.GetFrame(&source, &sx, &sy, &scene);
    }
    EXPECT_EQ(player.animFrame, frame);
    EXPECT_EQ(player.animTick, tick);
    EXPECT_EQ(source.left, frame * 32);
    // Only the animation stands still; the cell and the screen position are still filled in, here
    // 300 - 100 and 1200 - 1000.
    EXPECT_EQ(sx, 200);
    EXPECT_EQ(sy, 200);
}

}  // namespace
