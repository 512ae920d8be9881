// The synchronous diagnostic channel: threshold, output selection, line format and cut, and
// the out2 log file with its backup on a real temporary directory.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "log_capture.h"
#include "public/log/Log.h"
#include "public/log/LogOut2.h"
#include "talvo/TALVOApiLog.h"

using namespace TALVOAPI;
namespace fs = std::filesystem;

namespace {

// Read before any test runs: the state the library starts in.
const bool kSilentAtLoad =
    g_log_conf.out_func.load() == nullptr && g_log_conf.min_level.load() == 0;

// The whole file is read as raw bytes. A file that cannot be opened yields an empty string.
std::string readFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Each test works in its own directory under the temporary directory and leaves the channel silent
// afterwards.
class LogChannelTest : public ::testing::Test {
  protected:
    void SetUp() override {
        LogCapture::clear();
        // The process id and the test name keep parallel runs and separate tests from sharing
        // files.
        dir_ = fs::temp_directory_path() /
               ("talvo_log_" + std::to_string(getpid()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(dir_);
    }
    void TearDown() override {
        // The out2 file is closed before its directory is removed. The output function is cleared
        // so the next test starts silent.
        out2_destroy();
        set_log_out_func(0, nullptr);
        fs::remove_all(dir_);
    }
    fs::path dir_;
};

// Out2BackupName takes a time in microseconds, so seconds are scaled by 1000000. A false return
// fails the test through EXPECT_TRUE.
std::string backupNameAt(const std::string& path, time_t secs) {
    char out[600];
    EXPECT_TRUE(
        Out2BackupName(path.c_str(), static_cast<long long>(secs) * 1000000, out, sizeof out));
    return out;
}

}  // namespace

// kSilentAtLoad was taken during static initialisation, so no earlier test can have changed it.
TEST_F(LogChannelTest, SilentUntilConfigured) {
    EXPECT_TRUE(kSilentAtLoad);
    ::testing::internal::CaptureStdout();
    LOG(9, "nobody hears %d", 1);
    EXPECT_EQ("", ::testing::internal::GetCapturedStdout());
}

// The threshold is 5, so "quiet" at level 5 is dropped and only the level-6 line reaches standard
// output. The line must be exactly stamp, text, "\r\n".
TEST_F(LogChannelTest, StandardOutputLineHasStampMessageAndCrLf) {
    ASSERT_TRUE(set_log_out_conf(5, 0));
    ::testing::internal::CaptureStdout();
    LOG(5, "quiet");
    LOG(6, "x");
    const std::string out = ::testing::internal::GetCapturedStdout();
    EXPECT_TRUE(MatchesDigitPattern(out, std::string(kStampPattern) + "x\r\n")) << out;
}

// Indexes 0 to 3 pick out0, out1, out2 and outx. Indexes 4 and -1 are refused and keep the
// previous function, which is outx after the index-3 row.
TEST_F(LogChannelTest, OutputIndexSelectsTheFunctionAndBadIndexKeepsIt) {
    struct Case {
        int index;
        bool accepted;
        __PRINT expected;
    };
    const Case cases[] = {{0, true, out0}, {1, true, out1},  {2, true, out2},
                          {3, true, outx}, {4, false, outx}, {-1, false, outx}};
    for (const Case& c : cases) {
        // Each row uses its own threshold, index + 10, so every row shows the level was stored
        // even when the index was refused.
        EXPECT_EQ(c.accepted, set_log_out_conf(c.index + 10, c.index)) << c.index;
        EXPECT_EQ(c.expected, g_log_conf.out_func.load()) << c.index;
        EXPECT_EQ(c.index + 10, g_log_conf.min_level.load()) << c.index;
    }
}

TEST_F(LogChannelTest, BadIndexStillSetsTheThreshold) {
    set_log_out_func(0, &LogCapture::out);
    EXPECT_FALSE(set_log_out_conf(5, 4));
    LOG(5, "dropped");
    LOG(6, "kept");
    auto lines = LogCapture::snapshot();
    ASSERT_EQ(1u, lines.size());
    EXPECT_TRUE(StartsWithStamp(lines[0]));
    // The captured line carries no CrLf: after the kLogStampLen-character stamp it is just the
    // message text.
    EXPECT_EQ("kept", lines[0].substr(kLogStampLen));
    // A message at exactly the threshold is dropped. Only levels above it pass.
    set_log_level(6);
    LOG(6, "dropped too");
    EXPECT_EQ(1u, LogCapture::snapshot().size());
}

TEST_F(LogChannelTest, LongMessagesAreCutToLeaveRoomForCrLf) {
    set_log_out_func(0, &LogCapture::out);
    // The 6000-character message is longer than a line. It is cut to kLogLineSize - 3 characters
    // rather than dropped.
    const std::string big(6000, 'y');
    LOG(9, "%s", big.c_str());
    auto lines = LogCapture::snapshot();
    ASSERT_EQ(1u, lines.size());
    EXPECT_EQ(static_cast<size_t>(kLogLineSize - 3), lines[0].size());
}

TEST_F(LogChannelTest, Out1AppendsCrLfInPlaceAndOut3DoesNothing) {
    // out1 writes "\r\n" into the caller's buffer, so the buffer needs room past the text.
    char line[16] = "abc";
    out1(line);
    EXPECT_STREQ("abc\r\n", line);
    out3(line);
    EXPECT_STREQ("abc\r\n", line);
}

TEST(Out2BackupNameTest, CutsFourCharactersOnlyFromLongerPaths) {
    // The expected stamp comes from localtime_r of the same moment, so the test holds in any time
    // zone.
    const time_t when = 1709626022;  // any fixed moment; expectations use the same local time
    struct tm lt;
    localtime_r(&when, &lt);
    char stamp[32];
    strftime(stamp, sizeof stamp, "%Y%m%d_%H%M%S", &lt);
    const std::string s(stamp);
    struct Case {
        const char* path;
        std::string backup;
    };
    // Paths longer than four characters lose their last four, whatever they are ("a.txt" becomes
    // "a"). Then "-stamp.log" is added. "abcd" and "ab" keep every character.
    const Case cases[] = {{"api.log", "api-" + s + ".log"},
                          {"/var/x/a.log", "/var/x/a-" + s + ".log"},
                          {"a.txt", "a-" + s + ".log"},
                          {"abcd", "abcd-" + s + ".log"},
                          {"ab", "ab-" + s + ".log"}};
    for (const Case& c : cases) EXPECT_EQ(c.backup, backupNameAt(c.path, when)) << c.path;
}

TEST_F(LogChannelTest, Out2CreateSetsAsideAnExistingFileAndWritesLines) {
    const fs::path log = dir_ / "a.log";
    { std::ofstream(log) << "old contents"; }
    const time_t before = time(nullptr);
    ASSERT_TRUE(out2_create(log.c_str()));
    // time() reads the coarse clock, which may still show the last second when the library's
    // finer clock has passed into the next.
    const time_t after = time(nullptr) + 1;
    bool found = false;
    // Each second from before to after is tried, since the backup's stamp may fall on any of them.
    for (time_t t = before; t <= after && !found; ++t) {
        const fs::path backup = backupNameAt(log.string(), t);
        if (fs::exists(backup)) {
            found = true;
            EXPECT_EQ("old contents", readFile(backup));
        }
    }
    EXPECT_TRUE(found);
    EXPECT_EQ("", readFile(log));

    // The threshold is 0. The line at level 9 goes to the file, but "after close" follows
    // out2_destroy and must not.
    ASSERT_TRUE(set_log_out_conf(0, 3));  // outx: out2 then out3
    LOG(9, "hello %s", "file");
    out2_destroy();
    LOG(9, "after close");
    const std::string text = readFile(log);
    EXPECT_TRUE(MatchesDigitPattern(text, std::string(kStampPattern) + "hello file\r\n")) << text;
}

TEST_F(LogChannelTest, Out2CreateOnAShortRelativePathAppendsTheSuffixToTheWholeName) {
    const fs::path cwd = fs::current_path();
    // The working directory moves into the test directory so that the relative name "ab" is
    // created there. It is restored afterwards.
    fs::current_path(dir_);
    { std::ofstream("ab") << "x"; }
    ASSERT_TRUE(out2_create("ab"));
    out2_destroy();
    int backups = 0;
    for (const auto& e : fs::directory_iterator(dir_)) {
        backups +=
            MatchesDigitPattern(e.path().filename().string(), "ab-########_######.log") ? 1 : 0;
    }
    fs::current_path(cwd);
    EXPECT_EQ(1, backups);
}

TEST_F(LogChannelTest, Out2CreateFailureLeavesOutput2Silent) {
    // The three failures are a missing parent directory, a null path and a 600-character path.
    // Output 2 is then chosen with no file open.
    EXPECT_FALSE(out2_create((dir_ / "missing" / "x.log").c_str()));
    EXPECT_FALSE(out2_create(nullptr));
    EXPECT_FALSE(out2_create(std::string(600, 'a').c_str()));
    ASSERT_TRUE(set_log_out_conf(0, 2));
    LOG(9, "goes nowhere");  // must not crash
    out2_destroy();
    // A second destroy after the first must be harmless.
    out2_destroy();
    EXPECT_FALSE(fs::exists(dir_ / "missing"));
}

// Four threads each write 500 lines. Each line must start with the stamp, have "thread " right
// after it and end in '\r', because getline removes the '\n'. The count must be exactly 2000.
TEST_F(LogChannelTest, LinesFromManyThreadsStayWhole) {
    const fs::path log = dir_ / "many.log";
    ASSERT_TRUE(out2_create(log.c_str()));
    ASSERT_TRUE(set_log_out_conf(0, 2));
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([t] {
            for (int i = 0; i < 500; ++i) LOG(9, "thread %d line %d", t, i);
        });
    }
    for (auto& th : threads) th.join();
    out2_destroy();
    std::ifstream in(log);
    std::string line;
    int count = 0;
    while (std::getline(in, line)) {
        ASSERT_TRUE(StartsWithStamp(line)) << line;
        ASSERT_EQ(0, line.compare(kLogStampLen, 7, "thread ")) << line;
        ASSERT_EQ('\r', line.back()) << line;
        ++count;
    }
    EXPECT_EQ(2000, count);
}
