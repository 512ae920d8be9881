// Order, trade, quote order, instrument and exchange queries: request lines, throttles
// (keys, shared and library-wide slots), local refusals and the answers' field maps,
// last-record flags and error forms, against the simulated front.
#include <gtest/gtest.h>

#include "QueryFixture.h"
#include "public/clock/SteadyClock.h"

namespace talvo::test {
namespace {

using namespace std::chrono_literals;

class OrderQueryTest : public QueryFixture {
  protected:
    int qryOrders(const char* instrument, int type, long localID = 0) {
        auto o = zeroed<TALVOOrderField>();
        o.lRequestID = 2;
        std::strcpy(o.accountID, "123");
        std::strcpy(o.instrumentID, instrument);
        o.instrumentType = type;
        o.localOrderID = localID;
        return api_->ReqQryOrderInfo(&o);
    }
    int qryExchange(const char* exchange, bool arbitrage = false) {
        if (arbitrage) {
            auto a = zeroed<TALVOAbiInstrumentField>();
            std::strcpy(a.accountID, "123");
            std::strcpy(a.exchangeID, exchange);
            return api_->ReqQryArbitrageInstrument(&a);
        }
        auto e = zeroed<TALVOExchangeInstrumentField>();
        std::strcpy(e.accountID, "123");
        std::strcpy(e.exchangeID, exchange);
        return api_->ReqQryExchangeInstrument(&e);
    }
};

TEST_F(OrderQueryTest, RequestLines) {
    login();
    auto m = mark();
    auto o = zeroed<TALVOOrderField>();
    o.lRequestID = 1;
    std::strcpy(o.accountID, "123");
    o.instrumentType = 2;
    std::strcpy(o.customCategory, "CAT");
    o.queryFlag = 3;
    o.queryType = 4;
    o.zphOrderID = 5;
    o.localOrderID = 6;
    o.sessionID = 7;
    std::strcpy(o.instrumentID, "IF2612");
    ASSERT_EQ(api_->ReqQryOrderInfo(&o), 0);
    EXPECT_EQ(sentAfter(m, 1032), "1032|1|000000000123|2|CAT|3|4|5|6|IF2612|7");

    auto t = zeroed<TALVOMatchField>();
    t.lRequestID = 8;
    std::strcpy(t.accountID, "123");
    t.queryFlag = 1;
    std::strcpy(t.instrumentID, "cu2601");
    ASSERT_EQ(api_->ReqQryMatchInfo(&t), 0);
    EXPECT_EQ(sentAfter(m, 1033), "1033|8|000000000123|0||1|0|cu2601||");

    auto q = zeroed<TALVOQuoteOrderField>();
    q.lRequestID = 9;
    std::strcpy(q.exchangeID, "SHFE");
    std::strcpy(q.accountID, "123");
    q.localOrderID = 3;
    q.queryFlag = 1;
    ASSERT_EQ(api_->ReqQryQuoteOrderInfo(&q), 0);
    EXPECT_EQ(sentAfter(m, 1136), "1136|9|SHFE|000000000123|3|0|1|");

    auto s = zeroed<TALVOSpecificInstrumentField>();
    s.lRequestID = 10;
    std::strcpy(s.accountID, "123");
    std::strcpy(s.instrumentID, "IF2612");
    std::strcpy(s.exchangeID, "CFFEX");
    s.instrumentType = 1;
    s.extraFlag = 2;
    ASSERT_EQ(api_->ReqQrySpecifyInstrument(&s), 0);
    EXPECT_EQ(sentAfter(m, 1034), "1034|10|000000000123|IF2612|CFFEX|1|2");

    auto d = zeroed<TALVOQryDepthMarketDataField>();
    d.lRequestID = 11;
    std::strcpy(d.instrumentID, "IF2612");
    ASSERT_EQ(api_->ReqQryDepthMarketData(&d), 0);
    EXPECT_EQ(sentAfter(m, 1019), "1019|IF2612||11");

    auto st = zeroed<TALVOQryExchangeStatusField>();
    st.lRequestID = 12;
    std::strcpy(st.exchangeID, "DCE");
    ASSERT_EQ(api_->ReqQryExchangeStatus(&st), 0);
    EXPECT_EQ(sentAfter(m, 1005), "1005|12|DCE");

    auto r = zeroed<TALVOQryExchangeRateField>();
    r.lRequestID = 13;
    std::strcpy(r.fromCurrencyID, "HKD");
    std::strcpy(r.toCurrencyID, "CNY");
    ASSERT_EQ(api_->ReqQryExchangeRate(&r), 0);
    EXPECT_EQ(sentAfter(m, 1038), "1038|HKD|CNY|13");

    auto c = zeroed<TALVOQryTradeCodeField>();
    c.lRequestID = 14;
    std::strcpy(c.accountID, "123");
    ASSERT_EQ(api_->ReqQryTradeCode(&c), 0);
    EXPECT_EQ(sentAfter(m, 1071), "1071|14|000000000123");

    auto a = zeroed<TALVOAbiInstrumentField>();
    a.lRequestID = 15;
    std::strcpy(a.accountID, "123");
    std::strcpy(a.exchangeID, "DCE");
    ASSERT_EQ(api_->ReqQryArbitrageInstrument(&a), 0);
    EXPECT_EQ(sentAfter(m, 1035), "1035|15|000000000123|DCE");
}

TEST_F(OrderQueryTest, OrderQueryThrottleKeysAreInstrumentAndTypeUnlessAnOrderIsNamed) {
    login();
    EXPECT_EQ(qryOrders("IF2612", 0), 0);  // new key: not timed
    EXPECT_EQ(qryOrders("IF2612", 0), 0);  // first timed one
    EXPECT_EQ(qryOrders("IF2612", 0), -11);
    ASSERT_TRUE(spi_.waitFor("OnRspQryOrderInfo last=1 nErrorID=-11"));
    EXPECT_EQ(qryOrders("IF2612", 1), 0) << "another instrumentType is a new key";
    EXPECT_EQ(qryOrders("IF2612", 1, 15), 0) << "a named order is never timed";
    EXPECT_EQ(qryOrders("IF2612", 1, 15), 0);
}

TEST_F(OrderQueryTest, ExchangeAndArbitrageInstrumentsShareTheirSlotAndNeedNoLogin) {
    connect();  // no login: these two queries do not check it
    auto m = mark();
    EXPECT_EQ(qryExchange(""), 0);
    EXPECT_FALSE(sentAfter(m, 1036).empty());
    EXPECT_EQ(qryExchange(""), -11);
    EXPECT_EQ(qryExchange("", true), -11) << "shared time";
    EXPECT_EQ(qryExchange("SHFE"), 0) << "another exchange: not timed";
    EXPECT_EQ(qryExchange("DCE", true), 0);
    auto s = zeroed<TALVOSpecificInstrumentField>();
    std::strcpy(s.accountID, "123");
    std::strcpy(s.instrumentID, "IF2612");
    EXPECT_EQ(api_->ReqQrySpecifyInstrument(&s), -31);
    ASSERT_TRUE(spi_.waitFor("OnRspQrySpecifyInstrument last=1 nErrorID=-31"));
}

TEST_F(OrderQueryTest, DepthWithoutInstrumentOrExchangeIsInvalContract) {
    connect();
    auto d = zeroed<TALVOQryDepthMarketDataField>();
    d.lRequestID = 31;
    EXPECT_EQ(api_->ReqQryDepthMarketData(&d), -38);
    ASSERT_TRUE(spi_.waitFor("OnRspQryDepthMarketData last=1 nErrorID=-38 requestID=31"));
}

TEST_F(OrderQueryTest, QuoteOrderQueryRefusesABarInTheInstrument) {
    login();
    auto q = zeroed<TALVOQuoteOrderField>();
    q.lRequestID = 41;
    std::strcpy(q.accountID, "123");
    std::strcpy(q.instrumentID, "IF|2612");
    EXPECT_EQ(api_->ReqQryQuoteOrderInfo(&q), -3);
    auto r = spi_.waitFor("OnRspQryQuoteOrderInfo last=1 nErrorID=-3 requestID=41");
    ASSERT_TRUE(r);
    EXPECT_NE(r->find("instrumentID"), std::string::npos) << *r;
    auto t = zeroed<TALVOMatchField>();
    std::strcpy(t.accountID, "123");
    std::memset(t.instrumentID, 'X', sizeof t.instrumentID);  // unterminated: never read past
    EXPECT_EQ(api_->ReqQryMatchInfo(&t), -2);
}

TEST_F(OrderQueryTest, TwoInstancesThrottleEachOtherOnTheSameCurrencyPair) {
    auto* other = newApi();
    QuerySpi& otherSpi = newSpi();
    connect();
    connect(other, otherSpi);
    // The slot's time is the library's: let an earlier test's exchange-rate query age.
    TALVOAPI::TEST_AdvanceClock(500000);
    auto r = zeroed<TALVOQryExchangeRateField>();
    std::strcpy(r.fromCurrencyID, "USD");
    std::strcpy(r.toCurrencyID, "JPY");
    EXPECT_EQ(api_->ReqQryExchangeRate(&r), 0);    // a new pair: not timed
    EXPECT_EQ(other->ReqQryExchangeRate(&r), 0);   // first timed
    EXPECT_EQ(api_->ReqQryExchangeRate(&r), -11);  // within 985 / 2 ms, library-wide
    ASSERT_TRUE(spi_.waitFor("OnRspQryExchangeRate last=1 nErrorID=-11"));
    std::strcpy(r.toCurrencyID, "EUR");
    EXPECT_EQ(other->ReqQryExchangeRate(&r), 0);
}

// --- answers -------------------------------------------------------------------------------

TEST_F(OrderQueryTest, MissingFlagsMeanLastExceptForQuoteOrders) {
    login();
    inject("1032|1|IF2612");
    inject("1033|1|IF2612");
    inject("1036|1|CFFEX|IF2612");
    inject("1038|1|USD|1|CNY|7.1");
    inject("1071|1|000000000123|CFFEX|C1|2|3");
    inject("1035|1|DCE|SP");
    inject("1019|x|IF2612");
    std::string quote = "1136|55|IF2612";
    for (int f = 3; f <= 25; ++f) quote += "|" + std::to_string(f);  // fields up to 25
    inject(quote);
    inject("1032|1|IF2612" + std::string(33, '|') + "|0");  // flag field 36 holds 0
    ASSERT_TRUE(waitForMore([&] { return spi_.ordersCopy(); }, 1));
    ASSERT_TRUE(waitForMore([&] { return spi_.quoteOrdersCopy(); }, 0));
    EXPECT_TRUE(spi_.ordersCopy()[0].last);
    EXPECT_FALSE(spi_.ordersCopy()[1].last);
    EXPECT_TRUE(spi_.matchesCopy().at(0).last);
    EXPECT_TRUE(spi_.instrumentsCopy().at(0).last);
    EXPECT_TRUE(spi_.ratesCopy().at(0).last);
    EXPECT_TRUE(spi_.tradeCodesCopy().at(0).last);
    EXPECT_TRUE(spi_.arbitrageCopy().at(0).last);
    EXPECT_TRUE(spi_.depthCopy().at(0).last);
    auto q = spi_.quoteOrdersCopy()[0];
    EXPECT_FALSE(q.last);
    EXPECT_EQ(q.rsp.zphOrderID, 55);
    EXPECT_EQ(q.rsp.lRequestID, 25) << "the request number is field 25";
    auto tc = spi_.tradeCodesCopy()[0].rsp;
    EXPECT_EQ(tc.tradeCodeType, 2);
    EXPECT_EQ(tc.tradeCodeStatus, 3);
}

TEST_F(OrderQueryTest, OrderErrorAnswerCarriesTheKeysOfTheErrorLine) {
    login();
    inject("1032|6|77|000000000123|-31|15|2233|not logged in|IF2612|err");
    ASSERT_TRUE(waitForMore([&] { return spi_.ordersCopy(); }, 0));
    auto a = spi_.ordersCopy()[0];
    ASSERT_TRUE(a.err);
    EXPECT_TRUE(a.last);
    EXPECT_EQ(a.rsp.lRequestID, 6);
    EXPECT_EQ(a.rsp.localOrderID, 15);
    EXPECT_EQ(a.rsp.zphOrderID, 2233);
    EXPECT_STREQ(a.rsp.accountID, "000000000123");
    EXPECT_STREQ(a.rsp.instrumentID, "IF2612");
}

// An error answer to 1036 or 1034 keeps the request number and the instrument of the error
// line; 1035 keeps neither. Each raises its callback once, as the last record.
TEST_F(OrderQueryTest, InstrumentErrorAnswersKeepTheRequestAndInstrument) {
    login();
    inject("1036|6|77|000000000123|-206|-1|-00000001|no data|IF2612|err");
    inject("1034|8|78|000000000123|-31|-1|-00000001|Not login|cu2601|err");
    inject("1035|9|79|000000000123|-206|-1|-00000001|no data|SP a&b|err");
    ASSERT_TRUE(waitForMore([&] { return spi_.arbitrageCopy(); }, 0));
    struct Seen {
        std::optional<TALVOErrorRtnField> err;
        bool last;
        long requestID;
        std::string instrumentID;
    };
    struct Case {
        const char* code;
        Seen seen;
        long requestID;
        const char* instrumentID;
        int errorID;
    } const cases[] = {
        {"1036",
         [&] {
             auto a = spi_.instrumentsCopy().at(0);
             return Seen{a.err, a.last, a.rsp.lRequestID, a.rsp.instrumentID};
         }(),
         6, "IF2612", -206},
        {"1034",
         [&] {
             auto a = spi_.specifiedCopy().at(0);
             return Seen{a.err, a.last, a.rsp.lRequestID, a.rsp.instrumentID};
         }(),
         8, "cu2601", -31},
        {"1035",
         [&] {
             auto a = spi_.arbitrageCopy().at(0);
             return Seen{a.err, a.last, a.rsp.lRequestID, a.rsp.InstrumentID};
         }(),
         0, "", -206},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(c.seen.err) << c.code;
        EXPECT_EQ(c.seen.err->nErrorID, c.errorID) << c.code;
        EXPECT_TRUE(c.seen.last) << c.code;
        EXPECT_EQ(c.seen.requestID, c.requestID) << c.code;
        EXPECT_EQ(c.seen.instrumentID, c.instrumentID) << c.code;
    }
    EXPECT_EQ(spi_.instrumentsCopy().size(), 1u);
    EXPECT_EQ(spi_.specifiedCopy().size(), 1u);
}

TEST_F(OrderQueryTest, DepthLineFillsFiveLevelsAndStatusReturnDefaultsItsReason) {
    login();
    std::string line =
        "1019|ignored|IF2612|20261213|CFFEX|4000|3990|3995|100|3980|4010|3970|55|"
        "1000000|120|0|0|09:30:00.500|500|3999.8|11|4000.2|12|0|4400|3600||0|0";
    for (int level = 2; level <= 5; ++level) {  // bids 2..5 then asks 2..5
        line += "|" + std::to_string(4000 - level) + "|" + std::to_string(10 + level);
    }
    for (int level = 2; level <= 5; ++level) {
        line += "|" + std::to_string(4000 + level) + "|" + std::to_string(20 + level);
    }
    inject(line + "|1");
    inject("1006|SHFE|2|cu2405|09:00:00");
    inject("1006|DCE|3|m2605|10:00:00|4");
    ASSERT_TRUE(waitForMore([&] { return spi_.statusReturnsCopy(); }, 1));
    auto d = spi_.depthCopy().at(0).rsp;
    EXPECT_STREQ(d.instrumentID, "IF2612");
    EXPECT_STREQ(d.UpdateTime, "09:30:00.500");
    EXPECT_DOUBLE_EQ(d.BidPrice1, 3999.8);
    EXPECT_EQ(d.AskVolume1, 12);
    EXPECT_DOUBLE_EQ(d.BidPrice5, 3995);
    EXPECT_EQ(d.BidVolume5, 15);
    EXPECT_DOUBLE_EQ(d.AskPrice2, 4002);
    EXPECT_EQ(d.AskVolume5, 25);
    EXPECT_DOUBLE_EQ(d.upperLimitPrice, 4400);
    auto s = spi_.statusReturnsCopy();
    EXPECT_STREQ(s[0].exchangeID, "SHFE");
    EXPECT_EQ(s[0].exchangeStatus, 2);
    EXPECT_STREQ(s[0].instrumentID, "cu2405");
    EXPECT_STREQ(s[0].enterTime, "09:00:00");
    EXPECT_EQ(s[0].enterReason, 1);
    EXPECT_EQ(s[1].enterReason, 4);
}

// --- rate-window refusals ------------------------------------------------------------------

class QueryWindowTest : public QueryFixture {
  protected:
    talvo::sim::TradeFrontConfig frontConfig() override {
        talvo::sim::TradeFrontConfig c;
        c.versionAnswer.queryCountLimit = 1;
        c.versionAnswer.queryWindowUs = 60000000;  // one query a minute
        return c;
    }
};

TEST_F(QueryWindowTest, StatusRefusalReachesOnRtnErrorMsg) {
    connect();
    auto st = zeroed<TALVOQryExchangeStatusField>();
    std::strcpy(st.exchangeID, "DCE");
    st.lRequestID = 3;
    EXPECT_EQ(api_->ReqQryExchangeStatus(&st), 0);
    EXPECT_EQ(api_->ReqQryExchangeStatus(&st), -11);
    ASSERT_TRUE(spi_.waitFor("OnRtnErrorMsg nErrorID=-11 requestID=3 sessionID=-1"));
}

// The window refusal comes before the '|' checks: a caller's text with '|', CR or LF
// is left out of the generated line, and the record's other fields stay right.
TEST_F(QueryWindowTest, RefusalLineLeavesOutCallerTextThatWouldShiftItsFields) {
    connect();
    auto st = zeroed<TALVOQryExchangeStatusField>();
    ASSERT_EQ(api_->ReqQryExchangeStatus(&st), 0);  // uses up the window
    auto p = zeroed<TALVOPositionField>();
    p.lRequestID = 17;
    std::strcpy(p.accountID, "12|3");
    std::strcpy(p.instrumentID, "IF|26\r\n1021|x");
    EXPECT_EQ(api_->ReqQryPosition(&p), -11);
    auto o = zeroed<TALVOOrderField>();
    o.lRequestID = 18;
    std::strcpy(o.accountID, "123");
    o.localOrderID = 4;
    std::strcpy(o.instrumentID, "cu|2601");
    EXPECT_EQ(api_->ReqQryOrderInfo(&o), -11);
    ASSERT_TRUE(waitForMore([&] { return spi_.ordersCopy(); }, 0));
    auto pos = spi_.positionsCopy().at(0);
    ASSERT_TRUE(pos.err);
    EXPECT_EQ(pos.err->nErrorID, -11);
    EXPECT_EQ(pos.err->requestID, 17);
    EXPECT_EQ(pos.err->sessionID, -1);
    EXPECT_STREQ(pos.err->accountID, "");
    EXPECT_STREQ(pos.err->instrumentID, "");
    EXPECT_NE(std::string(pos.err->errorMsg).find("Query"), std::string::npos) << pos.err->errorMsg;
    auto ord = spi_.ordersCopy().at(0);
    EXPECT_STREQ(ord.err->accountID, "123");
    EXPECT_EQ(ord.err->localOrderID, 4);
    EXPECT_STREQ(ord.err->instrumentID, "");
    EXPECT_EQ(spi_.positionsCopy().size(), 1u) << "no second line was started";
}

}  // namespace
}  // namespace talvo::test
