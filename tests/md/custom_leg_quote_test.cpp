// The leg-quote line (1018) decoded on its own: a full quote, a front without combined market
// data (short line), too few values, and hostile sizes (long instrument, huge volume).
#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "mdapi/custom/LegQuoteLine.h"

namespace {

using TALVOAPI::custom_md;
using TALVOAPI::DecodeLegQuoteLine;
using TALVOAPI::LegQuoteResult;

// Passes the string's length alongside its pointer, so the decoder works from an explicit byte
// count rather than from the terminator.
LegQuoteResult decode(const std::string& line, custom_md* quote, long* requestID) {
    return DecodeLegQuoteLine(line.c_str(), line.size(), quote, requestID);
}

// The five comma-separated values fill bid price, bid volume, ask price, ask volume and last price
// in that order. The empty field between exchange and values leaves conId at kEmptyLeg.
TEST(LegQuoteLine, FullLineGivesTheQuoteInTheValuesOrder) {
    custom_md q;
    long rid = 0;
    ASSERT_EQ(decode("1018|7|IF1509|CFFEX||3500.2,10,3501.4,4,3500.8", &q, &rid),
              LegQuoteResult::kQuote);
    EXPECT_EQ(rid, 7);
    EXPECT_STREQ(q.instrumentID, "IF1509");
    EXPECT_STREQ(q.exchangeID, "CFFEX");
    EXPECT_DOUBLE_EQ(q.bidPrice, 3500.2);
    EXPECT_EQ(q.bidVolume, 10);
    EXPECT_DOUBLE_EQ(q.askPrice, 3501.4);
    EXPECT_EQ(q.askVolume, 4);
    EXPECT_DOUBLE_EQ(q.lastPrice, 3500.8);
    EXPECT_EQ(q.conId, TALVOAPI::kEmptyLeg);
}

// rid starts at -99, so every case proves the request ID is written even for refused lines; bare
// "1018" gives 0. Four values, or none, are kMalformed, while seven values still yield a quote, so
// values past the fifth are tolerated. Every refusal must leave instrumentID empty.
TEST(LegQuoteLine, ShortAndMalformedLinesKeepNothing) {
    struct Case {
        const char* line;
        LegQuoteResult result;
        long requestID;
    } cases[] = {
        {"1018|12", LegQuoteResult::kShort, 12},
        {"1018", LegQuoteResult::kShort, 0},
        {"1018|3|IF1509|CFFEX|", LegQuoteResult::kShort, 3},
        {"1018|4|IF1509|CFFEX||1,2,3,4", LegQuoteResult::kMalformed, 4},
        {"1018|5|IF1509|CFFEX||", LegQuoteResult::kMalformed, 5},
        {"1018|6|IF1509|CFFEX||1,2,3,4,5,6,7", LegQuoteResult::kQuote, 6},
        {"1018|6|||||||", LegQuoteResult::kMalformed, 6},
    };
    for (const Case& c : cases) {
        custom_md q;
        long rid = -99;
        EXPECT_EQ(decode(c.line, &q, &rid), c.result) << c.line;
        EXPECT_EQ(rid, c.requestID) << c.line;
        if (c.result != LegQuoteResult::kQuote) {
            EXPECT_EQ(q.instrumentID[0], '\0') << c.line;
        }
    }
}

// The 600-character IDs are cut to 256 characters each. The 23-digit bid volume clamps to LONG_MAX
// instead of wrapping, and a negative ask volume (-5) is kept unchanged.
TEST(LegQuoteLine, HostileSizesStayInsideTheRecord) {
    custom_md q;
    long rid = 0;
    const std::string longId(600, 'x');
    ASSERT_EQ(decode("1018|1|" + longId + "|" + longId + "||1,99999999999999999999999,-2,-5,0x10",
                     &q, &rid),
              LegQuoteResult::kQuote);
    EXPECT_EQ(std::string(q.instrumentID), std::string(256, 'x'));
    EXPECT_EQ(std::string(q.exchangeID), std::string(256, 'x'));
    EXPECT_EQ(q.bidVolume, LONG_MAX);  // saturates
    EXPECT_EQ(q.askVolume, -5);
}

}  // namespace
