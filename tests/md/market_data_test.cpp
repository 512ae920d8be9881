// Market data and error returns over a real connection to the simulated md front: snapshots
// decode field by field, lines split across reads or sharing one read, short lines, unknown
// codes and 1028 error lines.
#include <string>

#include "MdTestSupport.h"
#include "mdapi/global/TALVOGlobal.h"
#include "sim/md/MdFeed.h"

namespace mdtest {
namespace {

// Runs each test on a session that is already logged in. SetUp starts the front, connects and logs
// in, then waits until the front records an account on one of its sessions. Tests write lines
// straight to the newest session with sendLine, send or sendSplit, or drive the front's feed with
// publishOnce, and read the decoded callbacks from spi_. Where a test expects no callback, it
// sends a 1028 error line last and waits for that error, and takes the lines before it as handled.
class MdMarketDataTest : public MdFixture {
  protected:
    void SetUp() override {
        startFront();
        connectAndLogin();
        ASSERT_TRUE(waitLoggedIn());
    }
    // Polls up to 200 times at 5 ms intervals, about one second, for a session with a non-empty
    // account, which shows the front has processed the login.
    bool waitLoggedIn() {
        for (int i = 0; i < 200; ++i) {
            for (const auto& s : front_->sessions()) {
                if (!s.account.empty()) return true;
            }
            std::this_thread::sleep_for(5ms);
        }
        return false;
    }
    // Dereferences newestSession without a check; SetUp has already connected, so a session
    // exists.
    talvo::sim::SessionId session() { return *front_->newestSession(); }
};

// The snapshot has 27 fields, numbered 0 to 26: the code 1015, an empty field 1, the instrument in
// field 2, the time with milliseconds in field 17, and an empty field 18.
constexpr char kSnapshot[] =
    "1015||ag2412|20261214|SHFE|5001.5|5000|4999|1200|4990|5010|4980|345|1725000.25|1300|5002|"
    "5003|09:30:01.500||5001|7|5002|9|5001.25|5500|4500|12345";

// "09:30:01.500" is split into UpdateTime "09:30:01" and UpdateMillisec 500, and reservedText
// comes out empty.
TEST_F(MdMarketDataTest, SnapshotLineDecodesIntoEveryField) {
    ASSERT_TRUE(front_->sendLine(session(), kSnapshot));
    ASSERT_TRUE(spi_.waitFor("md", 1, 2s));
    const TALVODepthMarketDataField md = spi_.of("md")[0].md;
    EXPECT_STREQ(md.instrumentID, "ag2412");
    EXPECT_STREQ(md.tradingDay, "20261214");
    EXPECT_STREQ(md.exchangeID, "SHFE");
    EXPECT_DOUBLE_EQ(md.lastPrice, 5001.5);
    EXPECT_DOUBLE_EQ(md.preSettlementPrice, 5000);
    EXPECT_DOUBLE_EQ(md.preClosePrice, 4999);
    EXPECT_EQ(md.preOpenInterest, 1200);
    EXPECT_DOUBLE_EQ(md.openPrice, 4990);
    EXPECT_DOUBLE_EQ(md.highestPrice, 5010);
    EXPECT_DOUBLE_EQ(md.lowestPrice, 4980);
    EXPECT_EQ(md.Volume, 345);
    EXPECT_DOUBLE_EQ(md.turnover, 1725000.25);
    EXPECT_EQ(md.openInterest, 1300);
    EXPECT_DOUBLE_EQ(md.closePrice, 5002);
    EXPECT_DOUBLE_EQ(md.settlementPrice, 5003);
    EXPECT_STREQ(md.UpdateTime, "09:30:01");
    EXPECT_EQ(md.UpdateMillisec, 500);
    EXPECT_DOUBLE_EQ(md.BidPrice1, 5001);
    EXPECT_EQ(md.BidVolume1, 7);
    EXPECT_DOUBLE_EQ(md.AskPrice1, 5002);
    EXPECT_EQ(md.AskVolume1, 9);
    EXPECT_DOUBLE_EQ(md.extraPrice, 5001.25);
    EXPECT_DOUBLE_EQ(md.upperLimitPrice, 5500);
    EXPECT_DOUBLE_EQ(md.lowerLimitPrice, 4500);
    EXPECT_STREQ(md.ZephraTime, "12345");
    EXPECT_STREQ(md.reservedText, "");
}

// Each publishOnce sends one snapshot for each of three instruments, so two rounds give six
// callbacks. In every one the ask equals the bid plus 2.0 and UpdateTime has 8 characters.
TEST_F(MdMarketDataTest, FeedSnapshotsArriveForEveryInstrument) {
    subscribeEverything();
    ASSERT_EQ(front_->publishOnce(), 3u);
    ASSERT_EQ(front_->publishOnce(), 3u);
    ASSERT_TRUE(spi_.waitFor("md", 6, 2s));
    const auto md = spi_.of("md");
    EXPECT_STREQ(md[0].md.instrumentID, "ag2412");
    EXPECT_STREQ(md[1].md.instrumentID, "cu2501");
    EXPECT_STREQ(md[2].md.instrumentID, "IF2412");
    for (const Event& e : md) {
        EXPECT_STREQ(e.md.exchangeID, "SHFE");
        EXPECT_STREQ(e.md.tradingDay, "20261214");
        EXPECT_GT(e.md.Volume, 0);
        EXPECT_DOUBLE_EQ(e.md.BidPrice1 + 2.0, e.md.AskPrice1);
        EXPECT_EQ(std::strlen(e.md.UpdateTime), 8u);
    }
}

TEST_F(MdMarketDataTest, LinesSplitAcrossReadsOrSharingOneRead) {
    // The three pieces are bytes 0 to 39, byte 40 up to the last byte, and the final '\n' on its
    // own, sent 30 ms apart.
    const std::string line = std::string(kSnapshot) + "\r\n";
    // One line in three writes, the cut inside the line end as well.
    ASSERT_TRUE(front_->sendSplit(
        session(),
        {line.substr(0, 40), line.substr(40, line.size() - 41), line.substr(line.size() - 1)},
        30ms));
    ASSERT_TRUE(spi_.waitFor("md", 1, 2s));
    EXPECT_EQ(spi_.of("md")[0].md.Volume, 345);
    // Two lines in one write raise two callbacks in order.
    std::string second = kSnapshot;
    // Changing the instrument lets the test tell apart the two lines sent in one write.
    second.replace(second.find("ag2412"), 6, "cu2501");
    ASSERT_TRUE(front_->send(session(), line + second + "\r\n"));
    ASSERT_TRUE(spi_.waitFor("md", 3, 2s));
    const auto md = spi_.of("md");
    // md[0] came from the split line, so the pair from one write lands at indexes 1 and 2 in the
    // order it was sent.
    EXPECT_STREQ(md[1].md.instrumentID, "ag2412");
    EXPECT_STREQ(md[2].md.instrumentID, "cu2501");
}

// The md, sub and disconnected counts are still 0 once the marker error has arrived, so none of
// the five earlier lines raised a callback.
TEST_F(MdMarketDataTest, ShortAndUnknownLinesRaiseNothing) {
    std::string shortLine = kSnapshot;
    shortLine.resize(shortLine.rfind('|'));  // field 26 missing
    ASSERT_TRUE(front_->sendLine(session(), shortLine));
    ASSERT_TRUE(front_->sendLine(session(), "1009|whatever"));
    ASSERT_TRUE(front_->sendLine(session(), "garbage without a code"));
    ASSERT_TRUE(front_->sendLine(session(), "1008"));  // a disconnection line without a reason
    ASSERT_TRUE(front_->sendLine(session(), "1011|1|ag2412|SHFE"));  // four fields: too few
    ASSERT_TRUE(front_->sendLine(session(), "1028|5|-31|done"));     // a marker after them
    ASSERT_TRUE(spi_.waitFor("error", 1, 2s));
    EXPECT_EQ(spi_.count("md"), 0u);
    EXPECT_EQ(spi_.count("sub"), 0u);
    EXPECT_EQ(spi_.count("disconnected"), 0u);
}

// A 1028 line with four fields passes on its request ID, code and text. With only three fields,
// the callback gets request ID 0, code -1 and "Unknown error" instead.
TEST_F(MdMarketDataTest, ErrorReturnLines) {
    ASSERT_TRUE(front_->sendLine(session(), "1028|11|-38|Invalid contract"));
    ASSERT_TRUE(front_->sendLine(session(), "1028|12|-40"));  // three fields
    ASSERT_TRUE(spi_.waitFor("error", 2, 2s));
    const auto errors = spi_.of("error");
    EXPECT_EQ(errors[0].requestID, 11);
    EXPECT_EQ(errors[0].code, -38);
    EXPECT_EQ(errors[0].text, "Invalid contract");
    EXPECT_EQ(errors[1].requestID, 0);
    EXPECT_EQ(errors[1].code, -1);
    EXPECT_EQ(errors[1].text, "Unknown error");
}

// A 1003 line changes the trading day the instance holds without raising a trading-day callback.
// The marker error afterwards shows that the 1003 line was handled first.
TEST_F(MdMarketDataTest, TradingDayAnnouncementUpdatesTheInstance) {
    ASSERT_TRUE(front_->sendLine(session(), "1003|20261215"));
    ASSERT_TRUE(front_->sendLine(session(), "1028|1|-1|marker"));
    ASSERT_TRUE(spi_.waitFor("error", 1, 2s));
    EXPECT_EQ(tradingDay(TALVOAPI::GlobalForTest(api())), "20261215");
    EXPECT_EQ(spi_.count("tradingday"), 0u);
}

}  // namespace
}  // namespace mdtest
