// Account queries against the simulated front: the request lines, the throttles of
// capital, positions and position details, the local refusals, and the answer lines
// (position instrumentType, flags, error forms) injected by hand.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "QueryFixture.h"
#include "public/clock/SteadyClock.h"

namespace talvo::test {
namespace {

using namespace std::chrono_literals;

class AccountQueryTest : public QueryFixture {
  protected:
    int qryCapital(const char* account, long req = 7) {
        auto c = zeroed<TALVOCapitalField>();
        c.lRequestID = req;
        std::strcpy(c.accountID, account);
        std::strcpy(c.currencyID, "CNY");
        return api_->ReqQryCustomerCapital(&c);
    }
    int qryPosition(const char* instrument, long req = 3) {
        auto p = zeroed<TALVOPositionField>();
        p.lRequestID = req;
        std::strcpy(p.accountID, "123");
        std::strcpy(p.instrumentID, instrument);
        p.extraFlag = 2;
        return api_->ReqQryPosition(&p);
    }
    int qryDetail(const char* instrument, long req = 4) {
        auto d = zeroed<TALVOPositionDetailField>();
        d.lRequestID = req;
        std::strcpy(d.accountID, "123");
        std::strcpy(d.instrumentID, instrument);
        return api_->ReqQryPositionDetail(&d);
    }
};

TEST_F(AccountQueryTest, CapitalQueryPadsTheAccountInTheLineAndInTheCallersRecord) {
    login();
    auto c = zeroed<TALVOCapitalField>();
    c.lRequestID = 9;
    std::strcpy(c.accountID, "12345");
    std::strcpy(c.currencyID, "USD");
    auto m = mark();
    EXPECT_EQ(api_->ReqQryCustomerCapital(&c), 0);
    EXPECT_EQ(sentAfter(m, 1030), "1030|9|000000012345|USD");
    EXPECT_STREQ(c.accountID, "000000012345");
}

TEST_F(AccountQueryTest, PositionAndDetailLines) {
    login();
    auto m = mark();
    auto p = zeroed<TALVOPositionField>();
    p.lRequestID = 3;
    std::strcpy(p.accountID, "123");
    std::strcpy(p.instrumentID, "IF2612");
    p.instrumentType = 1;
    p.extraFlag = 2;
    EXPECT_EQ(api_->ReqQryPosition(&p), 0);
    EXPECT_EQ(sentAfter(m, 1031), "1031|3|000000000123|IF2612|1|2");
    auto d = zeroed<TALVOPositionDetailField>();
    d.lRequestID = 4;
    std::strcpy(d.accountID, "123");
    d.instrumentType = 5;
    EXPECT_EQ(api_->ReqQryPositionDetail(&d), 0);
    EXPECT_EQ(sentAfter(m, 1041), "1041|4|000000000123||5");
}

TEST_F(AccountQueryTest, CapitalThrottleTimesOnlyTheSameAccount) {
    login();
    EXPECT_EQ(qryCapital("123"), 0);  // a new account: not timed
    TALVOAPI::TEST_AdvanceClock(100000);
    EXPECT_EQ(qryCapital("123"), 0);  // no earlier time stored
    TALVOAPI::TEST_AdvanceClock(100000);
    EXPECT_EQ(qryCapital("123", 8), -11);  // within 985 / 4 ms of the second
    auto refusal = spi_.waitFor("OnRspCustomerCapital last=1 nErrorID=-11 requestID=8");
    ASSERT_TRUE(refusal) << "the refusal arrives through the query's callback";
    for (int i = 0; i < 4; ++i) EXPECT_EQ(qryCapital(i % 2 ? "456" : "789"), 0) << i;
    TALVOAPI::TEST_AdvanceClock(300000);
    EXPECT_EQ(qryCapital("123"), 0);
}

TEST_F(AccountQueryTest, PositionsAndDetailsShareOneSlotButTestItDifferently) {
    login();
    EXPECT_EQ(qryPosition("IF2612"), 0);
    EXPECT_EQ(qryPosition("cu2601"), 0);  // another instrument: never timed, no time stored
    EXPECT_EQ(qryDetail(""), 0);          // the stored cu2601 differs from "": not timed
    EXPECT_EQ(qryPosition(""), 0);        // all instruments: timed, first time stored
    EXPECT_EQ(qryPosition(""), -11);
    EXPECT_EQ(qryDetail(""), -11);  // same stored key "": timed with 985 / 2
    EXPECT_EQ(qryPosition("m2605"), 0);
    EXPECT_EQ(qryDetail("SR605"), 0);  // the stored m2605 differs
}

TEST_F(AccountQueryTest, TooLongInstrumentReturnsMinusTwoWithoutCallbackOrLine) {
    login();
    auto p = zeroed<TALVOPositionField>();
    std::strcpy(p.accountID, "123");
    std::memset(p.instrumentID, 'A', sizeof p.instrumentID);  // no NUL within the member
    auto m = mark();
    const size_t before = spi_.count();
    EXPECT_EQ(api_->ReqQryPosition(&p), -2);
    auto d = zeroed<TALVOPositionDetailField>();
    std::strcpy(d.accountID, "123");
    std::memset(d.instrumentID, 'B', sizeof d.instrumentID);
    EXPECT_EQ(api_->ReqQryPositionDetail(&d), -2);
    auto c = zeroed<TALVOCapitalField>();
    std::strcpy(c.accountID, "123");
    std::memset(c.currencyID, 'C', sizeof c.currencyID);  // unterminated: never read past
    EXPECT_EQ(api_->ReqQryCustomerCapital(&c), -2);
    std::this_thread::sleep_for(100ms);
    EXPECT_EQ(spi_.count(), before);
    EXPECT_FALSE(front_->received().waitForCode(1031, 10ms, m));
    EXPECT_FALSE(front_->received().waitForCode(1030, 10ms, m));
}

TEST_F(AccountQueryTest, LocalRefusalsArriveThroughTheQueryCallback) {
    connect();
    EXPECT_EQ(qryPosition("IF2612", 12), -31);
    auto r = spi_.waitFor("OnRspQryPosition last=1 nErrorID=-31 requestID=12");
    ASSERT_TRUE(r);
    auto answers = spi_.positionsCopy();
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_STREQ(answers[0].err->instrumentID, "IF2612");
    EXPECT_STREQ(answers[0].rsp.instrumentID, "IF2612") << "keys copied from the error";
    EXPECT_EQ(answers[0].rsp.lRequestID, 12);

    EXPECT_EQ(qryPosition("IF|26", 13), -3);
    ASSERT_TRUE(spi_.waitFor("OnRspQryPosition last=1 nErrorID=-3 requestID=13"));
    auto c = zeroed<TALVOCapitalField>();
    std::strcpy(c.accountID, "12|3");
    EXPECT_EQ(api_->ReqQryCustomerCapital(&c), -3);
    ASSERT_TRUE(spi_.waitFor("OnRspCustomerCapital last=1 nErrorID=-3 requestID=-1"));
    std::strcpy(c.accountID, "123");
    std::strcpy(c.currencyID, "CN\r\n");
    EXPECT_EQ(api_->ReqQryCustomerCapital(&c), -3) << "the currency may not break the line";
}

// --- answers -------------------------------------------------------------------------------

std::string positionLine(const std::string& lastFields) {
    // Fields 1 to 24 with distinct values, then what the test adds.
    return "1031|5|000000000123|IF2612|1|10|1|9|8|4000.5|11.5|12.5|13.5|14.5|15.5|CFFEX|1|"
           "3999.5|9|0|000000000123|0|3998|0|0.5" +
           lastFields;
}

TEST_F(AccountQueryTest, PositionLineTakesProfitMembersByItsLastField) {
    login();
    inject(positionLine("|||||||||0|0"));  // instrumentType 0: fields 10 and 11
    inject(positionLine("|||||||||1|1"));  // instrumentType 1: field 14, flag 1
    ASSERT_TRUE(waitForMore([&] { return spi_.positionsCopy(); }, 1));
    auto a = spi_.positionsCopy();
    EXPECT_FALSE(a[0].last);
    EXPECT_DOUBLE_EQ(a[0].rsp.datePositionProfitLoss, 11.5);
    EXPECT_DOUBLE_EQ(a[0].rsp.dateCloseProfitLoss, 12.5);
    EXPECT_DOUBLE_EQ(a[0].rsp.dPremium, 0);
    EXPECT_TRUE(a[1].last);
    EXPECT_EQ(a[1].rsp.instrumentType, 1);
    EXPECT_DOUBLE_EQ(a[1].rsp.dPremium, 15.5);
    EXPECT_DOUBLE_EQ(a[1].rsp.datePositionProfitLoss, 0);
    EXPECT_DOUBLE_EQ(a[1].rsp.dateCloseProfitLoss, 0);
    EXPECT_STREQ(a[1].rsp.exchangeID, "CFFEX");
    EXPECT_DOUBLE_EQ(a[1].rsp.openAvgPrice, 3999.5);
    EXPECT_EQ(a[1].rsp.positionAmount, 10);
    EXPECT_EQ(a[1].rsp.todayAmount, 9);
    EXPECT_EQ(a[1].rsp.lastAmount, 1);
}

TEST_F(AccountQueryTest, PositionLineEndingAfterField24IsLastAndTypedByField24) {
    login();
    inject(positionLine(""));  // field 24 is "0.5": the last field of the line
    ASSERT_TRUE(waitForMore([&] { return spi_.positionsCopy(); }, 0));
    auto a = spi_.positionsCopy()[0];
    EXPECT_TRUE(a.last);
    EXPECT_EQ(a.rsp.instrumentType, 0);
    EXPECT_DOUBLE_EQ(a.rsp.optionValue, 0.5);
    EXPECT_DOUBLE_EQ(a.rsp.datePositionProfitLoss, 11.5);
}

TEST_F(AccountQueryTest, DetailErrorLineCopiesItsKeysAndCapitalErrorLeavesTheRecordZero) {
    login();
    inject("1041|21|77|000000000123|-99|15|2233|bad|IF2612|err");
    inject("1030|22|77|000000000123|-99|-1|-1|bad||err");
    ASSERT_TRUE(waitForMore([&] { return spi_.capitalCopy(); }, 0));
    auto d = spi_.detailsCopy().at(0);
    EXPECT_TRUE(d.last);
    ASSERT_TRUE(d.err);
    EXPECT_EQ(d.rsp.lRequestID, 21);
    EXPECT_STREQ(d.rsp.accountID, "000000000123");
    EXPECT_STREQ(d.rsp.instrumentID, "IF2612");
    EXPECT_EQ(d.rsp.zphOrderID, 2233);
    auto c = spi_.capitalCopy().at(0);
    EXPECT_EQ(c.rsp.requestID, 0);
    EXPECT_STREQ(c.rsp.accountID, "");
    EXPECT_EQ(c.err->nErrorID, -99);
}

// With the instance log showing dumps, answers are dumped after their callback: the
// position record with its flag, error records under the handler's label, the pushed
// exchange status in its own frame.
TEST_F(AccountQueryTest, AnswersAreDumpedToTheInstanceLog) {
    auto path = std::filesystem::temp_directory_path() /
                ("talvo_query_dump_" + std::to_string(::getpid()) + ".log");
    std::filesystem::remove(path);
    ASSERT_EQ(api_->OpenApiLog(path.c_str()), 0);
    login();
    inject(positionLine("|||||||||1|0"));
    inject("1031|8|77|000000000123|-31|0|0|Not login|cu2601|err");
    inject("1006|SHFE|2|cu2405|09:00:00");
    ASSERT_TRUE(spi_.waitFor("OnRtnExchangeStatus"));
    std::string text;
    for (int i = 0; i < 100 && text.find("enterReason") == std::string::npos; ++i) {
        std::this_thread::sleep_for(10ms);
        std::ifstream in(path, std::ios::binary);
        std::stringstream ss;
        ss << in.rdbuf();
        text = ss.str();
    }
    std::filesystem::remove(path);
    EXPECT_NE(text.find("TALVOPositionInfoRtnField"), std::string::npos) << text;
    EXPECT_NE(text.find("Flag"), std::string::npos);
    EXPECT_NE(text.find("RspQryPosition"), std::string::npos);
    EXPECT_NE(text.find("##### TALVOExchangeStatusRtnField begin #####"), std::string::npos);
    EXPECT_NE(text.find("enterReason=[1]"), std::string::npos);
}

}  // namespace
}  // namespace talvo::test
