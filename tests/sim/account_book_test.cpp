// The venue's account ledger: fills open and close lots, cash follows fees, realised and
// floating profit, margin, and transfers are refused when they would overdraw.
#include <gtest/gtest.h>

#include "sim/trade/AccountBook.h"

using namespace talvo::sim;

namespace {

// The account that every fill and every query in this file uses.
const char* kAccount = "000000000123";

// 100,000 starting cash and IF2612 rates of {300, 0.1, 0.0001}. The tests' arithmetic uses these
// as the contract multiplier, the margin rate and the fee rate on notional.
AccountConfig flatRates() {
    AccountConfig c;
    c.startingCash = 100000.0;
    c.rates["IF2612"] = {300.0, 0.1, 0.0001};
    return c;
}

// Builds a Trade event for IF2612 on CFFEX. Side 1 buys and side 2 sells; openClose 1 opens and 2
// closes. matchID is both the trade's match id and, through atol, the order id.
VenueEvent fill(short side, int openClose, double price, long amount, const char* matchID) {
    VenueEvent e;
    e.kind = VenueEventKind::Trade;
    snprintf(e.order.request.accountID, sizeof e.order.request.accountID, "%s", kAccount);
    snprintf(e.order.request.instrumentID, sizeof e.order.request.instrumentID, "IF2612");
    e.order.request.buySellType = side;
    e.order.request.openCloseType = openClose;
    e.order.request.orderAmount = amount;
    e.order.zphOrderID = std::atol(matchID);
    e.order.exchangeID = "CFFEX";
    e.trade = {matchID, price, amount, "09:30:00"};
    return e;
}

}  // namespace

TEST(AccountBook, OpeningFillsMakeLotsAndPositionsWithMarginAndFees) {
    AccountBook book(flatRates());
    book.openAccount(kAccount);
    book.apply(fill(1, 1, 4000.0, 2, "1"));
    book.apply(fill(1, 1, 4010.0, 1, "2"));

    // An empty instrument filter returns every lot, one per opening fill, in fill order.
    auto details = book.positionDetails(kAccount, "");
    ASSERT_EQ(details.size(), 2u);
    EXPECT_EQ(details[0].volume, 2);
    EXPECT_STREQ(details[1].matchedID, "2");

    auto positions = book.positions(kAccount, "IF2612");
    ASSERT_EQ(positions.size(), 1u);
    EXPECT_EQ(positions[0].buySellType, 1);
    EXPECT_EQ(positions[0].positionAmount, 3);
    // The average is the volume-weighted price: (4000·2 + 4010) / 3 = 4003.33…
    EXPECT_NEAR(positions[0].openAvgPrice, (4000.0 * 2 + 4010.0) / 3, 1e-9);
    // Marked at the last trade, 4010: the first lot gains 10 points on 2 lots.
    EXPECT_NEAR(positions[0].floatProfitLoss, 10.0 * 300 * 2, 1e-6);

    // Notional is 12,010 points times the multiplier 300, which is 3,603,000. Fees are 0.0001 of
    // it (360.3) and margin is 0.1 of it (360,300). Equity is 100,000 − 360.3 + 6,000 = 105,639.7.
    const double fees = (4000.0 * 2 + 4010.0) * 300 * 0.0001;
    const double margin = (4000.0 * 2 + 4010.0) * 300 * 0.1;
    auto c = book.capital(kAccount);
    EXPECT_NEAR(c.fee, fees, 1e-6);
    EXPECT_NEAR(c.margin, margin, 1e-6);
    EXPECT_NEAR(c.todayEquity, 100000.0 - fees + 6000.0, 1e-6);
    EXPECT_NEAR(c.available, c.todayEquity - margin, 1e-6);
    // The account's cash is its available funds, equity minus margin.
    EXPECT_NEAR(book.cash(kAccount), c.available, 1e-6);
}

// Closes take the oldest lot first. The close at 3990 takes the 4000 short and realises (4000 −
// 3990)·300 = 3,000. The remaining 4020 short floats (4020 − 3990)·300 = 9,000.
TEST(AccountBook, ClosingFillConsumesOldestLotsAndRealisesProfit) {
    AccountBook book(flatRates());
    book.openAccount(kAccount);
    book.apply(fill(2, 1, 4000.0, 1, "1"));  // short 1 at 4000
    book.apply(fill(2, 1, 4020.0, 1, "2"));  // short 1 at 4020
    book.apply(fill(1, 2, 3990.0, 1, "3"));  // buy to close one: the oldest, +10 points

    auto details = book.positionDetails(kAccount, "");
    ASSERT_EQ(details.size(), 1u);
    EXPECT_STREQ(details[0].matchedID, "2");
    EXPECT_EQ(details[0].buySellType, 2);
    auto c = book.capital(kAccount);
    EXPECT_NEAR(c.closeProfitLoss, 10.0 * 300, 1e-6);
    EXPECT_NEAR(c.positionProfitLoss, 30.0 * 300, 1e-6);  // 4020 short marked at 3990

    // A close larger than the open lots opens the rest the other way.
    book.apply(fill(1, 2, 3990.0, 3, "4"));
    // The close of 3 covers the one short lot left; the other 2 remain as a long position.
    auto positions = book.positions(kAccount, "");
    ASSERT_EQ(positions.size(), 1u);
    EXPECT_EQ(positions[0].buySellType, 1);
    EXPECT_EQ(positions[0].positionAmount, 2);
}

// A positive amount deposits and a negative one withdraws. A move that would leave cash below
// zero, or that names an unknown account, is refused and changes nothing.
TEST(AccountBook, MoveCashRefusesOverdraftAndUnknownAccounts) {
    AccountBook book(flatRates());
    book.openAccount(kAccount);
    EXPECT_TRUE(book.moveCash(kAccount, 500.0));
    EXPECT_DOUBLE_EQ(book.cash(kAccount), 100500.0);
    // Overdraws by 0.01, so it is refused.
    EXPECT_FALSE(book.moveCash(kAccount, -100500.01));
    EXPECT_DOUBLE_EQ(book.cash(kAccount), 100500.0);
    EXPECT_TRUE(book.moveCash(kAccount, -100500.0));
    EXPECT_DOUBLE_EQ(book.cash(kAccount), 0.0);
    EXPECT_FALSE(book.moveCash("000000000999", 10.0));
    auto c = book.capital(kAccount);
    // Only accepted moves add to the totals: the refused withdrawal of 100,500.01 is not counted.
    EXPECT_DOUBLE_EQ(c.totFundIn, 500.0);
    EXPECT_DOUBLE_EQ(c.totFundOut, 100500.0);
}
