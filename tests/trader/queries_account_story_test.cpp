// The account story end to end: two programs trade through the simulated venue, then
// one of them queries its capital, positions, position details, orders and trades, and
// everything it reads agrees with the fills it got.
#include <gtest/gtest.h>

#include "QueryFixture.h"

namespace talvo::test {
namespace {

using namespace std::chrono_literals;

constexpr double kMultiplier = 300.0;  // IF2612 in the venue's default rates
// Margin and fee rates apply to price × multiplier × lots.
constexpr double kMarginRate = 0.12;
constexpr double kFeeRate = 0.000023;
// The account's capital before any trade.
constexpr double kStart = 1000000.0;

class AccountStoryTest : public QueryFixture {
  protected:
    talvo::sim::TradeFrontConfig frontConfig() override {
        talvo::sim::TradeFrontConfig c;
        // Two accounts, so that two programs can trade with each other. The logins below pass 123
        // and 456, and the capital answer shows 123 padded to these twelve characters.
        c.accounts = {{"000000000123", "secret"}, {"000000000456", "other"}};
        return c;
    }
    void loginAs(CTALVOTraderApiEx* api, QuerySpi& spi, const char* account, const char* pw) {
        connect(api, spi);
        auto l = zeroed<TALVOUserLoginField>();
        std::strcpy(l.accountID, account);
        std::strcpy(l.passwd, pw);
        ASSERT_EQ(api->ReqUserLogin(&l), 0);
        ASSERT_TRUE(spi.waitFor("OnRspUserLogin"));
    }
    // Per the comments at the calls: side 1 buys and 2 sells; openClose 1 opens and 2 closes.
    static void order(CTALVOTraderApiEx* api, const char* account, long localID, short side,
                      int openClose, double price, long amount) {
        auto o = zeroed<TALVOInsertOrderField>();
        std::strcpy(o.accountID, account);
        o.localOrderID = localID;
        std::strcpy(o.instrumentID, "IF2612");
        o.insertPrice = price;
        o.orderAmount = amount;
        o.buySellType = side;
        o.openCloseType = openClose;
        // Every order uses speculator 1.
        o.speculator = 1;
        ASSERT_EQ(api->ReqInsertOrder(&o), 0);
    }
    template <class Get>
    auto lastAnswers(Get get) {
        // Waits for an answer whose bIsLast is set, then returns them all.
        auto end = Clock::now() + 3s;
        while (Clock::now() < end) {
            auto all = get();
            // Returns as soon as the flagged answer is there.
            if (!all.empty() && all.back().last) return all;
            std::this_thread::sleep_for(2ms);
        }
        // On timeout this returns whatever has arrived, so the size checks fail instead of the
        // test hanging.
        return get();
    }
};

TEST_F(AccountStoryTest, CapitalPositionsAndDetailsAgreeWithTheFills) {
    auto* other = newApi();
    QuerySpi& otherSpi = newSpi();
    loginAs(api_, spi_, "123", "secret");
    loginAs(other, otherSpi, "456", "other");

    order(other, "456", 1, 2, 1, 4000.0, 2);  // rests: sell 2 at 4000
    ASSERT_TRUE(otherSpi.waitFor("OnRtnOrder"));
    order(api_, "123", 1, 1, 1, 4000.0, 2);  // buys both: long 2 at 4000
    ASSERT_TRUE(spi_.waitFor("OnRtnMatchedInfo"));
    // Only callbacks after this count are looked at, so the earlier OnRtnOrder cannot satisfy the
    // wait.
    const size_t otherBefore = otherSpi.count();
    order(other, "456", 2, 1, 1, 4010.0, 1);  // bid 1 at 4010
    ASSERT_TRUE(otherSpi.waitFor("OnRtnOrder", 3s, otherBefore));
    const size_t before = spi_.count();
    order(api_, "123", 2, 2, 2, 4010.0, 1);  // sells 1 to close: +10 points
    ASSERT_TRUE(spi_.waitFor("OnRtnMatchedInfo", 3s, before));

    auto c = zeroed<TALVOCapitalField>();
    std::strcpy(c.accountID, "123");
    ASSERT_EQ(api_->ReqQryCustomerCapital(&c), 0);
    // Positions of one instrument, then details of all: the second is not timed (the
    // stored instrument differs).
    auto p = zeroed<TALVOPositionField>();
    std::strcpy(p.accountID, "123");
    std::strcpy(p.instrumentID, "IF2612");
    ASSERT_EQ(api_->ReqQryPosition(&p), 0);
    auto d = zeroed<TALVOPositionDetailField>();
    std::strcpy(d.accountID, "123");
    ASSERT_EQ(api_->ReqQryPositionDetail(&d), 0);
    auto o = zeroed<TALVOOrderField>();
    std::strcpy(o.accountID, "123");
    ASSERT_EQ(api_->ReqQryOrderInfo(&o), 0);
    auto t = zeroed<TALVOMatchField>();
    std::strcpy(t.accountID, "123");
    ASSERT_EQ(api_->ReqQryMatchInfo(&t), 0);

    ASSERT_TRUE(waitForMore([&] { return spi_.capitalCopy(); }, 0));
    // (8000 + 4010) × 300 × 0.000023 = 82.869, the fee on all three traded lots.
    const double fees = (4000.0 * 2 + 4010.0) * kMultiplier * kFeeRate;
    // 4000 × 300 × 0.12 = 144000 for the single lot still open.
    const double margin = 4000.0 * kMultiplier * kMarginRate;  // one lot left open
    const double floating = 10.0 * kMultiplier;                // marked at 4010
    auto cap = spi_.capitalCopy()[0].rsp;
    // The short account 123 comes back padded to twelve characters.
    EXPECT_STREQ(cap.accountID, "000000000123");
    EXPECT_NEAR(cap.fee, fees, 1e-3);
    EXPECT_NEAR(cap.closeProfitLoss, 10.0 * kMultiplier, 1e-3);
    EXPECT_NEAR(cap.positionProfitLoss, floating, 1e-3);
    EXPECT_NEAR(cap.margin, margin, 1e-3);
    // 1000000 + 3000 closed profit − 82.869 + 3000 floating = 1005917.131. Available is then
    // 1005917.131 − 144000 = 861917.131.
    EXPECT_NEAR(cap.todayEquity, kStart + 3000.0 - fees + floating, 1e-3);
    EXPECT_NEAR(cap.available, cap.todayEquity - margin, 1e-3);
    EXPECT_STREQ(cap.currencyID, "CNY");

    auto positions = lastAnswers([&] { return spi_.positionsCopy(); });
    ASSERT_EQ(positions.size(), 1u);
    EXPECT_STREQ(positions[0].rsp.instrumentID, "IF2612");
    EXPECT_STREQ(positions[0].rsp.exchangeID, "CFFEX");
    EXPECT_EQ(positions[0].rsp.buySellType, 1);
    // Two lots bought and one sold leave one long lot, opened at 4000.
    EXPECT_EQ(positions[0].rsp.positionAmount, 1);
    EXPECT_NEAR(positions[0].rsp.openAvgPrice, 4000.0, 1e-6);
    EXPECT_NEAR(positions[0].rsp.dMargin, margin, 1e-3);

    auto details = lastAnswers([&] { return spi_.detailsCopy(); });
    ASSERT_EQ(details.size(), 1u);
    EXPECT_EQ(details[0].rsp.volume, 1);
    EXPECT_NEAR(details[0].rsp.openPrice, 4000.0, 1e-6);

    auto orders = lastAnswers([&] { return spi_.ordersCopy(); });
    ASSERT_EQ(orders.size(), 2u);
    EXPECT_EQ(orders[0].rsp.matchedAmount, 2);
    // The second order is the closing sale of one lot, filled at the other program's bid.
    EXPECT_EQ(orders[1].rsp.localOrderID, 2);
    EXPECT_NEAR(orders[1].rsp.matchedPrice, 4010.0, 1e-6);
    auto trades = lastAnswers([&] { return spi_.matchesCopy(); });
    ASSERT_EQ(trades.size(), 2u);
    EXPECT_EQ(trades[0].rsp.matchedAmount, 2);
    // Two trades in the answer: the first is not flagged as last, the second is.
    EXPECT_FALSE(trades[0].last);
    // The second trade is the sale that closed one lot.
    EXPECT_EQ(trades[1].rsp.buySellType, 2);
}

TEST_F(AccountStoryTest, ReferenceDataQueriesAndAPushedStatusChange) {
    loginAs(api_, spi_, "123", "secret");
    auto e = zeroed<TALVOExchangeInstrumentField>();
    std::strcpy(e.accountID, "123");
    ASSERT_EQ(api_->ReqQryExchangeInstrument(&e), 0);
    auto instruments = lastAnswers([&] { return spi_.instrumentsCopy(); });
    // The default four instruments; the first has the 300 multiplier.
    ASSERT_EQ(instruments.size(), 4u);  // the venue's four default instruments
    EXPECT_DOUBLE_EQ(instruments[0].rsp.contractMultiplier, kMultiplier);

    auto q = zeroed<TALVOQuoteOrderField>();
    std::strcpy(q.accountID, "123");
    ASSERT_EQ(api_->ReqQryQuoteOrderInfo(&q), 0);
    auto quotes = lastAnswers([&] { return spi_.quoteOrdersCopy(); });
    ASSERT_EQ(quotes.size(), 1u) << "no quotes: one empty record with the flag";

    auto r = zeroed<TALVOQryExchangeRateField>();
    std::strcpy(r.fromCurrencyID, "HKD");
    ASSERT_EQ(api_->ReqQryExchangeRate(&r), 0);
    auto rates = lastAnswers([&] { return spi_.ratesCopy(); });
    ASSERT_EQ(rates.size(), 1u);
    // The venue's rate for HKD.
    EXPECT_DOUBLE_EQ(rates[0].rsp.exchangeRate, 0.91);

    auto tc = zeroed<TALVOQryTradeCodeField>();
    std::strcpy(tc.accountID, "123");
    ASSERT_EQ(api_->ReqQryTradeCode(&tc), 0);
    auto codes = lastAnswers([&] { return spi_.tradeCodesCopy(); });
    EXPECT_EQ(codes.size(), 4u);

    // Pushes status 3 for the exchange through the simulated front. The API reports it before the
    // query is made.
    front_->exchangeStatus().change(*front_, {0ms, "SHFE", 3, ""});
    ASSERT_TRUE(spi_.waitFor("OnRtnExchangeStatus SHFE"));
    auto st = zeroed<TALVOQryExchangeStatusField>();
    std::strcpy(st.exchangeID, "SHFE");
    ASSERT_EQ(api_->ReqQryExchangeStatus(&st), 0);
    ASSERT_TRUE(spi_.waitFor("OnRspQryExchangeStatus SHFE"));
    EXPECT_EQ(spi_.statusAnswersCopy().at(0).exchangeStatus, 3);
    // The pushed return also carries enterReason 1.
    EXPECT_EQ(spi_.statusReturnsCopy().at(0).enterReason, 1);
}

TEST_F(AccountStoryTest, DepthSnapshotShowsTheBooksFiveLevels) {
    auto* other = newApi();
    QuerySpi& otherSpi = newSpi();
    loginAs(api_, spi_, "123", "secret");
    loginAs(other, otherSpi, "456", "other");
    // Bids at 3990/1, 3989/2, 3988/3, 3987/4, 3986/5 and 3985/6 make six levels, of which only
    // five are reported.
    for (int n = 0; n < 6; ++n) order(other, "456", n + 1, 1, 1, 3990.0 - n, n + 1);  // bids
    // The ask is placed above the best bid, so it rests on the book.
    order(other, "456", 7, 2, 1, 4001.0, 3);                                          // one ask
    auto end = Clock::now() + 3s;
    // The ask is sent last. Its appearance on the book is taken as the sign that all bids are in,
    // with a limit of 3 s.
    while (Clock::now() < end && front_->venue().depth("IF2612", 5)->asks.empty()) {
        std::this_thread::sleep_for(2ms);
    }
    auto d = zeroed<TALVOQryDepthMarketDataField>();
    std::strcpy(d.instrumentID, "IF2612");
    d.lRequestID = 5;
    ASSERT_EQ(api_->ReqQryDepthMarketData(&d), 0);
    auto depth = lastAnswers([&] { return spi_.depthCopy(); });
    ASSERT_EQ(depth.size(), 1u);
    EXPECT_DOUBLE_EQ(depth[0].rsp.BidPrice1, 3990.0);
    EXPECT_EQ(depth[0].rsp.BidVolume1, 1);
    EXPECT_DOUBLE_EQ(depth[0].rsp.BidPrice5, 3986.0);
    // 3986 with 5 lots is the fifth level; 3985 with 6 lots falls outside the snapshot.
    EXPECT_EQ(depth[0].rsp.BidVolume5, 5);
    EXPECT_DOUBLE_EQ(depth[0].rsp.AskPrice1, 4001.0);
    EXPECT_EQ(depth[0].rsp.AskVolume1, 3);
    // There is only one ask, so the second level reads zero.
    EXPECT_DOUBLE_EQ(depth[0].rsp.AskPrice2, 0.0);
}

TEST_F(AccountStoryTest, QuoteOrderQueryShowsAQuoteAndWhatItsLegsFilled) {
    auto* other = newApi();
    QuerySpi& otherSpi = newSpi();
    loginAs(api_, spi_, "123", "secret");
    loginAs(other, otherSpi, "456", "other");
    auto q = zeroed<TALVOQuoteInsertField>();
    std::strcpy(q.accountID, "123");
    q.localOrderID = 7;
    q.insertType = 1;
    std::strcpy(q.instrumentID, "IF2612");
    std::strcpy(q.quoteID, "Q1");
    q.bOrderAmount = 2;
    q.sOrderAmount = 3;
    // The quote offers to buy 2 at 3999.8 and to sell 3 at 4000.2.
    q.bInsertPrice = 3999.8;
    q.sInsertPrice = 4000.2;
    q.bOpenCloseType = q.sOpenCloseType = 1;
    q.bSpeculator = q.sSpeculator = 1;
    ASSERT_EQ(api_->ReqQuoteInsert(&q), 0);
    auto end = Clock::now() + 3s;
    // Waits until the quote's ask is on the book, so the buy order below can trade against it.
    while (Clock::now() < end && front_->venue().depth("IF2612", 1)->asks.empty()) {
        std::this_thread::sleep_for(2ms);
    }
    order(other, "456", 1, 1, 1, 4000.2, 2);  // takes two of the quote's three offered
    end = Clock::now() + 3s;
    // Waits until one lot of the three offered remains, which shows the trade is done before the
    // query.
    while (Clock::now() < end && front_->venue().depth("IF2612", 1)->asks[0].volume != 1) {
        std::this_thread::sleep_for(2ms);
    }

    auto r = zeroed<TALVOQuoteOrderField>();
    std::strcpy(r.accountID, "123");
    r.lRequestID = 8;
    ASSERT_EQ(api_->ReqQryQuoteOrderInfo(&r), 0);
    auto quotes = lastAnswers([&] { return spi_.quoteOrdersCopy(); });
    ASSERT_EQ(quotes.size(), 1u);
    const TALVOQuoteOrderRtnField& got = quotes[0].rsp;
    EXPECT_TRUE(quotes[0].last);
    EXPECT_EQ(got.localOrderID, 7);
    EXPECT_STREQ(got.quoteID, "Q1");
    EXPECT_EQ(got.bOrderAmount, 2);
    // No one sold to the bid leg, so nothing is matched there.
    EXPECT_EQ(got.bMatchedAmount, 0);
    EXPECT_EQ(got.sOrderAmount, 3);
    EXPECT_EQ(got.sMatchedAmount, 2);
    // The sell leg filled at its own price.
    EXPECT_DOUBLE_EQ(got.sMatchedPrice, 4000.2);
    EXPECT_EQ(got.orderStatus, 2);  // still working, part filled
}

}  // namespace
}  // namespace talvo::test
