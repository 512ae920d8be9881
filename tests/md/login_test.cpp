// Login, logout and trading day against the simulated md front: what goes on the wire, the
// answers and refusals as callbacks, local refusals, and the local answers of the UDP-only modes.
#include <string>

#include "MdTestSupport.h"
#include "common/EncryptOpt.h"
#include "common/ErrorCatalogue.h"
#include "mdapi/global/TALVOGlobal.h"
#include "sim/net/LineFields.h"

namespace mdtest {
namespace {

// Drives the md API against a simulated front that MdFixture starts and connects, and checks
// login, logout and trading-day requests. Each test marks the front's received log before a
// request, so waitForCode only considers lines that arrive after the mark. Answers are read from
// spi_, whose waitFor counts every callback of a kind received so far. Refusals are set per
// request through updateConfig on the front. Local refusals and the unconnected cases are checked
// through the return value and through nothing reaching the wire, and the login count in the API's
// global state is checked after each sequence.
class MdLoginTest : public MdFixture {};

// The login line (code 1055) is read back field by field. Field 4 is the account "123" left-padded
// with zeros to 12 characters. Field 5 is the enciphered password, which the test deciphers with
// the same key derivation to get "pa55word" back.
TEST_F(MdLoginTest, LoginSendsPaddedAccountAndEncipheredPassword) {
    startFront();
    connect();
    const auto mark = front_->received().mark();
    ASSERT_EQ(login("123", 7, "pa55word"), 0);
    auto sent = front_->received().waitForCode(1055, 2s, mark);
    ASSERT_TRUE(sent);
    talvo::sim::LineFields f(sent->text);
    ASSERT_EQ(f.size(), 7u);
    EXPECT_EQ(f.text(1), "7");
    EXPECT_EQ(f.text(2), "579");
    EXPECT_EQ(f.text(3), "864");
    EXPECT_EQ(f.text(4), "000000000123");
    EXPECT_EQ(f.text(6), "15");
    char plain[64];
    const std::string key = TALVOAPI::CEncryptOpt::MykeyDisposs("TalvoSimMdKey016", 16);
    // decrypt must return a positive result and write a NUL-terminated text into the 64-byte
    // buffer, or the STREQ below has nothing valid to compare.
    ASSERT_GT(TALVOAPI::CEncryptOpt::decrypt(key.c_str(), f.text(5).c_str(), plain, sizeof plain),
              0);
    EXPECT_STREQ(plain, "pa55word");

    ASSERT_TRUE(spi_.waitFor("login", 1, 2s));
    const Event e = spi_.of("login")[0];
    EXPECT_FALSE(e.hasError);
    EXPECT_EQ(e.requestID, 7);
    EXPECT_EQ(e.account, "000000000123");
    // A successful login raises the API's login count from 0 to 1.
    EXPECT_EQ(TALVOAPI::GlobalForTest(api())->logins().count(), 1);
}

TEST_F(MdLoginTest, LoginRefusalsCarryTheirCodeAndText) {
    struct Case {
        int result;
        int reported;
        std::string text;
    };
    // In each case the reported code is the front's result minus 1000, so -102 becomes -1102 and
    // -77 becomes -1077. The code -77 has no text of its own and gets "Unknown error".
    const Case cases[] = {
        {-102, -1102, "The user ID [000000000123] not exist"},
        {-103, -1103, "Invalid password or the password is too simple"},
        {-6, -1006, "The system does not allow empty password to login"},
        {-32, -1032, "This user ID [000000000123] already login"},
        {-77, -1077, "Unknown error"},
    };
    startFront();
    connect();
    long request = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.result);
        // The front's login result is changed before each request, so one session sees all five
        // refusals in turn.
        front_->updateConfig([&](talvo::sim::MdFrontConfig& cfg) { cfg.loginResult = c.result; });
        ASSERT_EQ(login("123", request), 0);
        // waitFor counts every login callback so far, so the n-th request waits for n of them and
        // back() is the newest.
        ASSERT_TRUE(spi_.waitFor("login", static_cast<size_t>(request), 2s));
        const Event e = spi_.of("login").back();
        EXPECT_TRUE(e.hasError);
        EXPECT_EQ(e.result, 1);
        EXPECT_EQ(e.code, c.reported);
        EXPECT_EQ(e.text, c.text);
        ++request;
    }
    // A duplicate login counts as logged in.
    EXPECT_EQ(TALVOAPI::GlobalForTest(api())->logins().count(), 1);
}

// Both bad account IDs are refused by the API itself: the call returns the catalogue code, an
// error callback carries -2 or -3, and no 1055 line reaches the front.
TEST_F(MdLoginTest, LocalRefusalsOfTheAccountId) {
    startFront();
    connect();
    const auto mark = front_->received().mark();
    // Thirteen digits is one more than the 12-character padded form, so the ID is too long.
    EXPECT_EQ(login("1234567890123", 3), TALVOAPI::LONG_ACCNTID.code);
    // The wire separates fields with '|', so an account that contains one is refused.
    EXPECT_EQ(login("12|4", 4), TALVOAPI::INVAL_FEILD.code);
    ASSERT_TRUE(spi_.waitFor("error", 2, 2s));
    const auto errors = spi_.of("error");
    EXPECT_EQ(errors[0].code, -2);
    EXPECT_EQ(errors[0].requestID, 3);
    // The callback text is the catalogue's English text cut to its first 63 characters.
    EXPECT_EQ(errors[0].text, std::string(TALVOAPI::LONG_ACCNTID.englishText).substr(0, 63));
    EXPECT_EQ(errors[1].code, -3);
    EXPECT_EQ(errors[1].text, "accountID contains invalid charactor");
    // Waiting 200 ms after the mark with no 1055 line shows that neither refused login was sent.
    EXPECT_FALSE(front_->received().waitForCode(1055, 200ms, mark));
}

// Logout sends a 1056 line with the request ID and the padded account. The first answer succeeds
// and lowers the login count to 0. The two refusals that follow carry their codes, have the
// account appended to their texts, and leave the count at 0.
TEST_F(MdLoginTest, LogoutAnswersAndRefusals) {
    startFront();
    connectAndLogin();
    TALVOUserLogoutField req{};
    req.lRequestID = 9;
    std::strcpy(req.accountID, "123");
    const auto mark = front_->received().mark();
    ASSERT_EQ(api()->ReqUserLogout(&req), 0);
    auto sent = front_->received().waitForCode(1056, 2s, mark);
    ASSERT_TRUE(sent);
    EXPECT_EQ(sent->text, "1056|9|579|000000000123");
    ASSERT_TRUE(spi_.waitFor("logout", 1, 2s));
    EXPECT_FALSE(spi_.of("logout")[0].hasError);
    EXPECT_EQ(TALVOAPI::GlobalForTest(api())->logins().count(), 0);

    // One logout answer has already arrived, so each refusal waits for one more.
    size_t answered = 1;
    for (int result : {-35, -36}) {
        front_->updateConfig([&](talvo::sim::MdFrontConfig& cfg) { cfg.logoutResult = result; });
        ASSERT_EQ(api()->ReqUserLogout(&req), 0);
        ASSERT_TRUE(spi_.waitFor("logout", ++answered, 2s));
    }
    const auto answers = spi_.of("logout");
    EXPECT_EQ(answers[1].code, -35);
    EXPECT_EQ(answers[1].text, "Not login or already logout:000000000123");
    EXPECT_EQ(answers[2].code, -36);
    EXPECT_EQ(answers[2].text, "Logout failed or already logout, please check:000000000123");
    EXPECT_EQ(TALVOAPI::GlobalForTest(api())->logins().count(), 0);  // never below zero
}

// The trading day is answered after a connect alone, with no login before it.
TEST_F(MdLoginTest, TradingDayRequestIsAnswered) {
    startFront();
    connect();
    TALVOTradingDayField req{};
    req.lRequestID = 42;
    ASSERT_EQ(api()->ReqTradingDay(&req), 0);
    ASSERT_TRUE(spi_.waitFor("tradingday", 1, 2s));
    const Event e = spi_.of("tradingday")[0];
    EXPECT_EQ(e.requestID, 42);
    EXPECT_EQ(e.text, "20261214");
}

// Without Init there is no connection, so each request returns -1, and so does a login with a null
// field.
TEST_F(MdLoginTest, RequestsWithoutAConnectionSendNothing) {
    EXPECT_EQ(login("123", 1), -1);
    TALVOTradingDayField day{};
    EXPECT_EQ(api()->ReqTradingDay(&day), -1);
    EXPECT_EQ(api()->ReqUserLogin(nullptr), -1);
}

// With a udpb or udpm address there is no TCP front, so login and logout are answered by the API
// itself, with the account still padded to 12 characters. A trading-day request returns 0 but
// raises no callback.
TEST_F(MdLoginTest, UdpOnlyModesAnswerLoginAndLogoutLocally) {
    for (const char* address : {"udpb://127.0.0.1:5000", "udpm://230.1.1.1:5000"}) {
        SCOPED_TRACE(address);
        RecordingSpi spi;
        auto* md = static_cast<TALVOMdAPIEx*>(TALVOMdApi::CreateTALVOMdApi());
        // Init takes a non-const char*, so the address is copied into a writable string.
        std::string copy = address;
        ASSERT_EQ(md->Init(&copy[0], &spi), 0);
        TALVOUserLoginField in{};
        in.lRequestID = 5;
        std::strcpy(in.accountID, "77");
        EXPECT_EQ(md->ReqUserLogin(&in), 0);
        TALVOUserLogoutField out{};
        out.lRequestID = 6;
        std::strcpy(out.accountID, "77");
        EXPECT_EQ(md->ReqUserLogout(&out), 0);
        TALVOTradingDayField day{};
        EXPECT_EQ(md->ReqTradingDay(&day), 0);
        // Logout is requested after login, so the test waits only for the logout answer and then
        // reads the login answer directly.
        ASSERT_TRUE(spi.waitFor("logout", 1, 2s));
        const Event login = spi.of("login").at(0);
        EXPECT_FALSE(login.hasError);
        EXPECT_EQ(login.requestID, 5);
        EXPECT_EQ(login.account, "000000000077");
        EXPECT_EQ(spi.of("logout").at(0).requestID, 6);
        // Login followed by logout leaves the count at 0.
        EXPECT_EQ(TALVOAPI::GlobalForTest(md)->logins().count(), 0);
        EXPECT_EQ(spi.count("tradingday"), 0u);
        // Each pass creates its own API instance and releases it before trying the next address.
        md->Release();
    }
}

}  // namespace
}  // namespace mdtest
