/*
 * Renders whole frames on the fake platform and checks what reached the device: the order of the
 * layers, the screen for each game state, the frame's call sequence, which frames move the
 * animations, and what happens when calls fail. The fixture puts at least one of everything
 * drawable in view, and each recorded draw is turned into a short name so that a frame can be
 * compared as a list of names. The recorded calls must be cleared before a frame whose draws are
 * checked, or earlier ones would be counted with it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "input/Mouse.h"
#include "platform/InputSystem.h"
#include "tests/graphics/test_draw_fixture.h"
#include "world/Bullet.h"
#include "world/Explosion.h"
#include "world/Item.h"

namespace drawtest {
namespace {

// Adds to DrawTest what Render needs besides the scene: a mouse on an input system, and lists of
// items, bullets and explosions.
class FrameTest : public DrawTest {
protected:
    void SetUp() override {
        DrawTest::SetUp();
        // Render opens its own sprite batch, so the one from the base class must be closed first.
        // This also keeps the base TearDown from ending it a second time.
        EndBatch();
        ASSERT_TRUE(Succeeded(fake.CreateInputSystem(INPUT_VERSION, &input)));
        mouse = std::make_unique<cMouse>(input, fake.TestWindow(), true);
        // The view starts at row 1920 / 32 = 60 and is 480 px high, so everything placed below, at
        // y 2000 to 2100, is on the screen.
        SetScroll(0, 1920);
        // Base tile 1, object tile 2, over tile 3: a draw's tile tells its layer.
        std::fill(scene.objectMap, scene.objectMap + MAP_CELLS, 2);
        std::fill(scene.overMap, scene.overMap + MAP_CELLS, 3);
        AddPlayer(CHAR_PLAYER_0, 200, 2100);
        cEnemy* enemy = AddEnemy(CHAR_GUNNER, 300, 2100);
        // An enemy in this state has a sign drawn with it, which gives the frame its "sign" part.
        enemy->enemyState = ENEMY_SEARCH;
        items.push_back(cItem(ITEM_AMMO, 100, 2000));
        bullets.push_back(cBullet(150, 2000, DIR_UP, WEAPON_PLAYER_0, CHAR_PLAYER_0));
        explosions.push_back(cExplosion(250, 2000, EXPLOSION_IMPACT));
        fake.SetTime(100000);
        // Setting up makes calls of its own; dropping them leaves a record of the frame alone.
        fake.ClearCalls();
    }

    // The mouse was made on the input system, so it goes first, and the platform objects of the
    // base class go last. input can be null here, since TearDown also runs when an assertion in
    // SetUp has failed.
    void TearDown() override {
        mouse.reset();
        if (input != nullptr) {
            input->Release();
        }
        DrawTest::TearDown();
    }

    bool RenderLevel() {
        return layer.Render(mouse.get(), &scene, &players, &enemies, &bullets, &explosions, &items);
    }

    // What a draw belongs to, by its image and, for shared images, its cell.
    static std::string Part(const FakeDraw& d) {
        if (d.file == kTiles) {
            const char* layers[] = {"base", "object", "over"};
            // Tile n is cut from the sheet at (n - 1) * 32, so tiles 1, 2 and 3 have their tops at
            // 0, 32 and 64 and give index 0, 1 and 2. This works only with the three fill values
            // from SetUp; a higher tile would read past the array.
            return layers[d.source.top / 32];
        }
        if (d.file == kCharacters) {
            // The HUD draws from the character image too, so its two fixed places, 32 px in from
            // the left and right edges, are tested first. The level's figures stand elsewhere: the
            // player is at screen (200, 180).
            if (d.y == 32.0f && (d.x == 32.0f || d.x == 576.0f)) {
                return "hud";
            }
            // Each character takes 96 px of the sheet's width, so the left edge divided by 96
            // gives its type. The types below CHAR_GUNNER are the players.
            return d.source.left / 96 < CHAR_GUNNER ? "player" : "enemy";
        }
        if (d.file == kHealth || d.file == kLowHealth || d.file == kEnergy || d.file == kAmmo) {
            return "hud";
        }
        if (d.file == kItems) {
            return "item";
        }
        if (d.file == kBullets) {
            return "bullet";
        }
        if (d.file == kExplosion) {
            return "explosion";
        }
        if (d.file == kQuery || d.file == kExclamation || d.file == kWtf) {
            return "sign";
        }
        // Full-screen pictures and the cursor keep their path as name, and the expected lists use
        // the same paths.
        return d.file;
    }

    // The parts of the frame in the order they were drawn, runs merged.
    std::vector<std::string> Parts() const {
        // Only neighbouring draws are merged. A layer drawn in two separate turns appears twice in
        // the list, so a wrong order cannot hide.
        std::vector<std::string> parts;
        for (const FakeDraw& d : Draws()) {
            std::string part = Part(d);
            if (parts.empty() || parts.back() != part) {
                parts.push_back(part);
            }
        }
        return parts;
    }

    // Released by TearDown; the mouse is built on it and must be gone by then.
    cInputSystem* input = nullptr;
    std::unique_ptr<cMouse> mouse;
    std::vector<cItem> items;
    std::vector<cBullet> bullets;
    std::vector<cExplosion> explosions;
};

// Later draws cover earlier ones, so the over layer hides figures and explosions, and the HUD lies
// on top of everything.
TEST_F(FrameTest, DrawGameLaysTheLevelBottomToTop) {
    EXPECT_TRUE(RenderLevel());
    const std::vector<std::string> expected = {"base",  "object", "item",      "bullet", "player",
                                               "enemy", "sign",   "explosion", "over",   "hud"};
    EXPECT_EQ(Parts(), expected);
}

TEST_F(FrameTest, EachStateShowsItsScreenAndTheCursorWhereTheMouseIsWorked) {
    struct Case {
        int state;
        std::vector<std::string> parts;  // runs of the frame, the cursor included
    };
    const std::string level[] = {"base",  "object", "item",      "bullet", "player",
                                 "enemy", "sign",   "explosion", "over",   "hud"};
    // Losing and winning show the complete level with one picture over it, so their lists are the
    // play list plus one entry, without a cursor.
    std::vector<std::string> play(std::begin(level), std::end(level));
    std::vector<std::string> lose = play;
    lose.push_back("./resources/menu/youlose.png");
    std::vector<std::string> win = play;
    win.push_back("./resources/menu/youwin.png");
    const std::vector<Case> cases = {
        {STATE_MAIN_MENU, {"./resources/menu/main.png", kMouse}},
        {STATE_PLAY, play},
        {STATE_SETTINGS, {"./resources/menu/settings.png", kMouse}},
        {STATE_DIFFICULTY, {"./resources/menu/difficulty.png", kMouse}},
        {STATE_CONTROLS, {"./resources/menu/controls.png", kMouse}},
        {STATE_CREDITS, {"./resources/menu/credits.png", kMouse}},
        {STATE_CHAR_SELECT_1P, {"./resources/menu/charselection.png", kMouse}},
        {STATE_CHAR_SELECT_2P, {"./resources/menu/charselection.png", kMouse}},
        {STATE_PAUSE, {"./resources/menu/pause.png", kMouse}},
        {STATE_LOSE, lose},
        {STATE_WIN, win},
        {11, {kMouse}},
        {-1, {kMouse}},
    };
    // Close to the bottom right corner, so the 32 px cursor reaches past the 640 by 480 screen.
    // The checks below expect it at this exact place and with its full cell, neither moved nor
    // cut.
    mouse->x = 630;
    mouse->y = 470;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.state);
        gameState = c.state;
        fake.ClearCalls();
        const bool levelState =
            c.state == STATE_PLAY || c.state == STATE_LOSE || c.state == STATE_WIN;
        // Outside the level states the level need not exist.
        const bool result = levelState ? RenderLevel()
                                       : layer.Render(mouse.get(), nullptr, nullptr, nullptr,
                                                      nullptr, nullptr, nullptr);
        EXPECT_TRUE(result);
        EXPECT_EQ(Parts(), c.parts);
        // Every case expects at least one part, the unknown states 11 and -1 included, which draw
        // only the cursor; back() relies on there being a draw.
        const FakeDraw& last = Draws().back();
        if (last.file == kMouse) {
            EXPECT_EQ(last.x, 630.0f);
            EXPECT_EQ(last.y, 470.0f);
            EXPECT_EQ(last.source.right, 32);
            EXPECT_EQ(last.source.bottom, 32);
        } else if (!c.parts.empty() && c.parts.back().find("/menu/") != std::string::npos) {
            EXPECT_FALSE(last.hasSource);  // a whole image at the corner
            EXPECT_EQ(last.x, 0.0f);
            EXPECT_EQ(last.y, 0.0f);
        }
        // Two parts mean a screen and the cursor, so the first draw is the screen: a whole image
        // in its own colours. The unknown states have one part and are left out.
        if (!levelState && c.parts.size() == 2) {
            EXPECT_FALSE(Draws().front().hasSource);
            EXPECT_EQ(Draws().front().color, kOpaque);
        }
    }
}

// The single draws are filtered out, so the list shows the frame around them. Comparing it whole
// also catches a second batch or a call in the wrong place.
TEST_F(FrameTest, AFrameClearsToBlackDrawsInOneBlendedBatchAndPresents) {
    gameState = STATE_MAIN_MENU;
    EXPECT_TRUE(RenderLevel());
    std::vector<std::string> frame;
    for (const FakeCall& call : fake.Calls()) {
        if (call.name != "Sprite.Draw") {
            frame.push_back(call.name + "(" + call.args + ")");
        }
    }
    const std::vector<std::string> expected = {"Device.Clear(0xFF000000)", "Device.BeginScene()",
                                               "Sprite.Begin(0x10)",       "Sprite.End()",
                                               "Device.EndScene()",        "Device.Present()"};
    EXPECT_EQ(frame, expected);
}

// Animations and notice stamps move only in frames that draw the level.
TEST_F(FrameTest, TheLevelStandsStillUnlessItIsDrawn) {
    auto* enemy = static_cast<cEnemy*>(enemies[0]);
    // The stamp is set when a drawn frame finds that the state differs from the previous one. This
    // change waits through the two frames that do not draw the level.
    enemy->prevEnemyState = ENEMY_IDLE;
    enemy->enemyState = ENEMY_CHASE;
    // Play comes last on purpose: the clock goes from 100000 to 103000 by then, and the stamp must
    // hold the later time, not that of the paused frame.
    for (int state : {STATE_PAUSE, STATE_MAIN_MENU, STATE_PLAY}) {
        SCOPED_TRACE(state);
        gameState = state;
        const int bob = items[0].bobCounter;
        const int tick = explosions[0].tick;
        fake.AdvanceTime(1000);
        // The level is passed in for every state, so it stands still because of the state and not
        // because it is absent.
        RenderLevel();
        const bool drawn = state == STATE_PLAY;
        EXPECT_EQ(items[0].bobCounter, drawn ? bob + 1 : bob);
        // A drawn frame moves an explosion on by 3 ticks, but an item's bobbing by 1.
        EXPECT_EQ(explosions[0].tick, drawn ? tick + 3 : tick);
        EXPECT_EQ(enemy->enemyTimeKnowYou, drawn ? fake.Time() : 0u);
    }
}

// Failed device calls are not reported to the caller, neither one by one nor all together as here.
TEST_F(FrameTest, RenderIsTrueWhateverTheDeviceAnswers) {
    for (const char* call : {"Device.Clear", "Device.BeginScene", "Sprite.Begin", "Sprite.Draw",
                             "Sprite.End", "Device.EndScene", "Device.Present"}) {
        fake.FailAlways(call, ERROR_FAILED);
    }
    for (int state : {STATE_MAIN_MENU, STATE_PLAY, STATE_WIN}) {
        gameState = state;
        EXPECT_TRUE(RenderLevel()) << state;
    }
    fake.ClearFailures();
    // A sprite that could not be made leaves the frame black.
    layer.sprite->Release();
    // The pointer must be null after the release, as Render goes by it to leave out the drawing.
    // The base TearDown does not use the sprite either, because EndBatch has marked the batch as
    // closed.
    layer.sprite = nullptr;
    fake.ClearCalls();
    EXPECT_TRUE(RenderLevel());
    EXPECT_TRUE(Draws().empty());
    // The frame is still shown, once, although nothing was drawn in it.
    EXPECT_EQ(fake.CallCount("Device.Present"), 1);
}

}  // namespace
}  // namespace drawtest
