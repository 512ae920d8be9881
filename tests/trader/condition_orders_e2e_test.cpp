// Condition orders end to end against the simulated venue: a price-triggered order waits,
// is listed by the query, and fires as an ordinary order when a trade moves the venue's last
// price across its trigger; another is cancelled; an extended kind is acknowledged.
#include <memory>

#include "VenueProgram.h"

namespace {

using talvo::test::VenueProgram;

class ConditionOrderE2ETest : public ::testing::Test {
  protected:
    void SetUp() override {
        talvo::sim::TradeFrontConfig config;
        config.accounts = {{"123", "secret"}, {"456", "pass2"}};
        front_ = std::make_unique<talvo::sim::TradeFront>(config);
        ASSERT_EQ(front_->start(), 0) << front_->lastError();
        holder_ = std::make_unique<VenueProgram>(front_->url());
        market_ = std::make_unique<VenueProgram>(front_->url());
        ASSERT_TRUE(holder_->start("123", "secret"));
        ASSERT_TRUE(market_->start("456", "pass2"));
    }
    void TearDown() override {
        holder_.reset();
        market_.reset();
        front_->stop();
    }
    // Buy 1 IF2612 at 4010 once the last price reaches compareFlag/price.
    static TALVOPricesTriggerField trigger(long localID, int compareFlag, double price) {
        TALVOPricesTriggerField t;
        std::memset(&t, 0, sizeof t);
        std::strcpy(t.accountID, "123");
        t.localOrderID = localID;
        t.lRequestID = localID;
        std::strcpy(t.instrumentID, "IF2612");
        t.insertPrice = 4010.0;
        t.orderAmount = 1;
        t.buySellType = 1;
        t.openCloseType = 1;
        t.speculator = 1;
        t.compareFlag = compareFlag;
        t.comparePrice = price;
        t.priceReference = 1;
        t.breakDownTimes = 1;
        std::strcpy(t.validate, "20261231");
        return t;
    }

    std::unique_ptr<talvo::sim::TradeFront> front_;
    std::unique_ptr<VenueProgram> holder_;  // account 123: holds the condition orders
    std::unique_ptr<VenueProgram> market_;  // account 456: moves the price
};

TEST_F(ConditionOrderE2ETest, TriggerFiresWhenTheLastPriceCrosses) {
    auto up = trigger(51, 1, 4005.0);  // last >= 4005
    ASSERT_EQ(holder_->api()->ReqPricesTrigger(&up), 0);
    auto answer = holder_->next("OnRspExtInsertOrder");
    EXPECT_NE(answer.find("localOrderID=51 zphOrderID=0 extZphOrderID=1 orderStatus=1 "
                          "lRequestID=51 frozenMargin=0 extOrderType=1 "
                          "accountID=000000000123 err=null"),
              std::string::npos)
        << answer;
    EXPECT_NE(
        holder_->next("OnRtnExtOrder")
            .find(
                "localOrderID=51 instrumentID=IF2612 insertPrice=4010 orderAmount=1 buySellType=1 "
                "compareFlag=1 comparePrice=4005 priceReference=1 breakDownTimes=1 "
                "validate=20261231 orderStatus=1"),
        std::string::npos);
    auto down = trigger(52, 4, 3900.0);  // last < 3900: never met here
    ASSERT_EQ(holder_->api()->ReqPricesTrigger(&down), 0);

    // Both wait; the query lists them, the last one flagged.
    TALVOQryExtOrderField q{};
    std::strcpy(q.accountID, "123");
    q.lRequestID = 9;
    size_t from = holder_->spi.count();
    ASSERT_EQ(holder_->api()->ReqQryExtOrder(&q), 0);
    auto first = holder_->next("OnRspQryExtOrder", from);
    EXPECT_NE(first.find("last=0 accountID=000000000123 localOrderID=51 "), std::string::npos)
        << first;
    EXPECT_NE(first.find("orderStatus=1 "), std::string::npos) << first;
    EXPECT_NE(holder_->next("OnRspQryExtOrder last=1 accountID=000000000123 localOrderID=52", from),
              "");

    // A trade below the trigger leaves it waiting.
    ASSERT_EQ(market_->order("456", "IF2612", 1, 4000.0, 1, 2), 0);
    ASSERT_EQ(market_->order("456", "IF2612", 2, 4000.0, 1, 1), 0);
    ASSERT_NE(market_->next("OnRtnMatchedInfo localOrderID=2"), "");
    // The market then trades at 4006 (its own orders meet) and leaves a sell at 4006 resting.
    from = holder_->spi.count();
    ASSERT_EQ(market_->order("456", "IF2612", 3, 4006.0, 2, 2), 0);
    ASSERT_EQ(market_->order("456", "IF2612", 4, 4006.0, 1, 1), 0);

    // The trigger fires: its order buys the resting sell at 4006.
    auto fired = holder_->next("OnRtnExtOrder", from);
    EXPECT_NE(fired.find("localOrderID=51 "), std::string::npos) << fired;
    EXPECT_NE(fired.find("orderStatus=2 "), std::string::npos) << fired;
    ASSERT_NE(holder_->next("OnRtnMatchedInfo localOrderID=51", from), "");
    auto orders = holder_->spi.orderReturns();
    ASSERT_FALSE(orders.empty());
    EXPECT_EQ(orders.front().localOrderID, 51);
    EXPECT_EQ(orders.front().extZphOrderID, 1);
    EXPECT_EQ(orders.front().extOrderType, 1);
    auto trades = holder_->spi.matchReturns();
    ASSERT_EQ(trades.size(), 1u);
    EXPECT_DOUBLE_EQ(trades[0].matchedPrice, 4006.0);
    EXPECT_EQ(trades[0].matchedAmount, 1);

    // The other one still waits and is cancelled; a second cancellation finds nothing.
    TALVOCancelExtOrderField c{};
    std::strcpy(c.accountID, "123");
    c.lRequestID = 10;
    c.extZphOrderID = 2;
    c.extOrderType = 1;
    from = holder_->spi.count();
    ASSERT_EQ(holder_->api()->ReqCancelExtOrder(&c), 0);
    EXPECT_NE(holder_->next("OnRspCancelExtOrder", from)
                  .find("localOrderID=52 zphOrderID=0 extZphOrderID=2 orderStatus=3 lRequestID=10 "
                        "frozenMargin=0 extOrderType=1 "
                        "accountID=000000000123 err=null"),
              std::string::npos);
    EXPECT_NE(holder_->next("OnRtnExtOrder", from).find("localOrderID=52 "), std::string::npos);
    from = holder_->spi.count();
    ASSERT_EQ(holder_->api()->ReqCancelExtOrder(&c), 0);
    EXPECT_NE(holder_->next("OnRspCancelExtOrder", from).find("nErrorID=-58 "), std::string::npos);
}

TEST_F(ConditionOrderE2ETest, VenueRefusalsAndExtendedKinds) {
    auto bad = trigger(61, 9, 4005.0);
    ASSERT_EQ(holder_->api()->ReqPricesTrigger(&bad), 0);
    EXPECT_NE(holder_->next("OnRspExtInsertOrder").find("nErrorID=-120 "), std::string::npos);
    bad = trigger(62, 1, 4005.0);
    bad.priceReference = 2;
    size_t from = holder_->spi.count();
    ASSERT_EQ(holder_->api()->ReqPricesTrigger(&bad), 0);
    EXPECT_NE(holder_->next("OnRspExtInsertOrder", from).find("nErrorID=-121 "), std::string::npos);

    TALVOArbitrageField ar;
    std::memset(&ar, 0, sizeof ar);
    std::strcpy(ar.accountID, "123");
    ar.lRequestID = 70;
    ar.localOrderID = 71;
    std::strcpy(ar.instrumentID, "SP IF2612&IF2703");
    from = holder_->spi.count();
    ASSERT_EQ(holder_->api()->ReqArbitrage(&ar), 0);
    auto e = holder_->next("OnRspExtInsertOrder", from);
    EXPECT_NE(e.find("localOrderID=71 zphOrderID=0 extZphOrderID="), std::string::npos) << e;
    EXPECT_NE(e.find("orderStatus=1 lRequestID=70 frozenMargin=0 extOrderType=4 "
                     "accountID=000000000123 err=null"),
              std::string::npos)
        << e;
}

}  // namespace
