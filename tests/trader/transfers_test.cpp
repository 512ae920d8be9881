// Bank-futures transfers end to end against the simulated venue: the request line with its
// encrypted passwords, the local refusals through the direction's callback, the answers
// 1063/1066/1067 with their error forms, the venue's cash moving, and the two queries.
#include <algorithm>
#include <chrono>
#include <cstring>
#include <thread>

#include "AccountServiceFixture.h"
#include "public/clock/SteadyClock.h"
#include "sim/trade/AccountServiceLines.h"

using namespace std::chrono_literals;

namespace {

using talvo::test::AccountServiceFixture;
using talvo::test::transferRecord;

// Reads the simulated venue's cash for the account in its twelve-digit form. Requests carry 123,
// and the API sends it padded, as the query line further down shows.
class TransferTest : public AccountServiceFixture {
  protected:
    double cash() { return front_->venue().accounts().cash("000000000123"); }
};

// The 1063 line has ten fields: request ID 7, the padded account, the encrypted password, bank,
// bank account, encrypted bank password, currency, a 1, and the amount with four decimals. So
// 12345.678 travels as 12345.6780. The raw line is also searched for both clear texts. The
// response and the return both carry serial 1, and the venue's cash grows by the amount.
TEST_F(TransferTest, BankToFutureSendsEncryptedPasswordsAndMovesCash) {
    ASSERT_NE(login().find("err=null"), std::string::npos);
    const double before = cash();
    auto mark = front_->received().mark();
    auto r = transferRecord(12345.678);
    ASSERT_EQ(api_->ReqFromBankToFutureByFuture(&r), 0);
    auto f = sentFields(1063, mark);
    ASSERT_EQ(f.size(), 10u);
    EXPECT_EQ(f[1], "7");
    EXPECT_EQ(f[2], "000000000123");
    EXPECT_EQ(decrypt(f[3]), "secret");
    EXPECT_EQ(f[4], "B01");
    EXPECT_EQ(f[5], "6222000000000001");
    EXPECT_EQ(decrypt(f[6]), "654321");
    EXPECT_EQ(f[7], "CNY");
    EXPECT_EQ(f[8], "1");
    EXPECT_EQ(f[9], "12345.6780");
    auto line = front_->received().waitForCode(1063, 1s, mark)->text;
    EXPECT_EQ(line.find("secret"), std::string::npos);
    EXPECT_EQ(line.find("654321"), std::string::npos);

    auto rsp = spi_.waitFor("OnRspFromBankToFutureByFuture");
    ASSERT_TRUE(rsp);
    EXPECT_EQ(*rsp,
              "OnRspFromBankToFutureByFuture lRequestID=7 accountID=000000000123 bankID=B01 "
              "bankAccount=6222000000000001 tradeAmount=12345.678 serialNumber=1 err=null");
    auto rtn = spi_.waitFor("OnRtnFromBankToFutureByFuture");
    ASSERT_TRUE(rtn);
    EXPECT_EQ(*rtn,
              "OnRtnFromBankToFutureByFuture lRequestID=7 accountID=000000000123 bankID=B01 "
              "bankAccount=6222000000000001 tradeAmount=12345.678 serialNumber=1 transferStatus=0 "
              "err=null");
    EXPECT_DOUBLE_EQ(cash(), before + 12345.678);
}

// Each direction has its own upper bound. Future to bank refuses 100000000.00 yet accepts
// 99999999.99, while bank to future accepts 100000000.00 and 999999999900.0 but refuses
// 999999999900.01. A refusal returns -4 at once and still reaches the direction's response
// callback with errorMsg=tradeAmount.
TEST_F(TransferTest, AmountLimitsDifferPerDirection) {
    ASSERT_NE(login().find("err=null"), std::string::npos);
    struct Case {
        bool toFuture;
        double amount;
        int result;
    } const cases[] = {
        {false, 100000000.00, -4}, {true, 100000000.00, 0},     {false, 99999999.99, 0},
        {true, 999999999900.0, 0}, {true, 999999999900.01, -4},
    };
    for (const Case& c : cases) {
        // Only callbacks after this point count, so an earlier case's response cannot satisfy this
        // case's wait.
        size_t from = spi_.count();
        auto r = transferRecord(c.amount);
        int rv = c.toFuture ? api_->ReqFromBankToFutureByFuture(&r)
                            : api_->ReqFromFutureToBankByFuture(&r);
        EXPECT_EQ(rv, c.result) << c.amount;
        const char* callback =
            c.toFuture ? "OnRspFromBankToFutureByFuture" : "OnRspFromFutureToBankByFuture";
        auto e = spi_.waitFor(callback, 2s, from);
        ASSERT_TRUE(e) << c.amount;
        if (c.result == -4) {
            EXPECT_NE(e->find("nErrorID=-4 requestID=7 sessionID=1001 accountID=000000000123"),
                      std::string::npos)
                << *e;
            EXPECT_NE(e->find("errorMsg=tradeAmount"), std::string::npos) << *e;
        } else {
            // Sent: the venue answers (a transfer, or its refusal for want of cash).
            EXPECT_NE(e->find("lRequestID=7"), std::string::npos) << *e;
        }
    }
}

// Before login both directions return -31 and answer through their own callback, in different
// forms. Bank to future puts an empty transfer record before the error. Future to bank shows
// sessionID=-1 and the text Not login.
TEST_F(TransferTest, NotLoggedInReachesTheDirectionsCallback) {
    auto r = transferRecord(10);
    EXPECT_EQ(api_->ReqFromBankToFutureByFuture(&r), -31);
    auto e = spi_.waitFor("OnRspFromBankToFutureByFuture");
    ASSERT_TRUE(e);
    EXPECT_NE(e->find("lRequestID=0 accountID= bankID= bankAccount= tradeAmount=0 serialNumber=0 "
                      "nErrorID=-31 requestID=7"),
              std::string::npos)
        << *e;
    r = transferRecord(10);
    EXPECT_EQ(api_->ReqFromFutureToBankByFuture(&r), -31);
    e = spi_.waitFor("OnRspFromFutureToBankByFuture");
    ASSERT_TRUE(e);
    EXPECT_NE(e->find("nErrorID=-31 requestID=7 sessionID=-1 accountID=000000000123 localOrderID=0 "
                      "zphOrderID=0 errorMsg=Not login"),
              std::string::npos)
        << *e;
}

// A bar, CR and LF inside a password are not refused locally, because the password travels only
// encrypted. The venue then rejects it with -103.
TEST_F(TransferTest, BarInPasswordIsEncryptedNotRefused) {
    ASSERT_NE(login().find("err=null"), std::string::npos);
    auto mark = front_->received().mark();
    auto r = transferRecord(10, "se|cr\r\net");
    ASSERT_EQ(api_->ReqFromBankToFutureByFuture(&r), 0);
    auto f = sentFields(1063, mark);
    ASSERT_EQ(f.size(), 10u);  // the password's "|" and line break travel only encrypted
    EXPECT_EQ(decrypt(f[3]), "se|cr\r\net");
    // The venue checks it: not the account's password.
    auto e = spi_.waitFor("OnRspFromBankToFutureByFuture");
    ASSERT_TRUE(e);
    EXPECT_NE(e->find("nErrorID=-103"), std::string::npos) << *e;
}

// The caller's text is checked before anything is sent: "|", CR or LF is refused through the
// direction's callback and never echoed; a member that fills its width with no NUL returns -2
// with no callback at all (the account's own refusal has one).
TEST_F(TransferTest, CallerTextIsCheckedBeforeAnythingIsSent) {
    ASSERT_NE(login().find("err=null"), std::string::npos);
    struct Case {
        const char* member;
        const char* text;  // nullptr: the member's whole width, no NUL
        int result;
        const char* expected;  // in the error record; nullptr: no callback
    } const cases[] = {
        {"accountID", "12|3", -3,
         "nErrorID=-3 requestID=7 sessionID=1001 accountID= localOrderID=0 zphOrderID=0 "
         "errorMsg=accountID"},
        {"bankID", nullptr, -2, nullptr},
        {"accountID", "1\r\n3", -3,
         "nErrorID=-3 requestID=7 sessionID=1001 accountID= localOrderID=0 zphOrderID=0 "
         "errorMsg=accountID"},
        {"bankAccount", "62|22", -3,
         "accountID=000000000123 localOrderID=0 zphOrderID=0 errorMsg=bankAccount"},
        {"bankAccount", nullptr, -2, nullptr},
        {"bankID", "B\n1", -3,
         "accountID=000000000123 localOrderID=0 zphOrderID=0 errorMsg=bankID"},
        {"currency", nullptr, -2, nullptr},
        {"bankPassword", "65|4321", -3, "errorMsg=bankPassword"},
        {"bankPassword", nullptr, -2, nullptr},
        {"passwd", nullptr, -2, nullptr},
        {"currency", "C|Y", -3, "errorMsg=currency"},
        {"accountID", "1234567|90123", -2,
         "nErrorID=-2 requestID=7 sessionID=1001 accountID= localOrderID=0"},
        {"accountID", nullptr, -2,
         "nErrorID=-2 requestID=7 sessionID=1001 accountID=888888888888 localOrderID=0"},
    };
    // Marked before all cases so the final check can prove none of them sent a 1063 line.
    auto mark = front_->received().mark();
    size_t first = spi_.count();
    size_t callbacks = 0;
    for (const Case& c : cases) {
        auto r = transferRecord(10);
        const std::string name = c.member;
        // Any name not listed falls through to bankPassword, which the bankPassword cases rely on.
        char* member = name == "accountID"     ? r.accountID
                       : name == "bankAccount" ? r.bankAccount
                       : name == "bankID"      ? r.bankID
                       : name == "currency"    ? r.currency
                       : name == "passwd"      ? r.passwd
                                               : r.bankPassword;
        const size_t width = name == "accountID"     ? sizeof r.accountID
                             : name == "bankAccount" ? sizeof r.bankAccount
                             : name == "bankID"      ? sizeof r.bankID
                             : name == "currency"    ? sizeof r.currency
                             : name == "passwd"      ? sizeof r.passwd
                                                     : sizeof r.bankPassword;
        // A null text fills the member's full width with '8' and no NUL. For accountID the error
        // record echoes the eights; for the other members no callback comes at all.
        if (c.text == nullptr) {
            std::memset(member, '8', width);
        } else {
            // A text as long as the member or longer is cut at the width and left without a NUL.
            // So 1234567|90123 is refused with -2 for its length before its bar is looked at.
            std::memcpy(member, c.text, std::min(std::strlen(c.text), width));
            if (std::strlen(c.text) < width) member[std::strlen(c.text)] = '\0';
        }
        // Per-case start so each wait sees only this case's callback.
        size_t from = spi_.count();
        EXPECT_EQ(api_->ReqFromFutureToBankByFuture(&r), c.result) << c.member;
        if (c.expected == nullptr) continue;
        ++callbacks;
        auto e = spi_.waitFor("OnRspFromFutureToBankByFuture", 2s, from);
        ASSERT_TRUE(e) << c.member;
        EXPECT_NE(e->find(c.expected), std::string::npos) << *e;
    }
    // Callbacks keep their order, and the last case raised one: all have arrived.
    auto events = spi_.events();
    // Counting OnRsp events from the start proves that the -2 cases without an expected record
    // raised no callback and that no case raised two.
    EXPECT_EQ(static_cast<size_t>(
                  std::count_if(events.begin() + static_cast<long>(first), events.end(),
                                [](const std::string& e) { return e.rfind("OnRsp", 0) == 0; })),
              callbacks);
    // Every case was refused locally, so no transfer line reached the front.
    EXPECT_FALSE(front_->received().waitForCode(1063, 100ms, mark));
}

// Lines are injected as if from the front. A 1063 error whose fifth field is 2 reaches the
// future-to-bank response with an empty transfer record; the same error with 3, and a 1063 answer
// line, are dropped. A successful 1066 becomes a bank-to-future return, an error 1066 a
// future-to-bank return, and 1067 a repeal.
TEST_F(TransferTest, ErrorLinesAndAnswersByDirection) {
    inject("1063|9|44|000000000123|2|-230|no such transfer type|err");
    auto e = spi_.waitFor("OnRspFromFutureToBankByFuture");
    ASSERT_TRUE(e);
    EXPECT_EQ(
        *e,
        "OnRspFromFutureToBankByFuture lRequestID=0 accountID= bankID= bankAccount= tradeAmount=0 "
        "serialNumber=0 "
        "nErrorID=-230 requestID=9 sessionID=44 accountID=000000000123 localOrderID=0 zphOrderID=0 "
        "errorMsg=no such transfer type instrumentID=");
    // Counting from here: of the five lines that follow, only three raise callbacks.
    size_t from = spi_.count();
    inject("1063|9|44|000000000123|3|-230|direction three|err");  // dropped
    inject("1063|5|000000000123|6222|12|300.5000|3|B01");         // dropped
    inject("1066|000000000123|6222|300.5|1|12|0|5|B01");
    inject("1066|5|44|000000000123|2|-231|bank refused|err");
    inject("1067|000000000123|6222|300.5|12|1|B01");
    // Callbacks arrive in order, so waiting for the repeal, the last one, ensures the first two
    // have arrived too.
    ASSERT_TRUE(spi_.waitFor("OnRtnRepealFromFutureToBankByBank", 2s, from));
    auto events = spi_.events();
    std::vector<std::string> seen(events.begin() + static_cast<long>(from), events.end());
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[0],
              "OnRtnFromBankToFutureByFuture lRequestID=5 accountID=000000000123 bankID=B01 "
              "bankAccount=6222 "
              "tradeAmount=300.5 serialNumber=12 transferStatus=0 err=null");
    EXPECT_NE(seen[1].find("OnRtnFromFutureToBankByFuture lRequestID=0 accountID= "),
              std::string::npos);
    EXPECT_NE(seen[1].find("nErrorID=-231 requestID=5 sessionID=44"), std::string::npos) << seen[1];
    EXPECT_EQ(
        seen[2],
        "OnRtnRepealFromFutureToBankByBank accountID=000000000123 bankID=B01 bankAccount=6222 "
        "serialNumber=12 tradeAmount=300.5 transferStatus=1");
}

// One more than the venue's cash is refused by the venue with -231 and leaves the cash alone,
// while 2500 is paid out. repealTransfer finds that payment by serial 1, and 99 matches nothing.
// The repeal restores the cash and raises the repeal return with transferStatus=1, and a second
// repeal of 1 fails.
TEST_F(TransferTest, FutureToBankNeedsTheCashAndTheBankMayRepealIt) {
    ASSERT_NE(login().find("err=null"), std::string::npos);
    const double before = cash();
    auto r = transferRecord(before + 1);
    ASSERT_EQ(api_->ReqFromFutureToBankByFuture(&r), 0);
    auto e = spi_.waitFor("OnRspFromFutureToBankByFuture");
    ASSERT_TRUE(e);
    EXPECT_NE(e->find("nErrorID=-231"), std::string::npos) << *e;
    EXPECT_DOUBLE_EQ(cash(), before);

    size_t from = spi_.count();
    r = transferRecord(2500);
    ASSERT_EQ(api_->ReqFromFutureToBankByFuture(&r), 0);
    ASSERT_TRUE(spi_.waitFor("OnRtnFromFutureToBankByFuture", 2s, from));
    EXPECT_DOUBLE_EQ(cash(), before - 2500);

    EXPECT_FALSE(talvo::sim::repealTransfer(*front_, 99));
    ASSERT_TRUE(talvo::sim::repealTransfer(*front_, 1));
    auto repeal = spi_.waitFor("OnRtnRepealFromFutureToBankByBank");
    ASSERT_TRUE(repeal);
    EXPECT_EQ(*repeal,
              "OnRtnRepealFromFutureToBankByBank accountID=000000000123 bankID=B01 "
              "bankAccount=6222000000000001 serialNumber=1 tradeAmount=2500 transferStatus=1");
    EXPECT_DOUBLE_EQ(cash(), before);
    EXPECT_FALSE(talvo::sim::repealTransfer(*front_, 1));  // once only
}

// A completed transfer of 100 gives the serial query something to list. The request line pads the
// account and leaves its last three fields empty, and the answer holds serial 1 with remark done
// and last=1.
TEST_F(TransferTest, QueriesListBanksAndSerials) {
    ASSERT_NE(login().find("err=null"), std::string::npos);
    auto r = transferRecord(100);
    ASSERT_EQ(api_->ReqFromBankToFutureByFuture(&r), 0);
    ASSERT_TRUE(spi_.waitFor("OnRtnFromBankToFutureByFuture"));

    auto mark = front_->received().mark();
    TALVOQryTransferSerialField s;
    std::memset(&s, 0, sizeof s);
    s.lRequestID = 4;
    std::strcpy(s.accountID, "123");
    std::strcpy(s.bankID, "B01");
    std::strcpy(s.bankAccount, "6222000000000001");
    ASSERT_EQ(api_->ReqQryTransferSerial(&s), 0);
    auto line = front_->received().waitForCode(1065, 1s, mark);
    ASSERT_TRUE(line);
    EXPECT_EQ(line->text, "1065|4|000000000123|B01|6222000000000001|||");
    auto serial = spi_.waitFor("OnRspQryTransferSerial");
    ASSERT_TRUE(serial);
    EXPECT_EQ(
        *serial,
        "OnRspQryTransferSerial accountID=000000000123 bankID=B01 bankAccount=6222000000000001 "
        "currency=CNY serialNumber=1 transferType=1 tradeAmount=100 fee=0 transferStatus=0 "
        "remark=done last=1 "
        "err=null");

    // The two queries share one interval.
    TALVOQryTransferBankField b;
    std::memset(&b, 0, sizeof b);
    b.lRequestID = 5;
    std::strcpy(b.accountID, "123");
    // Within the shared interval the bank query is refused locally with -11 and is still answered
    // through its callback.
    EXPECT_EQ(api_->ReqQryTransferBank(&b), -11);
    auto limited = spi_.waitFor("OnRspQryTransferBank");
    ASSERT_TRUE(limited);
    EXPECT_NE(limited->find("nErrorID=-11 requestID=5"), std::string::npos) << *limited;
    // Moving the API's test clock on lets the next bank query pass the interval check; without it
    // the call would again return -11.
    TALVOAPI::TEST_AdvanceClock(1000000);
    size_t from = spi_.count();
    mark = front_->received().mark();
    ASSERT_EQ(api_->ReqQryTransferBank(&b), 0);
    // The bank query line carries the request ID, the padded account and four empty fields.
    EXPECT_EQ(front_->received().waitForCode(1064, 1s, mark)->text, "1064|5|000000000123||||");
    auto bank = spi_.waitFor("OnRspQryTransferBank", 2s, from);
    ASSERT_TRUE(bank);
    EXPECT_EQ(*bank,
              "OnRspQryTransferBank lRequestID=5 accountID=000000000123 bankID=B01 "
              "bankAccount=6222000000000001 "
              "currency=CNY last=1 err=null");
}

// The checks run in a fixed order. A member that fills its width (-2) is refused before the login
// check and a bar (-3) only after it, so before login the same record gets -31. A query's error
// record shows -1 where a transfer's shows 0.
TEST_F(TransferTest, QueryChecksComeInTheirOrder) {
    TALVOQryTransferSerialField s;
    std::memset(&s, 0, sizeof s);
    s.lRequestID = 4;
    std::strcpy(s.accountID, "123");
    std::memset(s.bankAccount, 'A', sizeof s.bankAccount);  // 41 characters, no NUL
    EXPECT_EQ(api_->ReqQryTransferSerial(&s), -2);          // before the login check
    // Clearing the first byte makes bankAccount empty and terminated, leaving the bar in bankID as
    // the only fault.
    s.bankAccount[0] = '\0';
    std::strcpy(s.bankID, "B|1");
    EXPECT_EQ(api_->ReqQryTransferSerial(&s), -31);
    ASSERT_NE(login().find("err=null"), std::string::npos);
    size_t from = spi_.count();
    EXPECT_EQ(api_->ReqQryTransferSerial(&s), -3);
    auto e = spi_.waitFor("OnRspQryTransferSerial", 2s, from);
    ASSERT_TRUE(e);
    EXPECT_NE(e->find("nErrorID=-3 requestID=4 sessionID=1001 accountID=000000000123 "
                      "localOrderID=-1 zphOrderID=-1 errorMsg=bankID"),
              std::string::npos)
        << *e;
}

}  // namespace
