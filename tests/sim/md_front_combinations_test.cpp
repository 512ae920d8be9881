// The simulated md front's combined instruments seen as raw lines: the check answers (1010)
// for valid and refused combinations, the leg quotes (1018) of subscribed legs only, their end
// with an unsubscription, a wildcard or a logout, and a front without combined market data.
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "sim/md/MdFront.h"
#include "sim/testing/LineClient.h"

namespace talvo::sim {
namespace {

using namespace std::chrono_literals;

// A raw md connection that completes the opening exchange in its constructor: it sends the 1002
// line, then expects the 1002 and 1003 answers first, so tests start right after them.
class ComboClient {
  public:
    explicit ComboClient(std::uint16_t port) {
        EXPECT_TRUE(client_.connect(port));
        client_.sendLine("1002|15|1|cpp|-1");
        EXPECT_EQ(next().rfind("1002|", 0), 0u);
        EXPECT_EQ(next().rfind("1003|", 0), 0u);
    }
    void login() {
        client_.sendLine("1055|1|579|864|000000000123|cipher|15");
        EXPECT_EQ(next(), "1055|1|000000000123|0");
    }
    // Sends a line and returns the next one received, so it assumes the answer comes before
    // anything else the front sends.
    std::string ask(const std::string& line) {
        client_.sendLine(line);
        return next();
    }
    // An empty string after 3 s without a line makes the comparison fail instead of blocking.
    // quiet() is true only when 200 ms pass with nothing.
    std::string next() { return client_.readLine(3s).value_or(""); }
    bool quiet() { return !client_.readLine(200ms); }

  private:
    testing::LineClient client_;
};

// IF1509 and IF1512 are mapped to CFFEX and the rest to DCE, so the a and m legs share an exchange
// but not a product.
MdFrontConfig legs() {
    MdFrontConfig config;
    config.feed.instruments = {"IF1509", "IF1512", "a1509", "a1601", "a1605", "m1601"};
    config.feed.exchange = "DCE";
    config.feed.exchangeOf = {{"IF1509", "CFFEX"}, {"IF1512", "CFFEX"}};
    return config;
}

TEST(MdFrontCombinations, ChecksAnswerEachCombination) {
    MdFront front(legs());
    ASSERT_EQ(front.start(), 0);
    ComboClient client(front.port());
    EXPECT_EQ(client.ask("1010|1|0|IF1509,IF1512"), "1028|1|-31|Not login");
    client.login();
    struct Case {
        const char* request;
        const char* answer;
    } cases[] = {
        {"1010|2|0|IF1509,IF1512", "1010|2|0|0|IF1509,IF1512"},
        {"1010|3|0|a1509,a1601,a1605", "1010|3|0|0|a1509,a1601,a1605"},
        {"1010|4|0|IF1509,a1601", "1010|4|1|0|IF1509,a1601"},            // two exchanges
        {"1010|5|0|a1509,m1601,a1605", "1010|5|1|0|a1509,m1601,a1605"},  // two products
        {"1010|6|0|IF1509,IF1599", "1010|6|1|0|IF1509,IF1599"},          // not listed
        {"1010|7|0|IF1509", "1010|7|1|0|IF1509"},
        {"1010|8|1|a1509,a1601,a1605", "1010|8|0|1|a1509,a1601,a1605"},
    };
    // Each answer carries the request id, then 0 for an accepted combination or 1 for a refused
    // one, then the request's own flag. Legs across exchanges or products, an unlisted leg or a
    // single leg are refused.
    for (const Case& c : cases) EXPECT_EQ(client.ask(c.request), c.answer) << c.request;
    // Requests 2, 3 and 8 are accepted, yet the session holds one combination. Request 8 repeats
    // request 3's legs with its flag set to 1.
    EXPECT_EQ(front.combinations().count(*front.newestSession()), 1u);
}

TEST(MdFrontCombinations, LegQuotesGoOnlyToSessionsFollowingTheLeg) {
    MdFront front(legs());
    ASSERT_EQ(front.start(), 0);
    ComboClient follower(front.port());
    follower.login();
    ComboClient other(front.port());
    other.login();
    EXPECT_EQ(follower.ask("1010|2|0|IF1509,IF1512"), "1010|2|0|0|IF1509,IF1512");

    TALVODepthMarketDataField s{};
    std::snprintf(s.instrumentID, sizeof s.instrumentID, "IF1509");
    std::snprintf(s.exchangeID, sizeof s.exchangeID, "CFFEX");
    s.BidPrice1 = 3500.2;
    s.BidVolume1 = 10;
    s.AskPrice1 = 3500.4;
    s.AskVolume1 = 0;
    s.lastPrice = 3500.2;
    // The return value counts the sessions reached, here only the follower. Prices print with four
    // decimals, so 3500.2 becomes 3500.2000, and volumes print as integers.
    EXPECT_EQ(front.publishLegQuote(s), 1u);
    EXPECT_EQ(follower.next(), "1018|2|IF1509|CFFEX||3500.2000,10,3500.4000,0,3500.2000");
    EXPECT_TRUE(other.quiet());

    // A feed round quotes both legs; a wildcard unsubscription ends them.
    front.publishOnce();
    EXPECT_EQ(follower.next().rfind("1018|2|IF1509|CFFEX||", 0), 0u);
    EXPECT_EQ(follower.next().rfind("1018|2|IF1512|CFFEX||", 0), 0u);
    // Unsubscribing the whole CFFEX exchange ends both legs, so the next leg quote reaches no
    // session and a feed round sends the follower nothing.
    EXPECT_EQ(follower.ask("1012|3|CFFEX").rfind("1012|3|CFFEX|", 0), 0u);
    EXPECT_EQ(front.publishLegQuote(s), 0u);
    front.publishOnce();
    EXPECT_TRUE(follower.quiet());
}

TEST(MdFrontCombinations, AFrontWithoutCombinedDataAnswersShort) {
    MdFrontConfig config = legs();
    config.combinedMarketData = false;
    MdFront front(config);
    ASSERT_EQ(front.start(), 0);
    ComboClient client(front.port());
    client.login();
    // Without combined market data, the check gets only 1018 with the request id, not a 1010
    // answer.
    EXPECT_EQ(client.ask("1010|9|0|IF1509,IF1512"), "1018|9");
}

}  // namespace
}  // namespace talvo::sim
