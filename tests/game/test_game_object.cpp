/*
 * Follows a cGame through Init, frames and Shutdown on the fake platform. The start tests let
 * calls succeed or fail and compare the log's lines, the calls made and the objects left alive.
 * The frame tests set gameState and call Process or Render directly, then look at the sound layer.
 * gameState is global, so GameStartTest sets it before and after its tests, while the log watch
 * measures what was added since its own start.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/Types.h"
#include "game/Game.h"
#include "input/Mouse.h"
#include "sound/SoundLayer.h"
#include "test_play_fixture.h"
#include "tests/fake/FakePlatform.h"
#include "tests/fake/LogWatch.h"
#include "world/Scene.h"

namespace {

// A game object that the test starts itself.
class GameStartTest : public testing::Test {
protected:
    void SetUp() override { gameState = STATE_MAIN_MENU; }
    void TearDown() override {
        // Runs even after a failed assertion or a Shutdown in the test, so Shutdown has to bear
        // being called again.
        g.Shutdown();
        EXPECT_TRUE(fake.LiveObjects().empty())
            << "left after the shutdown: " << testing::PrintToString(fake.LiveObjects());
        gameState = STATE_MAIN_MENU;
    }

    int Index(const std::string& name) {
        const std::vector<std::string> names = fake.CallNames();
        for (size_t i = 0; i < names.size(); ++i) {
            if (names[i] == name) {
                return static_cast<int>(i);
            }
        }
        return -1;
    }

    cFakePlatform fake;
    cLogWatch log;
    cGame g;
};

TEST_F(GameStartTest, ACleanStartLogsNothingAndStartsTheLayersInOrder) {
    ASSERT_TRUE(g.Init(fake.TestWindow(), false));
    EXPECT_EQ(log.Text(), "");

    // The chain starts from an index of at least 0, so a call that was not made, with its -1,
    // breaks one of the comparisons.
    const int video = Index("CreateVideoSystem");
    const int input = Index("CreateInputSystem");
    const int sound = Index("CreateSoundDevice");
    const int textures = Index("Device.CreateTextureFromFile");
    ASSERT_GE(video, 0);
    EXPECT_LT(video, input);
    EXPECT_LT(input, sound);
    EXPECT_LT(sound, textures);
    for (int id = 0; id < NUM_SOUNDS; ++id) {
        EXPECT_NE(g.soundLayer.soundBuffers[id], nullptr) << "sound " << id;
    }

    // The window flag reaches only the graphics layer; the mouse is exclusive anyway.
    ASSERT_NE(fake.VideoDevice(), nullptr);
    EXPECT_TRUE(fake.VideoDevice()->params.windowed);
    ASSERT_NE(fake.Mouse(), nullptr);
    EXPECT_TRUE(fake.Mouse()->cooperativeFlags & INPUT_COOP_EXCLUSIVE);
    // The middle of a 640 x 480 picture: 640 / 2 = 320 and 480 / 2 = 240.
    EXPECT_EQ(g.inputLayer.GetMouse()->x, 320);
    EXPECT_EQ(g.inputLayer.GetMouse()->y, 240);
    EXPECT_EQ(g.scene, nullptr);
}

// Each case on a platform of its own.
TEST(GameStartFailure, EachStartUpFailureLogsItsLinesAndHasItsEffect) {
    struct Case {
        const char* call;
        Result code;
        bool starts;
        std::vector<std::string> lastLines;
        std::vector<std::string> notCalled;
    };
    const Case cases[] = {
        {"CreateVideoSystem",
         ERROR_NO_DISPLAY,
         false,
         {"Error creating Direct3D object", "Error initializing Graphics!"},
         {"CreateInputSystem", "CreateSoundDevice"}},
        {"CreateInputSystem",
         ERROR_NOT_AVAILABLE,
         false,
         {"Error initializing Input!"},
         {"CreateSoundDevice"}},
        {"CreateSoundDevice",
         ERROR_NO_AUDIO_DEVICE,
         true,
         {"Error creating DirectSound object", "Error initializing Sound!"},
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.call);
        cFakePlatform local;
        local.FailAlways(c.call, c.code);
        cLogWatch watch;
        // Declared after the platform and so destroyed before it.
        cGame game;

        EXPECT_EQ(game.Init(local.TestWindow(), false), c.starts);

        std::vector<std::string> lines = watch.Lines();
        // Guards the line below: with fewer lines than expected, the iterator would lie before the
        // start.
        ASSERT_GE(lines.size(), c.lastLines.size());
        // Keeps the tail alone: of 5 lines with 2 expected, the first 3 go, so earlier start-up
        // messages do not matter.
        lines.erase(lines.begin(), lines.end() - static_cast<long>(c.lastLines.size()));
        EXPECT_EQ(lines, c.lastLines);
        for (const std::string& call : c.notCalled) {
            EXPECT_EQ(local.CallCount(call), 0) << call;
        }
        if (c.starts) {
            // Silent play: frames run and log nothing more.
            watch.Restart();
            // Lets the frame's wait run out on the fake clock.
            local.SetTimeStep(1);
            EXPECT_TRUE(game.Frame());
            EXPECT_TRUE(game.Frame());
            EXPECT_EQ(watch.Text(), "");
            EXPECT_EQ(local.CallCount("Device.Present"), 2);
        }
        game.Shutdown();
        EXPECT_TRUE(local.LiveObjects().empty());
    }
}

TEST_F(GameStartTest, ShutdownAcceptsWhatWasNeverMadeAndCanRunTwice) {
    // Before Init, so there is nothing to free yet. The second call releases a started game, and
    // TearDown makes a third on the emptied one.
    g.Shutdown();
    ASSERT_TRUE(g.Init(fake.TestWindow(), false));
    g.Shutdown();
    EXPECT_TRUE(fake.LiveObjects().empty());
    EXPECT_EQ(g.graphicsLayer.device, nullptr);
    EXPECT_EQ(g.inputLayer.GetMouse(), nullptr);
}

TEST_F(GameStartTest, AFailedReadIsLoggedEveryFrameAndTheFrameGoesOn) {
    ASSERT_TRUE(g.Init(fake.TestWindow(), false));
    fake.FailAlways("Keyboard.GetDeviceState", ERROR_INPUT_LOST);
    fake.SetTimeStep(1);
    // Drops what Init logged and called, so the counts below belong to the two frames.
    log.Restart();
    fake.ClearCalls();

    EXPECT_TRUE(g.Frame());
    EXPECT_TRUE(g.Frame());

    std::vector<std::string> mine;
    // Other lines may come with a failed read, so the game's own line is picked out: one per frame
    // makes 2.
    for (const std::string& line : log.Lines()) {
        if (line == "Error reading Input!") {
            mine.push_back(line);
        }
    }
    EXPECT_EQ(mine.size(), 2u);
    EXPECT_EQ(log.Lines().back(), "Error reading Input!");
    EXPECT_EQ(fake.CallCount("Device.Present"), 2);
}

// The frame steps on a started game with a level.
using FrameStepTest = PlayTest;

TEST_F(FrameStepTest, TheHeartbeatStopsInTheFirstFrameOutsidePlay) {
    NewLevel(1);
    for (int state : {STATE_PAUSE, STATE_MAIN_MENU, STATE_LOSE, STATE_WIN, STATE_SETTINGS}) {
        SCOPED_TRACE(state);
        gameState = state;
        g.endTime = fake.Time();
        // The sound and the flag are both set, as for a heartbeat left running from play.
        g.soundLayer.PlaySound(SOUND_HEARTBEAT, true);
        g.soundLayer.heartbeatOn = true;
        // Taken in each round, because stops from earlier states add up; the checks want one more
        // than this.
        const int stops = Stops(SOUND_HEARTBEAT);

        EXPECT_TRUE(g.Process());
        EXPECT_FALSE(g.soundLayer.heartbeatOn);
        EXPECT_EQ(Stops(SOUND_HEARTBEAT), stops + 1);
        EXPECT_FALSE(Playing(SOUND_HEARTBEAT));

        EXPECT_TRUE(g.Process());  // once only
        EXPECT_EQ(Stops(SOUND_HEARTBEAT), stops + 1);
    }
}

TEST_F(FrameStepTest, RenderAsksForTheMusicOfTheState) {
    struct Case {
        int state;
        bool bossLock;
        int before;
        int after;
    };
    // The first two cases change the music; the others begin with the music they must keep.
    const Case cases[] = {
        {STATE_MAIN_MENU, false, SOUND_STREETS_MUSIC, SOUND_MENU_MUSIC},
        {STATE_PLAY, false, SOUND_MENU_MUSIC, SOUND_STREETS_MUSIC},
        // The play update plays the boss music under the lock, never Render.
        {STATE_PLAY, true, SOUND_BOSS_MUSIC, SOUND_BOSS_MUSIC},
        {STATE_PAUSE, false, SOUND_STREETS_MUSIC, SOUND_STREETS_MUSIC},
        {STATE_SETTINGS, false, SOUND_MENU_MUSIC, SOUND_MENU_MUSIC},
        {STATE_WIN, false, SOUND_BOSS_MUSIC, SOUND_BOSS_MUSIC},
    };
    NewLevel(1);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "state " << c.state << (c.bossLock ? ", locked" : ""));
        g.soundLayer.PlayMusic(c.before);
        g.scene->bossLock = c.bossLock;
        gameState = c.state;
        // currentMusic alone would miss a street play that was replaced at once, so the plays are
        // counted too.
        const int streetPlays = Plays(SOUND_STREETS_MUSIC);

        EXPECT_TRUE(g.Render());

        EXPECT_EQ(g.soundLayer.currentMusic, c.after);
        EXPECT_TRUE(Playing(c.after));
        if (c.bossLock) {
            EXPECT_EQ(Plays(SOUND_STREETS_MUSIC), streetPlays);
        }
    }
}

TEST_F(FrameStepTest, RenderIsFalseWhenTheMusicFails) {
    fake.FailAlways("Buffer.Play", ERROR_BUFFER_LOST);
    EXPECT_FALSE(g.Render());
    // The failure must not last: with playing possible again, the next Render succeeds.
    fake.ClearFailures();
    EXPECT_TRUE(g.Render());
}

}  // namespace
