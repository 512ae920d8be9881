// ReqInsertOrder against the simulated front: the 1021 line, the local checks in
// their order with their result codes and generated answers, order rate control,
// and the decoding of the front's 1023 answers.
#include <cmath>
#include <limits>
#include <string>

#include "OrdersFixture.h"
#include "trader/session/CSessionHandle.h"

using namespace std::chrono_literals;
using talvo::test::OrdersFixture;

namespace {

class InsertOrderTest : public OrdersFixture {};

// The sample order's account arrives unpadded and is sent as twelve characters, zero-filled on the
// left. Its price is written with four decimals, so 3456.78 goes out as 3456.7800.
TEST_F(InsertOrderTest, SendsTheOrderLineWithThePaddedAccount) {
    // The request needs a login. With only a connection the same order is refused with -31 (see
    // NotLoggedInIsRefusedAfterTheOtherChecks).
    login();
    auto order = sampleOrder();
    // The receive log is marked before the call. This way sentAfter and waitForCode look only at
    // lines sent after this point and skip the login traffic.
    auto mark = front_->received().mark();
    // 0 means the line was written. Every local refusal in this file returns a negative code
    // instead.
    EXPECT_EQ(api_->ReqInsertOrder(&order), 0);
    EXPECT_EQ(sentAfter(mark, 1021),
              "1021|000000123456|11|cu1601|3456.7800|22|1|2|3|4|5|6|7|44|CUST|33|8|12.5000");
    // The padding lands in the caller's own record, not only in the line that is sent.
    EXPECT_STREQ(order.accountID, "000000123456");
}

// One row of the encoding table: a name that becomes the test's suffix, an edit applied to the
// sample order, and the complete 1021 line that this edit must produce.
struct EncodingCase {
    const char* name;
    void (*change)(TALVOInsertOrderField&);
    const char* expectedLine;
};

class InsertEncodingTest : public OrdersFixture,
                           public ::testing::WithParamInterface<EncodingCase> {};

// Each row changes one or two members of the sample and compares the whole line. A field that
// shifts position or changes format anywhere in the line therefore fails, not only the edited one.
TEST_P(InsertEncodingTest, LineCarriesTheNormalisedValues) {
    login();
    auto order = sampleOrder();
    GetParam().change(order);
    auto mark = front_->received().mark();
    ASSERT_EQ(api_->ReqInsertOrder(&order), 0);
    EXPECT_EQ(sentAfter(mark, 1021), GetParam().expectedLine);
}

// In the rows, the account "1" becomes 000000000001, while a twelve-character account goes out
// unchanged. Prices are cut to four decimals, not rounded: 1.23456789 gives 1.2345 rather than
// 1.2346, and 0.00005 gives 0.0000. 99999999.99 is still sent in full; PriceAboveLimit shows that
// 100000000.0 is refused with -4.
INSTANTIATE_TEST_SUITE_P(
    Values, InsertEncodingTest,
    ::testing::Values(
        EncodingCase{"OneCharacterAccount",
                     [](TALVOInsertOrderField& o) { std::strcpy(o.accountID, "1"); },
                     "1021|000000000001|11|cu1601|3456.7800|22|1|2|3|4|5|6|7|44|CUST|33|8|12.5000"},
        EncodingCase{"TwelveCharacterAccount",
                     [](TALVOInsertOrderField& o) { std::strcpy(o.accountID, "ABCDEFGHIJKL"); },
                     "1021|ABCDEFGHIJKL|11|cu1601|3456.7800|22|1|2|3|4|5|6|7|44|CUST|33|8|12.5000"},
        EncodingCase{
            "Defaults",
            [](TALVOInsertOrderField& o) {
                // Counted after the code 1021, the NUL property turns the eleventh value from 6
                // into 0, and insertType 0 turns the ninth value from 4 into 1. Zero and NUL are
                // the values replaced with defaults here.
                o.orderProperty = '\0';
                o.insertType = 0;
                // A negative side is neither defaulted nor refused: -1 goes out as it stands in
                // the sixth value.
                o.buySellType = -1;
            },
            "1021|000000123456|11|cu1601|3456.7800|22|-1|2|3|1|5|0|7|44|CUST|33|8|12.5000"},
        EncodingCase{
            "HighestPrice", [](TALVOInsertOrderField& o) { o.insertPrice = 99999999.99; },
            "1021|000000123456|11|cu1601|99999999.9900|22|1|2|3|4|5|6|7|44|CUST|33|8|12.5000"},
        EncodingCase{"PriceTruncated", [](TALVOInsertOrderField& o) { o.insertPrice = 1.23456789; },
                     "1021|000000123456|11|cu1601|1.2345|22|1|2|3|4|5|6|7|44|CUST|33|8|12.5000"},
        EncodingCase{"TinyPrice", [](TALVOInsertOrderField& o) { o.insertPrice = 0.00005; },
                     "1021|000000123456|11|cu1601|0.0000|22|1|2|3|4|5|6|7|44|CUST|33|8|12.5000"},
        EncodingCase{"NegativePricesAreSent",
                     [](TALVOInsertOrderField& o) {
                         // Negative prices pass the local price check. -0.5 is sent as -0.5000,
                         // and the stop price -3 is sent as -3.0000 in the last field.
                         o.insertPrice = -0.5;
                         o.profitLossPrice = -3;
                     },
                     "1021|000000123456|11|cu1601|-0.5000|22|1|2|3|4|5|6|7|44|CUST|33|8|-3.0000"},
        EncodingCase{"EmptyTexts",
                     [](TALVOInsertOrderField& o) {
                         // Empty texts are sent as empty fields between two bars, so every later
                         // field keeps its position.
                         o.instrumentID[0] = '\0';
                         o.customCategory[0] = '\0';
                     },
                     "1021|000000123456|11||3456.7800|22|1|2|3|4|5|6|7|44||33|8|12.5000"}),
    [](const auto& info) { return std::string(info.param.name); });

// Normalisation writes its defaults back into the caller's record, not only into the line that is
// sent.
TEST_F(InsertOrderTest, CallerRecordKeepsTheDefaults) {
    login();
    auto order = sampleOrder();
    order.orderProperty = '\0';
    order.insertType = 0;
    ASSERT_EQ(api_->ReqInsertOrder(&order), 0);
    EXPECT_EQ(order.orderProperty, '0');
    EXPECT_EQ(order.insertType, 1);
}

// One local check: what the request returns and what OnRspInsertOrder reports.
struct CheckCase {
    // Used as the test's suffix.
    const char* name;
    void (*change)(TALVOInsertOrderField&);
    // The value ReqInsertOrder must return. When an answer is generated, this same value is
    // expected as its nErrorID.
    int result;
    // False for the over-long instrument and category, which are refused without any answer.
    bool callback;           // a generated 1023 answer follows
    const char* account;     // echoed in the error record
    const char* message;     // error text
    // -1 for an over-long account; otherwise it is the sample's 11.
    long localOrderID;       // in the error record
    const char* instrument;  // in the error record
};

class InsertCheckTest : public OrdersFixture, public ::testing::WithParamInterface<CheckCase> {};

TEST_P(InsertCheckTest, RefusedLocallyWithCodeAndAnswer) {
    const CheckCase& c = GetParam();
    login();
    auto order = sampleOrder();
    c.change(order);
    auto mark = front_->received().mark();
    size_t before = spi_.insertAnswers().size();
    // The return code is checked first. Any generated answer reaches the callback side later,
    // which is why the waits below are needed.
    EXPECT_EQ(api_->ReqInsertOrder(&order), c.result);
    if (!c.callback) {
        // A later refusal is the next answer: nothing was queued for this one.
        auto sentinel = sampleOrder();
        // A bar as orderProperty is refused with -3 together with an answer. If the order under
        // test had also queued an answer, the list would grow by two and the size check below
        // would fail.
        sentinel.orderProperty = '|';
        EXPECT_EQ(api_->ReqInsertOrder(&sentinel), -3);
        ASSERT_TRUE(waitForMore([&] { return spi_.insertAnswers(); }, before));
        auto answers = spi_.insertAnswers();
        ASSERT_EQ(answers.size(), before + 1);
        // The message identifies this answer as the sentinel's, not one belonging to the refused
        // order.
        EXPECT_STREQ(answers.back().err->errorMsg, "orderProperty contains invalid charactor");
        return;
    }
    ASSERT_TRUE(waitForMore([&] { return spi_.insertAnswers(); }, before));
    auto a = spi_.insertAnswers().back();
    ASSERT_TRUE(a.err);
    EXPECT_EQ(a.err->nErrorID, c.result);
    // 44 is the sample's request number. The session number 77 comes with the login; with no login
    // the error record shows -1 instead.
    EXPECT_EQ(a.err->requestID, 44);
    EXPECT_EQ(a.err->sessionID, 77);
    EXPECT_STREQ(a.err->accountID, c.account);
    EXPECT_EQ(a.err->localOrderID, c.localOrderID);
    // The front never saw the order, so no front order number exists and -1 is reported.
    EXPECT_EQ(a.err->zphOrderID, -1);
    // The error text keeps at most 63 characters. Longer messages, such as the account-length one,
    // are compared cut to their first 63.
    EXPECT_EQ(std::string(a.err->errorMsg), std::string(c.message).substr(0, 63));
    EXPECT_STREQ(a.err->instrumentID, c.instrument);
    // The answer record carries the keys of the error record.
    EXPECT_EQ(a.rsp.lRequestID, 44);
    EXPECT_EQ(a.rsp.localOrderID, c.localOrderID);
    EXPECT_EQ(a.rsp.zphOrderID, -1);
    EXPECT_EQ(a.rsp.sessionID, 77);
    EXPECT_STREQ(a.rsp.accountID, c.account);
    EXPECT_STREQ(a.rsp.instrumentID, c.instrument);
    // The answer record does not copy the order's property '6'. It holds '0', the same value that
    // front error answers show below.
    EXPECT_EQ(a.rsp.orderProperty, '0');
    // This is checked last and with a short wait. The answer has already come by this point, and
    // no 1021 line may have followed the mark.
    EXPECT_FALSE(front_->received().waitForCode(1021, 50ms, mark)) << "nothing is sent";
}

// 64 and 32 characters, copied below without a terminating NUL. Each is refused with -2 as too
// long.
const std::string kLong64(64, 'x');
const std::string kLong32(32, 'c');

// Each refusal echoes only what was checked before it. A bar in the account leaves both account
// and instrument empty. A bar in the instrument shows the padded account but no instrument. From
// the category onwards, both appear. An over-long account echoes its first twelve characters with
// localOrderID -1.
INSTANTIATE_TEST_SUITE_P(
    Checks, InsertCheckTest,
    ::testing::Values(
        CheckCase{"AccountOf13",
                  [](TALVOInsertOrderField& o) { std::memcpy(o.accountID, "1234567890123", 13); },
                  -2, true, "123456789012",
                  "The length of the account ID is longer than 12, please input again", -1, ""},
        CheckCase{"InstrumentOf64",
                  [](TALVOInsertOrderField& o) { std::memcpy(o.instrumentID, kLong64.data(), 64); },
                  -2, false, "", "", 0, ""},
        CheckCase{
            "CategoryOf32",
            [](TALVOInsertOrderField& o) { std::memcpy(o.customCategory, kLong32.data(), 32); }, -2,
            false, "", "", 0, ""},
        CheckCase{"BarInAccount",
                  [](TALVOInsertOrderField& o) { std::strcpy(o.accountID, "12|34"); }, -3, true, "",
                  "accountID contains invalid charactor", 11, ""},
        CheckCase{"BarInInstrument",
                  [](TALVOInsertOrderField& o) { std::strcpy(o.instrumentID, "cu|1601"); }, -3,
                  true, "000000123456", "instrumentID contains invalid charactor", 11, ""},
        CheckCase{"BarInCategory",
                  [](TALVOInsertOrderField& o) { std::strcpy(o.customCategory, "A|B"); }, -3, true,
                  "000000123456", "customCategory contains invalid charactor", 11, "cu1601"},
        CheckCase{"BarAsProperty", [](TALVOInsertOrderField& o) { o.orderProperty = '|'; }, -3,
                  true, "000000123456", "orderProperty contains invalid charactor", 11, "cu1601"},
        CheckCase{"PriceAboveLimit", [](TALVOInsertOrderField& o) { o.insertPrice = 100000000.0; },
                  -4, true, "000000123456", "insertPrice is invalid price value", 11, "cu1601"},
        CheckCase{"StopPriceAboveLimit", [](TALVOInsertOrderField& o) { o.profitLossPrice = 1e9; },
                  -4, true, "000000123456", "profitLossPrice is invalid price value", 11, "cu1601"},
        CheckCase{"NaNPrice",
                  [](TALVOInsertOrderField& o) {
                      // NaN is refused like an out-of-range price, with the same -4 and the same
                      // message.
                      o.insertPrice = std::numeric_limits<double>::quiet_NaN();
                  },
                  -4, true, "000000123456", "insertPrice is invalid price value", 11, "cu1601"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(InsertOrderTest, ChecksRunInOrder) {
    login();
    // A bar in the account is found before a bad price, a long account before the bar.
    auto order = sampleOrder();
    // Both the bar and the price of 1e12 are wrong here. The -3 shows that the separator check
    // comes first.
    std::strcpy(order.accountID, "1|");
    order.insertPrice = 1e12;
    EXPECT_EQ(api_->ReqInsertOrder(&order), -3);
    order = sampleOrder();
    // The account holds thirteen characters with a bar in the eleventh place. The -2 shows that
    // the length check runs before the separator check.
    std::memcpy(order.accountID, "1234567890|23", sizeof order.accountID);  // no NUL
    EXPECT_EQ(api_->ReqInsertOrder(&order), -2);
    // The length check comes before the separator check.
    order = sampleOrder();
    std::memcpy(order.instrumentID, kLong64.data(), 64);
    order.orderProperty = '|';
    // Like the InstrumentOf64 row, this -2 queues no answer. The three calls therefore produce
    // only two answers: index 0 for the first call and index 1 for the second.
    EXPECT_EQ(api_->ReqInsertOrder(&order), -2);
    ASSERT_TRUE(waitForMore([&] { return spi_.insertAnswers(); }, 1));
    auto answers = spi_.insertAnswers();
    EXPECT_EQ(answers[0].err->nErrorID, -3);
    EXPECT_EQ(answers[1].err->nErrorID, -2);
    // The 13-character account with a bar in it is echoed empty.
    EXPECT_STREQ(answers[1].err->accountID, "");
}

TEST_F(InsertOrderTest, NotLoggedInIsRefusedAfterTheOtherChecks) {
    // Connected but not logged in.
    connect();
    auto order = sampleOrder();
    order.insertPrice = 1e9;
    // The price check still runs before the login check, so -4 comes back, not -31.
    EXPECT_EQ(api_->ReqInsertOrder(&order), -4);
    order = sampleOrder();
    auto mark = front_->received().mark();
    // The refusal is answered. Both records carry session -1 because there is no session, and
    // every other key is echoed from the padded order.
    EXPECT_EQ(api_->ReqInsertOrder(&order), -31);
    ASSERT_TRUE(
        spi_.waitFor("OnRspInsertOrder lRequestID=44 localOrderID=11 zphOrderID=-1 sessionID=-1 "
                     "accountID=000000123456 instrumentID=cu1601 "
                     "nErrorID=-31 requestID=44 sessionID=-1 accountID=000000123456 "
                     "localOrderID=11 zphOrderID=-1 errorMsg=Not login "
                     "instrumentID=cu1601"));
    // The refusal happens before anything is written, so no 1021 line follows the mark.
    EXPECT_FALSE(front_->received().waitForCode(1021, 50ms, mark));
}

TEST_F(InsertOrderTest, WithoutConnectionNothingIsSent) {
    // Logged in, then the connection is gone: the write fails with -1 and no answer.
    login();
    front_->closeAll();
    ASSERT_TRUE(spi_.waitFor("OnFrontDisconnected"));
    TALVOAPI::SessionForTest(api_)->logins().add();  // a lost connection also ends the login
    auto order = sampleOrder();
    // The -1 comes from the failed write. Unlike the local refusals, it produces no
    // OnRspInsertOrder, as the 100 ms wait below checks.
    EXPECT_EQ(api_->ReqInsertOrder(&order), -1);
    EXPECT_FALSE(spi_.waitFor("OnRspInsertOrder", 100ms));
}

// The front's version answer is set to a limit of two orders per window. Because the refusals
// below are return values of ReqInsertOrder, these limits must reach the API from the front.
class InsertRateTest : public OrdersFixture {
  protected:
    talvo::sim::TradeFrontConfig frontConfig() override {
        talvo::sim::TradeFrontConfig c;
        c.versionAnswer.orderCountLimit = 2;
        c.versionAnswer.orderWindowUs = 60000000;  // one minute: the window outlasts the test
        return c;
    }
};

TEST_F(InsertRateTest, OrdersBeyondTheWindowCountAreRefused) {
    login();
    auto order = sampleOrder();
    auto mark = front_->received().mark();
    EXPECT_EQ(api_->ReqInsertOrder(&order), 0);
    // The same record can be sent twice. This second order fills the limit of two.
    EXPECT_EQ(api_->ReqInsertOrder(&order), 0);
    auto refused = sampleOrder();
    std::strcpy(refused.accountID, "123");
    // The third request in the window is refused with -12.
    EXPECT_EQ(api_->ReqInsertOrder(&refused), -12);
    // Refused before normalisation: the account as given, -1 as session number.
    EXPECT_STREQ(refused.accountID, "123");
    ASSERT_TRUE(waitForMore([&] { return spi_.insertAnswers(); }, 0));
    auto a = spi_.insertAnswers().back();
    ASSERT_TRUE(a.err);
    EXPECT_EQ(a.err->nErrorID, -12);
    EXPECT_EQ(a.err->sessionID, -1);
    EXPECT_STREQ(a.err->accountID, "123");
    // The local order number and the instrument are still echoed from the unnormalised order.
    EXPECT_EQ(a.err->localOrderID, 11);
    EXPECT_EQ(a.err->zphOrderID, -1);
    EXPECT_STREQ(a.err->instrumentID, "cu1601");
    // The rate message is longer than 63 characters, so it arrives cut to its first 63.
    EXPECT_EQ(std::string(a.err->errorMsg),
              std::string("The frequency of placing or canceling order is too fast, this order "
                          "request operation is failed")
                  .substr(0, 63));
    // Cancellations share the order counter.
    auto cancel = sampleCancel();
    EXPECT_EQ(api_->ReqCancelOrder(&cancel), -12);
    // Exactly the two accepted orders reached the front.
    auto first = front_->received().waitForCode(1021, 1s, mark);
    ASSERT_TRUE(first);
    // Each search starts after the sequence number of the previous match, so the same line is not
    // found twice. The last search, with a short wait, must find nothing.
    auto second = front_->received().waitForCode(1021, 1s, first->seq + 1);
    ASSERT_TRUE(second);
    EXPECT_FALSE(front_->received().waitForCode(1021, 100ms, second->seq + 1));
}

// --- the front's 1023 answers ---

TEST_F(InsertOrderTest, FullAnswerFillsEveryMember) {
    login();
    // Field order after 1023: localOrderID, zphOrderID, orderStatus, lRequestID, fee, margin,
    // customCategory, accountID, instrumentID, sessionID, exchangeID, buySellType, openCloseType,
    // instrumentType, speculator, insertPrice, profitLossPrice, cancelAmount, orderAmount,
    // insertType, orderType, orderProperty, clientID. Note that instrumentType 7 comes before
    // speculator 3.
    inject(
        "1023|11|9001|3|44|1.5|2000.25|CUST|000000123456|cu1601|77|SHFE|1|2|7|3|3456.78|12.5|5|22|"
        "4|5|6|CLI001");
    ASSERT_TRUE(waitForMore([&] { return spi_.insertAnswers(); }, 0));
    auto a = spi_.insertAnswers().back();
    // A plain answer comes without an error record.
    EXPECT_FALSE(a.err);
    const auto& r = a.rsp;
    EXPECT_EQ(r.localOrderID, 11);
    EXPECT_EQ(r.zphOrderID, 9001);
    EXPECT_EQ(r.orderStatus, 3);
    EXPECT_EQ(r.lRequestID, 44);
    EXPECT_DOUBLE_EQ(r.fee, 1.5);
    EXPECT_DOUBLE_EQ(r.margin, 2000.25);
    EXPECT_STREQ(r.customCategory, "CUST");
    EXPECT_STREQ(r.accountID, "000000123456");
    EXPECT_STREQ(r.instrumentID, "cu1601");
    EXPECT_EQ(r.sessionID, 77);
    EXPECT_STREQ(r.exchangeID, "SHFE");
    EXPECT_EQ(r.buySellType, 1);
    EXPECT_EQ(r.openCloseType, 2);
    EXPECT_EQ(r.instrumentType, 7);
    EXPECT_EQ(r.speculator, 3);
    EXPECT_DOUBLE_EQ(r.insertPrice, 3456.78);
    EXPECT_DOUBLE_EQ(r.profitLossPrice, 12.5);
    EXPECT_EQ(r.cancelAmount, 5);
    EXPECT_EQ(r.orderAmount, 22);
    EXPECT_EQ(r.insertType, 4);
    EXPECT_EQ(r.orderType, 5);
    // orderProperty is taken as the character of its field, so the field 6 becomes '6'.
    EXPECT_EQ(r.orderProperty, '6');
    EXPECT_STREQ(r.clientID, "CLI001");
}

TEST_F(InsertOrderTest, ShortAnswerRaisesOnceWithTheRestZero) {
    login();
    // The answer stops after the fee.
    inject("1023|11|9001|3|44|1.5");
    // This line carries only the local order number.
    inject("1023|12");
    // Each shortened line still produces exactly one callback, and they arrive in order.
    ASSERT_TRUE(waitForMore([&] { return spi_.insertAnswers(); }, 1));
    auto answers = spi_.insertAnswers();
    ASSERT_EQ(answers.size(), 2u);
    const auto& r = answers[0].rsp;
    EXPECT_EQ(r.localOrderID, 11);
    EXPECT_DOUBLE_EQ(r.fee, 1.5);
    EXPECT_EQ(r.margin, 0.0);
    EXPECT_STREQ(r.customCategory, "");
    EXPECT_EQ(r.sessionID, 0);
    EXPECT_EQ(r.orderAmount, 0);
    // A missing orderProperty reads '0', not NUL. The other missing members read zero or empty.
    EXPECT_EQ(r.orderProperty, '0');
    EXPECT_EQ(answers[1].rsp.localOrderID, 12);
    EXPECT_FALSE(answers[1].err);
}

TEST_F(InsertOrderTest, FrontErrorAnswerGoesToTheErrorRecord) {
    login();
    // Error layout: requestID, sessionID, accountID, nErrorID, localOrderID, zphOrderID, errorMsg,
    // instrumentID, then a closing err field. Both error lines end in that field; the plain
    // answers above do not.
    inject("1023|44|77|000000123456|-100|11|9001|Rejected by the exchange|cu1601|err");
    // -00000001 is read as the number -1. This line has no instrument, so err follows the message
    // directly.
    inject("1023|45|77|000000123456|-101|12|-00000001|No instrument|err");
    ASSERT_TRUE(waitForMore([&] { return spi_.insertAnswers(); }, 1));
    auto answers = spi_.insertAnswers();
    ASSERT_TRUE(answers[0].err);
    const auto& e = *answers[0].err;
    EXPECT_EQ(e.requestID, 44);
    EXPECT_EQ(e.sessionID, 77);
    EXPECT_STREQ(e.accountID, "000000123456");
    EXPECT_EQ(e.nErrorID, -100);
    EXPECT_EQ(e.localOrderID, 11);
    EXPECT_EQ(e.zphOrderID, 9001);
    EXPECT_STREQ(e.errorMsg, "Rejected by the exchange");
    EXPECT_STREQ(e.instrumentID, "cu1601");
    const auto& r = answers[0].rsp;
    EXPECT_EQ(r.lRequestID, 44);
    EXPECT_EQ(r.localOrderID, 11);
    EXPECT_EQ(r.zphOrderID, 9001);
    EXPECT_EQ(r.sessionID, 77);
    EXPECT_STREQ(r.accountID, "000000123456");
    EXPECT_STREQ(r.instrumentID, "cu1601");
    // The answer record takes only the keys from the error line. fee stays 0 and orderProperty
    // reads '0'.
    EXPECT_EQ(r.fee, 0.0);
    EXPECT_EQ(r.orderProperty, '0');
    // Without an instrument field the "err" ending does not become the instrument.
    ASSERT_TRUE(answers[1].err);
    EXPECT_EQ(answers[1].err->zphOrderID, -1);
    EXPECT_STREQ(answers[1].err->instrumentID, "");
    EXPECT_STREQ(answers[1].rsp.instrumentID, "");
}

}  // namespace
