// The order returns 25, 26, 27 and 29 decoded into every member, the private
// topic numbers they record in the flow directory, and the record dumps of the
// order paths in the instance log.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "OrdersFixture.h"
#include "trader/flow/TALVOTopicMaster.h"
#include "trader/session/CSessionHandle.h"

using namespace std::chrono_literals;
using talvo::test::OrdersFixture;

namespace {

// Field order: localOrderID, zphOrderID, orderStatus, sessionID, SuspendTime, OrderSysID,
// instrument, exchange, then the codes 1, 2, 7, 3, 4, price and account. IGN is skipped. The line
// ends with extOrderType 9 and reservedType2 8, and the final value 42 is the topic number stored
// for the account.
const char* const kOrderLine =
    "25|11|9001|4|77|09:30:01|SYS123|cu1601|SHFE|1|2|7|3|4|3456.78|000000123456|IGN|5|22|Partly "
    "traded|888|5|"
    "CUST|12.5|6|33|CLI001|9|8|42";
// The match return ends in topic 43. 123456789012 is reservedLong1, a value beyond 32 bits. 34565
// is the turnover and -12.75 is dateCloseProfitLoss.
const char* const kMatchLine =
    "26|11|M0001|cu1601|1|2|3456.5|22|10|09:30:02|3456.78|9001|1|3|SHFE|2.25|77|7|SYS123|4|"
    "000000123456|2|"
    "1500.5|100.25|ADJ|CUST|34565|5|CLI001|-12.75|123456789012|43";
// Here cancelAmount 12 comes before zphOrderID. Both IGN17 and IGN27 are skipped, and the final 44
// is the topic number.
const char* const kCanceledLine =
    "27|11|cu1601|1|2|12|9001|3|SHFE|09:31:00|3456.78|77|SYS123|6|7|4|000000123456|IGN17|22|"
    "Cancelled|0.5|1.25|"
    "CUST|33|12.5|CLI001|6|IGN27|44";
// The failed-cancellation return has no topic. Its last value, 444, is reservedInt1, and R1 and R2
// are its reserved texts.
const char* const kErrCancelLine =
    "29|000000123456|9001|11|cu1601|3456.78|22|1|2|3|4|5|6|7|111|CUST|12.5|IGN|222|3|SHFE|R1|R2|"
    "444";

// Returns are recorded in a flow directory of the test's own.
class OrderReturnTest : public OrdersFixture {
  protected:
    // mkdtemp replaces XXXXXX to create a new directory. Flow files from other runs therefore
    // cannot be read back as this test's topics.
    OrderReturnTest() {
        char pattern[] = "/tmp/talvo-orders-XXXXXX";
        dir_ = ::mkdtemp(pattern);
    }
    // Deletes the directory together with every flow file written into it.
    ~OrderReturnTest() override { std::filesystem::remove_all(dir_); }
    // Directs the API's flow files into the test directory, where storedTopic and flowFileExists
    // look for them.
    const char* flowPath() override { return dir_.c_str(); }

    // Every callback before this one has returned, and with it its topic write.
    void settle() {
        size_t before = spi_.errCancelReturns().size();
        // The failed-cancellation line serves as the marker because it records no topic. It
        // therefore changes nothing the tests read afterwards.
        inject(kErrCancelLine);
        ASSERT_TRUE(waitForMore([&] { return spi_.errCancelReturns(); }, before));
    }
    int storedTopic(const char* account) {
        // Starts at -99, a value none of the lines carry, so a lookup that sets nothing cannot
        // pass for a stored number.
        int topic = -99;
        TALVOAPI::SessionForTest(api_)->topicMaster()->GetPriTopicID(topic, account);
        return topic;
    }
    bool flowFileExists(const char* account) {
        // Each account's topic is kept in its own file, DTRADE_<account>.dat, in the flow
        // directory.
        return std::filesystem::exists(dir_ + "/DTRADE_" + account + ".dat");
    }

    std::string dir_;
};

TEST_F(OrderReturnTest, OrderReturnFillsEveryMember) {
    login();
    inject(kOrderLine);
    ASSERT_TRUE(waitForMore([&] { return spi_.orderReturns(); }, 0));
    const auto r = spi_.orderReturns().back();
    EXPECT_EQ(r.localOrderID, 11);
    EXPECT_EQ(r.zphOrderID, 9001);
    EXPECT_EQ(r.orderStatus, 4);
    EXPECT_EQ(r.sessionID, 77);
    // The time is kept as text.
    EXPECT_STREQ(r.SuspendTime, "09:30:01");
    EXPECT_STREQ(r.OrderSysID, "SYS123");
    EXPECT_STREQ(r.instrumentID, "cu1601");
    EXPECT_STREQ(r.exchangeID, "SHFE");
    EXPECT_EQ(r.buySellType, 1);
    EXPECT_EQ(r.openCloseType, 2);
    EXPECT_EQ(r.instrumentType, 7);
    EXPECT_EQ(r.speculator, 3);
    EXPECT_EQ(r.insertType, 4);
    EXPECT_DOUBLE_EQ(r.insertPrice, 3456.78);
    EXPECT_STREQ(r.accountID, "000000123456");
    EXPECT_EQ(r.cancelAmount, 5);
    EXPECT_EQ(r.orderAmount, 22);
    // Text fields may contain spaces, as in "Partly traded".
    EXPECT_STREQ(r.statusMsg, "Partly traded");
    EXPECT_EQ(r.extZphOrderID, 888);
    EXPECT_EQ(r.orderType, 5);
    EXPECT_STREQ(r.customCategory, "CUST");
    EXPECT_DOUBLE_EQ(r.profitLossPrice, 12.5);
    EXPECT_EQ(r.orderProperty, '6');
    EXPECT_EQ(r.minMatchAmount, 33);
    EXPECT_STREQ(r.clientID, "CLI001");
    EXPECT_EQ(r.extOrderType, 9);
    EXPECT_EQ(r.reservedType2, 8);
}

TEST_F(OrderReturnTest, MatchReturnFillsEveryMember) {
    login();
    inject(kMatchLine);
    ASSERT_TRUE(waitForMore([&] { return spi_.matchReturns(); }, 0));
    const auto r = spi_.matchReturns().back();
    EXPECT_EQ(r.localOrderID, 11);
    EXPECT_STREQ(r.matchID, "M0001");
    EXPECT_STREQ(r.instrumentID, "cu1601");
    EXPECT_EQ(r.buySellType, 1);
    EXPECT_EQ(r.openCloseType, 2);
    EXPECT_DOUBLE_EQ(r.matchedPrice, 3456.5);
    EXPECT_EQ(r.orderAmount, 22);
    EXPECT_EQ(r.matchedAmount, 10);
    EXPECT_STREQ(r.matchedTime, "09:30:02");
    EXPECT_DOUBLE_EQ(r.insertPrice, 3456.78);
    EXPECT_EQ(r.zphOrderID, 9001);
    EXPECT_EQ(r.matchType, 1);
    EXPECT_EQ(r.speculator, 3);
    EXPECT_STREQ(r.exchangeID, "SHFE");
    EXPECT_DOUBLE_EQ(r.fee, 2.25);
    EXPECT_EQ(r.sessionID, 77);
    EXPECT_EQ(r.instrumentType, 7);
    EXPECT_STREQ(r.OrderSysID, "SYS123");
    EXPECT_EQ(r.insertType, 4);
    EXPECT_STREQ(r.accountID, "000000123456");
    EXPECT_EQ(r.orderStatus, 2);
    EXPECT_DOUBLE_EQ(r.margin, 1500.5);
    EXPECT_DOUBLE_EQ(r.frozenCapita, 100.25);
    EXPECT_STREQ(r.adjustmentInfo, "ADJ");
    EXPECT_STREQ(r.customCategory, "CUST");
    EXPECT_DOUBLE_EQ(r.turnover, 34565);
    EXPECT_EQ(r.orderType, 5);
    EXPECT_STREQ(r.clientID, "CLI001");
    EXPECT_DOUBLE_EQ(r.dateCloseProfitLoss, -12.75);
    // A value beyond 32 bits, read without loss.
    EXPECT_EQ(r.reservedLong1, 123456789012L);
}

TEST_F(OrderReturnTest, CanceledReturnFillsEveryMemberAndSkipsTheIgnoredFields) {
    login();
    inject(kCanceledLine);
    ASSERT_TRUE(waitForMore([&] { return spi_.canceledReturns(); }, 0));
    const auto r = spi_.canceledReturns().back();
    EXPECT_EQ(r.localOrderID, 11);
    EXPECT_STREQ(r.instrumentID, "cu1601");
    EXPECT_EQ(r.buySellType, 1);
    EXPECT_EQ(r.openCloseType, 2);
    // The sixth field, read ahead of zphOrderID.
    EXPECT_EQ(r.cancelAmount, 12);
    EXPECT_EQ(r.zphOrderID, 9001);
    EXPECT_EQ(r.speculator, 3);
    EXPECT_STREQ(r.exchangeID, "SHFE");
    EXPECT_STREQ(r.canceledTime, "09:31:00");
    EXPECT_DOUBLE_EQ(r.insertPrice, 3456.78);
    EXPECT_EQ(r.sessionID, 77);
    EXPECT_STREQ(r.OrderSysID, "SYS123");
    EXPECT_EQ(r.orderStatus, 6);
    EXPECT_EQ(r.instrumentType, 7);
    EXPECT_EQ(r.insertType, 4);
    EXPECT_STREQ(r.accountID, "000000123456");
    EXPECT_EQ(r.orderAmount, 22);
    // Read after IGN17; the skipped field shifts nothing.
    EXPECT_STREQ(r.statusMsg, "Cancelled");
    EXPECT_DOUBLE_EQ(r.margin, 0.5);
    EXPECT_DOUBLE_EQ(r.fee, 1.25);
    EXPECT_STREQ(r.customCategory, "CUST");
    EXPECT_EQ(r.minMatchAmount, 33);
    EXPECT_DOUBLE_EQ(r.profitLossPrice, 12.5);
    EXPECT_STREQ(r.clientID, "CLI001");
    // The last member. IGN27 sits between it and the topic number and is skipped.
    EXPECT_EQ(r.orderProperty, '6');
}

TEST_F(OrderReturnTest, ErrCancelReturnFillsEveryMember) {
    login();
    inject(kErrCancelLine);
    ASSERT_TRUE(waitForMore([&] { return spi_.errCancelReturns(); }, 0));
    const auto r = spi_.errCancelReturns().back();
    EXPECT_STREQ(r.accountID, "000000123456");
    EXPECT_EQ(r.zphOrderID, 9001);
    EXPECT_EQ(r.localOrderID, 11);
    EXPECT_STREQ(r.instrumentID, "cu1601");
    EXPECT_DOUBLE_EQ(r.insertPrice, 3456.78);
    EXPECT_EQ(r.orderAmount, 22);
    EXPECT_EQ(r.buySellType, 1);
    EXPECT_EQ(r.openCloseType, 2);
    EXPECT_EQ(r.speculator, 3);
    EXPECT_EQ(r.insertType, 4);
    EXPECT_EQ(r.orderType, 5);
    EXPECT_EQ(r.orderProperty, '6');
    EXPECT_EQ(r.instrumentType, 7);
    // 111 and 222 are the reserved long fields placed around the category and the stop price.
    EXPECT_EQ(r.reservedLong1, 111);
    EXPECT_STREQ(r.customCategory, "CUST");
    EXPECT_DOUBLE_EQ(r.profitLossPrice, 12.5);
    EXPECT_EQ(r.reservedLong2, 222);
    EXPECT_EQ(r.reservedShort1, 3);
    EXPECT_STREQ(r.exchangeID, "SHFE");
    EXPECT_STREQ(r.reservedText1, "R1");
    EXPECT_STREQ(r.reservedText2, "R2");
    EXPECT_EQ(r.reservedInt1, 444);
    // No topic number is taken from it.
    EXPECT_FALSE(flowFileExists("000000123456"));
}

TEST_F(OrderReturnTest, ShortAndOversizedFields) {
    login();
    // Ends after its 23rd field: one callback, orderProperty preset, no topic.
    inject(
        "25|11|9001|4|77|09:30:01|SYS123|cu1601|SHFE|1|2|7|3|4|3456.78|000000123456|IGN|5|22|Msg|"
        "888|5|CUST|12.5");
    // 100 characters of adjustment information keep 63.
    std::string match = kMatchLine;
    // Replaces the five characters |ADJ| and keeps both bars, so only the field's length changes.
    match.replace(match.find("|ADJ|"), 5, "|" + std::string(100, 'a') + "|");
    inject(match);
    // settle() covers both injected lines before anything is read.
    settle();
    auto orders = spi_.orderReturns();
    ASSERT_EQ(orders.size(), 1u);
    EXPECT_DOUBLE_EQ(orders[0].profitLossPrice, 12.5);
    // Missing fields read as the preset '0' and as zero.
    EXPECT_EQ(orders[0].orderProperty, '0');
    EXPECT_EQ(orders[0].minMatchAmount, 0);
    // 100 characters are sent and the first 63 are kept.
    EXPECT_EQ(std::string(spi_.matchReturns().back().adjustmentInfo), std::string(63, 'a'));
    // The oversized field does not shift the fields after it.
    EXPECT_STREQ(spi_.matchReturns().back().customCategory, "CUST");
    // 43 comes from the match line, since the shortened order line had no topic field to record.
    EXPECT_EQ(storedTopic("000000123456"), 43);
}

TEST_F(OrderReturnTest, TopicNumbersAreRecordedPerAccountAfterTheCallback) {
    login();
    inject(kOrderLine);
    settle();
    // The topic is written after the callback, so settle() has to come before each read.
    EXPECT_EQ(storedTopic("000000123456"), 42);
    inject(kMatchLine);
    settle();
    EXPECT_EQ(storedTopic("000000123456"), 43);
    inject(kCanceledLine);
    settle();
    EXPECT_EQ(storedTopic("000000123456"), 44);
    // Zero and negative numbers record nothing: the last positive one stays.
    std::string zero = kOrderLine;
    // Replaces everything after the last bar, which is the topic number, with 0.
    zero.replace(zero.rfind('|') + 1, std::string::npos, "0");
    std::string negative = kCanceledLine;
    negative.replace(negative.rfind('|') + 1, std::string::npos, "-3");
    inject(zero);
    inject(negative);
    settle();
    // Neither 0 nor -3 overwrote the earlier 44.
    EXPECT_EQ(storedTopic("000000123456"), 44);
    // Another account's line with topic 0 leaves no flow file behind.
    std::string other = zero;
    // Swaps in an account whose only line carries topic 0.
    other.replace(other.find("000000123456"), 12, "000000999999");
    inject(other);
    settle();
    // No positive topic was recorded for this account, so no file was created for it.
    EXPECT_FALSE(flowFileExists("000000999999"));
    EXPECT_TRUE(flowFileExists("000000123456"));
}

// Dumps of the order paths, with the instance log open.
TEST_F(OrderReturnTest, RecordDumpsGoToTheInstanceLog) {
    login();
    const std::string log = dir_ + "/api.log";
    // The record dumps below are written into this file.
    ASSERT_EQ(api_->OpenApiLog(log.c_str()), 0);
    auto order = sampleOrder();
    ASSERT_EQ(api_->ReqInsertOrder(&order), 0);
    auto cancel = sampleCancel();
    ASSERT_EQ(api_->ReqCancelOrder(&cancel), 0);
    auto all = sampleCancelAll();
    ASSERT_EQ(api_->ReqCancelAllOrder(&all), 0);
    // A short plain answer followed by an error answer; both are dumped.
    inject("1023|11|9001|3|44|1.5|2000.25|CUST|000000123456|cu1601|77|SHFE");
    inject("1023|44|77|000000123456|-100|11|9001|Rejected|cu1601|err");
    inject(kOrderLine);
    inject(kMatchLine);
    inject(kCanceledLine);
    // The failed-cancellation return sent by settle() is already handled at this point, so its
    // absence from the log below shows it is not dumped.
    settle();
    // Binary mode keeps the \r\n line ends that the expected fragments contain.
    std::ifstream in(log, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    const std::string s = text.str();
    // Each fragment is the start or end of one dump, with fields written as name=[value]. The
    // insert and cancel dumps end with rv=[0], matching the 0 those calls returned. The three
    // returns end with iTopicID holding their topic numbers.
    for (const char* expected :
         {"##### TALVOInsertOrderField begin "
          "#####\r\naccountID=[000000123456]\r\nlocalOrderID=[11]\r\n",
          "profitLossPrice=[12.5]\r\nrv=[0]\r\n##### TALVOInsertOrderField end   #####\r\n",
          "OrderSysID=[SYS123]\r\nrv=[0]\r\n##### TALVOCancelOrderField end   #####\r\n",
          "\r\n#### TALVOCancelAllOrderField begin "
          "####\r\nval=[55]\r\nval=[000000123456]\r\nval=[SHFE]\r\nval=[0]\r\n"
          "#### TALVOCancelAllOrderField end   ####\r\n",
          "margin=[2000.25]\r\ncustomCategory=[CUST]\r\naccountID=[000000123456]\r\ninstrumentID=["
          "cu1601]\r\n"
          "sessionID=[77]\r\n##### TALVOOrderRspDataRtnField end   #####\r\n",
          "##### TALVOErrorRtnField begin #####\r\nRspInsertOrderrequestID=[44]\r\n",
          "extOrderType=[9]\r\niTopicID=[42]\r\n##### TALVOOrderRtnField end   #####\r\n",
          "reservedLong1=[123456789012]\r\niTopicID=[43]\r\n##### TALVOMatchRtnField end   "
          "#####\r\n",
          "orderProperty=[6]\r\niTopicID=[44]\r\n##### TALVOOrderCanceledRtnField end   "
          "#####\r\n"}) {
        EXPECT_NE(s.find(expected), std::string::npos) << "missing: " << expected;
    }
    // The failed-cancellation return is not dumped.
    EXPECT_EQ(s.find("TALVOErrCancelOrderRtnField"), std::string::npos);
}

}  // namespace
