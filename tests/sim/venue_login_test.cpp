// The simulated venue's accounts over loopback: login with the session's cipher key,
// refusals (wrong password, unknown account, duplicate), logout, trading day, and the
// private flow's numbering and replay after a topic ID.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "VenueClient.h"
#include "sim/trade/VenueConfig.h"

namespace talvo::sim::venue_test {
namespace {

TEST_F(VenueTest, LoginGivesFreshSessionNumbersAndTheFirstLocalOrderNumber) {
    auto first = client();
    auto answer = decode(TALVOAPI::kLoginAcceptedLayout, first->login("123", "secret", 0, 9));
    EXPECT_EQ(answer.lRequestID, 9);
    EXPECT_STREQ(answer.accountID, "000000000123");  // compared and echoed padded
    EXPECT_EQ(answer.nErrorID, 0);
    EXPECT_EQ(answer.sessionID, 1001);
    EXPECT_EQ(answer.initLocalOrderID, 1);
    EXPECT_EQ(std::strlen(answer.CFFEXTime), 8u);  // HH:MM:SS

    // The same account on another connection is a second session; local numbers continue
    // after the highest the account used.
    first->insert(order(41, "IF2612", 3500.0, 1, 1));
    first->next(1023);
    auto second = client();
    auto again = second->loginOk("000000000123", "secret");
    EXPECT_EQ(again.sessionID, 1002);
    EXPECT_EQ(again.initLocalOrderID, 42);
    auto info = front_->session(*front_->newestSession());
    EXPECT_EQ(info->account, "000000000123");
    EXPECT_EQ(info->sessionNumber, 1002);
}

TEST_F(VenueTest, LoginRefusals) {
    struct Case {
        const char* account;
        const char* password;
        int code;
        const char* text;
    };
    const Case cases[] = {
        {"123", "Secret", -103, "Invalid password or the password is too simple"},
        {"123", "", -103, "Invalid password or the password is too simple"},
        {"999", "secret", -102, "The user ID [000000000999] not exist"},
        {"1234567890123", "secret", -102, "The user ID [1234567890123] not exist"},
    };
    auto c = client();
    for (const Case& k : cases) {
        std::string line = c->login(k.account, k.password);
        auto answer = decode(TALVOAPI::kLoginRefusedLayout, line);
        EXPECT_EQ(answer.nErrorID, k.code) << line;
        EXPECT_STREQ(answer.errorMsg, k.text) << line;
    }
    // Still not logged in: the right password works on the same connection.
    EXPECT_EQ(decode(TALVOAPI::kLoginAcceptedLayout, c->login("123", "secret")).sessionID, 1001);

    // A password that is not encrypted text at all is a wrong password, not a crash.
    auto raw = client();
    raw->send("1051|1|579|579|000000000456|not*base64|0|||0");
    EXPECT_EQ(decode(TALVOAPI::kLoginRefusedLayout, raw->next(1051)).nErrorID, -103);
}

TEST_F(VenueTest, OneLoginPerSession) {
    auto c = trader();
    auto dup = decode(TALVOAPI::kLoginRefusedLayout, c->login("123", "secret"));
    EXPECT_EQ(dup.nErrorID, -32);
    EXPECT_STREQ(dup.errorMsg, "This user ID [000000000123] already login");
    auto other = decode(TALVOAPI::kLoginRefusedLayout, c->login("456", "pass2"));
    EXPECT_EQ(other.nErrorID, -23);
}

TEST_F(VenueTest, PasswordIsDecryptedWithTheKeyThisSessionWasGiven) {
    auto c = client();  // checked with the default key
    front_->updateConfig([](TradeFrontConfig& cfg) { cfg.versionAnswer.keyText = "abc"; });
    EXPECT_EQ(decode(TALVOAPI::kLoginAcceptedLayout, c->login("123", "secret")).nErrorID, 0);

    auto later = client();  // checked with "abc", padded to 0000000000000abc
    EXPECT_EQ(later->key(), "abc");
    EXPECT_EQ(decode(TALVOAPI::kLoginAcceptedLayout, later->login("456", "pass2")).nErrorID, 0);
}

TEST_F(VenueTest, LogoutEndsTheLoginOnce) {
    auto c = trader();
    c->send("1052|3|1001|123");
    EXPECT_EQ(c->next(), "1052|3|000000000123|0");
    c->send("1052|4|1001|000000000123");
    auto refused = decode(TALVOAPI::kLogoutAnswerLayout, c->next(1052));
    EXPECT_EQ(refused.nErrorID, -35);
    EXPECT_STREQ(refused.errorMsg, "Not login or already logout");
    // Orders need the login again; a new login gets a new session number.
    c->insert(order(1, "IF2612", 3500.0, 1, 1));
    EXPECT_EQ(decodeError(c->next(1023)).nErrorID, -31);
    EXPECT_EQ(c->loginOk("123", "secret").sessionID, 1002);
}

TEST_F(VenueTest, TradingDayIsConfiguredOrToday) {
    auto c = client();  // no login needed
    c->send("1003|7");
    EXPECT_EQ(c->next(), "1003|7|20261214");
    front_->updateConfig([](TradeFrontConfig& cfg) { cfg.tradingDay.clear(); });
    c->send("1003|8");
    std::string line = c->next();
    EXPECT_EQ(line, "1003|8|" + localDateText());
    EXPECT_EQ(line.size(), std::string("1003|8|").size() + 8);
}

// Returns published for account 123 with topic IDs 1..n; the line shows the topic twice.
void publish(TradeFront& front, int n) {
    for (int i = 0; i < n; ++i) {
        front.deliver(front.venue().publish("000000000123", [](int topic) {
            return "25|synthetic-" + std::to_string(topic) + "|" + std::to_string(topic) + "\r\n";
        }));
    }
}

std::vector<std::string> drain(VenueClient& c) {
    std::vector<std::string> lines;
    for (std::string line = c.poll(); !line.empty(); line = c.poll()) lines.push_back(line);
    return lines;
}

TEST_F(VenueTest, LoginReplaysTheReturnsAfterItsTopicId) {
    auto live = trader();  // topic -1: nothing old, everything new
    publish(*front_, 3);
    EXPECT_EQ(live->next(), "25|synthetic-1|1");
    EXPECT_EQ(live->next(), "25|synthetic-2|2");
    EXPECT_EQ(live->next(), "25|synthetic-3|3");
    EXPECT_EQ(front_->venue().lastTopic("000000000123"), 3);

    struct Case {
        int topic;
        std::vector<std::string> replayed;
    };
    const Case cases[] = {
        {0, {"25|synthetic-1|1", "25|synthetic-2|2", "25|synthetic-3|3"}},
        {2, {"25|synthetic-3|3"}},
        {3, {}},
        {7, {}},
        {-1, {}},
    };
    std::vector<std::unique_ptr<VenueClient>> resumed;
    for (const Case& k : cases) {
        auto c = client();
        c->loginOk("123", "secret", k.topic);
        EXPECT_EQ(drain(*c), k.replayed) << "topic " << k.topic;
        resumed.push_back(std::move(c));
    }
    // The next return reaches every session of the account, whatever it asked to replay;
    // another account's session sees nothing.
    auto stranger = trader("000000000456");
    publish(*front_, 1);
    EXPECT_EQ(live->next(), "25|synthetic-4|4");
    for (auto& c : resumed) EXPECT_EQ(c->next(), "25|synthetic-4|4");
    EXPECT_TRUE(stranger->quiet());
}

}  // namespace
}  // namespace talvo::sim::venue_test
