// The simulated md front's subscriptions seen as raw lines: the answers it gives (1011, 1013,
// 1012 with its flag, 1016, 1017, 1120, 1130 and their refusals), what it publishes to whom,
// and the trade front's quote requests (1221, 223) reaching md sessions as 120 through the
// venue link, in process and in the talvo-front-sim program.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <memory>
#include <string>

#include "VenueClient.h"
#include "public/protocol/MarketDataLayout.h"
#include "sim/link/VenueLink.h"
#include "sim/md/MdFront.h"
#include "sim/md/MdSubscriptions.h"
#include "sim/testing/LineClient.h"
#include "sim/trade/TradeFront.h"

namespace talvo::sim {
namespace {

using namespace std::chrono_literals;
using venue_test::VenueClient;

// An md session on a raw connection: checked and, on request, logged in.
class MdClient {
  public:
    // The same opening exchange as every raw md session: 1002 is sent, and 1002 and 1003 are
    // expected before anything else.
    explicit MdClient(std::uint16_t port) {
        EXPECT_TRUE(client_.connect(port));
        client_.sendLine("1002|15|1|cpp|-1");
        EXPECT_EQ(next().rfind("1002|", 0), 0u);
        EXPECT_EQ(next().rfind("1003|", 0), 0u);
    }
    // The account is echoed in the 1055 answer, so two sessions can log in under different
    // accounts.
    void login(const std::string& account = "000000000123") {
        client_.sendLine("1055|1|579|864|" + account + "|cipher|15");
        EXPECT_EQ(next(), "1055|1|" + account + "|0");
    }
    void send(const std::string& line) { client_.sendLine(line); }
    std::string next() { return client_.readLine(3s).value_or(""); }
    bool quiet() { return !client_.readLine(200ms); }

  private:
    testing::LineClient client_;
};

// The instrument a has no exchangeOf entry, and the answers below show it on SHFE. m2605 is mapped
// to DCE.
MdFrontConfig listed() {
    MdFrontConfig config;
    config.feed.instruments = {"IF1509", "a", "m2605"};
    config.feed.exchangeOf = {{"IF1509", "CFFEX"}, {"m2605", "DCE"}};
    return config;
}

TEST(MdSubscriptionsTest, EntriesAndWhoWantsWhat) {
    // classify() maps an entry to a kind and an exchange. * is everything, and a mapped instrument
    // takes its exchange. An exchange name stands for itself whether or not an instrument maps to
    // it (INE does not). Anything else, the empty entry included, is Unknown with no exchange.
    MdSubscriptions subs({{"IF1509", "CFFEX"}, {"a", "SHFE"}, {"x1", "GFEX"}});
    using Kind = MdSubscriptions::EntryKind;
    struct Case {
        const char* entry;
        Kind kind;
        const char* exchange;
    };
    const Case cases[] = {{"*", Kind::Everything, ""},    {"IF1509", Kind::Instrument, "CFFEX"},
                          {"INE", Kind::Exchange, "INE"}, {"GFEX", Kind::Exchange, "GFEX"},
                          {"IF1510", Kind::Unknown, ""},  {"", Kind::Unknown, ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entry);
        EXPECT_EQ(subs.classify(c.entry).kind, c.kind);
        EXPECT_EQ(subs.classify(c.entry).exchange, c.exchange);
    }
    // subscribe() returns true only when the entry was already held; a new entry and an unknown
    // one both give false.
    EXPECT_FALSE(subs.subscribe(1, MdTopic::MarketData, "IF1509"));
    EXPECT_TRUE(subs.subscribe(1, MdTopic::MarketData, "IF1509"));  // already there
    EXPECT_FALSE(subs.subscribe(2, MdTopic::QuoteRequests, "CFFEX"));
    EXPECT_FALSE(subs.subscribe(3, MdTopic::MarketData, "nope"));
    EXPECT_TRUE(subs.wants(1, MdTopic::MarketData, "IF1509", "CFFEX"));
    EXPECT_FALSE(subs.wants(1, MdTopic::QuoteRequests, "IF1509", "CFFEX"));
    EXPECT_FALSE(subs.wants(3, MdTopic::MarketData, "nope", ""));
    // Session 2 subscribed the exchange CFFEX, so it wants IF1509's quote requests through that
    // exchange.
    EXPECT_EQ(subs.sessionsWanting(MdTopic::QuoteRequests, "IF1509", "CFFEX"),
              std::vector<SessionId>{2});
    // unsubscribe() returns whether something was removed, so a second * finds nothing.
    EXPECT_TRUE(subs.unsubscribe(2, MdTopic::QuoteRequests, "*"));  // "*" ends them all
    EXPECT_FALSE(subs.unsubscribe(2, MdTopic::QuoteRequests, "*"));
    // forget() drops every subscription of session 1.
    subs.forget(1);
    EXPECT_FALSE(subs.wants(1, MdTopic::MarketData, "IF1509", "CFFEX"));
}

class MdFrontSubscriptionTest : public ::testing::Test {
  protected:
    void SetUp() override {
        front_ = std::make_unique<MdFront>(listed());
        // Each test gets a freshly started front, and the front's last error explains a failed
        // start.
        ASSERT_EQ(front_->start(), 0) << front_->lastError();
    }
    std::unique_ptr<MdFront> front_;
};

TEST_F(MdFrontSubscriptionTest, AnswersEveryEntry) {
    MdClient md(front_->port());
    md.send("1011|3|IF1509");
    EXPECT_EQ(md.next(), "1028|3|-31|Not login");
    md.login();
    // Each known entry gets its own 1011, in request order, with its exchange, 1 for an instrument
    // or 0 for an exchange, and a final 0. The unknown entries X1 and X2 are gathered into one
    // 1016 after them.
    md.send("1011|7|IF1509|a|X1|DCE|X2");
    EXPECT_EQ(md.next(), "1011|7|IF1509|CFFEX|1|0");
    EXPECT_EQ(md.next(), "1011|7|a|SHFE|1|0");
    EXPECT_EQ(md.next(), "1011|7|DCE|DCE|0|0");
    EXPECT_EQ(md.next(), "1016|7|X1|X2");
    md.send("1013|8|*");
    // The * entry answers with an empty exchange field.
    EXPECT_EQ(md.next(), "1013|8|*||0|0");
    md.send("1012|9|IF1509|m2605|X3");
    EXPECT_EQ(md.next(), "1012|9|IF1509|CFFEX|1|0");
    EXPECT_EQ(md.next(), "1012|9|m2605|DCE|1|1");  // it was never subscribed by name
    // Unknown entries in an unsubscription are gathered into 1017.
    EXPECT_EQ(md.next(), "1017|9|X3");
    // A subscription naming no entry still gets a bare 1016.
    md.send("1011|10");
    EXPECT_EQ(md.next(), "1016|10");
    // Quote-request subscriptions report an unknown entry as an error line instead of 1016, here
    // -38 with the entry echoed. A 1130 for an instrument never subscribed gives -40 with that
    // instrument.
    md.send("1120|11|IF1509|X4");
    EXPECT_EQ(md.next(), "1120|11|IF1509|CFFEX|1");
    EXPECT_EQ(md.next(), "1120|11|-1|000000000123|-38|-1|-1|Invalid contract|X4|err");
    md.send("1130|12|a");
    EXPECT_EQ(md.next(),
              "1130|12|-1|000000000123|-40|-1|-1|Not subscribed or already unsubscribed the "
              "contract:a|a|err");
    md.send("1130|13|IF1509");
    EXPECT_EQ(md.next(), "1130|13|IF1509|CFFEX|1");
}

TEST_F(MdFrontSubscriptionTest, PublishesOnlyWhatEachSessionSubscribed) {
    MdClient first(front_->port());
    MdClient second(front_->port());
    MdClient notLoggedIn(front_->port());
    first.login();
    second.login("000000000456");
    // first follows the CFFEX exchange and second the instrument a; the third session never logs
    // in.
    first.send("1011|1|CFFEX");
    EXPECT_EQ(first.next(), "1011|1|CFFEX|CFFEX|0|0");
    second.send("1011|1|a");
    EXPECT_EQ(second.next(), "1011|1|a|SHFE|1|0");
    // publishOnce() returns the number of snapshots sent: IF1509 to first and a to second, while
    // m2605 goes to nobody.
    EXPECT_EQ(front_->publishOnce(), 2u);
    EXPECT_EQ(first.next().rfind("1015||IF1509|", 0), 0u);
    EXPECT_EQ(second.next().rfind("1015||a|", 0), 0u);
    EXPECT_TRUE(first.quiet());
    EXPECT_TRUE(notLoggedIn.quiet());
    second.send("1056|2|579|000000000456");  // a logout ends its subscriptions
    EXPECT_EQ(second.next(), "1056|2|000000000456|0");
    // After the logout only first still receives, so one snapshot goes out.
    EXPECT_EQ(front_->publishOnce(), 1u);
}

class LinkedFrontsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        TradeFrontConfig tradeConfig;
        tradeConfig.accounts = {{"000000000123", "secret"}};
        MdFrontConfig mdConfig;
        // linkFronts joins the two configurations before either front is built from them.
        linkFronts(tradeConfig, mdConfig);
        trade_ = std::make_unique<TradeFront>(tradeConfig);
        md_ = std::make_unique<MdFront>(mdConfig);
        ASSERT_EQ(trade_->start(), 0);
        ASSERT_EQ(md_->start(), 0);
    }
    std::unique_ptr<TradeFront> trade_;
    std::unique_ptr<MdFront> md_;
};

TEST_F(LinkedFrontsTest, QuoteRequestIsAnsweredReturnedAndNotified) {
    MdClient maker(md_->port());
    maker.login("000000000777");
    // This quote-request subscription for IF2612 is what later routes the trade front's request to
    // this session.
    maker.send("1120|1|IF2612");
    EXPECT_EQ(maker.next(), "1120|1|IF2612|CFFEX|1");
    // The md feed carries the venue's instruments on their exchanges.
    maker.send("1011|2|m2605");
    EXPECT_EQ(maker.next(), "1011|2|m2605|DCE|1|0");

    VenueClient trader(*trade_);
    trader.send("1221|5|000000000123|IF2612");
    // A request before login is refused with -31 and echoes the instrument.
    EXPECT_EQ(trader.next(1221).rfind("1221|5|-1|000000000123|-31|-1|-1|Not login|IF2612|err", 0),
              0u);
    trader.loginOk("000000000123", "secret");
    // The account sent as 123 comes back as 000000000123. The 1221 answer carries 1, the 223 line
    // carries the same number with 1001, and the maker gets a 120 line ending in a time as long as
    // 09:30:00, which is checked only by its length.
    trader.send("1221|6|123|IF2612");
    EXPECT_EQ(trader.next(), "1221|6|1|000000000123");
    EXPECT_EQ(trader.next(), "223|1|1001|IF2612|CFFEX|000000000123|0");
    const std::string notice = maker.next();
    EXPECT_EQ(notice.rfind("120|1|CFFEX|IF2612|1|", 0), 0u) << notice;
    EXPECT_EQ(notice.size(), std::string("120|1|CFFEX|IF2612|1|09:30:00").size());

    // An empty instrument is refused with -38.
    trader.send("1221|7|000000000123|");
    EXPECT_EQ(trader.next(1221).rfind("1221|7|1001|000000000123|-38|", 0), 0u);
    trader.send("1221|8|000000000123|cu2601");  // nobody follows cu2601
    // Requests are numbered in order, so this one is 2, and it is still answered although no md
    // session follows cu2601.
    EXPECT_EQ(trader.next(), "1221|8|2|000000000123");
    EXPECT_EQ(trader.next(223).rfind("223|2|", 0), 0u);
    EXPECT_TRUE(maker.quiet());
}

TEST_F(LinkedFrontsTest, TradeFrontAloneStillAnswersQuoteRequests) {
    // Destroying the md front leaves the trade front answering on its own, and SR605 is reported
    // on CZCE.
    md_.reset();  // the link now leads nowhere
    VenueClient trader(*trade_);
    trader.loginOk("000000000123", "secret");
    trader.send("1221|6|123|SR605");
    EXPECT_EQ(trader.next(), "1221|6|1|000000000123");
    EXPECT_EQ(trader.next(223), "223|1|1001|SR605|CZCE|000000000123|0");
}

}  // namespace
}  // namespace talvo::sim

namespace talvo::sim {
namespace {

TEST_F(LinkedFrontsTest, AVenueTradeSetsTheNextSnapshotsLastPrice) {
    MdClient watcher(md_->port());
    watcher.login();
    watcher.send("1011|1|IF2612");
    EXPECT_EQ(watcher.next(), "1011|1|IF2612|CFFEX|1|0");

    VenueClient trader(*trade_);
    trader.loginOk("000000000123", "secret");
    // The buy crosses the resting sell at 3500.2. The lines read after each insert are drained so
    // that later reads start clean.
    trader.insert(venue_test::order(1, "IF2612", 3500.2, 2, 2));  // sell 2
    trader.next(1023);
    trader.next(25);
    trader.insert(venue_test::order(2, "IF2612", 3500.2, 2, 1));  // buy 2: trades at 3500.2
    trader.next(1023);
    for (int i = 0; i < 5; ++i) trader.next();  // 25 accepted, then 26 and 25 for both sides

    // Only the watcher's IF2612 is sent, and its decoded snapshot takes the trade's price and a
    // volume of 2.
    ASSERT_EQ(md_->publishOnce(), 1u);
    const std::string line = watcher.next();
    TALVODepthMarketDataField md{};
    ASSERT_TRUE(TALVOAPI::DecodeMarketDataLine(line.c_str(), line.size(), &md)) << line;
    EXPECT_STREQ(md.instrumentID, "IF2612");
    EXPECT_DOUBLE_EQ(md.lastPrice, 3500.2);
    EXPECT_EQ(md.Volume, 2);
}

}  // namespace
}  // namespace talvo::sim
