// The simulated venue's orders over loopback: acceptance and refusals, crossing orders of two
// accounts with trades for both sides at the resting price, partial fills, price-time
// priority, cancellation (found, finished, unknown), cancel-all, and the replay of real
// returns to a resuming login.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "VenueClient.h"

namespace talvo::sim::venue_test {
namespace {

using TALVOAPI::kCanceledReturnLayout;
using TALVOAPI::kErrCancelReturnLayout;
using TALVOAPI::kMatchReturnLayout;
using TALVOAPI::kOrderReturnLayout;

// The next 25 line of a client: its record and topic.
TALVOOrderRtnField orderReturn(VenueClient& c, int* topic = nullptr) {
    // Decodes into a local topic so a caller that passes no pointer still gives decodeReturn a
    // place to write; the topic is copied out only when asked for.
    int t = 0;
    auto r = decodeReturn(kOrderReturnLayout, c.next(25), &t);
    if (topic != nullptr) *topic = t;
    return r;
}
// Reads the client's next 26 line as a trade return; its topic is decoded and dropped.
TALVOMatchRtnField matchReturn(VenueClient& c) {
    int topic = 0;
    return decodeReturn(kMatchReturnLayout, c.next(26), &topic);
}

// The venue's first order gets counter number 1; the answer echoes the session, account and
// request. The return follows with topic 1, and nothing else comes for an order that does not
// cross.
TEST_F(VenueTest, AcceptedOrderIsAnsweredThenReturned) {
    auto c = trader();
    c->insert(order(5, "IF2612", 3500.2, 3, 1));
    auto answer = decode(TALVOAPI::kInsertAnswerLayout, c->next(1023));
    EXPECT_EQ(answer.localOrderID, 5);
    EXPECT_EQ(answer.zphOrderID, 1);
    EXPECT_EQ(answer.orderStatus, 1);
    EXPECT_EQ(answer.lRequestID, 105);
    EXPECT_STREQ(answer.customCategory, "desk7");
    EXPECT_STREQ(answer.accountID, "000000000123");
    EXPECT_STREQ(answer.instrumentID, "IF2612");
    EXPECT_EQ(answer.sessionID, 1001);
    EXPECT_STREQ(answer.exchangeID, "CFFEX");
    EXPECT_DOUBLE_EQ(answer.insertPrice, 3500.2);
    EXPECT_EQ(answer.orderAmount, 3);

    int topic = 0;
    auto rtn = orderReturn(*c, &topic);
    EXPECT_EQ(topic, 1);
    EXPECT_EQ(rtn.zphOrderID, 1);
    EXPECT_STREQ(rtn.OrderSysID, "1");
    EXPECT_EQ(rtn.orderStatus, 1);
    EXPECT_EQ(rtn.buySellType, 1);
    EXPECT_STREQ(rtn.statusMsg, "accepted");
    EXPECT_TRUE(c->quiet());
}

TEST_F(VenueTest, RefusedOrdersGetAnErrorLine) {
    struct Case {
        const char* what;
        TALVOInsertOrderField order;
        int code;
        const char* text;
    };
    const Case cases[] = {
        {"unknown instrument", order(1, "XX999", 3500.0, 1, 1), -38, "Invalid contract"},
        {"zero quantity", order(2, "IF2612", 3500.0, 0, 1), -124, "Invalid order amount"},
        {"negative quantity", order(3, "IF2612", 3500.0, -2, 2), -124, "Invalid order amount"},
        {"zero price", order(4, "IF2612", 0.0, 1, 1), -4, "insertPrice is invalid price value"},
        {"negative price", order(5, "cu2601", -10.0, 1, 1), -4,
         "insertPrice is invalid price value"},
        {"off the 0.2 tick", order(6, "IF2612", 3500.1, 1, 1), -4,
         "insertPrice is invalid price value"},
        {"off the 10 tick", order(7, "cu2601", 71005.0, 1, 2), -4,
         "insertPrice is invalid price value"},
        {"side 3", order(8, "m2605", 3000.0, 1, 3), -85, "Invalid buy-sell flag"},
        {"local number used", order(9, "SR605", 6000.0, 1, 1), -80,
         "The local order ID already used"},
    };
    auto c = trader();
    // This order takes local number 9, and its answer and return are read off here. The last case
    // can then reuse 9 and be refused as a duplicate.
    c->insert(order(9, "SR605", 6000.0, 1, 1));  // takes local number 9
    c->next(1023);
    c->next(25);
    // Each case gets exactly one 1023 error line that echoes the request number, local number,
    // session and account. The case name is streamed so a failure says which case broke.
    for (const Case& k : cases) {
        c->insert(k.order);
        auto error = decodeError(c->next(1023));
        EXPECT_EQ(error.nErrorID, k.code) << k.what;
        EXPECT_STREQ(error.errorMsg, k.text) << k.what;
        EXPECT_EQ(error.requestID, k.order.lRequestID) << k.what;
        EXPECT_EQ(error.localOrderID, k.order.localOrderID) << k.what;
        EXPECT_EQ(error.sessionID, 1001) << k.what;
        EXPECT_STREQ(error.accountID, "000000000123") << k.what;
    }
    // An order for an account this session is not logged in with.
    c->setAccount("000000000456");
    // The order is under an account this session did not log in with, so it is refused with -31
    // before any price or instrument check matters.
    c->insert(order(10, "IF2612", 3500.0, 1, 1));
    EXPECT_EQ(decodeError(c->next(1023)).nErrorID, -31);
    // quiet() covers every refusal above, including the loop's: refused orders produce no 25
    // return.
    EXPECT_TRUE(c->quiet()) << "no returns for refused orders";
}

TEST_F(VenueTest, CrossingOrdersTradeAtTheRestingPriceForBothSides) {
    auto seller = trader("000000000123");
    auto buyer = trader("000000000456");
    // The sell of 5 at 3500.0 rests as counter number 1. Its answer and return are read off so the
    // seller's next line is the trade.
    seller->insert(order(1, "IF2612", 3500.0, 5, 2));
    seller->next(1023);
    orderReturn(*seller);

    // The buy at 3501.0 crosses the resting sell and becomes counter number 2. Its accepted return
    // (status 1) comes before its trade.
    buyer->insert(order(1, "IF2612", 3501.0, 3, 1));
    EXPECT_EQ(decode(TALVOAPI::kInsertAnswerLayout, buyer->next(1023)).zphOrderID, 2);
    EXPECT_EQ(orderReturn(*buyer).orderStatus, 1);

    // The aggressor's trade arrives first: 3 of 3 filled at 3500.0 with status 3. Its own order
    // return, also status 3, comes next.
    auto buyTrade = matchReturn(*buyer);
    EXPECT_EQ(buyTrade.zphOrderID, 2);
    EXPECT_EQ(buyTrade.buySellType, 1);
    EXPECT_DOUBLE_EQ(buyTrade.matchedPrice, 3500.0);  // the resting order's price
    EXPECT_DOUBLE_EQ(buyTrade.insertPrice, 3501.0);
    EXPECT_EQ(buyTrade.matchedAmount, 3);
    EXPECT_EQ(buyTrade.orderAmount, 3);
    EXPECT_EQ(buyTrade.orderStatus, 3);
    EXPECT_STREQ(buyTrade.accountID, "000000000456");
    EXPECT_STREQ(buyTrade.exchangeID, "CFFEX");
    EXPECT_EQ(std::strlen(buyTrade.matchedTime), 8u);
    EXPECT_EQ(orderReturn(*buyer).orderStatus, 3);

    // The resting side gets its trade on its own connection, 3 of its 5, with the same matchID as
    // the buyer's trade. Its order return then reports the partial fill.
    auto sellTrade = matchReturn(*seller);
    EXPECT_EQ(sellTrade.zphOrderID, 1);
    EXPECT_EQ(sellTrade.buySellType, 2);
    EXPECT_DOUBLE_EQ(sellTrade.matchedPrice, 3500.0);
    EXPECT_EQ(sellTrade.matchedAmount, 3);
    EXPECT_EQ(sellTrade.orderStatus, 2);  // 2 of 5 left
    EXPECT_STREQ(sellTrade.matchID, buyTrade.matchID);
    auto sellStatus = orderReturn(*seller);
    EXPECT_EQ(sellStatus.orderStatus, 2);
    EXPECT_STREQ(sellStatus.statusMsg, "partly filled");

    // A second buy takes the 2 left and rests with the rest.
    buyer->insert(order(2, "IF2612", 3500.2, 4, 1));
    // The buy of 4 at 3500.2 meets the 2 left at 3500.0. The buyer sees 2 matched and status 2
    // with 2 still working; the seller's order ends with status 3.
    buyer->next(1023);
    orderReturn(*buyer);
    auto second = matchReturn(*buyer);
    EXPECT_EQ(second.matchedAmount, 2);
    EXPECT_EQ(second.orderStatus, 2);
    EXPECT_EQ(orderReturn(*buyer).orderStatus, 2);
    EXPECT_EQ(matchReturn(*seller).orderStatus, 3);
    EXPECT_EQ(orderReturn(*seller).orderStatus, 3);
    // Counter number 3 is the second buy: remaining 2 = 4 ordered − 2 filled, and it keeps
    // resting.
    auto resting = front_->venue().order(3);
    ASSERT_TRUE(resting);
    EXPECT_EQ(resting->remaining(), 2);
    EXPECT_EQ(resting->filled, 2);

    // The seller's returns carry topics 1 (25), 2 (26), 3 (25), 4 (26), 5 (25); a resuming
    // login from topic 3 gets the last two.
    auto resumed = client();
    // The third login argument is the topic to resume after. Only topics 4 and 5 are replayed, and
    // topics 1 to 3 are not.
    resumed->loginOk("123", "secret", 3);
    int topic = 0;
    // Replay keeps the original order and topics, with the trade (26) before the final status
    // (25).
    EXPECT_EQ(decodeReturn(kMatchReturnLayout, resumed->next(26), &topic).matchedAmount, 2);
    EXPECT_EQ(topic, 4);
    EXPECT_EQ(orderReturn(*resumed, &topic).orderStatus, 3);
    EXPECT_EQ(topic, 5);
    EXPECT_TRUE(resumed->quiet());
}

TEST_F(VenueTest, BetterPriceFirstThenEarlierOrder) {
    auto seller = trader("000000000123");
    auto buyer = trader("000000000456");
    // zph 1 at 3500.2, then zph 2 and 3 at 3500.0: the buy meets 2, 3, then 1.
    for (auto [local, price] : {std::pair{1, 3500.2}, std::pair{2, 3500.0}, std::pair{3, 3500.0}}) {
        // Each sell of 2 rests and is drained. Counter numbers follow insertion: 1 at 3500.2, then
        // 2 and 3 at 3500.0.
        seller->insert(order(local, "IF2612", price, 2, 2));
        seller->next(1023);
        orderReturn(*seller);
    }
    // The buy of 5 at 3500.2 reaches every resting sell and becomes counter number 4. It takes 2 +
    // 2 at 3500.0 by arrival, then 1 of number 1's 2 at 3500.2.
    buyer->insert(order(1, "IF2612", 3500.2, 5, 1));
    buyer->next(1023);
    orderReturn(*buyer);
    const struct {
        long restingOrder;
        double price;
        long amount;
    } expected[] = {{2, 3500.0, 2}, {3, 3500.0, 2}, {1, 3500.2, 1}};
    // Each fill gives a trade and then an order return on both connections, one fill at a time, so
    // both streams are read in step.
    for (const auto& e : expected) {
        auto mine = matchReturn(*buyer);
        EXPECT_DOUBLE_EQ(mine.matchedPrice, e.price);
        EXPECT_EQ(mine.matchedAmount, e.amount);
        orderReturn(*buyer);
        auto theirs = matchReturn(*seller);
        EXPECT_EQ(theirs.zphOrderID, e.restingOrder);
        EXPECT_EQ(theirs.matchedAmount, e.amount);
        orderReturn(*seller);
    }
    // Number 1 keeps 1 of its 2, and the buy (number 4) is fully filled with status 3.
    EXPECT_EQ(front_->venue().order(1)->remaining(), 1);
    EXPECT_EQ(front_->venue().order(4)->status, 3);
    // A sell above the best bid does not trade.
    buyer->insert(order(2, "IF2612", 3499.0, 1, 1));
    buyer->next(1023);
    orderReturn(*buyer);
    // The new bid at 3499.0 is the only working buy here, so a sell at 3499.2 rests and gets only
    // its answer and return.
    seller->insert(order(4, "IF2612", 3499.2, 1, 2));
    seller->next(1023);
    orderReturn(*seller);
    EXPECT_TRUE(seller->quiet());
}

TEST_F(VenueTest, CancelWorkingFinishedAndUnknownOrders) {
    auto c = trader();
    auto other = trader("000000000456");
    // The buy of 2 at 71000.0 sits on the 10 tick and rests as counter number 1 with return topic
    // 1.
    c->insert(order(7, "cu2601", 71000.0, 2, 1));
    c->next(1023);
    orderReturn(*c);

    // By local order number (session number from the request).
    c->send("1022|000000000123|0|7|cu2601|55|1001|SHFE|");
    // The raw 1022 line carries counter number 0, local number 7 and session 1001, so the lookup
    // goes by local number. All 2 lots are canceled (status 4), and the canceled return takes the
    // next topic, 2.
    auto answer = decode(TALVOAPI::kCancelAnswerLayout, c->next(1024));
    EXPECT_EQ(answer.lRequestID, 55);
    EXPECT_EQ(answer.zphOrderID, 1);
    EXPECT_EQ(answer.orderStatus, 4);
    EXPECT_EQ(answer.cancelAmount, 2);
    int topic = 0;
    auto canceled = decodeReturn(kCanceledReturnLayout, c->next(27), &topic);
    EXPECT_EQ(topic, 2);
    EXPECT_EQ(canceled.localOrderID, 7);
    EXPECT_EQ(canceled.cancelAmount, 2);
    EXPECT_EQ(canceled.orderStatus, 4);
    EXPECT_STREQ(canceled.exchangeID, "SHFE");
    EXPECT_EQ(std::strlen(canceled.canceledTime), 8u);

    struct Case {
        const char* what;
        const char* line;
        long zphOrderID;
        const char* reason;
    };
    const Case cases[] = {
        {"again, by counter number", "1022|000000000123|1|0|cu2601|56|0|SHFE|", 1,
         "order already cancelled"},
        {"again, by exchange number", "1022|000000000123|0|0|cu2601|57|0|SHFE|1", 1,
         "order already cancelled"},
        {"never given out", "1022|000000000123|999|0|cu2601|58|0|SHFE|", 999, "unknown order"},
        {"local number of no order", "1022|000000000123|0|8|cu2601|59|0|SHFE|", 0, "unknown order"},
    };
    // Each refused cancel gets one 29 line with -204 and a reason. zphOrderID is the found order's
    // number, or the number asked for, or 0 for an unknown local number.
    for (const Case& k : cases) {
        c->send(k.line);
        auto failed = decode(kErrCancelReturnLayout, c->next(29));
        EXPECT_EQ(failed.zphOrderID, k.zphOrderID) << k.what;
        EXPECT_EQ(failed.reservedInt1, -204) << k.what;
        EXPECT_STREQ(failed.reservedText1, k.reason) << k.what;
        EXPECT_STREQ(failed.accountID, "000000000123") << k.what;
    }

    // Another account's working order cannot be cancelled, and it stays working.
    other->insert(order(1, "m2605", 3000.0, 1, 2));
    other->next(1023);
    orderReturn(*other);
    // Counter number 2 is the other account's sell. For this account it reads as unknown, and the
    // order keeps working.
    c->send("1022|000000000123|2|0|m2605|60|0|DCE|");
    EXPECT_STREQ(decode(kErrCancelReturnLayout, c->next(29)).reservedText1, "unknown order");
    EXPECT_TRUE(front_->venue().order(2)->working());
    EXPECT_TRUE(other->quiet());

    // Not logged in: a 1024 error line.
    auto anonymous = client();
    // A client that never logged in gets a 1024 error line with -31 instead of a 29 line.
    anonymous->send("1022|000000000123|1|0|cu2601|61|0|SHFE|");
    EXPECT_EQ(decodeError(anonymous->next(1024)).nErrorID, -31);
}

TEST_F(VenueTest, CancelAllByExchangeOrEverywhere) {
    auto c = trader();
    auto other = trader("000000000456");
    // These three buys rest as counter numbers 1 to 3 with topics 1 to 3; none crosses. The other
    // account's buy becomes number 4.
    for (auto [local, instrument, price] :
         {std::tuple{1, "IF2612", 3500.0}, std::tuple{2, "IF2612", 3400.0},
          std::tuple{3, "cu2601", 70000.0}}) {
        c->insert(order(local, instrument, price, 1, 1));
        c->next(1023);
        orderReturn(*c);
    }
    other->insert(order(1, "IF2612", 3300.0, 1, 1));
    other->next(1023);
    orderReturn(*other);

    // The line reads 1222|request|account|exchange. It cancels only this account's CFFEX orders,
    // numbers 1 and 2, and reservedShort1 counts them; their canceled returns take topics 4 and 5.
    c->send("1222|70|000000000123|CFFEX");
    auto answer = decode(TALVOAPI::kCancelAllAnswerLayout, c->next(1222));
    EXPECT_EQ(answer.lRequestID, 70);
    EXPECT_STREQ(answer.accountID, "000000000123");
    EXPECT_EQ(answer.reservedShort1, 2);
    int topic = 0;
    EXPECT_EQ(decodeReturn(kCanceledReturnLayout, c->next(27), &topic).zphOrderID, 1);
    EXPECT_EQ(decodeReturn(kCanceledReturnLayout, c->next(27), &topic).zphOrderID, 2);
    EXPECT_EQ(topic, 5);
    EXPECT_TRUE(c->quiet());

    // An exchange name the venue does not know is answered with a 1222 error line carrying -200.
    c->send("1222|71|000000000123|XXX");
    EXPECT_EQ(decodeError(c->next(1222)).nErrorID, -200);

    c->send("1222|72|000000000123|");  // every exchange
    // An empty exchange cancels what is left anywhere, which is only number 3. The repeat at 296
    // finds nothing and answers 0.
    EXPECT_EQ(decode(TALVOAPI::kCancelAllAnswerLayout, c->next(1222)).reservedShort1, 1);
    EXPECT_EQ(decodeReturn(kCanceledReturnLayout, c->next(27), &topic).zphOrderID, 3);
    c->send("1222|73|000000000123|");
    EXPECT_EQ(decode(TALVOAPI::kCancelAllAnswerLayout, c->next(1222)).reservedShort1, 0);
    EXPECT_TRUE(c->quiet());
    EXPECT_TRUE(front_->venue().order(4)->working()) << "the other account's order stays";
    EXPECT_TRUE(other->quiet());
}

}  // namespace
}  // namespace talvo::sim::venue_test
