// Bills, trading notices, password change, product confirmation, equity mode and the quote
// queries against the simulated venue: local checks and throttles, the lines sent, the answers
// with their error forms and last-record flags, and a password change that takes effect.
#include <chrono>
#include <cstring>
#include <functional>
#include <thread>

#include "AccountServiceFixture.h"
#include "public/clock/SteadyClock.h"
#include "sim/trade/AccountServiceLines.h"

using namespace std::chrono_literals;

namespace {

using talvo::test::AccountServiceFixture;
using talvo::test::AccountServiceSpi;

// Request id 6 for account "123"; snprintf keeps each password within its field and
// NUL-terminated.
TALVOResetPwdField resetRecord(const char* oldPassword, const char* newPassword) {
    TALVOResetPwdField f;
    std::memset(&f, 0, sizeof f);
    f.lRequestID = 6;
    std::strcpy(f.accountID, "123");
    std::snprintf(f.oldPasswd, sizeof f.oldPasswd, "%s", oldPassword);
    std::snprintf(f.newPasswd, sizeof f.newPasswd, "%s", newPassword);
    return f;
}

// Request id 3, account "123", date 20261211; the flag is the only member a caller chooses.
TALVOBillConfirmField billConfirm(int flag) {
    TALVOBillConfirmField f;
    std::memset(&f, 0, sizeof f);
    f.lRequestID = 3;
    std::strcpy(f.accountID, "123");
    std::strcpy(f.date, "20261211");
    f.confirmFlag = flag;
    return f;
}

// The fixture as it is, with its default front configuration.
class AccountServicesTest : public AccountServiceFixture {};

// Password changes are throttled for the whole process: these tests use a short interval and
// wait it out first, whatever ran before them.
class ShortIntervalTest : public AccountServiceFixture {
  protected:
    // Sets the front's queryInterval to "300", given as text.
    void configure(talvo::sim::TradeFrontConfig& c) override {
        c.versionAnswer.queryInterval = "300";
    }
    // Moves the library's test clock forward instead of sleeping, so an interval started by an
    // earlier test is spent without slowing the run.
    void waitOutInterval() { TALVOAPI::TEST_AdvanceClock(350000); }
};

// Four cases, each with one password either 17 characters or empty: every one returns -205 and
// produces neither an answer nor an error message.
TEST_F(AccountServicesTest, PasswordsOfWrongLengthAreRefusedSilently) {
    ASSERT_NE(login().find("err=null"), std::string::npos);
    const std::string seventeen(17, 'a');
    struct Case {
        std::string oldPassword, newPassword;
    } const cases[] = {{"secret", seventeen}, {seventeen, "abc"}, {"", "abc"}, {"secret", ""}};
    // Taken after login, so the login lines cannot satisfy the waits below.
    size_t from = spi_.count();
    for (const Case& c : cases) {
        auto r = resetRecord(c.oldPassword.c_str(), c.newPassword.c_str());
        EXPECT_EQ(api_->ReqResetPassword(&r), -205) << c.oldPassword << "/" << c.newPassword;
    }
    // The first wait gives an answer 200 ms to show up; by then an error message would already be
    // logged, so 10 ms is enough for the second.
    EXPECT_FALSE(spi_.waitFor("OnRspResetPassword", 200ms, from));
    EXPECT_FALSE(spi_.waitFor("OnRtnErrorMsg", 10ms, from));
}

TEST_F(ShortIntervalTest, PasswordChangeTakesEffect) {
    ASSERT_NE(login().find("err=null"), std::string::npos);
    waitOutInterval();
    // Marks the front's received lines so only the 1050 line of this request is read.
    auto mark = front_->received().mark();
    auto r = resetRecord("secret", "N3wPassword16chr");
    ASSERT_EQ(api_->ReqResetPassword(&r), 0);
    // The line splits into five fields: code, request id 6, the account padded to 000000000123,
    // then both passwords in a form decrypt turns back into text.
    auto f = sentFields(1050, mark);
    ASSERT_EQ(f.size(), 5u);
    EXPECT_EQ(f[1], "6");
    EXPECT_EQ(f[2], "000000000123");
    EXPECT_EQ(decrypt(f[3]), "secret");  // the old password first
    EXPECT_EQ(decrypt(f[4]), "N3wPassword16chr");
    // The answer echoes the padded account and a null error.
    auto answer = spi_.waitFor("OnRspResetPassword");
    ASSERT_TRUE(answer);
    EXPECT_EQ(*answer,
              "OnRspResetPassword lRequestID=6 accountID=000000000123 execState=0 err=null");

    // A second program: the old password is refused, the new one logs in.
    auto* other = TALVOZEPHRAAPI::TALVOTraderApi::CreateTALVOTraderApi(nullptr);
    // A callback object of its own, so its waits never see the first instance's lines.
    AccountServiceSpi otherSpi;
    std::string url = front_->url();
    ASSERT_EQ(other->Init(url.data(), &otherSpi), 0);
    ASSERT_TRUE(otherSpi.waitFor("OnFrontConnected"));
    // Each attempt takes its own from index, so the second wait cannot match the first attempt's
    // answer.
    auto loginWith = [&](const char* password) {
        TALVOUserLoginField l;
        std::memset(&l, 0, sizeof l);
        l.lRequestID = 2;
        std::strcpy(l.accountID, "123");
        std::strcpy(l.passwd, password);
        size_t from = otherSpi.count();
        EXPECT_EQ(other->ReqUserLogin(&l), 0);
        auto e = otherSpi.waitFor("OnRspUserLogin", 3s, from);
        return e ? *e : std::string("no answer");
    };
    // The old password now fails with -103 and the new one logs in, showing the venue stored the
    // change.
    EXPECT_NE(loginWith("secret").find("nErrorID=-103"), std::string::npos);
    EXPECT_NE(loginWith("N3wPassword16chr").find("err=null"), std::string::npos);
    // Released here because the fixture does not own this instance.
    other->Release();
}

// A wrong old password is sent, since the library cannot check it, and the venue refuses it.
TEST_F(ShortIntervalTest, WrongOldPasswordIsRefusedByTheVenue) {
    ASSERT_NE(login().find("err=null"), std::string::npos);
    waitOutInterval();
    auto r = resetRecord("guess", "other1");
    ASSERT_EQ(api_->ReqResetPassword(&r), 0);
    auto answer = spi_.waitFor("OnRspResetPassword");
    ASSERT_TRUE(answer);
    // The error answer leaves the record empty (lRequestID=0, accountID=) and carries -103 with
    // request id 6 in the error record.
    EXPECT_NE(answer->find("lRequestID=0 accountID= execState=0 nErrorID=-103 requestID=6"),
              std::string::npos)
        << *answer;
    // The stored password is unchanged after the refusal.
    EXPECT_EQ(front_->venue().checkPassword("000000000123", "secret"),
              talvo::sim::VenueState::PasswordCheck::Ok);
}

// The throttle spans instances: once api_ has sent a change, other's attempt returns -11 with an
// OnRspResetPassword carrying -11, and after the clock moves on other may send again.
TEST_F(ShortIntervalTest, PasswordChangeIsThrottledAcrossInstances) {
    auto* other = TALVOZEPHRAAPI::TALVOTraderApi::CreateTALVOTraderApi(nullptr);
    AccountServiceSpi otherSpi;
    std::string url = front_->url();
    ASSERT_EQ(other->Init(url.data(), &otherSpi), 0);
    ASSERT_TRUE(otherSpi.waitFor("OnFrontConnected"));
    waitOutInterval();
    auto r = resetRecord("guess", "other1");
    EXPECT_EQ(api_->ReqResetPassword(&r), 0);  // no login needed to send it
    r = resetRecord("guess", "other1");
    // Refused locally by the shared interval, though this instance sent nothing before.
    EXPECT_EQ(other->ReqResetPassword(&r), -11);
    auto e = otherSpi.waitFor("OnRspResetPassword");
    ASSERT_TRUE(e);
    EXPECT_NE(e->find("nErrorID=-11 requestID=6"), std::string::npos) << *e;
    waitOutInterval();
    r = resetRecord("guess", "other1");
    EXPECT_EQ(other->ReqResetPassword(&r), 0);
    other->Release();
}

// Bill confirmation and the trade-code query share an interval: the second confirmation is still
// accepted, but the third and the trade-code query after it both get -11.
TEST_F(AccountServicesTest, BillConfirmationSharesItsIntervalAndAccountWithTradeCodes) {
    ASSERT_NE(login().find("err=null"), std::string::npos);
    auto mark = front_->received().mark();
    auto b = billConfirm(1);
    EXPECT_EQ(api_->ReqBillConfirm(&b), 0);  // a new account: not timed
    // The sent line: code, request id, padded account, date, flag.
    EXPECT_EQ(front_->received().waitForCode(1091, 1s, mark)->text,
              "1091|3|000000000123|20261211|1");
    b = billConfirm(1);
    EXPECT_EQ(api_->ReqBillConfirm(&b), 0);
    b = billConfirm(1);
    EXPECT_EQ(api_->ReqBillConfirm(&b), -11);
    TALVOQryTradeCodeField t;
    std::memset(&t, 0, sizeof t);
    t.lRequestID = 4;
    std::strcpy(t.accountID, "123");
    EXPECT_EQ(api_->ReqQryTradeCode(&t), -11);

    // The whole expected line serves as the prefix, so this wait checks the answer exactly.
    auto answer =
        spi_.waitFor("OnRspBillConfirm lRequestID=3 accountID=000000000123 confirmFlag=1 err=null");
    ASSERT_TRUE(answer);
    TALVOQryBillConfirmField q;
    std::memset(&q, 0, sizeof q);
    q.lRequestID = 9;
    std::strcpy(q.accountID, "123");
    ASSERT_EQ(api_->ReqQryBillConfirm(&q), 0);
    auto confirmed = spi_.waitFor("OnRspQryBillConfirm");
    ASSERT_TRUE(confirmed);
    EXPECT_EQ(
        *confirmed,
        "OnRspQryBillConfirm lRequestID=9 accountID=000000000123 date=20261211 time=8 err=null");
}

// Checks run in a fixed order: field length (-2) before login (-31) before line-breaking
// characters (-3).
TEST_F(AccountServicesTest, BillConfirmChecksInOrder) {
    auto b = billConfirm(1);
    std::memcpy(b.date, "2026121112345", sizeof b.date);  // 13 characters and no NUL
    // The 13 characters fill the date field with no NUL, so the length check returns -2.
    EXPECT_EQ(api_->ReqBillConfirm(&b), -2);
    b = billConfirm(1);
    std::strcpy(b.date, "2026|1211");
    EXPECT_EQ(api_->ReqBillConfirm(&b), -31);  // the login check comes first
    ASSERT_NE(login().find("err=null"), std::string::npos);
    size_t from = spi_.count();
    // Logged in, the date containing "|" now reaches the content check and fails with -3.
    EXPECT_EQ(api_->ReqBillConfirm(&b), -3);
    auto e = spi_.waitFor("OnRspBillConfirm", 2s, from);
    ASSERT_TRUE(e);
    // The refusal carries the session 1001 and the padded account, unlike the refusals made before
    // login.
    EXPECT_NE(e->find("confirmFlag=1 nErrorID=-3 requestID=3 sessionID=1001 accountID=000000000123 "
                      "localOrderID=-1 zphOrderID=-1 "
                      "errorMsg=date"),
              std::string::npos)
        << *e;
}

// The order-counted account services: once the front's order window is spent, each refusal
// reaches the request's own callback with session -1 and the account as the caller gave it,
// and nothing is sent.
class OrderWindowTest : public AccountServiceFixture {
  protected:
    // Allows one order-counted request per window.
    void configure(talvo::sim::TradeFrontConfig& c) override {
        c.versionAnswer.orderCountLimit = 1;
        c.versionAnswer.orderWindowUs = 60000000;  // outlasts the test
    }
};

TEST_F(OrderWindowTest, RefusalsReachEachRequestsOwnCallback) {
    ASSERT_NE(login().find("err=null"), std::string::npos);
    TALVOQryTradingNoticeField notice;
    std::memset(&notice, 0, sizeof notice);
    notice.lRequestID = 15;
    std::strcpy(notice.accountID, "123");
    auto opening = notice;
    auto beforeOpening = front_->received().mark();
    ASSERT_EQ(api_->ReqQryTradingNotice(&opening), 0);  // opens the window and fills it
    // Waiting for the 1058 line ensures the window is filled before the refusals are checked.
    ASSERT_TRUE(front_->received().waitForCode(1058, 1s, beforeOpening));
    auto bill = billConfirm(1);
    TALVOQryBillConfirmField billQuery;
    std::memset(&billQuery, 0, sizeof billQuery);
    billQuery.lRequestID = 9;
    std::strcpy(billQuery.accountID, "123");
    // Both transfers come from the same record; only the request id of the second is changed, to
    // 8.
    auto toFuture = talvo::test::transferRecord(10);
    auto toBank = talvo::test::transferRecord(10);
    toBank.lRequestID = 8;
    struct Case {
        const char* callback;
        std::function<int()> request;
        const char* expected;
    } const cases[] = {
        {"OnRspBillConfirm", [&] { return api_->ReqBillConfirm(&bill); },
         "confirmFlag=1 nErrorID=-12 requestID=3 sessionID=-1 accountID=123 localOrderID=-1 "
         "zphOrderID=-1 errorMsg=The frequency"},
        {"OnRspQryBillConfirm", [&] { return api_->ReqQryBillConfirm(&billQuery); },
         "nErrorID=-12 requestID=9 sessionID=-1 accountID=123 localOrderID=-1 zphOrderID=-1 "
         "errorMsg=The frequency"},
        {"OnRspQryTradingNotice", [&] { return api_->ReqQryTradingNotice(&notice); },
         "last=1 nErrorID=-12 requestID=15 sessionID=-1 accountID=123 localOrderID=-1 "
         "zphOrderID=-1 errorMsg=The frequency"},
        {"OnRspFromBankToFutureByFuture",
         [&] { return api_->ReqFromBankToFutureByFuture(&toFuture); },
         "serialNumber=0 nErrorID=-12 requestID=7 sessionID=-1 accountID=123 localOrderID=0 "
         "zphOrderID=0 errorMsg=The frequency"},
        {"OnRspFromFutureToBankByFuture",
         [&] { return api_->ReqFromFutureToBankByFuture(&toBank); },
         "serialNumber=0 nErrorID=-12 requestID=8 sessionID=-1 accountID=123 localOrderID=0 "
         "zphOrderID=0 errorMsg=The frequency"},
    };
    // Taken after the opening request, so only lines the refused requests might have sent are
    // looked for.
    auto mark = front_->received().mark();
    for (const Case& c : cases) {
        size_t from = spi_.count();
        // Each case takes its own from index, so a refusal is matched only to its own callback.
        EXPECT_EQ(c.request(), -12) << c.callback;
        auto e = spi_.waitFor(c.callback, 2s, from);
        ASSERT_TRUE(e) << c.callback;
        EXPECT_NE(e->find(c.expected), std::string::npos) << *e;
    }
    // None of the refused requests' codes may appear among the lines received since mark.
    for (int code : {1091, 1093, 1058, 1063}) {
        EXPECT_FALSE(front_->received().waitForCode(code, 10ms, mark)) << code;
    }
}

// An injected error answer needs no login: the record part stays empty except confirmFlag=1.
TEST_F(AccountServicesTest, ErrorAnswerToBillConfirmationReadsFlagOne) {
    inject("1091|3|1001|000000000123|-209|-1|-00000001|Invalid confirm flag||err");
    auto e = spi_.waitFor("OnRspBillConfirm");
    ASSERT_TRUE(e);
    EXPECT_EQ(*e,
              "OnRspBillConfirm lRequestID=0 accountID= confirmFlag=1 nErrorID=-209 requestID=3 "
              "sessionID=1001 accountID=000000000123 "
              "localOrderID=-1 zphOrderID=-1 errorMsg=Invalid confirm flag instrumentID=");
}

// The answer's text is long enough to arrive across more than one receive buffer and must still
// come through whole.
TEST_F(AccountServicesTest, LongBillCrossesReceiveBuffers) {
    ASSERT_NE(login().find("err=null"), std::string::npos);
    TALVOQryBillField q;
    std::memset(&q, 0, sizeof q);
    q.lRequestID = 12;
    std::strcpy(q.accountID, "123");
    std::strcpy(q.date, "20261211");
    auto mark = front_->received().mark();
    ASSERT_EQ(api_->ReqQryBill(&q), 0);
    EXPECT_EQ(front_->received().waitForCode(1092, 1s, mark)->text,
              "1092|12|000000000123|20261211");
    auto e = spi_.waitFor("OnRspQryBill");
    ASSERT_TRUE(e);
    // The whole 1023-character bill arrives as one record with last=1.
    EXPECT_EQ(*e, "OnRspQryBill lRequestID=12 accountID=000000000123 len=1023 last=1 err=null");
    ASSERT_EQ(spi_.bills.size(), 1u);
    // The kept bill must equal the text the simulator holds for this account and date.
    EXPECT_EQ(spi_.bills[0], front_->services().bill("000000000123", "20261211"));
}

TEST_F(AccountServicesTest, EquityModeIsABareLineAfterLogin) {
    // Before login the call returns -31 and reports it on OnRtnErrorMsg with request id -1, since
    // the call takes no request record.
    EXPECT_EQ(api_->ReqEquityComputMode(), -31);
    auto e = spi_.waitFor("OnRtnErrorMsg");
    ASSERT_TRUE(e);
    EXPECT_NE(e->find("nErrorID=-31 requestID=-1 sessionID=-1 accountID= localOrderID=-1 "
                      "zphOrderID=-1 errorMsg=Not login"),
              std::string::npos)
        << *e;
    ASSERT_NE(login().find("err=null"), std::string::npos);
    auto mark = front_->received().mark();
    ASSERT_EQ(api_->ReqEquityComputMode(), 0);
    // The line sent is the bare code 1081, with no fields.
    EXPECT_EQ(front_->received().waitForCode(1081, 1s, mark)->text, "1081");
    auto mode = spi_.waitFor("OnRspEquityComputMode");
    ASSERT_TRUE(mode);
    // The answer has lRequestID=0, as no request id was given.
    EXPECT_EQ(*mode, "OnRspEquityComputMode lRequestID=0 computeMode=1");
}

TEST_F(AccountServicesTest, ProductConfirmation) {
    TALVOProductField p;
    std::memset(&p, 0, sizeof p);
    std::strcpy(p.productID, "desk|tool");
    std::strcpy(p.vendorID, "acme");
    // No login needed; a productID containing "|" is refused with -3 on OnRtnErrorMsg.
    EXPECT_EQ(api_->ReqConfirmProductInfo(&p), -3);
    auto e = spi_.waitFor("OnRtnErrorMsg");
    ASSERT_TRUE(e);
    EXPECT_NE(e->find("nErrorID=-3 requestID=-1 sessionID=-1 accountID= localOrderID=-1 "
                      "zphOrderID=-1 errorMsg=productID"),
              std::string::npos)
        << *e;
    std::memset(p.vendorID, 'v', sizeof p.vendorID);  // 33 characters: too long
    std::strcpy(p.productID, "desk-tool");
    // A vendorID filling its whole field with no NUL is refused with -2, a check made before
    // anything is sent.
    EXPECT_EQ(api_->ReqConfirmProductInfo(&p), -2);
    std::strcpy(p.vendorID, "acme");
    auto mark = front_->received().mark();
    ASSERT_EQ(api_->ReqConfirmProductInfo(&p), 0);
    // The sent line is the code followed by product and vendor.
    EXPECT_EQ(front_->received().waitForCode(1004, 1s, mark)->text, "1004|desk-tool|acme");
    auto answer = spi_.waitFor("OnRspConfirmProductInfo");
    ASSERT_TRUE(answer);
    EXPECT_EQ(*answer,
              "OnRspConfirmProductInfo productID=desk-tool vendorID=acme reservedLong1=0 "
              "reservedText1= reservedInt1=0");
}

TEST_F(AccountServicesTest, TradingNoticesQueriedAndPushed) {
    ASSERT_NE(login().find("err=null"), std::string::npos);
    TALVOQryTradingNoticeField q;
    std::memset(&q, 0, sizeof q);
    q.lRequestID = 15;
    std::strcpy(q.accountID, "123");
    auto mark = front_->received().mark();
    // The query line carries the padded account before the request id.
    ASSERT_EQ(api_->ReqQryTradingNotice(&q), 0);
    EXPECT_EQ(front_->received().waitForCode(1058, 1s, mark)->text, "1058|000000000123|15");
    auto answer = spi_.waitFor("OnRspQryTradingNotice");
    ASSERT_TRUE(answer);
    EXPECT_EQ(*answer,
              "OnRspQryTradingNotice lRequestID=15 accountID=000000000123 noticeTitle=Trading "
              "hours noticeType=1 "
              "noticeMessage=The venue trades from 09:00 to 15:00 local time. last=1 err=null");

    // A pushed 600-character message arrives with len=500, so the callback receives it cut to 500
    // characters.
    EXPECT_EQ(talvo::sim::pushTradingNotice(*front_, {2, "Margin", std::string(600, 'm')}), 1u);
    auto pushed = spi_.waitFor("OnRtnTradingNotice");
    ASSERT_TRUE(pushed);
    EXPECT_EQ(*pushed,
              "OnRtnTradingNotice accountID=000000000123 noticeTitle=Margin noticeType=2 len=500");
    // A notice injected for another account still reaches the callback, cut to 500 characters the
    // same way.
    inject("1060|000000000456|Four|3|" + std::string(600, 'x'));
    ASSERT_TRUE(spi_.waitFor(
        "OnRtnTradingNotice accountID=000000000456 noticeTitle=Four noticeType=3 len=500"));
    // The stored record holds exactly 500 'x' characters.
    EXPECT_EQ(std::string(spi_.notices.back().noticeMessage), std::string(500, 'x'));
}

// A missing last-record field reads differently per code: a 1092 or 1064 line without it counts as
// last, a 1137 or 1138 line as not last; the error line counts as last.
TEST_F(AccountServicesTest, LastRecordFlagsPerCode) {
    struct Case {
        std::string line;
        std::string expected;  // the start of the callback's line
    } const cases[] = {
        {"1092|1|000000000123|text",
         "OnRspQryBill lRequestID=1 accountID=000000000123 len=4 last=1"},
        {"1092|1|000000000123|text|0",
         "OnRspQryBill lRequestID=1 accountID=000000000123 len=4 last=0"},
        {"1137|Q1|CFFEX|IF2612|1|09:30:00|2",
         "OnRspQryQuoteNotice lRequestID=2 quoteID=Q1 exchangeID=CFFEX instrumentID=IF2612 "
         "noticeType=1 noticeTime=09:30:00 last=0"},
        {"1137|Q1|CFFEX|IF2612|1|09:30:00|2|1", "OnRspQryQuoteNotice lRequestID=2 quoteID=Q1"},
        {"1138|3|000000000123|77|IF2612|CFFEX|09:31:00|1",
         "OnRspQryForQuote lRequestID=3 accountID=000000000123 zphOrderID=77 instrumentID=IF2612 "
         "exchangeID=CFFEX forQuoteTime=09:31:00 "
         "orderStatus=1 last=0"},
        {"1138|3|000000000123|77|IF2612|CFFEX|09:31:00|1|1", "OnRspQryForQuote lRequestID=3"},
        {"1064|4|000000000123|B01|6222|CNY|20261211", "OnRspQryTransferBank lRequestID=4"},
        {"1064|4|000000000123|B01|6222|CNY|20261211|||||0", "OnRspQryTransferBank lRequestID=4"},
        {"1065|5|000000000123|B01|6222|CNY|8|x|2|10.5|0.5|0|ok|09:00:00",
         "OnRspQryTransferSerial accountID=000000000123 bankID=B01 bankAccount=6222 currency=CNY "
         "serialNumber=8 "
         "transferType=2 tradeAmount=10.5 fee=0.5 transferStatus=0 remark=ok last=1"},
        {"1058|000000000123|T|1|M|x|9|0", "OnRspQryTradingNotice lRequestID=9"},
        {"1137|7|-1|000000000123|-206|-1|-00000001|Queried empty data||err",
         "OnRspQryQuoteNotice lRequestID=0 quoteID= exchangeID= instrumentID= noticeType=0 "
         "noticeTime= last=1 nErrorID=-206 requestID=7"},
    };
    // One expected flag per case, in the same order as cases; both arrays hold 11 entries.
    const char* lastOf[] = {"last=1", "last=0", "last=0", "last=1", "last=0", "last=1",
                            "last=1", "last=0", "last=1", "last=1", "last=1"};
    for (size_t i = 0; i < sizeof cases / sizeof cases[0]; ++i) {
        size_t from = spi_.count();
        inject(cases[i].line);
        // The callback name, i.e. the expected text up to its first space.
        std::string prefix = cases[i].expected.substr(0, cases[i].expected.find(' '));
        auto e = spi_.waitFor(prefix, 2s, from);
        ASSERT_TRUE(e) << cases[i].line;
        // The expected text must be a prefix of the whole line.
        EXPECT_EQ(e->rfind(cases[i].expected, 0), 0u) << *e;
        EXPECT_NE(e->find(lastOf[i]), std::string::npos) << *e;
    }
}

// Quote notice queries are sent without a login check, and the venue answers -31; a for-quote
// query is refused with -3 for text containing "|" or a line break, and a valid one gets -11
// because it shares the interval with the notice query.
TEST_F(AccountServicesTest, QuoteQueriesSendTheirLinesAndRefuseLineBreakingText) {
    TALVOQryQuoteNoticeField n;
    std::memset(&n, 0, sizeof n);
    n.lRequestID = 21;
    std::strcpy(n.accountID, "123");
    std::strcpy(n.exchangeID, "CFFEX");
    std::strcpy(n.instrumentID, "IF2612");
    auto mark = front_->received().mark();
    ASSERT_EQ(api_->ReqQryQuoteNotice(&n), 0);  // no login check
    EXPECT_EQ(front_->received().waitForCode(1137, 1s, mark)->text,
              "1137|000000000123|21|CFFEX|IF2612");
    auto e = spi_.waitFor("OnRspQryQuoteNotice");  // the venue answers that it is not logged in
    ASSERT_TRUE(e);
    EXPECT_NE(e->find("nErrorID=-31 requestID=21"), std::string::npos) << *e;

    TALVOQryForQuoteField q;
    std::memset(&q, 0, sizeof q);
    q.lRequestID = 22;
    std::strcpy(q.accountID, "12|3");
    std::strcpy(q.exchangeID, "CFFEX");
    std::strcpy(q.instrumentID, "IF2612");
    EXPECT_EQ(api_->ReqQryForQuote(&q), -3);  // the account would travel in the line
    auto refused = spi_.waitFor("OnRspQryForQuote");
    ASSERT_TRUE(refused);
    // The refusal leaves accountID empty in the error record and names the field in errorMsg.
    EXPECT_NE(refused->find("nErrorID=-3 requestID=22 sessionID=-1 accountID= localOrderID=-1 "
                            "zphOrderID=-1 errorMsg=accountID"),
              std::string::npos)
        << *refused;
    std::strcpy(q.accountID, "123");
    // A carriage return and line feed in the instrument are refused the same way as "|".
    std::strcpy(q.instrumentID, "IF\r\n2612");
    EXPECT_EQ(api_->ReqQryForQuote(&q), -3);
    std::strcpy(q.instrumentID, "IF2612");
    mark = front_->received().mark();
    EXPECT_EQ(api_->ReqQryForQuote(&q), -11);  // shares the interval with the notice query
}

}  // namespace
