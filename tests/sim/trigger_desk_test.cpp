// The venue's price-triggered condition orders: which trades meet which comparison, how many
// are needed before one fires, and the values the venue refuses.
#include <gtest/gtest.h>

#include <cstring>

#include "sim/trade/TriggerDesk.h"

namespace {

using talvo::sim::TriggerDesk;

// Zeroes the whole field first, so every field not set here is zero; priceReference 1 and one
// meeting trade are the defaults.
TALVOPricesTriggerField trigger(int compareFlag, double price, int times = 1) {
    TALVOPricesTriggerField t;
    std::memset(&t, 0, sizeof t);
    std::strcpy(t.accountID, "000000000123");
    std::strcpy(t.instrumentID, "IF2612");
    t.compareFlag = compareFlag;
    t.comparePrice = price;
    t.priceReference = 1;
    t.breakDownTimes = times;
    return t;
}

// Flags 1 to 4 compare the last price with comparePrice 100 as >=, <=, > and <. Each case uses a
// fresh desk, so no count carries over.
TEST(TriggerDesk, ComparisonsAgainstTheLastTradePrice) {
    struct Case {
        int flag;
        double last;
        bool fires;
    } cases[] = {
        {1, 99.8, false},  {1, 100.0, true}, {1, 100.2, true},  // last >= 100
        {2, 100.2, false}, {2, 100.0, true}, {2, 99.8, true},   // last <= 100
        {3, 100.0, false}, {3, 100.2, true},                    // last > 100
        {4, 100.0, false}, {4, 99.8, true},                     // last < 100
    };
    for (const auto& c : cases) {
        TriggerDesk desk;
        // 7 is the session the order is filed under; find looks up local numbers within it.
        const long number = desk.add(trigger(c.flag, 100.0), 7).number;
        auto due = desk.onTrade("IF2612", c.last);
        EXPECT_EQ(!due.empty(), c.fires) << c.flag << " at " << c.last;
        if (c.fires) {
            EXPECT_EQ(due.front(), number);
        }
        // A trade of another instrument never fires, whatever its price.
        EXPECT_TRUE(desk.onTrade("cu2601", c.last).empty()) << "another instrument";
    }
}

TEST(TriggerDesk, BreakDownTimesCountsMeetingTrades) {
    TriggerDesk desk;
    // Needs three meeting trades: 101 counts as the first, 99 is skipped, 100 is the second, and
    // 102 is the third, which fires.
    desk.add(trigger(1, 100.0, 3), 7);
    EXPECT_TRUE(desk.onTrade("IF2612", 101.0).empty());
    EXPECT_TRUE(desk.onTrade("IF2612", 99.0).empty());  // not met: not counted
    EXPECT_TRUE(desk.onTrade("IF2612", 100.0).empty());
    EXPECT_EQ(desk.onTrade("IF2612", 102.0).size(), 1u);
}

TEST(TriggerDesk, RefusedValues) {
    auto t = trigger(5, 100.0);
    EXPECT_EQ(TriggerDesk::check(t).entry->code, -120);
    t = trigger(1, 100.0);
    t.priceReference = 2;
    EXPECT_EQ(TriggerDesk::check(t).entry->code, -121);
    t = trigger(1, 100.0, -1);
    EXPECT_EQ(TriggerDesk::check(t).entry->code, -127);
    // check gives an empty result when it accepts; breakDownTimes 0 is accepted, unlike -1.
    EXPECT_FALSE(TriggerDesk::check(trigger(4, 100.0, 0)));
}

TEST(TriggerDesk, FindsByNumberOrByLocalNumberInItsSession) {
    TriggerDesk desk;
    auto t = trigger(1, 100.0);
    t.localOrderID = 5;
    const long number = desk.add(t, 7).number;
    // A lookup passes either the desk's number with zeros, or the local number together with its
    // session; session 8 and another account both miss.
    EXPECT_NE(desk.find("000000000123", number, 0, 0), nullptr);
    EXPECT_NE(desk.find("000000000123", 0, 5, 7), nullptr);
    EXPECT_EQ(desk.find("000000000123", 0, 5, 8), nullptr);
    EXPECT_EQ(desk.find("000000000456", number, 0, 0), nullptr);  // another account's
}

}  // namespace
