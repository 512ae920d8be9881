// Login, logout and trading day: the lines sent, the answers decoded, the local
// refusals and the logged-in counter.
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "TraderFixture.h"
#include "common/EncryptOpt.h"
#include "trader/flow/TALVOTopicMaster.h"
#include "trader/session/CSessionHandle.h"

using namespace std::chrono_literals;
using talvo::test::TraderFixture;

// Language selector read by the refusal texts; the last test sets it to 0 and back to 1.
extern int g_api_lan;

namespace {

// Builds a zeroed login record with request ID, account, password "secret" and company 3.
TALVOUserLoginField loginRecord(const char* account, long req = 1) {
    TALVOUserLoginField f;
    std::memset(&f, 0, sizeof f);
    f.lRequestID = req;
    // Copied without a terminator when it fills the member, as a careless program might.
    size_t n = std::strlen(account);
    // A short account is copied with its terminator; one that fills the member is cut to the
    // member size.
    std::memcpy(f.accountID, account, n < sizeof f.accountID ? n + 1 : sizeof f.accountID);
    std::snprintf(f.passwd, sizeof f.passwd, "%s", "secret");
    f.companyID = 3;
    return f;
}

// Splits on every '|' and keeps empty fields: "a||" gives "a", "" and "", because the last substr
// from start to npos takes the rest.
std::vector<std::string> split(const std::string& s) {
    std::vector<std::string> out;
    size_t start = 0;
    for (;;) {
        size_t bar = s.find('|', start);
        out.push_back(s.substr(start, bar - start));
        if (bar == std::string::npos) break;
        start = bar + 1;
    }
    return out;
}

class LoginTest : public TraderFixture {
  protected:
    // Sends a line from the simulated front on its newest session.
    void sendFront(const std::string& line) { front_->sendLine(*front_->newestSession(), line); }
};

// The login line has eleven fields; ReqUserLogin also pads the caller's record in place, and
// password, IP and MAC travel encrypted.
TEST_F(LoginTest, LoginLinePadsAccountAndEncryptsPasswordIpAndMac) {
    connect();
    auto mark = front_->received().mark();
    auto rec = loginRecord("123");
    EXPECT_EQ(api_->ReqUserLogin(&rec), 0);
    EXPECT_STREQ(rec.accountID, "000000000123");
    auto line = front_->received().waitForCode(1051, 1s, mark);
    ASSERT_TRUE(line);
    auto f = split(line->text);
    ASSERT_EQ(f.size(), 11u) << line->text;
    EXPECT_EQ(f[1], "1");
    EXPECT_EQ(f[2], "579");
    EXPECT_EQ(f[3], "579");
    EXPECT_EQ(f[4], "000000000123");
    EXPECT_EQ(f[6], "3");
    EXPECT_EQ(f[9], "");
    EXPECT_EQ(f[10], "-1");  // resume type 2 by default
    // The key text is the one the simulated front sent in its version answer during connect;
    // decrypt returns a positive count on success.
    std::string key = front_->config().versionAnswer.keyText;
    char out[64];
    ASSERT_GT(TALVOAPI::CEncryptOpt::decrypt(key.c_str(), f[5].c_str(), out, sizeof out), 0);
    EXPECT_STREQ(out, "secret");
    ASSERT_GT(TALVOAPI::CEncryptOpt::decrypt(key.c_str(), f[7].c_str(), out, sizeof out), 0);
    EXPECT_STREQ(out, "127.0.0.1");
    ASSERT_GT(TALVOAPI::CEncryptOpt::decrypt(key.c_str(), f[8].c_str(), out, sizeof out), 0);
    EXPECT_STREQ(out, "000000000000");  // the loopback interface
}

// Resume types 0 and 1 send topic "0", while 2 and the out-of-range 7 both send "-1".
TEST_F(LoginTest, ResumeTypeChoosesTheTopicId) {
    connect();
    struct Case {
        int type;
        const char* topic;
    } cases[] = {{0, "0"}, {1, "0"}, {2, "-1"}, {7, "-1"}};
    for (auto c : cases) {
        api_->SubscribePrivateTopic(static_cast<TALVOZEPHRAAPI::TALVO_TE_RESUME_TYPE>(c.type));
        // A fresh mark per iteration makes waitForCode see only this iteration's login line.
        auto mark = front_->received().mark();
        auto rec = loginRecord("42");
        ASSERT_EQ(api_->ReqUserLogin(&rec), 0);
        auto line = front_->received().waitForCode(1051, 1s, mark);
        ASSERT_TRUE(line);
        EXPECT_EQ(split(line->text).back(), c.topic) << "resume type " << c.type;
    }
}

// Gives the API a flow directory unique to this process and test under the temp directory, emptied
// before use and removed after tear-down.
class FlowLoginTest : public LoginTest {
  protected:
    const char* flowPath() override {
        dir_ = std::filesystem::temp_directory_path() /
               ("talvo_flow_" + std::to_string(::getpid()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir_);
        // The string member keeps the returned c_str valid after flowPath returns.
        path_ = dir_.string();
        return path_.c_str();
    }
    void TearDown() override {
        // The base tear-down runs before the directory is removed.
        LoginTest::TearDown();
        std::filesystem::remove_all(dir_);
    }
    std::filesystem::path dir_;
    std::string path_;
};

TEST_F(FlowLoginTest, ResumeFromLastSendsTheStoredTopicId) {
    // Topic ID 57 is stored for the padded account before connecting; login account "42" pads to
    // the same 000000000042, so RESUME_FROM_LAST sends 57.
    TALVOAPI::SessionForTest(api_)->topicMaster()->SetPriTopicID(57, "000000000042");
    api_->SubscribePrivateTopic(TALVOZEPHRAAPI::RESUME_FROM_LAST);
    connect();
    auto mark = front_->received().mark();
    auto rec = loginRecord("42");
    ASSERT_EQ(api_->ReqUserLogin(&rec), 0);
    auto line = front_->received().waitForCode(1051, 1s, mark);
    ASSERT_TRUE(line);
    EXPECT_EQ(split(line->text).back(), "57");
}

// One locally refused login: the account, the expected return code and a text that must appear in
// the OnRspUserLogin event.
struct LocalRefusal {
    const char* account;
    int result;
    const char* callback;
};

class LoginRefusalTest : public LoginTest, public ::testing::WithParamInterface<LocalRefusal> {};

// Request ID 9 is used so the callback's requestID can be checked; no 1051 line may follow within
// 100ms.
TEST_P(LoginRefusalTest, RefusedLocallyWithResultAndCallback) {
    connect();
    auto mark = front_->received().mark();
    auto rec = loginRecord(GetParam().account, 9);
    EXPECT_EQ(api_->ReqUserLogin(&rec), GetParam().result);
    auto e = spi_.waitFor("OnRspUserLogin");
    ASSERT_TRUE(e);
    EXPECT_NE(e->find(GetParam().callback), std::string::npos) << *e;
    EXPECT_FALSE(front_->received().waitForCode(1051, 100ms, mark));
}

INSTANTIATE_TEST_SUITE_P(
    Accounts, LoginRefusalTest,
    ::testing::Values(
        // 13 characters: LONG_ACCNTID, its 66-character text cut to 63.
        LocalRefusal{"1234567890123", -2,
                     "lRequestID=9 accountID=123456789012 loginResult=1 sessionID=-1 "
                     "initLocalOrderID=0 loginExtInfo= nErrorID=-2 requestID=9 sessionID=0 "
                     "accountID=123456789012 localOrderID=0 zphOrderID=0 errorMsg=The length of "
                     "the account ID is longer than 12, "
                     "please input ag instrumentID="},
        // A '|' in a padded account: INVAL_FEILD with the account left out.
        LocalRefusal{"12|4", -3,
                     "accountID= loginResult=1 sessionID=-1 initLocalOrderID=0 loginExtInfo= "
                     "nErrorID=-3 requestID=9 sessionID=0 accountID= localOrderID=0 "
                     "zphOrderID=0 errorMsg=accountID contains invalid charactor"}));

// Fields after the code map to request 5, account, result 0, initLocalOrderID 1000 and session 88,
// with the last field as loginExtInfo; the session ID 88 is stored and one login counted.
TEST_F(LoginTest, AcceptedAnswerCountsLoginAndStoresSession) {
    connect();
    sendFront("1051|5|000000000123|0|1000|88|d1|s1|c1|z1|i1|ext");
    auto e = spi_.waitFor("OnRspUserLogin");
    ASSERT_TRUE(e);
    EXPECT_EQ(*e,
              "OnRspUserLogin lRequestID=5 accountID=000000000123 loginResult=0 sessionID=88 "
              "initLocalOrderID=1000 loginExtInfo=ext err=null");
    EXPECT_EQ(TALVOAPI::SessionForTest(api_)->logins().count(), 1);
    EXPECT_EQ(TALVOAPI::SessionForTest(api_)->sessionID(), 88);
}

// The -32 already-logged-in refusal is reported with loginResult=1 and sessionID=-1, yet still
// counts one login.
TEST_F(LoginTest, DuplicateLoginRefusalCountsAsLoggedIn) {
    connect();
    sendFront("1051|5|000000000123|-32|This user ID [x] already login");
    auto e = spi_.waitFor("OnRspUserLogin");
    ASSERT_TRUE(e);
    EXPECT_NE(e->find("loginResult=1 sessionID=-1"), std::string::npos);
    EXPECT_NE(e->find("nErrorID=-32 requestID=5"), std::string::npos);
    EXPECT_EQ(TALVOAPI::SessionForTest(api_)->logins().count(), 1);
}

// With no login counted, the logout returns -35, the account is padded in the callback, and no
// 1052 line is sent.
TEST_F(LoginTest, LogoutWhileNotLoggedInIsRefusedWithoutTraffic) {
    connect();
    auto mark = front_->received().mark();
    TALVOUserLogoutField out{};
    out.lRequestID = 4;
    std::strcpy(out.accountID, "123");
    EXPECT_EQ(api_->ReqUserLogout(&out), -35);
    auto e = spi_.waitFor("OnRspUserLogout");
    ASSERT_TRUE(e);
    EXPECT_NE(e->find("lRequestID=4 accountID=000000000123 logoutResult=1 nErrorID=-35"),
              std::string::npos)
        << *e;
    EXPECT_FALSE(front_->received().waitForCode(1052, 100ms, mark));
}

// Two accepted logins count 2 and one logout answer leaves 1, so the next logout passes the login
// check and sends request, session and account.
TEST_F(LoginTest, TwoLoginsAndOneLogoutStillCountAsLoggedIn) {
    connect();
    sendFront("1051|1|000000000123|0|1|2||||||");
    sendFront("1051|2|000000000123|0|1|2||||||");
    sendFront("1052|3|000000000123|0");
    ASSERT_TRUE(spi_.waitFor(
        "OnRspUserLogout lRequestID=3 accountID=000000000123 logoutResult=0 err=null"));
    EXPECT_EQ(TALVOAPI::SessionForTest(api_)->logins().count(), 1);
    auto mark = front_->received().mark();
    TALVOUserLogoutField out{};
    out.lRequestID = 6;
    out.sessionID = 2;
    std::strcpy(out.accountID, "000000000123");
    EXPECT_EQ(api_->ReqUserLogout(&out), 0);
    auto line = front_->received().waitForCode(1052, 1s, mark);
    ASSERT_TRUE(line);
    EXPECT_EQ(line->text, "1052|6|2|000000000123");
}

// The front resetting every connection yields OnFrontDisconnected 4097 and drops the login count
// to 0.
TEST_F(LoginTest, ConnectionLossClearsTheLogin) {
    connect();
    sendFront("1051|1|000000000123|0|1|2||||||");
    ASSERT_TRUE(spi_.waitFor("OnRspUserLogin"));
    front_->resetAll();
    ASSERT_TRUE(spi_.waitFor("OnFrontDisconnected 4097"));
    EXPECT_EQ(TALVOAPI::SessionForTest(api_)->logins().count(), 0);
}

// The trading-day request line carries only the code and request ID 12.
TEST_F(LoginTest, TradingDayRequestAndAnswer) {
    connect();
    auto mark = front_->received().mark();
    TALVOTradingDayField day{};
    day.lRequestID = 12;
    EXPECT_EQ(api_->ReqTradingDay(&day), 0);
    auto line = front_->received().waitForCode(1003, 1s, mark);
    ASSERT_TRUE(line);
    EXPECT_EQ(line->text, "1003|12");
    sendFront("1003|12|20261213-and-more-text");
    EXPECT_TRUE(spi_.waitFor("OnRspTradingDay lRequestID=12 date=20261213-and"));
}

// Before init every request returns -1, including one with a null record.
TEST_F(LoginTest, RequestsBeforeInitSendNothing) {
    auto rec = loginRecord("1");
    EXPECT_EQ(api_->ReqUserLogin(&rec), -1);
    TALVOTradingDayField day{};
    EXPECT_EQ(api_->ReqTradingDay(&day), -1);
    EXPECT_EQ(api_->ReqUserLogin(nullptr), -1);
}

// The refusal text is fixed during the call, so the selector is restored to 1 before waiting for
// the callback.
TEST_F(LoginTest, ChineseTextsFollowTheLanguageSelector) {
    connect();
    g_api_lan = 0;
    TALVOUserLogoutField out{};
    std::strcpy(out.accountID, "1");
    EXPECT_EQ(api_->ReqUserLogout(&out), -35);
    g_api_lan = 1;
    auto e = spi_.waitFor("OnRspUserLogout");
    ASSERT_TRUE(e);
    // "未登录或已登出" in GBK.
    EXPECT_NE(e->find("\xCE\xB4\xB5\xC7\xC2\xBC\xBB\xF2\xD2\xD1\xB5\xC7\xB3\xF6"),
              std::string::npos);
}

}  // namespace
