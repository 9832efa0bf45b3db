/*
 * Checks the log by the files it leaves behind. A test prepares the log's place in a fresh
 * directory, has Run make the log calls in a forked child, and then compares log.txt and
 * stderr.txt in the parent. The two processes share nothing but those files and the child's exit
 * code, which Run turns into true or false.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include "core/Log.h"
#include "platform/Result.h"

namespace {

namespace fs = std::filesystem;

// Each run of the game is a child process in its own directory: the log's
// instance lives for the whole process, so only a new process starts a new run.
class LogRuns : public testing::Test {
protected:
    void SetUp() override {
        // mkdtemp writes the name it picks over the X's, so the pattern has to be a writable
        // array.
        char pattern[] = "/tmp/tavorrin-log-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir = pattern;
    }
    void TearDown() override { fs::remove_all(dir); }

    // True when the run ended normally. Its stderr goes to a file beside the log.
    bool Run(const std::function<void()>& body) {
        pid_t child = fork();
        if (child == 0) {
            // Opening with "w" empties the file, so Stderr shows the latest run only.
            if (chdir(dir.c_str()) != 0 || !std::freopen("stderr.txt", "w", stderr)) {
                _exit(2);
            }
            body();
            // _exit flushes no stdio buffers, so output the parent had pending at the fork is not
            // written twice, and a log entry has to be out of the process before body returns.
            _exit(0);
        }
        int status = 0;
        waitpid(child, &status, 0);
        // A child killed by a signal counts as failed too, as WIFEXITED is then false.
        return WIFEXITED(status) && WEXITSTATUS(status) == 0;
    }

    std::string Log() const { return Read(dir / "log.txt"); }
    std::string Stderr() const { return Read(dir / "stderr.txt"); }

    // A missing file reads as an empty string, just as an empty one does.
    static std::string Read(const fs::path& file) {
        std::ifstream in(file, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    fs::path dir;
};

TEST_F(LogRuns, FirstUseEmptiesTheFileAndLaterUsesDoNot) {
    std::ofstream(dir / "log.txt") << "left from an earlier run\n";
    ASSERT_TRUE(Run([] { cLog::GetInstance(); }));
    // Needed beside the next check, since a missing file would also read as empty.
    EXPECT_TRUE(fs::exists(dir / "log.txt"));
    EXPECT_EQ(Log(), "");

    ASSERT_TRUE(Run([] {
        cLog* first = cLog::GetInstance();
        cLog::Write("one");
        if (cLog::GetInstance() != first) {
            // A failed expectation would be lost with the child; the exit code makes Run return
            // false instead.
            _exit(3);
        }
        cLog::Write("two");
    }));
    EXPECT_EQ(Log(), "one\ntwo\n");
    EXPECT_EQ(Stderr(), "");
}

TEST_F(LogRuns, TwoRunsInARowKeepOnlyTheSecond) {
    ASSERT_TRUE(Run([] {
        cLog::GetInstance();
        cLog::Write("first run");
    }));
    ASSERT_TRUE(Run([] {
        cLog::GetInstance();
        cLog::Write("second run");
    }));
    EXPECT_EQ(Log(), "second run\n");
}

// Only GetInstance empties the file; Write alone adds to what it finds.
TEST_F(LogRuns, WriteAppendsWithoutEmptying) {
    std::ofstream(dir / "log.txt") << "kept\n";
    ASSERT_TRUE(Run([] { cLog::Write("added"); }));
    EXPECT_EQ(Log(), "kept\nadded\n");
}

// The percent signs catch a message used as a format string, and the 1000 characters catch a
// fixed-size buffer. An empty message still takes a line, hence the second newline after %n.
TEST_F(LogRuns, PlainEntriesAreWrittenAsText) {
    const std::string longMessage(1000, 'x');
    ASSERT_TRUE(Run([&] {
        cLog::GetInstance();
        cLog::Write("100% %s %d %n");
        cLog::Write("");
        cLog::Write(longMessage.c_str());
        cLog::Write("after");
    }));
    EXPECT_EQ(Log(), "100% %s %d %n\n\n" + longMessage + "\nafter\n");
}

// The code -12345 has no name or description, so its entry shows the fallback words. The 300
// characters check that the first line is not cut.
TEST_F(LogRuns, PlatformErrorEntryHasThreeLines) {
    const std::string longWhat(300, 'w');
    ASSERT_TRUE(Run([&] {
        cLog::GetInstance();
        cLog::WriteDXError(ERROR_NO_DISPLAY, "Creating Direct3D device");
        cLog::WriteDXError(-12345, "Reading 50% of nothing");
        cLog::WriteDXError(ERROR_INPUT_LOST, longWhat.c_str());
    }));
    EXPECT_EQ(Log(), std::string("Error: Creating Direct3D device\n") +
                         "Code: " + ResultName(ERROR_NO_DISPLAY) + "\n" +
                         "Description: " + ResultDescription(ERROR_NO_DISPLAY) + "\n" +
                         "Error: Reading 50% of nothing\nCode: Unknown\nDescription: n/a\n" +
                         "Error: " + longWhat + "\n" + "Code: " + ResultName(ERROR_INPUT_LOST) +
                         "\n" + "Description: " + ResultDescription(ERROR_INPUT_LOST) + "\n");
}

TEST_F(LogRuns, EntriesTheFileDoesNotTakeGoToStderr) {
    struct Case {
        const char* what;
        std::function<void(const fs::path&)> make;
        fs::file_type left;  // the log's place is not replaced
    };
    const Case cases[] = {
        {"log.txt is a folder", [](const fs::path& log) { fs::create_directory(log); },
         fs::file_type::directory},
        // Opens, and fails the write at the close: a full disk.
        {"log.txt is a full disk",
         [](const fs::path& log) { fs::create_symlink("/dev/full", log); }, fs::file_type::symlink},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // This removes the link of an earlier case, not the device it points to.
        fs::remove_all(dir);
        fs::create_directory(dir);
        c.make(dir / "log.txt");
        EXPECT_TRUE(Run([] {
            cLog::GetInstance();
            cLog::Write("not lost");
            cLog::WriteDXError(ERROR_FAILED, "not lost either");
        }));
        EXPECT_EQ(Stderr(), std::string("not lost\nError: not lost either\nCode: ") +
                                ResultName(ERROR_FAILED) +
                                "\nDescription: " + ResultDescription(ERROR_FAILED) + "\n");
        // symlink_status looks at the link itself, where status would follow it to the device.
        EXPECT_EQ(fs::symlink_status(dir / "log.txt").type(), c.left);
    }
}

}  // namespace
