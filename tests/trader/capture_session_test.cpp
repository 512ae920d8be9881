// Capture of a whole simulator session, turned on through TALVO_CAPTURE: every line the
// front received and every order return it sent is in the file, in order, with monotonic
// times that never go back; the connection number changes with the reconnection; the login's
// password, in clear or as sent, is not in the file. Each captured order return decodes
// into the record the callback got.
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "TraderFixture.h"
#include "public/link/FrontLink.h"
#include "talvo/TALVOCapture.h"
#include "talvo/TALVOCaptureDecode.h"
#include "trader/session/CSessionHandle.h"

using namespace std::chrono_literals;
using talvo::test::TraderFixture;

namespace {

namespace fs = std::filesystem;
using talvo::capture::Direction;
using talvo::capture::Kind;

std::string orderReturn(int id) {
    return "25|" + std::to_string(id) +
           "|9001|4|77|09:30:01|SYS123|cu1601|SHFE|1|2|7|3|4|3456.78|000000123456|IGN|5|22|"
           "Queued|888|5|CUST|12.5|6|33|CLI001|9|8|42";
}

std::string field(const std::string& line, int n) {
    size_t from = 0;
    for (int i = 0; i < n; ++i) from = line.find('|', from) + 1;
    return line.substr(from, line.find('|', from) - from);
}

class CaptureSessionTest : public TraderFixture {
  protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("talvo_capsession_" + std::to_string(::getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        ::setenv("TALVO_CAPTURE", dir_.c_str(), 1);
        TraderFixture::SetUp();
    }
    void TearDown() override {
        TraderFixture::TearDown();
        ::unsetenv("TALVO_CAPTURE");
        fs::remove_all(dir_);
    }
    void login() {
        TALVOUserLoginField f{};
        f.lRequestID = 1;
        std::strcpy(f.accountID, "123");
        std::strcpy(f.passwd, "Hunter2Secret");
        f.companyID = 3;
        ASSERT_EQ(api_->ReqUserLogin(&f), 0);
        ASSERT_TRUE(spi_.waitFor("OnRspUserLogin"));
    }
    void sendReturns(int from, int count) {
        for (int i = from; i < from + count; ++i)
            ASSERT_TRUE(front_->sendLine(*front_->newestSession(), orderReturn(i)));
        for (int i = 0; i < 500 && spi_.orderReturns().size() < size_t(from + count); ++i)
            std::this_thread::sleep_for(10ms);
        ASSERT_EQ(spi_.orderReturns().size(), size_t(from + count));
    }
    fs::path dir_;
};

TEST_F(CaptureSessionTest, HoldsEveryLineOfBothDirectionsInOrder) {
    TALVOAPI::TimingsForTest(api_).reconnectWait = 100000;
    connect();
    login();
    sendReturns(0, 100);
    const auto first = *front_->newestSession();
    ASSERT_TRUE(front_->close(first));
    ASSERT_TRUE(front_->waitForAccepted(2, 5s));
    for (int i = 0; i < 500 && front_->received().forSession(*front_->newestSession()).empty(); ++i)
        std::this_thread::sleep_for(10ms);
    ASSERT_TRUE(spi_.waitFor("OnFrontConnected"));
    sendReturns(100, 100);
    const auto sentLogin = front_->received().waitForCode(1051, 1s);
    ASSERT_TRUE(sentLogin);
    const std::string cipher = field(sentLogin->text, 5);
    release();  // the capture's writer has written everything when the instance is gone
    ASSERT_TRUE(front_->waitForNoSessions(5s));
    const auto received = front_->received().all();

    std::vector<fs::path> files(fs::directory_iterator(dir_), {});
    ASSERT_EQ(files.size(), 1u);
    EXPECT_EQ(files[0].extension(), ".tcap");
    std::ifstream in(files[0], std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), {});
    EXPECT_EQ(bytes.find("Hunter2Secret"), std::string::npos);
    ASSERT_GT(cipher.size(), 4u);
    EXPECT_EQ(bytes.find(cipher), std::string::npos);
    // Nor the cipher key the front handed over in its check answer.
    EXPECT_EQ(bytes.find(talvo::sim::TradeFrontConfig{}.versionAnswer.keyText), std::string::npos);

    talvo::capture::Reader reader;
    ASSERT_TRUE(reader.open(files[0].c_str())) << reader.error();
    talvo::capture::Record r;
    std::vector<std::string> out;
    std::vector<int> returns;
    std::vector<std::string> decoded;
    std::vector<uint32_t> connections;
    uint64_t lastNs = 0;
    while (reader.next(&r)) {
        ASSERT_EQ(r.kind, Kind::kLine);
        EXPECT_GE(r.monotonicNs, lastNs);
        lastNs = r.monotonicNs;
        const std::string line(r.data, r.length);
        if (r.direction == Direction::kOut) {
            out.push_back(line);
        } else if (r.code() == 25) {
            returns.push_back(std::stoi(field(line, 1)));
            TALVOOrderRtnField o;
            EXPECT_TRUE(talvo::capture::decodeOrderReturn(r, &o)) << line;
            decoded.push_back(talvo::test::RecordText(o));
            if (connections.empty() || connections.back() != r.connection)
                connections.push_back(r.connection);
        }
    }
    // What the front received, line for line, the login with its password masked.
    ASSERT_EQ(out.size(), received.size()) << out.back();
    for (size_t i = 0; i < out.size(); ++i) {
        std::string expected = received[i].text;
        if (received[i].code == 1051)
            expected.replace(expected.find(cipher), cipher.size(), "******");
        EXPECT_EQ(out[i], expected) << i;
    }
    ASSERT_EQ(returns.size(), 200u);
    for (int i = 0; i < 200; ++i) EXPECT_EQ(returns[i], i);
    const auto raised = spi_.orderReturns();
    ASSERT_EQ(decoded.size(), raised.size());
    for (size_t i = 0; i < raised.size(); ++i) {
        EXPECT_EQ(decoded[i], talvo::test::RecordText(raised[i])) << i;
    }
    ASSERT_EQ(connections.size(), 2u);
    EXPECT_NE(connections[0], connections[1]);
}

}  // namespace
