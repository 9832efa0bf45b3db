#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "game/Entry.h"
#include "game/Game.h"
#include "test_play_fixture.h"
#include "tests/fake/FakePlatform.h"
#include "tests/fake/LogWatch.h"

namespace {

constexpr const char* ICON_FILE = "./resources/icon/tvrn.ico";

int IndexOf(const cFakePlatform& fake, const std::string& name) {
    const std::vector<std::string> names = fake.CallNames();
    for (size_t i = 0; i < names.size(); ++i) {
        if (names[i] == name) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

TEST(MainWindow, TheQuestionComesBeforeTheWindowAndOnlyYesGivesThePopup) {
    struct Case {
        Answer answer;
        WindowStyle style;
        bool fullscreen;
    };
    const Case cases[] = {
        {ANSWER_YES, WINDOW_POPUP, true},
        {ANSWER_NO, WINDOW_CAPTIONED, false},
        {ANSWER_ERROR, WINDOW_CAPTIONED, false},  // no box could be shown
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        cFakePlatform fake;
        fake.SetAnswer(c.answer);
        cWindow* window = nullptr;
        bool fullscreen = !c.fullscreen;

        ASSERT_TRUE(CreateMainWindow(&window, &fullscreen));

        EXPECT_EQ(fullscreen, c.fullscreen);
        ASSERT_FALSE(fake.Windows().empty());
        const FakeWindowRecord& made = fake.Windows().back();
        EXPECT_EQ(made.window, window);
        EXPECT_EQ(made.style, c.style);
        EXPECT_EQ(made.className, "Tavorrin");
        EXPECT_EQ(made.title, "Tavorrin");
        EXPECT_EQ(made.x, 0);
        EXPECT_EQ(made.y, 0);
        EXPECT_EQ(made.width, 640);
        EXPECT_EQ(made.height, 480);

        const int registered = IndexOf(fake, "RegisterWindowClass");
        const int asked = IndexOf(fake, "AskYesNo");
        ASSERT_GE(registered, 0);
        EXPECT_LT(registered, asked);
        EXPECT_LT(asked, IndexOf(fake, "CreateMainWindow"));
        EXPECT_EQ(fake.Calls()[asked].args, "Would you like fullscreen mode?, Tavorrin");
    }
}

TEST(MainWindow, IconsComeFromTheIconFileOrFallBackOnTheStockIcon) {
    for (bool present : {true, false}) {
        SCOPED_TRACE(present ? "icon file present" : "icon file missing");
        cFakePlatform fake;
        cLogWatch log;
        if (present) {
            fake.AddFile(ICON_FILE, 64, 64);
        } else {
            fake.HideFile(ICON_FILE);
        }
        cWindow* window = nullptr;
        bool fullscreen = false;
        ASSERT_TRUE(CreateMainWindow(&window, &fullscreen));

        const FakeWindowClassRecord* windowClass = fake.RegisteredClass();
        ASSERT_NE(windowClass, nullptr);
        EXPECT_EQ(windowClass->className, "Tavorrin");
        EXPECT_EQ(windowClass->procedure, &WindowProc);
        const FakeIconRecord* large = fake.Icon(windowClass->icon);
        const FakeIconRecord* small = fake.Icon(windowClass->smallIcon);
        ASSERT_NE(large, nullptr);
        ASSERT_NE(small, nullptr);
        EXPECT_EQ(large->stock, !present);
        EXPECT_EQ(small->stock, !present);
        if (present) {
            EXPECT_EQ(large->file, ICON_FILE);
            EXPECT_EQ(large->width, 64);
            EXPECT_EQ(small->width, 32);
            EXPECT_TRUE(log.Lines().empty());
        } else {
            const std::string missing = std::string("Error loading icon ") + ICON_FILE;
            EXPECT_EQ(log.Lines(),
                      (std::vector<std::string>{missing + " at 64 x 64", missing + " at 32 x 32"}));
        }
    }
}

TEST(MainWindow, AFailedRegistrationAsksNothingAndMakesNoWindow) {
    cFakePlatform fake;
    fake.FailAlways("RegisterWindowClass", ERROR_FAILED);
    cWindow* window = nullptr;
    bool fullscreen = false;
    EXPECT_FALSE(CreateMainWindow(&window, &fullscreen));
    EXPECT_EQ(fake.CallCount("AskYesNo"), 0);
    EXPECT_EQ(fake.CallCount("CreateMainWindow"), 0);
}

TEST(MainWindow, TheWindowsDestructionPostsTheQuitMessage) {
    cFakePlatform fake;
    Message other{MESSAGE_OTHER, fake.TestWindow()};
    WindowProc(fake.TestWindow(), other);
    EXPECT_EQ(fake.CallCount("DefaultWindowProcedure"), 1);
    EXPECT_EQ(fake.CallCount("PostQuitMessage"), 0);

    Message destroy{MESSAGE_DESTROY, fake.TestWindow()};
    EXPECT_EQ(WindowProc(fake.TestWindow(), destroy), 0);
    EXPECT_EQ(fake.CallCount("DefaultWindowProcedure"), 1);
    ASSERT_EQ(fake.CallCount("PostQuitMessage"), 1);
    EXPECT_EQ(fake.Calls().back().args, "0");
    Message next{};
    ASSERT_TRUE(fake.PeekMessage(&next));
    EXPECT_EQ(next.kind, MESSAGE_QUIT);
}

// The entry runs the global game object.
class GameMainTest : public testing::Test {
protected:
    void SetUp() override {
        gameState = STATE_MAIN_MENU;
        fake.SetTimeStep(1);
        fake.AddFile(ICON_FILE, 64, 64);  // the fake reads no real icon file
    }
    void TearDown() override {
        EXPECT_TRUE(fake.LiveObjects().empty())
            << "left after the entry: " << testing::PrintToString(fake.LiveObjects());
        gameState = STATE_MAIN_MENU;
        game.clickArmed = false;
    }

    cFakePlatform fake;
    cLogWatch log;
};

TEST_F(GameMainTest, FramesRunWheneverNoMessageWaitsUntilTheWindowIsClosed) {
    fake.QueueMessage(MESSAGE_OTHER, 0);
    fake.QueueMessage(MESSAGE_OTHER, 2);
    fake.QueueMessage(MESSAGE_DESTROY, 3);

    EXPECT_EQ(GameMain(), 0);

    // Two frames, a message, three frames, the destruction, then the quit at once.
    EXPECT_EQ(fake.CallCount("Device.Present"), 5);
    EXPECT_EQ(fake.CallCount("DispatchMessage"), 3);
    EXPECT_EQ(fake.CallCount("PostQuitMessage"), 1);
    std::string lastPeek;
    for (const FakeCall& call : fake.Calls()) {
        if (call.name == "PeekMessage") {
            lastPeek = call.args;
        }
    }
    EXPECT_EQ(lastPeek, "quit");
    EXPECT_EQ(log.Text(), "");
}

TEST_F(GameMainTest, AFailedStartRunsNoFrameAndStillShutsDown) {
    struct Case {
        const char* call;
        bool initRuns;
    };
    for (const Case& c : {Case{"CreateMainWindow", false}, Case{"CreateVideoSystem", true}}) {
        SCOPED_TRACE(c.call);
        fake.ClearCalls();
        fake.ClearFailures();
        fake.FailAlways(c.call, ERROR_FAILED);

        EXPECT_EQ(GameMain(), 0);

        EXPECT_EQ(fake.CallCount("CreateVideoSystem"), c.initRuns ? 1 : 0);
        EXPECT_EQ(fake.CallCount("PeekMessage"), 0);
        EXPECT_EQ(fake.CallCount("Device.Present"), 0);
    }
}

using FramePaceTest = PlayTest;

TEST_F(FramePaceTest, AFrameLastsAtLeast15msOnTheUnsignedTickDifference) {
    struct Case {
        uint32_t start;
        uint32_t step;  // ms per read of the counter
        uint32_t least;
        uint32_t most;
    };
    const Case cases[] = {
        {100000, 1, 15, 16},
        {0xFFFFFFF5u, 1, 15, 16},  // across the counter's wrap
        {100000, 20, 20, 40},      // slow work is not stretched further
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "start " << c.start << ", step " << c.step);
        fake.SetTime(c.start);
        fake.SetTimeStep(c.step);
        EXPECT_TRUE(g.Frame());
        const uint32_t elapsed = fake.Time() - c.start;
        EXPECT_GE(elapsed, c.least);
        EXPECT_LE(elapsed, c.most);
    }
    fake.SetTimeStep(0);
}

// The real program on SDL without a display or a sound card.
TEST(SdlEntry, TheGameStartsRunsAndEndsCleanlyOnTheQuitMessage) {
    namespace fs = std::filesystem;
    const std::string binary = std::string(TAVORRIN_BINARY_DIR) + "/tavorrin";
    ASSERT_EQ(access(binary.c_str(), X_OK), 0) << binary << " is not built";

    char pattern[] = "/tmp/tavorrin-entry-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const fs::path dir = pattern;
    fs::create_directory_symlink(fs::path(TAVORRIN_SOURCE_DIR) / "resources", dir / "resources");
    std::ofstream(dir / "log.txt") << "left from an earlier run\n";

    const pid_t child = fork();
    if (child == 0) {
        if (chdir(dir.c_str()) != 0 || !freopen("output.txt", "w", stdout) ||
            !freopen("output.txt", "a", stderr)) {
            _exit(126);
        }
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        execl(binary.c_str(), binary.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    ASSERT_GT(child, 0);

    using namespace std::chrono;
    int status = 0;
    pid_t ended = 0;
    // Running for about a second means it got past the question and into the loop.
    for (auto until = steady_clock::now() + seconds(1);
         steady_clock::now() < until && ended == 0;) {
        std::this_thread::sleep_for(milliseconds(20));
        ended = waitpid(child, &status, WNOHANG);
    }
    EXPECT_EQ(ended, 0) << "the game ended by itself";
    if (ended == 0) {
        kill(child, SIGTERM);
        for (auto until = steady_clock::now() + seconds(20);
             steady_clock::now() < until && ended == 0;) {
            std::this_thread::sleep_for(milliseconds(20));
            ended = waitpid(child, &status, WNOHANG);
        }
        if (ended == 0) {
            kill(child, SIGKILL);
            waitpid(child, &status, 0);
            ADD_FAILURE() << "the game did not end on SIGTERM";
        }
    }

    std::ifstream output(dir / "output.txt");
    const std::string outputText((std::istreambuf_iterator<char>(output)),
                                 std::istreambuf_iterator<char>());
    EXPECT_TRUE(WIFEXITED(status)) << "status " << status << ", output:\n" << outputText;
    EXPECT_EQ(WEXITSTATUS(status), 0) << outputText;
    std::ifstream logFile(dir / "log.txt");
    EXPECT_TRUE(logFile.good()) << "no log.txt";
    const std::string logText((std::istreambuf_iterator<char>(logFile)),
                              std::istreambuf_iterator<char>());
    EXPECT_EQ(logText, "");
    fs::remove_all(dir);
}

}  // namespace
