// The instance log: OpenApiLog's thresholds, the line format and record dumps.
#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "TraderFixture.h"
#include "public/link/FrontLink.h"
#include "trader/session/CSessionHandle.h"

using namespace std::chrono_literals;
using talvo::test::TraderFixture;

namespace {

// Reads the whole file in binary mode, so the "\r\n" line ends are kept for the checks.
std::string readFile(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

class InstanceLogTest : public TraderFixture {
  protected:
    void SetUp() override {
        TraderFixture::SetUp();
        // The name joins the process ID and the test name, so runs do not share a file. The file
        // is removed before and after each test.
        path_ = std::filesystem::temp_directory_path() /
                ("talvo_log_" + std::to_string(::getpid()) + "_" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".log");
        std::filesystem::remove(path_);
    }
    void TearDown() override {
        TraderFixture::TearDown();
        std::filesystem::remove(path_);
    }
    std::filesystem::path path_;
};

// A line is written only when its level is above the threshold. At threshold 2 the level-3 line is
// kept; at threshold 3 the level-3 line is dropped and the level-4 line is kept.
// OpenApiLog(nullptr) lowers the threshold to 2 and "" raises it back to 3.
TEST_F(InstanceLogTest, OpenApiLogThresholdsFollowItsCalls) {
    auto* s = TALVOAPI::SessionForTest(api_);
    EXPECT_EQ(api_->OpenApiLog(nullptr), -1);  // nothing open and nothing to open
    EXPECT_EQ(api_->OpenApiLog(path_.c_str()), 0);
    EXPECT_EQ(s->logThreshold(), 3);
    EXPECT_EQ(api_->OpenApiLog("/tmp/other.log"), -1);  // the first file stays in use
    EXPECT_EQ(api_->OpenApiLog(nullptr), 0);
    EXPECT_EQ(s->logThreshold(), 2);  // level-3 lines are written from now on
    s->TD_LOG(3, "level three");
    EXPECT_EQ(api_->OpenApiLog(""), 0);
    EXPECT_EQ(s->logThreshold(), 3);
    s->TD_LOG(3, "hidden");
    s->TD_LOG(4, "shown %d", 4);
    std::string text = readFile(path_);
    EXPECT_NE(text.find("trade api v1.0.15.4 log created at ["), std::string::npos);
    EXPECT_NE(text.find("level three\r\n"), std::string::npos);
    EXPECT_EQ(text.find("hidden"), std::string::npos);
    EXPECT_NE(text.find(" shown 4\r\n"), std::string::npos);
}

TEST_F(InstanceLogTest, WithoutAFileNothingIsWritten) {
    auto* s = TALVOAPI::SessionForTest(api_);
    // Threshold 0 lets level 9 pass, yet no file appears because OpenApiLog was never called.
    s->link().log().setThreshold(0);
    s->TD_LOG(9, "nowhere");
    EXPECT_FALSE(std::filesystem::exists(path_));
}

TEST_F(InstanceLogTest, DumpsOfAnswersAndTheirErrorsReachTheLog) {
    ASSERT_EQ(api_->OpenApiLog(path_.c_str()), 0);
    connect();
    auto id = *front_->newestSession();
    front_->sendLine(id, "1051|5|000000000123|-33|limit reached");
    front_->sendLine(id, "1028|3|77|acc|-9|1|2|bad|IF1509|err");
    ASSERT_TRUE(spi_.waitFor("OnRtnErrorMsg"));
    // Released before reading, so the file already holds the closing "TraderApi Log End" line.
    release();
    std::string text = readFile(path_);
    EXPECT_NE(text.find("##### TALVOErrorRtnField begin #####\r\nRspUserLoginrequestID=[5]\r\n"),
              std::string::npos)
        << text;
    // Each dump line is prefixed by the answer's name, and zphOrderID is listed before
    // localOrderID.
    EXPECT_NE(
        text.find(
            "RtnErrorMsgrequestID=[3]\r\nsessionID=[77]\r\naccountID=[acc]\r\nnErrorID=[-9]\r\n"
            "zphOrderID=[2]\r\nlocalOrderID=[1]\r\nerrorMsg=[bad]\r\ninstrumentID=[IF1509]\r\n"
            "##### TALVOErrorRtnField end   #####\r\n"),
        std::string::npos);
    EXPECT_NE(text.find("================TraderApi Log End==================="), std::string::npos);
}

TEST_F(InstanceLogTest, DisconnectionDump) {
    ASSERT_EQ(api_->OpenApiLog(path_.c_str()), 0);
    connect();
    // The front itself sends a disconnection line with reason 4097.
    front_->sendLine(*front_->newestSession(), "1008|4097");
    ASSERT_TRUE(spi_.waitFor("OnFrontDisconnected 4097"));
    release();
    EXPECT_NE(
        readFile(path_).find("\r\n##### OnFrontDisconnected \r\nnReason=[4097]\r\n #####\r\n"),
        std::string::npos);
}

}  // namespace
