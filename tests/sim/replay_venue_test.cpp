// The venue during a replay: resting orders trade at their own price when a replayed snapshot
// reaches them, up to its volume; a new order that reaches the last replayed bid or ask trades
// at the recorded price, up to what is left of the recorded volume, and rests otherwise; a
// replayed instrument the venue did not list is listed and traded; venue trades leave the
// replayed snapshots as recorded. The fronts run in-process,
// linked as the program links them; the trader is a client over loopback.
#include <gtest/gtest.h>

#include <memory>

#include "VenueClient.h"
#include "sim/link/VenueLink.h"
#include "sim/md/MdFront.h"
#include "sim/md/MdReplay.h"
#include "sim/testing/LineClient.h"
#include "support/ReplayCapture.h"

namespace talvo::sim::venue_test {
namespace {

using talvo::test::replaySnapshot;
using TALVOAPI::kMatchReturnLayout;
using TALVOAPI::kOrderReturnLayout;

class ReplayVenueTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // IF2612 (tick 0.2) is a default instrument; zz9 is not.
        capture_.received(replaySnapshot("IF2612", "CFFEX", 4000.2, 4000.0, 4000.4, 5, "09:30:00"));
        capture_.received(replaySnapshot("IF2612", "CFFEX", 3999.4, 3999.0, 3999.6, 2, "09:30:01"));
        capture_.received(replaySnapshot("zz9", "DCE", 12.5, 12.0, 13.0, 4, "09:30:02"));
        capture_.received(replaySnapshot("IF2612", "CFFEX", 4001.2, 4001.0, 4001.4, 3, "09:30:03"));
        auto replay = std::make_shared<MdReplay>();
        std::string error;
        ASSERT_TRUE(replay->load(capture_.finish(), error)) << error;

        TradeFrontConfig trade;
        trade.listen.port = 0;
        MdFrontConfig md;
        md.listen.port = 0;
        md.replay.replay = replay;
        md.replay.speed = 0;  // max
        linkFronts(trade, md);
        trade_ = std::make_unique<TradeFront>(trade);
        md_ = std::make_unique<MdFront>(md);
        ASSERT_EQ(trade_->start(), 0) << trade_->lastError();
        ASSERT_EQ(md_->start(), 0) << md_->lastError();
    }
    void TearDown() override {
        md_.reset();
        trade_.reset();
    }
    void replayAll() {
        ASSERT_TRUE(md_->startReplay());
        const auto until = std::chrono::steady_clock::now() + kWait;
        while (!md_->replayEnded() && std::chrono::steady_clock::now() < until) {
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        ASSERT_TRUE(md_->replayEnded());
    }

    talvo::test::ReplayCapture capture_;  // the file the replay reads, gone after the fronts
    std::unique_ptr<TradeFront> trade_;
    std::unique_ptr<MdFront> md_;
};

struct Fill {
    long zphOrderID;
    double price;
    long amount;
    short statusAfter;
};

// The 26 and 25 of one trade of the client's account.
Fill nextFill(VenueClient& c) {
    int topic = 0;
    auto match = decodeReturn(kMatchReturnLayout, c.next(26), &topic);
    auto status = decodeReturn(kOrderReturnLayout, c.next(25), &topic);
    EXPECT_EQ(match.zphOrderID, status.zphOrderID);
    return {match.zphOrderID, match.matchedPrice, match.matchedAmount, status.orderStatus};
}

// Places the order and reads its answer and "accepted" return; its number.
long place(VenueClient& c, const TALVOInsertOrderField& o) {
    c.insert(o);
    auto answer = decode(TALVOAPI::kInsertAnswerLayout, c.next(1023));
    EXPECT_EQ(answer.orderStatus, 1);
    int topic = 0;
    EXPECT_EQ(decodeReturn(kOrderReturnLayout, c.next(25), &topic).orderStatus, 1);
    return answer.zphOrderID;
}

TEST_F(ReplayVenueTest, OrdersTradeAtRecordedPricesOrRest) {
    VenueClient c(*trade_);
    c.loginOk("000000000123", "secret");
    // Before the replay the venue knows no market: both rest.
    const long buy = place(c, order(1, "IF2612", 3999.8, 3, 1));
    const long sell = place(c, order(2, "IF2612", 4000.8, 1, 2));
    EXPECT_TRUE(c.quiet());

    // The second snapshot's ask (3999.6 x 2) reaches the buy, the fourth's bid (4001.0 x 3)
    // the sell: each at the order's own price, up to the recorded volume.
    replayAll();
    Fill f = nextFill(c);
    EXPECT_EQ(f.zphOrderID, buy);
    EXPECT_DOUBLE_EQ(f.price, 3999.8);
    EXPECT_EQ(f.amount, 2);
    EXPECT_EQ(f.statusAfter, 2);  // partly filled: one lot still rests
    f = nextFill(c);
    EXPECT_EQ(f.zphOrderID, sell);
    EXPECT_DOUBLE_EQ(f.price, 4000.8);
    EXPECT_EQ(f.amount, 1);
    EXPECT_EQ(f.statusAfter, 3);
    EXPECT_TRUE(c.quiet());

    // The last ask is 4001.4 x 3: a buy above it trades at once at the recorded 4001.4.
    const long taker = place(c, order(3, "IF2612", 4002.0, 2, 1));
    f = nextFill(c);
    EXPECT_EQ(f.zphOrderID, taker);
    EXPECT_DOUBLE_EQ(f.price, 4001.4);
    EXPECT_EQ(f.amount, 2);
    EXPECT_EQ(f.statusAfter, 3);
    // One lot is left there: a buy of 4 takes it, the rest rests.
    const long big = place(c, order(4, "IF2612", 4001.4, 4, 1));
    f = nextFill(c);
    EXPECT_EQ(f.zphOrderID, big);
    EXPECT_DOUBLE_EQ(f.price, 4001.4);
    EXPECT_EQ(f.amount, 1);
    EXPECT_EQ(f.statusAfter, 2);
    // A sell above the last bid (4001.0) and every resting buy does not trade.
    place(c, order(5, "IF2612", 4001.6, 1, 2));
    EXPECT_TRUE(c.quiet());
    auto depth = trade_->venue().depth("IF2612", 5);
    ASSERT_TRUE(depth);
    ASSERT_EQ(depth->bids.size(), 2u);
    EXPECT_EQ(depth->bids[0].volume, 3);  // 4001.4: what the market did not fill
    EXPECT_EQ(depth->bids[1].volume, 1);  // 3999.8
    ASSERT_EQ(depth->asks.size(), 1u);

    // The replayed instrument the venue did not list trades at its recorded ask.
    const long other = place(c, order(6, "zz9", 13.5, 1, 1));
    f = nextFill(c);
    EXPECT_EQ(f.zphOrderID, other);
    EXPECT_DOUBLE_EQ(f.price, 13.0);
    EXPECT_EQ(f.statusAfter, 3);
}

TEST_F(ReplayVenueTest, VenueOrdersMeetEachOtherFirstAtTheirBetterPrice) {
    replayAll();  // last IF2612 market: bid 4001.0 x 3, ask 4001.4 x 3
    // The recorded last price is the venue's last price (positions are marked at it).
    EXPECT_DOUBLE_EQ(trade_->venue().accounts().lastPrice("IF2612"), 4001.2);
    VenueClient c(*trade_);
    c.loginOk("000000000123", "secret");
    const long resting = place(c, order(1, "IF2612", 4001.2, 1, 2));  // inside the market
    // A buy of 2 at 4001.4 meets the venue's 4001.2 first, then the recorded 4001.4.
    const long buy = place(c, order(2, "IF2612", 4001.4, 2, 1));
    Fill first = nextFill(c);
    EXPECT_EQ(first.zphOrderID, resting);  // the resting side's returns go first
    EXPECT_DOUBLE_EQ(first.price, 4001.2);
    first = nextFill(c);
    EXPECT_EQ(first.zphOrderID, buy);
    EXPECT_DOUBLE_EQ(first.price, 4001.2);
    Fill second = nextFill(c);
    EXPECT_EQ(second.zphOrderID, buy);
    EXPECT_DOUBLE_EQ(second.price, 4001.4);
    EXPECT_EQ(second.statusAfter, 3);
}

TEST_F(ReplayVenueTest, VenueTradesDoNotChangeTheReplayedSnapshots) {
    testing::LineClient md;
    ASSERT_TRUE(md.connect(md_->port()));
    md.sendLine("1002|15|1|cpp|-1");
    md.sendLine("1055|1|579|864|000000000123|cipher|15");
    md.sendLine("1011|2|IF2612");
    for (int answers = 0; answers < 4; ++answers) ASSERT_TRUE(md.readLine(kWait));  // to 1011

    // A venue trade of IF2612 at 3000 before the replay: the random walk would show it.
    VenueClient c(*trade_);
    c.loginOk("000000000123", "secret");
    place(c, order(1, "IF2612", 3000.0, 1, 1));
    c.insert(order(2, "IF2612", 3000.0, 1, 2));
    c.next(1023);

    replayAll();
    for (double recorded : {4000.2, 3999.4, 4001.2}) {
        const std::string line = md.readLine(kWait).value_or("");
        TALVODepthMarketDataField s;
        ASSERT_TRUE(TALVOAPI::DecodeMarketDataLine(line.c_str(), line.size(), &s)) << line;
        EXPECT_DOUBLE_EQ(s.lastPrice, recorded);
        EXPECT_EQ(s.Volume, 100);  // as recorded: the venue's lot is not added
    }
}

}  // namespace
}  // namespace talvo::sim::venue_test
