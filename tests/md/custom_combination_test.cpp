// Combined instruments without a front: which names are valid combinations, and the combined
// quote of a spread and a butterfly from their legs (volumes at the edges: zero, one lot of a
// butterfly's middle leg, beyond the record's int range).
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <string>
#include <vector>

#include "mdapi/custom/Combination.h"
#include "mdapi/custom/CombinedQuote.h"

namespace {

using namespace TALVOAPI;

bool valid(const char* text) {
    std::vector<std::string> legs;
    return SplitCombination(text, &legs) && !CombinationInvalid(legs);
}

TEST(Combination, ValidityOfNames) {
    struct Case {
        const char* text;
        bool valid;
    } cases[] = {
        {"ASP IF1509&IF1512", true},
        {"ASP IF1512&IF1509", true},
        {"ASP IF1509&a1601", true},  // the front decides about exchanges
        {"ASP IF1509&IF1509", false},
        {"ASP a1509&a1601&a1605", true},
        {"ASP a1605&a1601&a1509", true},
        {"ASP a1509&a1605&a1601", false},
        {"ASP a1509&m1601&a1605", false},
        {"ASP a1509&a1509&a1605", false},
        {"ASP a1509&a1601&", false},
        {"ASP &IF1512x", false},
        {"ASP IF1509&", false},
        {"ASP a&b", false},  // not longer than nine characters
        {"IF1509&IF1512", false},
        {"asp IF1509&IF1512", false},
        {"ASP IF1509&IF1512&IF1603&IF1606", false},
        {"ASP IF1509|&IF1512", false},
        {"ASP IF1509\r\n1011&IF1512", false},
        {"ASP IF1509,IF1510&IF1512", false},
        {nullptr, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(valid(c.text), c.valid) << (c.text ? c.text : "(null)");
    }
    const std::string longLeg(257, 'a');
    EXPECT_FALSE(valid(("ASP " + longLeg + "&b1509").c_str()));
}

TEST(Combination, NamesAreCutToTheRecordWidth) {
    char name[kCombinedNameSize];
    CombinedName(name, sizeof name, {std::string(40, 'x'), std::string(40, 'y')});
    EXPECT_EQ(std::strlen(name), 71u);
    EXPECT_EQ(std::string(name, 5), "ASP x");
}

custom_md leg(const char* id, double bid, long bidVolume, double ask, long askVolume, double last) {
    custom_md q = EmptyLegQuote(0);
    std::strcpy(q.instrumentID, id);
    q.bidPrice = bid;
    q.bidVolume = bidVolume;
    q.askPrice = ask;
    q.askVolume = askVolume;
    q.lastPrice = last;
    return q;
}

TEST(CombinedQuote, SpreadSidesAndTheirZeroVolumes) {
    TALVOCustomMarketDataField out;
    ASSERT_TRUE(ComputeSpread(leg("IF1509", 3500, 10, 3501, 6, 3500.5),
                              leg("IF1512", 3489, 7, 3490, 4, 3489.5), &out));
    EXPECT_STREQ(out.instrumentID, "ASP IF1509&IF1512");
    EXPECT_DOUBLE_EQ(out.bidPrice, 10);
    EXPECT_EQ(out.bidVolume, 4);
    EXPECT_DOUBLE_EQ(out.askPrice, 12);
    EXPECT_EQ(out.askVolume, 6);
    EXPECT_DOUBLE_EQ(out.lastPrice, 11);

    // No bid on the first leg: the spread has no bid; its ask stays.
    ASSERT_TRUE(
        ComputeSpread(leg("A1", 3500, 0, 3501, 6, 1), leg("B1", 3489, 7, 3490, 4, 2), &out));
    EXPECT_DOUBLE_EQ(out.bidPrice, 0);
    EXPECT_EQ(out.bidVolume, 0);
    EXPECT_DOUBLE_EQ(out.askPrice, 12);
    EXPECT_DOUBLE_EQ(out.lastPrice, -1);  // a negative spread

    // A leg that has not quoted: nothing.
    custom_md silent = EmptyLegQuote(1);
    EXPECT_FALSE(ComputeSpread(leg("A1", 1, 1, 1, 1, 1), silent, &out));
}

TEST(CombinedQuote, ButterflyHalvesTheMiddleLeg) {
    TALVOCustomMarketDataField out;
    // The middle leg offers one lot at its ask: not enough for one butterfly. The bid is still
    // priced, with volume 0, because the zero test looks at the volumes before halving.
    ASSERT_TRUE(ComputeButterfly(leg("a1509", 100, 10, 101, 10, 100.5),
                                 leg("a1601", 90, 8, 91, 1, 90.5),
                                 leg("a1605", 80, 10, 81, 10, 80.5), &out));
    EXPECT_STREQ(out.instrumentID, "ASP a1509&a1601&a1605");
    EXPECT_EQ(out.bidVolume, 0);
    EXPECT_DOUBLE_EQ(out.bidPrice, 100 - 2 * 91 + 80);
    EXPECT_EQ(out.askVolume, 4);  // 8 / 2
    EXPECT_DOUBLE_EQ(out.askPrice, 101 - 2 * 90 + 81);
    EXPECT_DOUBLE_EQ(out.lastPrice, 100.5 - 2 * 90.5 + 80.5);

    ASSERT_TRUE(ComputeButterfly(leg("a1509", 100, 10, 101, 10, 0), leg("a1601", 90, 8, 91, 7, 0),
                                 leg("a1605", 80, 2, 81, 10, 0), &out));
    EXPECT_EQ(out.bidVolume, 2);                        // min(10, 7 / 2, 2)
    EXPECT_DOUBLE_EQ(out.bidPrice, 100 - 2 * 91 + 80);  // -2: a negative butterfly
}

TEST(CombinedQuote, VolumesBeyondTheIntRangeAndNegativeOnesStayMeaningful) {
    TALVOCustomMarketDataField out;
    ASSERT_TRUE(ComputeSpread(leg("A1", 10, LONG_MAX, 11, -3, 0),
                              leg("B1", 5, 5000000000L, 6, 5000000000L, 0), &out));
    EXPECT_EQ(out.bidVolume, INT_MAX);
    EXPECT_DOUBLE_EQ(out.bidPrice, 4);
    EXPECT_EQ(out.askVolume, 0);  // a negative volume offers nothing
    EXPECT_DOUBLE_EQ(out.askPrice, 0);
}

}  // namespace
