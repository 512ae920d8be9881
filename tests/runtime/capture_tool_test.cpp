// talvo-capture on a file the capture wrote: cat prints each record with its time, direction,
// connection and code; stats counts per code, reconnections and lost lines; a file that is
// not a capture and a wrong command fail with their exit statuses.
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "public/capture/Capture.h"
#include "support/CaptureToolRun.h"

namespace {

namespace fs = std::filesystem;

using talvo::test::ToolRun;

ToolRun run(const std::string& args) { return talvo::test::runCaptureTool(args); }

class CaptureToolTest : public ::testing::Test {
  protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("talvo_captool_" + std::to_string(::getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        TALVOAPI::Capture capture(dir_.string(), talvo::capture::Library::kTrader, 4096);
        capture.sent(1, "1051|1|579|579|acct|CIPHER|3|ip|mac||0", 38);
        capture.received(1, "1051|1|acct|0", 13);
        capture.received(1, "25|7|9001", 9);
        capture.received(2, "25|8|9001", 9);
        // A writer held while 100 lines come: most of them are lost, and counted.
        capture.holdWriter(true);
        const std::string line(200, 'x');
        for (int i = 0; i < 100; ++i) capture.received(2, line.data(), line.size());
        capture.holdWriter(false);
        path_ = capture.path();
    }
    void TearDown() override { fs::remove_all(dir_); }
    fs::path dir_;
    std::string path_;
};

TEST_F(CaptureToolTest, CatPrintsEveryRecord) {
    const ToolRun r = run("cat " + path_);
    ASSERT_EQ(r.status, 0) << r.out;
    EXPECT_NE(r.out.find(" out #1 1051 1051|1|579|579|acct|******|3|ip|mac||0\n"),
              std::string::npos)
        << r.out;
    EXPECT_NE(r.out.find(" in  #1 25 25|7|9001\n"), std::string::npos);
    EXPECT_NE(r.out.find(" in  #2 25 25|8|9001\n"), std::string::npos);
    EXPECT_NE(r.out.find(" lost "), std::string::npos);
    EXPECT_EQ(r.out.find("CIPHER"), std::string::npos);
    EXPECT_EQ(r.out.compare(0, 2, "20"), 0);  // starts with the date
}

TEST_F(CaptureToolTest, StatsCountsCodesReconnectionsAndLostLines) {
    const ToolRun r = run("stats " + path_);
    ASSERT_EQ(r.status, 0) << r.out;
    EXPECT_NE(r.out.find("reconnections 1\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("in      25 2\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("out   1051 1\n"), std::string::npos) << r.out;
    // Every line either written or counted as lost.
    unsigned long lines = 0, lost = 0;
    ASSERT_EQ(std::sscanf(r.out.c_str(), "lines %lu", &lines), 1);
    ASSERT_NE(r.out.find("lost "), std::string::npos);
    ASSERT_EQ(std::sscanf(r.out.c_str() + r.out.find("lost "), "lost %lu", &lost), 1);
    EXPECT_GT(lost, 0u);
    EXPECT_EQ(lines + lost, 104u);
}

TEST_F(CaptureToolTest, RefusesWhatItCannotRead) {
    const fs::path other = dir_ / "other.txt";
    std::ofstream(other) << "not a capture at all\n";
    EXPECT_EQ(run("cat " + other.string()).status, 1);
    EXPECT_EQ(run("stats " + (dir_ / "missing").string()).status, 1);
    EXPECT_EQ(run("export " + path_).status, 2);
    EXPECT_EQ(run("cat").status, 2);
}

}  // namespace
