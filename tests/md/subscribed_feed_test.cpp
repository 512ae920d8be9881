// What the simulated md front publishes follows each session's subscriptions, seen through
// the md library end to end: two instruments and an exchange give exactly those snapshots, an
// unsubscribed instrument's snapshots stop, "*" gives everything, and a logout or another
// session's subscriptions change nothing for the rest.
#include <set>
#include <string>
#include <vector>

#include "MdTestSupport.h"

namespace mdtest {
namespace {

// Every test starts connected and logged in with no subscriptions, against a feed of five
// instruments spread over four exchanges.
class MdSubscribedFeedTest : public MdFixture {
  protected:
    void SetUp() override {
        talvo::sim::MdFrontConfig config;
        config.feed.instruments = {"IF2612", "cu2601", "m2605", "m2609", "SR605"};
        config.feed.exchangeOf = {{"IF2612", "CFFEX"},
                                  {"cu2601", "SHFE"},
                                  {"m2605", "DCE"},
                                  {"m2609", "DCE"},
                                  {"SR605", "CZCE"}};
        startFront(config);
        connectAndLogin();
    }
    // Sends one subscribe or unsubscribe with request ID 1 and waits until the callback kind has
    // grown by one per entry. Entries such as "DCE" or "*" must therefore be answered with exactly
    // one callback each. The const_cast only adapts the vector to the char** signature.
    void change(bool subscribe, std::vector<const char*> ids, const char* kind) {
        const size_t before = spi_.count(kind);
        auto** array = const_cast<char**>(ids.data());
        const int count = static_cast<int>(ids.size());
        ASSERT_EQ(subscribe ? api()->SubscribeMarketData(array, count, 1)
                            : api()->UnSubscribeMarketData(array, count, 1),
                  0);
        ASSERT_TRUE(spi_.waitFor(kind, before + ids.size(), 2s));
    }
    // One published round as the program saw it: the instruments of its snapshots.
    std::multiset<std::string> round() {
        const size_t before = spi_.count("md");
        // publishOnce returns how many snapshots went out in total. The wait then expects exactly
        // that many new md events here, which assumes this is the only subscribed session. If
        // nothing is sent, the target equals before and the result is empty.
        const size_t sent = front_->publishOnce();
        EXPECT_TRUE(spi_.waitFor("md", before + sent, 2s));
        // A multiset keeps duplicates but ignores arrival order, so two copies of one snapshot
        // would fail the comparison.
        std::multiset<std::string> got;
        const auto md = spi_.of("md");
        for (size_t i = before; i < md.size(); ++i) got.insert(md[i].md.instrumentID);
        return got;
    }
};

using Names = std::multiset<std::string>;

TEST_F(MdSubscribedFeedTest, ReceivesExactlyWhatItSubscribed) {
    EXPECT_EQ(round(), Names{});  // nothing before a subscription
    // "DCE" is an exchange entry: it brings both m2605 and m2609 without naming them.
    change(true, {"IF2612", "cu2601", "DCE"}, "sub");
    EXPECT_EQ(round(), (Names{"IF2612", "cu2601", "m2605", "m2609"}));
    change(false, {"cu2601"}, "unsub");
    EXPECT_EQ(round(), (Names{"IF2612", "m2605", "m2609"}));
    // Removing the exchange entry drops both DCE instruments at once, leaving only the explicitly
    // subscribed IF2612.
    change(false, {"DCE"}, "unsub");
    EXPECT_EQ(round(), (Names{"IF2612"}));
    // Snapshots that came in through the exchange subscription keep their own exchange ID from
    // exchangeOf.
    for (const Event& e : spi_.of("md")) {
        if (std::string(e.md.instrumentID) == "m2605") {
            EXPECT_STREQ(e.md.exchangeID, "DCE");
        }
    }
}

TEST_F(MdSubscribedFeedTest, EverythingUntilUnsubscribedOrLoggedOut) {
    change(true, {"*"}, "sub");
    EXPECT_EQ(round(), (Names{"IF2612", "cu2601", "m2605", "m2609", "SR605"}));
    change(false, {"*"}, "unsub");
    // With "*" withdrawn, nothing is sent to any session.
    EXPECT_EQ(front_->publishOnce(), 0u);
    // A fresh subscription is made so that the zero after logout comes from the logout, not from
    // an empty subscription set.
    change(true, {"SR605"}, "sub");
    TALVOUserLogoutField out{};
    out.lRequestID = 2;
    std::strcpy(out.accountID, "123");
    ASSERT_EQ(api()->ReqUserLogout(&out), 0);
    ASSERT_TRUE(spi_.waitFor("logout", 1, 2s));
    EXPECT_EQ(front_->publishOnce(), 0u);  // a logout ends the session's subscriptions
}

// A second library instance logs in as account 456 on the same front with its own RecordingSpi, so
// the two sessions' callbacks are recorded apart.
TEST_F(MdSubscribedFeedTest, SessionsKeepTheirOwnSubscriptions) {
    change(true, {"IF2612"}, "sub");
    RecordingSpi otherSpi;
    auto* other = static_cast<TALVOMdAPIEx*>(TALVOMdApi::CreateTALVOMdApi());
    std::string address = url();
    ASSERT_EQ(other->Init(&address[0], &otherSpi), 0);
    TALVOUserLoginField login{};
    std::strcpy(login.accountID, "456");
    std::strcpy(login.passwd, "pw");
    ASSERT_EQ(other->ReqUserLogin(&login), 0);
    ASSERT_TRUE(otherSpi.waitFor("login", 1, 2s));
    char sr[] = "SR605";
    char* ids[] = {sr};
    ASSERT_EQ(other->SubscribeMarketData(ids, 1, 3), 0);
    ASSERT_TRUE(otherSpi.waitFor("sub", 1, 2s));

    // One round sends two snapshots, one per session. Each session gets only its own instrument,
    // as the size checks below confirm.
    EXPECT_EQ(front_->publishOnce(), 2u);
    ASSERT_TRUE(spi_.waitFor("md", 1, 2s));
    ASSERT_TRUE(otherSpi.waitFor("md", 1, 2s));
    // The second instance is released before its recorded events are read. The checks only look at
    // what otherSpi already holds.
    other->Release();
    const auto md = spi_.of("md");
    const auto otherMd = otherSpi.of("md");
    ASSERT_EQ(md.size(), 1u);
    EXPECT_STREQ(md[0].md.instrumentID, "IF2612");
    ASSERT_EQ(otherMd.size(), 1u);
    EXPECT_STREQ(otherMd[0].md.instrumentID, "SR605");
}

}  // namespace
}  // namespace mdtest
