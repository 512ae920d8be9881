// Combined (spread and butterfly) market data over a real connection to the simulated md
// front: the check requests and their answers (accepted, refused locally, refused by the
// front, a front without combined data), combined quotes from leg quotes (1018) and from
// ordinary market data (1015), the wildcard unsubscription, stale legs after an
// unsubscription or a logout, and Release while combined quotes stream.
#include <string>
#include <thread>
#include <vector>

#include "CustomMdSupport.h"

namespace mdtest {
namespace {

class CustomMarketDataTest : public CustomMdFixture {
  protected:
    void SetUp() override {
        startFront();
        connectAndLogin();
    }
    std::vector<std::string> checkRequests(std::uint64_t mark) {
        std::vector<std::string> out;
        for (const auto& l : front_->received().matching(
                 [](const talvo::sim::ReceivedLine& l) { return l.code == 1010; }, mark)) {
            out.push_back(l.text);
        }
        return out;
    }
    // Waits until n combined quotes arrived and returns the last.
    TALVOCustomMarketDataField quote(size_t n) {
        EXPECT_TRUE(spi_.waitForQuotes(n, 2s));
        const auto quotes = spi_.quotes();
        EXPECT_EQ(quotes.size(), n);
        return quotes.empty() ? TALVOCustomMarketDataField{} : quotes.back();
    }
};

TEST_F(CustomMarketDataTest, ValidCombinationsGoToTheFrontInvalidOnesAreAnsweredLocally) {
    const auto mark = front_->received().mark();
    EXPECT_EQ(subscribe("ASP IF1509&IF1512", 3), 0);
    EXPECT_EQ(subscribe("ASP a1509&a1601&a1605", 4), 0);
    EXPECT_EQ(unsubscribe("ASP a1509&a1601&a1605", 5), 0);
    ASSERT_TRUE(front_->received().waitForPrefix("1010|5|1|", 2s, mark));
    EXPECT_EQ(checkRequests(mark),
              (std::vector<std::string>{"1010|3|0|IF1509,IF1512", "1010|4|0|a1509,a1601,a1605",
                                        "1010|5|1|a1509,a1601,a1605"}));
    const auto subs = spi_.of("sub");
    ASSERT_EQ(subs.size(), 2u);
    EXPECT_STREQ(subs[0].instrument.instrumentID, "ASP IF1509&IF1512");
    EXPECT_EQ(subs[0].requestID, 3);
    EXPECT_FALSE(subs[0].hasError);
    EXPECT_STREQ(subs[1].instrument.instrumentID, "ASP a1509&a1601&a1605");
    EXPECT_STREQ(lastOf("unsub").instrument.instrumentID, "ASP a1509&a1601&a1605");
    EXPECT_FALSE(lastOf("unsub").hasError);

    const auto invalidMark = front_->received().mark();
    for (const char* text :
         {"ASP IF1509&IF1509", "ASP a1509&a1605&a1601", "ASP a1509&m1601&a1605", "ASP IF1509"}) {
        EXPECT_EQ(subscribe(text, 6), -2) << text;
        const Event e = lastOf("sub");
        EXPECT_TRUE(e.hasError) << text;
        EXPECT_EQ(e.code, -38) << text;
        EXPECT_STREQ(e.instrument.instrumentID, text);
    }
    EXPECT_EQ(unsubscribe("ASP IF1509&IF1509", 7), -2);
    EXPECT_EQ(lastOf("unsub").code, -38);
    EXPECT_TRUE(checkRequests(invalidMark).empty());
}

TEST_F(CustomMarketDataTest, SpreadFromLegQuotes) {
    ASSERT_EQ(subscribe("ASP IF1509&IF1512", 3), 0);
    legQuote("IF1509", "CFFEX", 3500, 10, 3501, 6, 3500.5);  // the other leg has not quoted
    legQuote("IF1512", "CFFEX", 3489, 7, 3490, 4, 3489.5);
    TALVOCustomMarketDataField q = quote(1);
    EXPECT_STREQ(q.instrumentID, "ASP IF1509&IF1512");
    EXPECT_DOUBLE_EQ(q.bidPrice, 10);
    EXPECT_EQ(q.bidVolume, 4);
    EXPECT_DOUBLE_EQ(q.askPrice, 12);
    EXPECT_EQ(q.askVolume, 6);
    EXPECT_DOUBLE_EQ(q.lastPrice, 11);

    // The first leg falls below the second: a negative spread.
    legQuote("IF1509", "CFFEX", 3480, 3, 3482, 5, 3481);
    q = quote(2);
    EXPECT_DOUBLE_EQ(q.bidPrice, -10);
    EXPECT_EQ(q.bidVolume, 3);
    EXPECT_DOUBLE_EQ(q.askPrice, -7);
    EXPECT_DOUBLE_EQ(q.lastPrice, -8.5);

    // No bid volume on the first leg: the spread has no bid, its ask stays.
    legQuote("IF1509", "CFFEX", 3480, 0, 3482, 5, 3481);
    q = quote(3);
    EXPECT_DOUBLE_EQ(q.bidPrice, 0);
    EXPECT_EQ(q.bidVolume, 0);
    EXPECT_DOUBLE_EQ(q.askPrice, -7);
    EXPECT_EQ(q.askVolume, 5);
}

TEST_F(CustomMarketDataTest, ButterflyFromOrdinaryMarketDataAndLegQuotes) {
    ASSERT_EQ(subscribe("ASP a1509&a1601&a1605", 3), 0);
    // Two legs through market-data lines, the third through a leg quote.
    for (const auto& s : {legSnapshot("a1509", "DCE", 100, 10, 101, 10, 100.5),
                          legSnapshot("a1601", "DCE", 90, 8, 91, 1, 90.5)}) {
        ASSERT_TRUE(front_->sendLine(session(), talvo::sim::MdFeed::snapshotLine(s)));
    }
    ASSERT_TRUE(spi_.waitFor("md", 2, 2s));
    legQuote("a1605", "DCE", 80, 10, 81, 10, 80.5);
    TALVOCustomMarketDataField q = quote(1);
    EXPECT_STREQ(q.instrumentID, "ASP a1509&a1601&a1605");
    // One lot at the middle leg's ask makes no whole butterfly: priced, volume 0.
    EXPECT_EQ(q.bidVolume, 0);
    EXPECT_DOUBLE_EQ(q.bidPrice, -2);
    EXPECT_EQ(q.askVolume, 4);
    EXPECT_DOUBLE_EQ(q.askPrice, 2);
    EXPECT_DOUBLE_EQ(q.lastPrice, 0);

    legQuote("a1601", "DCE", 90, 8, 91, 7, 90.5);
    q = quote(2);
    EXPECT_EQ(q.bidVolume, 3);
    EXPECT_DOUBLE_EQ(q.bidPrice, -2);
}

TEST_F(CustomMarketDataTest, TheFrontSendsLegQuotesAsItsPricesMove) {
    ASSERT_EQ(subscribe("ASP IF1509&IF1512", 3), 0);
    // One feed round: the session subscribed no instrument, yet gets both legs' 1018 lines.
    EXPECT_EQ(front_->publishOnce(), 0u);
    TALVOCustomMarketDataField q = quote(1);
    EXPECT_STREQ(q.instrumentID, "ASP IF1509&IF1512");
    EXPECT_GT(q.bidVolume, 0);
    EXPECT_DOUBLE_EQ(q.askPrice - q.bidPrice, 4.0);  // each leg's book is two ticks wide
    front_->publishOnce();
    EXPECT_TRUE(spi_.waitForQuotes(2, 2s));
    EXPECT_EQ(spi_.count("md"), 0u);
}

TEST_F(CustomMarketDataTest, WildcardUnsubscriptionDropsEveryGroup) {
    ASSERT_EQ(subscribe("ASP IF1509&IF1512", 3), 0);
    ASSERT_EQ(subscribe("ASP a1509&a1601&a1605", 4), 0);
    char star[] = "*";
    char* ids[] = {star};
    ASSERT_EQ(api()->UnSubscribeMarketData(ids, 1, 5), 0);
    ASSERT_TRUE(spi_.waitFor("unsub", 1, 2s));
    EXPECT_FALSE(lastOf("unsub").hasError);
    EXPECT_EQ(front_->combinations().count(session()), 0u);

    // The library kept no group: unsubscribing one is answered "not subscribed".
    EXPECT_EQ(unsubscribe("ASP IF1509&IF1512", 6), 0);
    const Event e = lastOf("unsub");
    EXPECT_TRUE(e.hasError);
    EXPECT_EQ(e.code, -40);
    EXPECT_EQ(e.errorRequestID, 6);
    EXPECT_STREQ(e.instrument.instrumentID, "ASP IF1509&IF1512");
    EXPECT_EQ(e.text.rfind("Not subscribed", 0), 0u) << e.text;  // cut to the record's width

    // Market data of the legs prices nothing any more.
    for (const auto& s : {legSnapshot("IF1509", "CFFEX", 3500, 1, 3501, 1, 3500),
                          legSnapshot("IF1512", "CFFEX", 3400, 1, 3401, 1, 3400)}) {
        ASSERT_TRUE(front_->sendLine(session(), talvo::sim::MdFeed::snapshotLine(s)));
    }
    ASSERT_TRUE(spi_.waitFor("md", 2, 2s));
    std::this_thread::sleep_for(150ms);
    EXPECT_EQ(spi_.quoteCount(), 0u);
}

TEST_F(CustomMarketDataTest, FrontRefusalsAndAFrontWithoutCombinedData) {
    // Legs of two exchanges pass the local rules; the front refuses them.
    EXPECT_EQ(subscribe("ASP IF1509&a1601", 3), 0);
    Event e = lastOf("sub");
    EXPECT_TRUE(e.hasError);
    EXPECT_EQ(e.code, -38);
    EXPECT_EQ(e.errorRequestID, 3);
    EXPECT_EQ(e.text, "Invalid contract");
    EXPECT_STREQ(e.instrument.instrumentID, "ASP IF1509&a1601");  // which one was refused

    front_->updateConfig([](talvo::sim::MdFrontConfig& c) { c.combinedMarketData = false; });
    std::string text = "ASP IF1509&IF1512";
    EXPECT_EQ(api()->SubscribeCustomMktData(&text[0], 9), 0);
    ASSERT_TRUE(spi_.waitFor("error", 1, 2s));
    e = lastOf("error");
    EXPECT_EQ(e.code, -19);
    EXPECT_EQ(e.requestID, 9);
    EXPECT_EQ(e.text, "The connected md front does not support custom market data");
}

// Leg quotes from before an unsubscription or a logout never price a later combined quote.
TEST_F(CustomMarketDataTest, StaleLegsArePricedAgainOnlyAfterFreshQuotes) {
    ASSERT_EQ(subscribe("ASP IF1509&IF1512", 3), 0);
    legQuote("IF1509", "CFFEX", 3500, 10, 3501, 6, 3500.5);
    legQuote("IF1512", "CFFEX", 3489, 7, 3490, 4, 3489.5);
    ASSERT_TRUE(spi_.waitForQuotes(1, 2s));

    ASSERT_EQ(unsubscribe("ASP IF1509&IF1512", 4), 0);
    ASSERT_EQ(subscribe("ASP IF1509&IF1512", 5), 0);
    legQuote("IF1509", "CFFEX", 3600, 10, 3601, 6, 3600.5);  // IF1512's quote is gone
    legQuote("IF1512", "CFFEX", 3589, 7, 3590, 4, 3589.5);
    TALVOCustomMarketDataField q = quote(2);
    EXPECT_DOUBLE_EQ(q.bidPrice, 10);

    TALVOUserLogoutField out{};
    out.lRequestID = 6;
    std::strncpy(out.accountID, "123", sizeof out.accountID - 1);
    ASSERT_EQ(api()->ReqUserLogout(&out), 0);
    ASSERT_TRUE(spi_.waitFor("logout", 1, 2s));
    login();
    ASSERT_EQ(subscribe("ASP IF1509&IF1512", 7), 0);
    legQuote("IF1509", "CFFEX", 3700, 10, 3701, 6, 3700.5);
    legQuote("IF1512", "CFFEX", 3689, 7, 3690, 4, 3689.5);
    q = quote(3);
    EXPECT_DOUBLE_EQ(q.bidPrice, 10);
}

// A lost connection: the legs quoted before it price nothing after the reconnection.
TEST_F(CustomMarketDataTest, LegsQuotedBeforeALostConnectionAreForgotten) {
    ASSERT_EQ(subscribe("ASP IF1509&IF1512", 3), 0);
    legQuote("IF1509", "CFFEX", 3500, 10, 3501, 6, 3500.5);
    legQuote("IF1512", "CFFEX", 3489, 7, 3490, 4, 3489.5);
    ASSERT_TRUE(spi_.waitForQuotes(1, 2s));

    ASSERT_TRUE(front_->close(session()));
    ASSERT_TRUE(spi_.waitFor("disconnected", 1, 2s));
    ASSERT_TRUE(spi_.waitFor("connected", 2, 6s));
    login();
    ASSERT_EQ(subscribe("ASP IF1509&IF1512", 4), 0);  // the group stayed: answered again
    legQuote("IF1509", "CFFEX", 3600, 10, 3601, 6, 3600.5);
    legQuote("IF1512", "CFFEX", 3589, 7, 3590, 4, 3589.5);
    const TALVOCustomMarketDataField q = quote(2);
    EXPECT_DOUBLE_EQ(q.bidPrice, 10);
    EXPECT_DOUBLE_EQ(q.lastPrice, 11);
}

TEST_F(CustomMarketDataTest, ReleaseWhileCombinedQuotesStreamStopsThemAtOnce) {
    ASSERT_EQ(subscribe("ASP IF1509&IF1512", 3), 0);
    ASSERT_EQ(subscribe("ASP a1509&a1601&a1605", 4), 0);
    std::atomic<bool> streaming{true};
    std::thread feed([&] {
        while (streaming.load()) {
            front_->publishOnce();
            std::this_thread::sleep_for(1ms);
        }
    });
    ASSERT_TRUE(spi_.waitForQuotes(50, 5s));
    const auto started = std::chrono::steady_clock::now();
    release();
    const auto took = std::chrono::steady_clock::now() - started;
    const size_t atRelease = spi_.quoteCount();
    std::this_thread::sleep_for(200ms);
    streaming.store(false);
    feed.join();
    EXPECT_EQ(spi_.quoteCount(), atRelease);
    EXPECT_LT(took, 1s);
}

}  // namespace
}  // namespace mdtest
