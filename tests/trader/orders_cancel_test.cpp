// ReqCancelOrder and ReqCancelAllOrder against the simulated front: their lines,
// their local checks with result codes and generated answers, and the decoding
// of the front's 1024 and 1222 answers.
#include <string>

#include "OrdersFixture.h"

using namespace std::chrono_literals;
using talvo::test::OrdersFixture;

namespace {

// Uses OrdersFixture's login, sample records, sentAfter, inject and waitForMore.
class CancelOrderTest : public OrdersFixture {};

// The caller's account is padded to twelve digits both in the sent line and in the record itself.
TEST_F(CancelOrderTest, SendsTheCancelLine) {
    login();
    auto cancel = sampleCancel();
    auto mark = front_->received().mark();
    EXPECT_EQ(api_->ReqCancelOrder(&cancel), 0);
    EXPECT_EQ(sentAfter(mark, 1022), "1022|000000012345|0|3|IF1601|77|5|CFFEX|SYS123");
    EXPECT_STREQ(cancel.accountID, "000000012345");
}

// Empty exchange and OrderSysID leave the last two fields empty but keep their separators.
TEST_F(CancelOrderTest, OnlyTheLocalNumberLeavesTheRestEmpty) {
    login();
    auto cancel = sampleCancel();
    cancel.exchangeID[0] = '\0';
    cancel.OrderSysID[0] = '\0';
    auto mark = front_->received().mark();
    EXPECT_EQ(api_->ReqCancelOrder(&cancel), 0);
    EXPECT_EQ(sentAfter(mark, 1022), "1022|000000012345|0|3|IF1601|77|5||");
}

// Unterminated texts are cut one short of their width: eight exchange bytes send "ABCDEFG", and 64
// 'S' bytes send 63.
TEST_F(CancelOrderTest, UnterminatedExchangeTextsAreCutToTheirWidth) {
    login();
    auto cancel = sampleCancel();
    std::memcpy(cancel.exchangeID, "ABCDEFGH", 8);
    std::memset(cancel.OrderSysID, 'S', 64);
    auto mark = front_->received().mark();
    EXPECT_EQ(api_->ReqCancelOrder(&cancel), 0);
    EXPECT_EQ(sentAfter(mark, 1022),
              "1022|000000012345|0|3|IF1601|77|5|ABCDEFG|" + std::string(63, 'S'));
}

// One local cancel refusal: how the sample is changed, the expected code, whether an answer comes,
// and the error record's expected values.
struct CancelCheck {
    const char* name;
    void (*change)(TALVOCancelOrderField&);
    int result;
    bool callback;
    long sessionID;  // in the error record
    const char* account;
    const char* message;
    long zphOrderID;
    const char* instrument;
};

class CancelCheckTest : public OrdersFixture, public ::testing::WithParamInterface<CancelCheck> {};

// When no answer is expected, a sentinel request with '|' in its account follows; exactly one more
// answer, carrying the sentinel's -3, shows the first refusal produced none.
TEST_P(CancelCheckTest, RefusedLocallyWithCodeAndAnswer) {
    const CancelCheck& c = GetParam();
    login();
    auto cancel = sampleCancel();
    c.change(cancel);
    auto mark = front_->received().mark();
    size_t before = spi_.cancelAnswers().size();
    EXPECT_EQ(api_->ReqCancelOrder(&cancel), c.result);
    if (!c.callback) {
        auto sentinel = sampleCancel();
        std::strcpy(sentinel.accountID, "1|");
        EXPECT_EQ(api_->ReqCancelOrder(&sentinel), -3);
        // Waits until the answer count exceeds the count taken before the request.
        ASSERT_TRUE(waitForMore([&] { return spi_.cancelAnswers(); }, before));
        auto answers = spi_.cancelAnswers();
        ASSERT_EQ(answers.size(), before + 1);
        EXPECT_EQ(answers.back().err->nErrorID, -3);
        return;
    }
    ASSERT_TRUE(waitForMore([&] { return spi_.cancelAnswers(); }, before));
    auto a = spi_.cancelAnswers().back();
    ASSERT_TRUE(a.err);
    EXPECT_EQ(a.err->nErrorID, c.result);
    EXPECT_EQ(a.err->requestID, 77);
    EXPECT_EQ(a.err->sessionID, c.sessionID);
    EXPECT_STREQ(a.err->accountID, c.account);
    // The message is compared to its first 63 characters, so the 66-character account message
    // arrives cut.
    EXPECT_EQ(std::string(a.err->errorMsg), std::string(c.message).substr(0, 63));
    EXPECT_EQ(a.err->zphOrderID, c.zphOrderID);
    EXPECT_STREQ(a.err->instrumentID, c.instrument);
    EXPECT_EQ(a.rsp.lRequestID, 77);
    EXPECT_EQ(a.rsp.zphOrderID, c.zphOrderID);
    EXPECT_STREQ(a.rsp.accountID, c.account);
    // No 1022 line may reach the front after the mark.
    EXPECT_FALSE(front_->received().waitForCode(1022, 50ms, mark));
}

INSTANTIATE_TEST_SUITE_P(
    Checks, CancelCheckTest,
    ::testing::Values(
        CancelCheck{"AccountOf13",
                    [](TALVOCancelOrderField& c) { std::memcpy(c.accountID, "1234567890123", 13); },
                    -2, true, 77, "123456789012",
                    "The length of the account ID is longer than 12, please input again", -1, ""},
        CancelCheck{"InstrumentOf64",
                    [](TALVOCancelOrderField& c) { std::memset(c.instrumentID, 'i', 64); }, -2,
                    false, 0, "", "", 0, ""},
        CancelCheck{"BarInAccount",
                    [](TALVOCancelOrderField& c) { std::strcpy(c.accountID, "12|3"); }, -3, true,
                    77, "", "accountID contains invalid charactor", -1, ""},
        CancelCheck{"BarInInstrument",
                    [](TALVOCancelOrderField& c) { std::strcpy(c.instrumentID, "IF|1"); }, -3, true,
                    77, "000000012345", "instrumentID contains invalid charactor", -1, ""},
        CancelCheck{"BarInExchange",
                    [](TALVOCancelOrderField& c) { std::strcpy(c.exchangeID, "CF|X"); }, -3, true,
                    77, "000000012345", "exchangeID contains invalid charactor", -1, ""},
        CancelCheck{"BarInOrderSysID",
                    [](TALVOCancelOrderField& c) { std::strcpy(c.OrderSysID, "S|1"); }, -3, true,
                    77, "000000012345", "OrderSysID contains invalid charactor", -1, ""},
        CancelCheck{"NoOrderNumber",
                    [](TALVOCancelOrderField& c) {
                        // All three order numbers are absent: local 0, a negative zphOrderID and
                        // an empty OrderSysID give -52, with -5 and the instrument echoed.
                        c.localOrderID = 0;
                        c.zphOrderID = -5;
                        c.OrderSysID[0] = '\0';
                    },
                    -52, true, 77, "000000012345", "Cannot find the order ID for the contract", -5,
                    "IF1601"}),
    [](const auto& info) { return std::string(info.param.name); });

// Any one of zphOrderID 9 or a non-empty OrderSysID is enough for the request to be sent and
// return 0.
TEST_F(CancelOrderTest, NoOrderNumberLineCarriesThePlainCounterNumber) {
    login();
    auto cancel = sampleCancel();
    cancel.localOrderID = 0;
    cancel.zphOrderID = -5;
    cancel.OrderSysID[0] = '\0';
    EXPECT_EQ(api_->ReqCancelOrder(&cancel), -52);
    // Any one of the three numbers is enough.
    for (auto set : {+[](TALVOCancelOrderField& c) { c.zphOrderID = 9; },
                     +[](TALVOCancelOrderField& c) { std::strcpy(c.OrderSysID, "X"); }}) {
        // Each change goes to a fresh copy, so only that one number is present.
        auto other = cancel;
        set(other);
        EXPECT_EQ(api_->ReqCancelOrder(&other), 0);
    }
}

// The login check comes first: -31 even with no order number present, with sessionID -1 in both
// records.
TEST_F(CancelOrderTest, NotLoggedInIsRefusedBeforeTheOrderNumbers) {
    connect();
    auto cancel = sampleCancel();
    cancel.localOrderID = 0;
    cancel.OrderSysID[0] = '\0';
    cancel.zphOrderID = 12;
    EXPECT_EQ(api_->ReqCancelOrder(&cancel), -31);
    ASSERT_TRUE(
        spi_.waitFor("OnRspCancelOrder lRequestID=77 localOrderID=0 zphOrderID=12 sessionID=-1 "
                     "accountID=000000012345 instrumentID=IF1601 "
                     "nErrorID=-31 requestID=77 sessionID=-1 accountID=000000012345 localOrderID=0 "
                     "zphOrderID=12 errorMsg=Not login "
                     "instrumentID=IF1601"));
}

// --- cancel-all ---

TEST_F(CancelOrderTest, CancelAllSendsItsLine) {
    // Cancel-all line: code, request 55, padded account and exchange; an empty exchange leaves the
    // last field empty.
    login();
    auto all = sampleCancelAll();
    auto mark = front_->received().mark();
    EXPECT_EQ(api_->ReqCancelAllOrder(&all), 0);
    EXPECT_EQ(sentAfter(mark, 1222), "1222|55|000000123456|SHFE");
    all.exchangeID[0] = '\0';
    mark = front_->received().mark();
    EXPECT_EQ(api_->ReqCancelAllOrder(&all), 0);
    EXPECT_EQ(sentAfter(mark, 1222), "1222|55|000000123456|");
}

// One local cancel-all refusal: the change, whether to log in or only connect, the expected code
// and the expected callback prefix or null.
struct CancelAllCheck {
    const char* name;
    void (*change)(TALVOCancelAllOrderField&);
    bool login;
    int result;
    const char* expected;  // the OnRspCancelAllOrder line, or null for none
};

class CancelAllCheckTest : public OrdersFixture,
                           public ::testing::WithParamInterface<CancelAllCheck> {};

TEST_P(CancelAllCheckTest, RefusedLocallyWithCodeAndAnswer) {
    const CancelAllCheck& c = GetParam();
    if (c.login) {
        login();
    } else {
        connect();
    }
    auto all = sampleCancelAll();
    c.change(all);
    auto mark = front_->received().mark();
    EXPECT_EQ(api_->ReqCancelAllOrder(&all), c.result);
    if (c.expected == nullptr) {
        // A null expectation means no OnRspCancelAllOrder may arrive within 100ms.
        EXPECT_FALSE(spi_.waitFor("OnRspCancelAllOrder", 100ms));
    } else {
        // On failure the newest recorded event is printed.
        EXPECT_TRUE(spi_.waitFor(c.expected)) << spi_.events().back();
    }
    EXPECT_FALSE(front_->received().waitForCode(1222, 50ms, mark));
}

INSTANTIATE_TEST_SUITE_P(
    Checks, CancelAllCheckTest,
    ::testing::Values(
        CancelAllCheck{"ExchangeOf8",
                       [](TALVOCancelAllOrderField& c) {
                           // An exchange filling all its bytes gives -2 with no callback, unlike a
                           // 13-character account, which gives a callback with the account cut to
                           // twelve.
                           std::memcpy(c.exchangeID, "ABCDEFGH", sizeof c.exchangeID);  // no NUL
                       },
                       true, -2, nullptr},
        CancelAllCheck{"BarInAccount",
                       [](TALVOCancelAllOrderField& c) { std::strcpy(c.accountID, "1|2"); }, true,
                       -3,
                       "OnRspCancelAllOrder lRequestID=0 accountID= reservedShort1=0 nErrorID=-3 "
                       "requestID=55 sessionID=77 accountID= "
                       "localOrderID=-1 zphOrderID=-1 "
                       "errorMsg=accountID contains invalid charactor instrumentID="},
        CancelAllCheck{"BarInExchange",
                       [](TALVOCancelAllOrderField& c) { std::strcpy(c.exchangeID, "S|F"); }, true,
                       -3,
                       "OnRspCancelAllOrder lRequestID=0 accountID= reservedShort1=0 nErrorID=-3 "
                       "requestID=55 sessionID=77 accountID=000000123456 "
                       "localOrderID=-1 zphOrderID=-1 errorMsg=exchangeID contains invalid "
                       "charactor instrumentID="},
        CancelAllCheck{
            "AccountOf13",
            [](TALVOCancelAllOrderField& c) { std::memcpy(c.accountID, "1234567890123", 13); },
            true, -2,
            "OnRspCancelAllOrder lRequestID=0 accountID= reservedShort1=0 nErrorID=-2 requestID=55 "
            "sessionID=77 accountID=123456789012 "},
        CancelAllCheck{"NotLoggedIn", [](TALVOCancelAllOrderField&) {}, false, -31,
                       "OnRspCancelAllOrder lRequestID=0 accountID= reservedShort1=0 nErrorID=-31 "
                       "requestID=55 sessionID=-1 accountID=000000123456 "
                       "localOrderID=-1 zphOrderID=-1 errorMsg=Not login instrumentID="}),
    [](const auto& info) { return std::string(info.param.name); });

// --- the front's 1024 and 1222 answers ---

TEST_F(CancelOrderTest, CancelAnswerFillsEveryMemberButFeeAndMargin) {
    // The 1024 answer is decoded field by field into the answer record; orderProperty takes the
    // character '6', while fee and margin are not on the line and stay 0.
    login();
    inject(
        "1024|3|9001|5|77|CUST|1001|CFFEX|1|2|7|3|3456.78|12.5|22|22|4|5|6|CLI001|000000012345|"
        "IF1601");
    ASSERT_TRUE(waitForMore([&] { return spi_.cancelAnswers(); }, 0));
    auto a = spi_.cancelAnswers().back();
    EXPECT_FALSE(a.err);
    const auto& r = a.rsp;
    EXPECT_EQ(r.localOrderID, 3);
    EXPECT_EQ(r.zphOrderID, 9001);
    EXPECT_EQ(r.orderStatus, 5);
    EXPECT_EQ(r.lRequestID, 77);
    EXPECT_STREQ(r.customCategory, "CUST");
    EXPECT_EQ(r.sessionID, 1001);
    EXPECT_STREQ(r.exchangeID, "CFFEX");
    EXPECT_EQ(r.buySellType, 1);
    EXPECT_EQ(r.openCloseType, 2);
    EXPECT_EQ(r.instrumentType, 7);
    EXPECT_EQ(r.speculator, 3);
    EXPECT_DOUBLE_EQ(r.insertPrice, 3456.78);
    EXPECT_DOUBLE_EQ(r.profitLossPrice, 12.5);
    EXPECT_EQ(r.cancelAmount, 22);
    EXPECT_EQ(r.orderAmount, 22);
    EXPECT_EQ(r.insertType, 4);
    EXPECT_EQ(r.orderType, 5);
    EXPECT_EQ(r.orderProperty, '6');
    EXPECT_STREQ(r.clientID, "CLI001");
    EXPECT_STREQ(r.accountID, "000000012345");
    EXPECT_STREQ(r.instrumentID, "IF1601");
    EXPECT_EQ(r.fee, 0.0);
    EXPECT_EQ(r.margin, 0.0);
}

// A 1024 line ending in "err" is an error answer whose keys are also copied into the answer
// record; "1024|78" is a short normal answer.
TEST_F(CancelOrderTest, CancelErrorAnswerFillsTheKeys) {
    login();
    inject("1024|77|1001|000000012345|-60|3|9001|Order already traded|IF1601|err");
    inject("1024|78");
    // A count of 1 waits for a second answer, so both lines have been decoded.
    ASSERT_TRUE(waitForMore([&] { return spi_.cancelAnswers(); }, 1));
    auto answers = spi_.cancelAnswers();
    ASSERT_TRUE(answers[0].err);
    EXPECT_EQ(answers[0].err->nErrorID, -60);
    EXPECT_STREQ(answers[0].err->errorMsg, "Order already traded");
    const auto& r = answers[0].rsp;
    EXPECT_EQ(r.lRequestID, 77);
    EXPECT_EQ(r.sessionID, 1001);
    EXPECT_EQ(r.localOrderID, 3);
    EXPECT_EQ(r.zphOrderID, 9001);
    EXPECT_STREQ(r.accountID, "000000012345");
    EXPECT_STREQ(r.instrumentID, "IF1601");
    // A short normal answer: one callback, the rest preset.
    EXPECT_FALSE(answers[1].err);
    EXPECT_EQ(answers[1].rsp.localOrderID, 78);
    EXPECT_EQ(answers[1].rsp.orderProperty, '0');
}

// A normal cancel-all answer fills request, account and reservedShort1, while an error answer
// fills only the error record.
TEST_F(CancelOrderTest, CancelAllAnswers) {
    login();
    inject("1222|55|000000123456|3");
    inject("1222|56|77|000000123456|-60|-1|-1|Nothing to cancel|err");
    ASSERT_TRUE(waitForMore([&] { return spi_.cancelAllAnswers(); }, 1));
    auto answers = spi_.cancelAllAnswers();
    EXPECT_FALSE(answers[0].err);
    EXPECT_EQ(answers[0].rsp.lRequestID, 55);
    EXPECT_STREQ(answers[0].rsp.accountID, "000000123456");
    EXPECT_EQ(answers[0].rsp.reservedShort1, 3);
    // An error leaves the answer record zero; the keys are in the error record.
    ASSERT_TRUE(answers[1].err);
    EXPECT_EQ(answers[1].rsp.lRequestID, 0);
    EXPECT_STREQ(answers[1].rsp.accountID, "");
    EXPECT_EQ(answers[1].err->requestID, 56);
    EXPECT_EQ(answers[1].err->nErrorID, -60);
    EXPECT_STREQ(answers[1].err->accountID, "000000123456");
    EXPECT_STREQ(answers[1].err->errorMsg, "Nothing to cancel");
}

}  // namespace
