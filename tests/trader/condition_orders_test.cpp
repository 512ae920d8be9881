// Condition orders: the price-triggered order line and its checks, the query (its answer code
// chosen by the kind, its interval) and the cancellation, the answers 1329, 1342 and 1350
// (last-record flag), the return 131 and the discarded codes.
#include "QuoteConditionSpi.h"

using namespace std::chrono_literals;

namespace {

using talvo::test::QuoteConditionFixture;

// Gives each numeric field its own value, so the sent line shows where every field lands: in the
// expected 1321 line, account "9" is padded to "000000000009", both prices get four decimals
// (3000.5 becomes 3000.5000), and the values 2 to 16 follow in field order after the prices.
TALVOPricesTriggerField sampleTrigger() {
    TALVOPricesTriggerField t;
    std::memset(&t, 0, sizeof t);
    std::strcpy(t.accountID, "9");
    t.localOrderID = 31;
    std::strcpy(t.instrumentID, "rb1601");
    t.insertPrice = 3000.5;
    t.comparePrice = 3100.25;
    std::strcpy(t.validate, "20160101");
    t.orderAmount = 2;
    t.speculator = 3;
    t.extOrderPriceType = 4;
    t.buySellType = 5;
    t.openCloseType = 6;
    t.lRequestID = 7;
    t.compareFlag = 8;
    t.priceReference = 9;
    t.breakDownTimes = 10;
    t.frozenType = 11;
    t.instrumentType = 12;
    t.limitAmount = 13;
    t.qtyCmpFlag = 14;
    t.triggerType = 15;
    t.breakDownType = 16;
    return t;
}

// Fixed account 123 and request 5. The caller picks extZphOrderID and the kind, so a call of
// query(42, 1) is sent as "1340|000000000123|5|42|1".
TALVOQryExtOrderField query(long extZphOrderID, int type) {
    TALVOQryExtOrderField q;
    std::memset(&q, 0, sizeof q);
    std::strcpy(q.accountID, "123");
    q.lRequestID = 5;
    q.extZphOrderID = extZphOrderID;
    q.extOrderType = type;
    return q;
}

class ConditionOrderTest : public QuoteConditionFixture {};

TEST_F(ConditionOrderTest, PriceTriggerLineIsSentWithoutLogin) {
    start();  // not logged in: the front answers that itself
    auto mark = front_->received().mark();
    auto t = sampleTrigger();
    ASSERT_EQ(api_->ReqPricesTrigger(&t), 0);
    // The account is padded to twelve digits. The validate date comes before the instrument, and
    // localOrderID 31 comes before the prices.
    EXPECT_EQ(sentAfter(mark, 1321),
              "1321|000000000009|20160101|rb1601|31|3000.5000|3100.2500|2|3|4|5|6|7|8|9|10|11|12|"
              "13|14|15|16");
}

// Each case returns the code shown without sending anything. A long account gives -2 with a
// callback, while a long validate or a long instrument gives -2 with none. A bar gives -3 with a
// callback whose error line has localOrderID and zphOrderID set to -1.
TEST_F(ConditionOrderTest, PriceTriggerChecksInTheirOrder) {
    loginQ();
    struct Case {
        const char* what;
        void (*change)(TALVOPricesTriggerField&);
        int result;
        const char* callback;
    } cases[] = {
        {"long account", [](TALVOPricesTriggerField& t) { std::memset(t.accountID, '1', 13); }, -2,
         "nErrorID=-2 requestID=7"},
        {"long validate beats a bar",
         [](TALVOPricesTriggerField& t) {
             // Validate is made too long while the instrument still holds a bar. The result is -2,
             // not -3, so the length checks run before the bar checks.
             std::memset(t.validate, 'V', 13);
             std::strcpy(t.instrumentID, "r|b");
         },
         -2, ""},
        {"long instrument",
         [](TALVOPricesTriggerField& t) { std::memset(t.instrumentID, 'I', 64); }, -2, ""},
        {"bar in account", [](TALVOPricesTriggerField& t) { std::strcpy(t.accountID, "9|1"); }, -3,
         "nErrorID=-3 requestID=7 sessionID=77 accountID= localOrderID=-1 zphOrderID=-1 "
         "errorMsg=accountID contains"},
        {"bar in instrument",
         [](TALVOPricesTriggerField& t) { std::strcpy(t.instrumentID, "r|b"); }, -3,
         "localOrderID=-1 zphOrderID=-1 errorMsg=instrumentID contains"},
        {"bar in validate", [](TALVOPricesTriggerField& t) { std::strcpy(t.validate, "2016|01"); },
         -3, "accountID=000000000009 localOrderID=-1 zphOrderID=-1 errorMsg=validate contains"},
    };
    auto mark = front_->received().mark();
    for (const auto& c : cases) {
        // Counts the events first, so that next() looks only at callbacks raised by this case.
        size_t from = qspi_.count();
        auto t = sampleTrigger();
        c.change(t);
        EXPECT_EQ(api_->ReqPricesTrigger(&t), c.result) << c.what;
        // An empty callback text means the refusal raises nothing. That is checked by waiting 100
        // ms for an answer that must not come.
        if (c.callback[0] != '\0') {
            auto e = next("OnRspExtInsertOrder", from);
            EXPECT_NE(e.find(c.callback), std::string::npos) << c.what << ": " << e;
            // The answer carries the numbers of the error line.
            EXPECT_NE(e.find("OnRspExtInsertOrder localOrderID=-1 zphOrderID=-1 extZphOrderID=0 "
                             "orderStatus=0 lRequestID=7 "),
                      std::string::npos)
                << e;
        } else {
            EXPECT_TRUE(next("OnRspExtInsertOrder", from, 100ms).empty()) << c.what;
        }
    }
    // None of the refused requests put a 1321 line on the wire.
    EXPECT_FALSE(front_->received().waitForCode(1321, 100ms, mark));
}

TEST_F(ConditionOrderTest, QueryAndCancelLines) {
    loginQ();
    auto mark = front_->received().mark();
    auto q = query(42, 1);
    ASSERT_EQ(api_->ReqQryExtOrder(&q), 0);
    EXPECT_EQ(sentAfter(mark, 1340), "1340|000000000123|5|42|1");
    TALVOCancelExtOrderField c;
    std::memset(&c, 0, sizeof c);
    std::strcpy(c.accountID, "123");
    c.lRequestID = 6;
    c.localOrderID = 31;
    c.extZphOrderID = 42;
    c.extOrderType = 1;
    // The cancel line holds the account, the request, extZphOrderID 42, then localOrderID 31 and
    // the kind, as the expected 1342 text shows.
    ASSERT_EQ(api_->ReqCancelExtOrder(&c), 0);
    EXPECT_EQ(sentAfter(mark, 1342), "1342|000000000123|6|42|31|1");
    std::strcpy(c.accountID, "1|2");
    // The account is checked in the same way as in the trigger: a bar gives -3 and an
    // OnRspCancelExtOrder that names the field.
    EXPECT_EQ(api_->ReqCancelExtOrder(&c), -3);
    EXPECT_NE(next("OnRspCancelExtOrder", 0).find("errorMsg=accountID contains"),
              std::string::npos);
}

TEST_F(ConditionOrderTest, RefusalsOfTheOtherKindsAreOnlyReturned) {
    start();
    // Kind 3 answers with 1352, whose lines are discarded: only the code reports the refusal.
    auto q = query(0, 3);
    // Without login, all three calls return -31. Only the kind-1 query raises a callback: an empty
    // record with last=1, plus an error whose sessionID is -1.
    EXPECT_EQ(api_->ReqQryExtOrder(&q), -31);
    q = query(0, 1);
    EXPECT_EQ(api_->ReqQryExtOrder(&q), -31);
    auto e = next("OnRspQryExtOrder", 0);
    EXPECT_EQ(e.rfind("OnRspQryExtOrder last=1 accountID= localOrderID=0", 0), 0u) << e;
    EXPECT_NE(e.find("nErrorID=-31 requestID=5 sessionID=-1 accountID=000000000123 localOrderID=-1 "
                     "zphOrderID=-1"),
              std::string::npos)
        << e;
    // Exactly one query callback: the kind-3 refusal raised none.
    std::this_thread::sleep_for(100ms);
    // The 100 ms sleep lets any late callback arrive before the query callbacks are counted.
    size_t queries = 0;
    for (const auto& event : qspi_.events()) queries += event.rfind("OnRspQryExtOrder", 0) == 0;
    EXPECT_EQ(queries, 1u);
    TALVOCancelExtOrderField c{};
    std::strcpy(c.accountID, "123");
    EXPECT_EQ(api_->ReqCancelExtOrder(&c), -31);
}

// After the query for all orders (extZphOrderID 0), the query for order 42 still goes out. A
// further query with -1, sent inside the interval, comes back -11 with a callback.
TEST_F(ConditionOrderTest, OnlyTheAllOrdersQueryKeepsItsInterval) {
    loginQ();
    auto mark = front_->received().mark();
    auto all = query(0, 1);
    ASSERT_EQ(api_->ReqQryExtOrder(&all), 0);
    auto one = query(42, 1);
    EXPECT_EQ(api_->ReqQryExtOrder(&one), 0);
    all = query(-1, 1);
    EXPECT_EQ(api_->ReqQryExtOrder(&all), -11);
    auto e = next("OnRspQryExtOrder", 0);
    EXPECT_NE(e.find("nErrorID=-11 requestID=5 sessionID=77 accountID=000000000123 localOrderID=-1 "
                     "zphOrderID=-1"),
              std::string::npos)
        << e;
    // Exactly two 1340 lines reach the front. The second is the query for 42, and nothing follows
    // it, so the -1 query was never sent.
    auto first = front_->received().waitForCode(1340, 1s, mark);
    ASSERT_TRUE(first);
    auto second = front_->received().waitForCode(1340, 1s, first->seq + 1);
    ASSERT_TRUE(second);
    EXPECT_EQ(second->text, "1340|000000000123|5|42|1");
    EXPECT_FALSE(front_->received().waitForCode(1340, 100ms, second->seq + 1));
}

class ConditionRateTest : public QuoteConditionFixture {
  protected:
    // Allows one order request and one query in each 60 s window (60000000 µs). Each second
    // request is therefore refused at once.
    talvo::sim::TradeFrontConfig frontConfig() override {
        talvo::sim::TradeFrontConfig c;
        c.versionAnswer.orderCountLimit = 1;
        c.versionAnswer.orderWindowUs = 60000000;
        c.versionAnswer.queryCountLimit = 1;
        c.versionAnswer.queryWindowUs = 60000000;
        return c;
    }
};

TEST_F(ConditionRateTest, RateRefusalsCarryTheRequestAsGiven) {
    loginQ();
    auto t = sampleTrigger();
    ASSERT_EQ(api_->ReqPricesTrigger(&t), 0);
    t = sampleTrigger();
    // The trigger used the single order slot, so the second trigger is refused with -12. The
    // callback carries the request's own values: account "9" unpadded, localOrderID 31 and
    // sessionID -1.
    EXPECT_EQ(api_->ReqPricesTrigger(&t), -12);
    auto e = next("OnRspExtInsertOrder", 0);
    EXPECT_NE(
        e.find("nErrorID=-12 requestID=7 sessionID=-1 accountID=9 localOrderID=31 zphOrderID=-1 "),
        std::string::npos)
        << e;
    EXPECT_NE(e.find("instrumentID=rb1601"), std::string::npos) << e;
    TALVOCancelExtOrderField c{};
    std::strcpy(c.accountID, "123");
    c.lRequestID = 3;
    c.localOrderID = 8;
    // Cancels count against the same limit as the trigger, so this first cancel already gets -12.
    EXPECT_EQ(api_->ReqCancelExtOrder(&c), -12);
    e = next("OnRspCancelExtOrder", 0);
    EXPECT_NE(
        e.find("nErrorID=-12 requestID=3 sessionID=-1 accountID=123 localOrderID=8 zphOrderID=-1 "),
        std::string::npos)
        << e;
    auto q = query(5, 1);
    ASSERT_EQ(api_->ReqQryExtOrder(&q), 0);
    q = query(5, 1);
    // The query window holds only one query, so the repeat gets -11. Its account is also left as
    // given ("123").
    EXPECT_EQ(api_->ReqQryExtOrder(&q), -11);
    e = next("OnRspQryExtOrder", 0);
    EXPECT_NE(e.find("nErrorID=-11 requestID=5 sessionID=-1 accountID=123 "), std::string::npos)
        << e;
}

// --- the front's lines ---

const char* const k1350Head =
    "1350|000000000123|31|rb1601|3000.5|2|3|4|1|6|7|8|3100.25|9|10|IGN15|IGN16|20160101|T1|T2|T3|"
    "11|T4|12|13|14|15.5|16|1";

// The field after the 1350 head decides last. A value of 1 gives last=1, while 0 and 2 give
// last=0. A line that stops before that field counts as last=1, and so does an error-form line,
// whose record stays empty.
TEST_F(ConditionOrderTest, QueryAnswerLastRecordFlag) {
    loginQ();
    struct Case {
        std::string line;
        const char* expected;
    } cases[] = {
        {std::string(k1350Head) + "|0|17|18|19|20|21",
         "OnRspQryExtOrder last=0 accountID=000000000123 localOrderID=31 instrumentID=rb1601 "
         "insertPrice=3000.5 orderAmount=2 buySellType=1 "
         "lRequestID=7 compareFlag=8 comparePrice=3100.25 priceReference=9 breakDownTimes=10 "
         "validate=20160101 reservedText1=T1 reservedText4=T4 reservedLong3=16 "
         "orderStatus=1 reservedInt3=17 reservedInt6=21 err=null"},
        {std::string(k1350Head) + "|1|17|18|19|20|21",
         "OnRspQryExtOrder last=1 accountID=000000000123"},
        {std::string(k1350Head) + "|2", "OnRspQryExtOrder last=0 accountID=000000000123"},
        // 20 fields: ends before the flag.
        {"1350|000000000123|31|rb1601|3000.5|2|3|4|1|6|7|8|3100.25|9|10|IGN15|IGN16|20160101|T1|"
         "T2|T3",
         "OnRspQryExtOrder last=1 accountID=000000000123 localOrderID=31"},
        {"1350|5|77|000000000123|-11|-1|-1|too fast||err",
         "OnRspQryExtOrder last=1 accountID= localOrderID=0 instrumentID= insertPrice=0"},
    };
    for (const auto& c : cases) {
        size_t from = qspi_.count();
        inject(c.line);
        auto e = next("OnRspQryExtOrder", from);
        // rfind with position 0 checks that the event starts with the expected prefix.
        EXPECT_EQ(e.rfind(c.expected, 0), 0u) << c.line << "\n" << e;
    }
}

TEST_F(ConditionOrderTest, AnswersAndReturn) {
    loginQ();
    // The 1329 answer fills the record straight from its fields: localOrderID 31, zphOrderID 9001,
    // extZphOrderID 42, request 7, frozenMargin 150.5, and the account last.
    inject("1329|31|9001|42|1|7|1|150.5|000000000123");
    EXPECT_EQ(next("OnRspExtInsertOrder", 0),
              "OnRspExtInsertOrder localOrderID=31 zphOrderID=9001 extZphOrderID=42 orderStatus=1 "
              "lRequestID=7 frozenMargin=150.5 extOrderType=1 "
              "accountID=000000000123 err=null");
    // In an error-form 1342, the record takes only the request, localOrderID 31 and zphOrderID 42
    // from the error line, and the other fields stay zero. The error text is "no such order".
    inject("1342|6|77|000000000123|-200|31|42|no such order||err");
    EXPECT_EQ(next("OnRspCancelExtOrder", 0),
              "OnRspCancelExtOrder localOrderID=31 zphOrderID=42 extZphOrderID=0 orderStatus=0 "
              "lRequestID=6 frozenMargin=0 extOrderType=0 accountID= "
              "nErrorID=-200 requestID=6 sessionID=77 accountID=000000000123 localOrderID=31 "
              "zphOrderID=42 errorMsg=no such order "
              "instrumentID=");
    inject(
        "131|000000000123|31|rb1601|3000.5|2|3|4|1|6|8|3100.25|9|10|20160101|T1|11|T2|12|13|"
        "14.5|15|3|16|17|18|19|20|TEXT3|21");
    EXPECT_EQ(next("OnRtnExtOrder", 0),
              "OnRtnExtOrder accountID=000000000123 localOrderID=31 instrumentID=rb1601 "
              "insertPrice=3000.5 orderAmount=2 buySellType=1 compareFlag=8 "
              "comparePrice=3100.25 priceReference=9 breakDownTimes=10 validate=20160101 "
              "orderStatus=3 reservedLong4=16 reservedText3=TEXT3 reservedInt5=21");
}

// None of these codes raises a callback, the error form of 1351 included.
TEST_F(ConditionOrderTest, DiscardedCodesRaiseNothing) {
    loginQ();
    size_t from = qspi_.count();
    for (const char* line : {"1042|1|2|3", "1351|000000000123|1|0", "1352|000000000123|1|0",
                             "1353|000000000123|1|0", "1351|5|77|123|-31|-1|-1|x||err"}) {
        inject(line);
    }
    // Lines are dispatched in arrival order. When the sentinel's callback appears, a count of
    // exactly from + 1 proves that every earlier line raised nothing.
    inject("1329|1");  // a sentinel: everything before it has been dispatched
    ASSERT_FALSE(next("OnRspExtInsertOrder", from).empty());
    EXPECT_EQ(qspi_.count(), from + 1);
}

}  // namespace
