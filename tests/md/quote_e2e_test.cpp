// A market maker's quote end to end through one simulated venue: a taker asks for a quote at
// the trade front; the market maker hears of it on the md front (120) and answers with a
// two-sided quote naming its quoteID; the taker trades against the quote's ask; the market
// maker cancels what is left. All through the libraries, as programs use them.
#include <cstring>
#include <memory>
#include <string>

#include "MdTestSupport.h"
#include "sim/link/VenueLink.h"
#include "sim/trade/TradeFront.h"
#include "trader/VenueProgram.h"

namespace mdtest {
namespace {

using talvo::test::VenueProgram;

// Sets up two linked fronts and three clients. The fixture's md side acts for the market maker,
// and two VenuePrograms log in at the trade front as taker 123 and maker 456. linkFronts is
// applied to both configs before either front starts, which lets a quote request at the trade
// front reach md subscribers. TearDown undoes SetUp in reverse order: the programs first, then the
// md fixture, then the trade front. The single test steps through request, quote, trade and
// cancel, each step waiting on a callback from the step before.
class QuoteE2ETest : public MdFixture {
  protected:
    void SetUp() override {
        talvo::sim::TradeFrontConfig tradeConfig;
        tradeConfig.accounts = {{"123", "secret"}, {"456", "maker1"}};
        talvo::sim::MdFrontConfig mdConfig;
        talvo::sim::linkFronts(tradeConfig, mdConfig);
        trade_ = std::make_unique<talvo::sim::TradeFront>(tradeConfig);
        ASSERT_EQ(trade_->start(), 0) << trade_->lastError();
        startFront(mdConfig);
        connectAndLogin();  // the market maker's md side
        taker_ = std::make_unique<VenueProgram>(trade_->url());
        maker_ = std::make_unique<VenueProgram>(trade_->url());
        ASSERT_TRUE(taker_->start("123", "secret"));
        ASSERT_TRUE(maker_->start("456", "maker1"));
    }
    void TearDown() override {
        taker_.reset();
        maker_.reset();
        MdFixture::TearDown();
        trade_.reset();
    }

    std::unique_ptr<talvo::sim::TradeFront> trade_;
    std::unique_ptr<VenueProgram> taker_;
    std::unique_ptr<VenueProgram> maker_;
};

TEST_F(QuoteE2ETest, MarketMakerAnswersAQuoteRequestAndTradesWithTheTaker) {
    char instrument[] = "IF2612";
    char* ids[] = {instrument};
    // Quote requests for IF2612 are subscribed first, so the md side receives the notice of the
    // taker's request.
    ASSERT_EQ(api()->SubscribeForQuoteRsp(ids, 1, 5), 0);
    ASSERT_TRUE(spi_.waitFor("subquote", 1, 2s));

    TALVOForQuoteField ask{};
    ask.lRequestID = 31;
    std::strcpy(ask.accountID, "123");
    std::strcpy(ask.instrumentID, "IF2612");
    ASSERT_EQ(taker_->api()->ReqForQuote(&ask), 0);
    ASSERT_TRUE(spi_.waitFor("forquote", 1, 2s));
    // The quoteID from the notice ties the maker's quote to the taker's request.
    const std::string quoteID = spi_.of("forquote")[0].quote.quoteID;
    ASSERT_FALSE(quoteID.empty());

    TALVOQuoteInsertField q;
    // memset zeroes every field, including those the quote leaves unset.
    std::memset(&q, 0, sizeof q);
    std::strcpy(q.accountID, "456");
    q.lRequestID = 41;
    q.localOrderID = 7;
    q.insertType = 1;
    std::strcpy(q.instrumentID, "IF2612");
    // snprintf stays within the size of quoteID, whatever length the notice carried.
    std::snprintf(q.quoteID, sizeof q.quoteID, "%s", quoteID.c_str());
    // A two-sided quote: bid 2 at 3999.8 and ask 3 at 4000.2.
    q.bOrderAmount = 2;
    q.sOrderAmount = 3;
    q.bInsertPrice = 3999.8;
    q.sInsertPrice = 4000.2;
    q.bOpenCloseType = 1;
    q.sOpenCloseType = 1;
    q.bSpeculator = 1;
    q.sSpeculator = 1;
    std::strcpy(q.customCategory, "mm");
    ASSERT_EQ(maker_->api()->ReqQuoteInsert(&q), 0);
    auto answer = maker_->next("OnRspQuoteInsert");
    // The answer is searched as text. The trailing space in each pattern keeps, for example,
    // localOrderID=7 from matching localOrderID=70.
    EXPECT_NE(answer.find("localOrderID=7 "), std::string::npos) << answer;
    EXPECT_NE(answer.find("lRequestID=41 "), std::string::npos) << answer;
    EXPECT_NE(
        answer.find(
            "orderStatus=1 customCategory=mm instrumentID=IF2612 accountID=000000000456 quoteID=" +
            quoteID),
        std::string::npos)
        << answer;
    EXPECT_NE(answer.find("err=null"), std::string::npos) << answer;
    auto accepted = maker_->next("OnRtnQuoteInsert");
    EXPECT_NE(accepted.find("exchangeID=CFFEX "), std::string::npos) << accepted;
    EXPECT_NE(
        accepted.find("bOrderAmount=2 sOrderAmount=3 bInsertPrice=3999.8 sInsertPrice=4000.2 "),
        std::string::npos)
        << accepted;
    EXPECT_NE(accepted.find("quoteID=" + quoteID + " "), std::string::npos) << accepted;

    // The taker lifts two of the three offered.
    size_t from = maker_->spi.count();
    // The taker's order 100 for 2 lots at 4000.4 crosses the ask at 4000.2, and the trade is made
    // at the quote's price.
    ASSERT_EQ(taker_->order("123", "IF2612", 100, 4000.4, 2, 1), 0);
    auto taken = taker_->next("OnRtnMatchedInfo localOrderID=100");
    ASSERT_FALSE(taken.empty());
    auto takerTrades = taker_->spi.matchReturns();
    ASSERT_EQ(takerTrades.size(), 1u);
    EXPECT_DOUBLE_EQ(takerTrades[0].matchedPrice, 4000.2);  // the quote's price
    EXPECT_EQ(takerTrades[0].matchedAmount, 2);
    // Passing from, the maker's event count taken before the order, points next past the earlier
    // events.
    auto traded = maker_->next("OnRtnQuoteMatchedInfo", from);
    EXPECT_NE(traded.find("instrumentID=IF2612 localOrderID=7 "), std::string::npos) << traded;
    // buySellType 2 is the ask leg, as the cancel legs below show, with 1 of its 3 lots left.
    EXPECT_NE(traded.find("matchedAmount=2 matchedPrice=4000.2 accountID=000000000456 "
                          "buySellType=2 orderStatus=2 "),
              std::string::npos)
        << traded;
    EXPECT_NE(traded.find("quoteID=" + quoteID + " customCategory=mm"), std::string::npos)
        << traded;
    // Both sides report the same matchID for the one trade.
    EXPECT_STREQ(maker_->spi.lastMatch().matchID, takerTrades[0].matchID);

    // The rest of the quote is withdrawn: the whole bid and one lot of the ask.
    TALVOCancelOrderField cancel;
    std::memset(&cancel, 0, sizeof cancel);
    std::strcpy(cancel.accountID, "456");
    std::strcpy(cancel.instrumentID, "IF2612");
    cancel.lRequestID = 42;
    cancel.localOrderID = 7;
    from = maker_->spi.count();
    ASSERT_EQ(maker_->api()->ReqQuoteCancel(&cancel), 0);
    auto cancelled = maker_->next("OnRspQuoteCancel", from);
    EXPECT_NE(cancelled.find("localOrderID=7 "), std::string::npos) << cancelled;
    EXPECT_NE(cancelled.find("orderStatus=4 "), std::string::npos) << cancelled;
    auto legCancels = [&] {
        std::vector<std::string> found;
        for (const auto& e : maker_->spi.events()) {
            if (e.rfind("OnRtnQuoteCancel", 0) == 0) found.push_back(e);
        }
        return found;
    };
    // Polls up to 300 times at 10 ms intervals, about 3 s, until both leg cancels have arrived.
    for (int i = 0; i < 300 && legCancels().size() < 2; ++i) std::this_thread::sleep_for(10ms);
    auto legs = legCancels();
    ASSERT_EQ(legs.size(), 2u);
    // The bid leg cancels all 2 of its lots, and the ask leg cancels the 1 lot left from 3 after 2
    // were traded.
    EXPECT_NE(legs[0].find("orderStatus=4 cancelAmount=2 "), std::string::npos) << legs[0];
    EXPECT_NE(legs[0].find(" buySellType=1 "), std::string::npos) << legs[0];
    EXPECT_NE(legs[1].find("orderStatus=4 cancelAmount=1 "), std::string::npos) << legs[1];
    EXPECT_NE(legs[1].find(" buySellType=2 "), std::string::npos) << legs[1];
    // Cancelled twice: the venue reports it cannot.
    from = maker_->spi.count();
    ASSERT_EQ(maker_->api()->ReqQuoteCancel(&cancel), 0);
    EXPECT_NE(maker_->next("OnRtnErrQuoteCancel", from).find("reservedInt1=-204 "),
              std::string::npos);
}

}  // namespace
}  // namespace mdtest
