/*
 * Drives the game from its entry down, first on the fake platform and then as the built program.
 * The window tests call CreateMainWindow and WindowProc directly and read the fake's call list for
 * the order of steps. The GameMain tests queue messages or force failures, run the entry to its
 * end and check status, stderr and log. They share the globals game and gameState, which the
 * fixture puts back after each test. The last tests fork, run the binary in a temporary directory
 * and judge its exit status and output files.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "game/Entry.h"
#include "game/Game.h"
#include "test_play_fixture.h"
#include "tests/fake/FakePlatform.h"
#include "tests/fake/LogWatch.h"

namespace {

namespace fs = std::filesystem;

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
        // Starts as the opposite of the expected answer, so a flag that is left unwritten fails
        // the check.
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
        // Checking the first index is enough: a missing AskYesNo or CreateMainWindow gives -1,
        // which cannot be greater than an index of 0 or more.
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
        // A new watch for each round, so the first round's text cannot reach the second.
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
            // The two sizes are loaded one after the other, 64 before 32, and each failure leaves
            // its own line.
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
    // Still 1 from the earlier message: the destruction is handled without the default procedure.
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
        // Each read of the fake clock moves it 1 ms on, which lets the frame's wait of at least 15
        // ms come to an end.
        fake.SetTimeStep(1);
        fake.AddFile(ICON_FILE, 64, 64);  // the fake reads no real icon file
    }
    void TearDown() override {
        EXPECT_TRUE(fake.LiveObjects().empty())
            << "left after the entry: " << testing::PrintToString(fake.LiveObjects());
        gameState = STATE_MAIN_MENU;
        // The global game outlives the test, so a click armed here would carry over to the next
        // one.
        game.clickArmed = false;
    }

    cFakePlatform fake;
    cLogWatch log;
};

TEST_F(GameMainTest, FramesRunWheneverNoMessageWaitsUntilTheWindowIsClosed) {
    // The number is how many frames pass after the previous message before this one arrives: 0,
    // then 2, then 3, which makes 5 frames.
    fake.QueueMessage(MESSAGE_OTHER, 0);
    fake.QueueMessage(MESSAGE_OTHER, 2);
    fake.QueueMessage(MESSAGE_DESTROY, 3);

    testing::internal::CaptureStderr();
    EXPECT_EQ(GameMain(), 0);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");

    // Two frames, a message, three frames, the destruction, then the quit at once.
    EXPECT_EQ(fake.CallCount("Device.Present"), 5);
    // These are the three queued messages; the quit message ends the loop and is not dispatched.
    EXPECT_EQ(fake.CallCount("DispatchMessage"), 3);
    EXPECT_EQ(fake.CallCount("PostQuitMessage"), 1);
    // Overwritten by each peek, so it ends as the last one; "quit" there means that the loop did
    // not look again afterwards.
    std::string lastPeek;
    for (const FakeCall& call : fake.Calls()) {
        if (call.name == "PeekMessage") {
            lastPeek = call.args;
        }
    }
    EXPECT_EQ(lastPeek, "quit");
    EXPECT_EQ(log.Text(), "");
}

TEST_F(GameMainTest, AFailedStartRunsNoFrameStillShutsDownAndEndsWithStatus1) {
    struct Case {
        const char* call;
        bool initRuns;  // else the window was not made, which stderr says
    };
    const Case cases[] = {
        {"RegisterWindowClass", false},
        {"CreateMainWindow", false},
        {"CreateVideoSystem", true},
        {"CreateInputSystem", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.call);
        // The cases share one fake, so the calls and the forced failure of the case before must go
        // first.
        fake.ClearCalls();
        fake.ClearFailures();
        fake.FailAlways(c.call, ERROR_FAILED);

        testing::internal::CaptureStderr();
        EXPECT_EQ(GameMain(), 1);
        const std::string said = testing::internal::GetCapturedStderr();

        // The game's own failures are in the log instead.
        EXPECT_EQ(said, c.initRuns ? ""
                                   : std::string("tavorrin: cannot create the window: ") + c.call +
                                         ": " + ResultDescription(ERROR_FAILED) + "\n");
        // A call that is made to fail is still counted, so the CreateVideoSystem case expects 1 as
        // well.
        EXPECT_EQ(fake.CallCount("CreateVideoSystem"), c.initRuns ? 1 : 0);
        EXPECT_EQ(fake.CallCount("PeekMessage"), 0);
        EXPECT_EQ(fake.CallCount("Device.Present"), 0);
    }
}

TEST_F(GameMainTest, AGameWithoutSoundIsNoFailedStart) {
    fake.FailAlways("CreateSoundDevice", ERROR_NO_AUDIO_DEVICE);
    // One frame, then the window is destroyed, which ends the run with status 0 although sound
    // failed.
    fake.QueueMessage(MESSAGE_DESTROY, 1);

    EXPECT_EQ(GameMain(), 0);

    EXPECT_EQ(fake.CallCount("Device.Present"), 1);
    EXPECT_EQ(log.Lines(), (std::vector<std::string>{"Error creating DirectSound object",
                                                     "Error initializing Sound!"}));
}

using FramePaceTest = PlayTest;

TEST_F(FramePaceTest, AFrameLastsAtLeast15msOnTheUnsignedTickDifference) {
    struct Case {
        uint32_t start;
        uint32_t step;  // ms per read of the counter
        uint32_t least;
        // Leaves room for one more read of the clock than the least: 15 + 1 = 16, and 20 + 20 =
        // 40.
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
        // Unsigned subtraction holds across the wrap. 0xFFFFFFF5 lies 11 below it, so a clock that
        // reads 4 afterwards gives 4 - 0xFFFFFFF5 = 15.
        const uint32_t elapsed = fake.Time() - c.start;
        EXPECT_GE(elapsed, c.least);
        EXPECT_LE(elapsed, c.most);
    }
    fake.SetTimeStep(0);
}

// The real program on SDL without a display or a sound card, in a directory
// of its own with the resources and a log left from an earlier run.
class SdlEntry : public testing::Test {
protected:
    void SetUp() override {
        // An array, because mkdtemp writes the chosen name over the X characters.
        char pattern[] = "/tmp/tavorrin-entry-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir = pattern;
        fs::create_directory_symlink(fs::path(TAVORRIN_SOURCE_DIR) / "resources",
                                     dir / "resources");
        // The start test expects an empty log at the end, so this line also shows whether a new
        // run clears the file.
        std::ofstream(dir / "log.txt") << "left from an earlier run\n";
    }
    void TearDown() override {
        // One poll first collects a game that has ended; otherwise it is killed and waited for, so
        // that it is gone before its directory is removed.
        if (child > 0 && !WaitFor(std::chrono::seconds(0))) {
            kill(child, SIGKILL);
            waitpid(child, &status, 0);
        }
        // Removes the resources link itself and does not follow it, so the source folder stays
        // whole.
        fs::remove_all(dir);
    }

    // Starts the game on this video driver; its stdout and stderr go to files.
    void Start(const char* videoDriver) {
        const std::string binary = std::string(TAVORRIN_BINARY_DIR) + "/tavorrin";
        // Checked before the fork, so a missing binary is named here and not just seen as exit
        // status 127.
        ASSERT_EQ(access(binary.c_str(), X_OK), 0) << binary << " is not built";
        child = fork();
        if (child == 0) {
            // The directory changes first, because the two output names are relative. The child
            // leaves through _exit, which skips the test program's exit handlers and the stream
            // buffers copied by fork.
            if (chdir(dir.c_str()) != 0 || !freopen("stdout.txt", "w", stdout) ||
                !freopen("stderr.txt", "w", stderr)) {
                _exit(126);
            }
            setenv("SDL_VIDEODRIVER", videoDriver, 1);
            setenv("SDL_AUDIODRIVER", "dummy", 1);
            // No desktop to show the question on, and none to wait on.
            unsetenv("DISPLAY");
            unsetenv("WAYLAND_DISPLAY");
            execl(binary.c_str(), binary.c_str(), static_cast<char*>(nullptr));
            _exit(127);
        }
        // An ASSERT returns from Start alone, which is why the callers wrap it in
        // ASSERT_NO_FATAL_FAILURE.
        ASSERT_GT(child, 0);
    }

    // True when the game has ended within the time; its status is in status.
    bool WaitFor(std::chrono::milliseconds time) {
        using namespace std::chrono;
        for (auto until = steady_clock::now() + time;;) {
            // Asked before the time is checked, so a time of 0 still gives one poll.
            if (waitpid(child, &status, WNOHANG) == child) {
                // The process is collected and its number may be used again, so TearDown must not
                // signal it.
                child = -1;
                return true;
            }
            if (steady_clock::now() >= until) {
                return false;
            }
            std::this_thread::sleep_for(milliseconds(20));
        }
    }

    std::string Read(const char* name) const {
        std::ifstream file(dir / name);
        return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    }
    std::string Output() const {
        return "stdout:\n" + Read("stdout.txt") + "stderr:\n" + Read("stderr.txt");
    }

    fs::path dir;
    pid_t child = -1;
    int status = 0;
};

TEST_F(SdlEntry, TheGameStartsRunsAndEndsCleanlyOnTheQuitMessage) {
    ASSERT_NO_FATAL_FAILURE(Start("dummy"));
    // Running for about a second means it got past the question and into the loop.
    if (WaitFor(std::chrono::seconds(1))) {
        ADD_FAILURE() << "the game ended by itself";
    } else {
        // SDL turns SIGTERM into a quit event, so a normal exit is expected here and not death by
        // the signal.
        kill(child, SIGTERM);
        if (!WaitFor(std::chrono::seconds(20))) {
            ADD_FAILURE() << "the game did not end on SIGTERM";
        }
    }

    EXPECT_TRUE(WIFEXITED(status)) << "status " << status << ", " << Output();
    EXPECT_EQ(WEXITSTATUS(status), 0) << Output();
    // Read gives an empty string for a missing file too, so the file's presence is checked apart.
    std::ifstream logFile(dir / "log.txt");
    EXPECT_TRUE(logFile.good()) << "no log.txt";
    EXPECT_EQ(Read("log.txt"), "");
}

TEST_F(SdlEntry, AVideoDriverThatDoesNotExistEndsWithStatus1AndSaysWhy) {
    ASSERT_NO_FATAL_FAILURE(Start("nosuchdriver"));
    ASSERT_TRUE(WaitFor(std::chrono::seconds(20))) << "the game did not end by itself";

    ASSERT_TRUE(WIFEXITED(status)) << "status " << status << ", " << Output();
    EXPECT_EQ(WEXITSTATUS(status), 1) << Output();
    EXPECT_EQ(Read("stdout.txt"), "");
    // The backend's message, then the game's one line with SDL's reason.
    std::vector<std::string> window;
    bool backendSaid = false;
    std::istringstream lines(Read("stderr.txt"));
    for (std::string line; std::getline(lines, line);) {
        // rfind with position 0 matches at the start of the line or not at all.
        backendSaid = backendSaid || line.rfind("tavorrin: Starting video: ", 0) == 0;
        if (line.rfind("tavorrin: cannot create the window: ", 0) == 0) {
            window.push_back(line);
        }
    }
    EXPECT_TRUE(backendSaid) << Output();
    ASSERT_EQ(window.size(), 1u) << Output();
    EXPECT_NE(window[0].find("nosuchdriver"), std::string::npos) << window[0];
}

}  // namespace
