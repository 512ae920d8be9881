// Integer and price writers of the appender encoder.
#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "public/wire/NumberWriter.h"

namespace TALVOAPI {
namespace {

// int2s writes a NUL-terminated text into kInt2sMaxChars bytes and returns its length without the
// NUL, which the EXPECT checks.
std::string Int(long v) {
    char buf[kInt2sMaxChars];
    const int n = int2s(v, buf);
    EXPECT_EQ(static_cast<size_t>(n), std::string(buf).size());
    return buf;
}

// A negative return means the value was refused; "<fail>" lets the tables compare that case as
// text.
std::string Price(double v) {
    char buf[kPrice2sMaxChars];
    const int n = price2s(v, buf);
    if (n < 0) return "<fail>";
    EXPECT_EQ(static_cast<size_t>(n), std::string(buf).size());
    return buf;
}

// LONG_MIN is included as the one value whose negation does not fit in a long.
TEST(Int2s, WritesDecimalWithoutLeadingZeros) {
    const struct {
        long value;
        const char* text;
    } cases[] = {
        {0, "0"},
        {7, "7"},
        {-3, "-3"},
        {10, "10"},
        {1021, "1021"},
        {-1, "-1"},
        {100000, "100000"},
        {LONG_MAX, "9223372036854775807"},
        {LONG_MIN, "-9223372036854775808"},
    };
    for (const auto& c : cases) EXPECT_EQ(Int(c.value), c.text) << c.value;
}

// Decimals past the fourth are cut, not rounded, in 1.23456 to 1.2345 and 0.99999 to 0.9999, yet
// 3.99999999 gives 4.0000.
TEST(Price2s, FourTruncatedDecimals) {
    const struct {
        double value;
        const char* text;
    } cases[] = {
        {12.5, "12.5000"},
        {0.05, "0.0500"},
        {3.99999999, "4.0000"},
        {1.23456, "1.2345"},
        {7, "7.0000"},
        {-2.5, "-2.5000"},
        {99999999.99, "99999999.9900"},
        {0.0005, "0.0005"},
        {1.00004, "1.0000"},
        {0, "0.0000"},
        {3456.78, "3456.7800"},
        {1.23456789, "1.2345"},
        {0.00005, "0.0000"},
        {-0.5, "-0.5000"},
        {0.1, "0.1000"},
        {0.0123, "0.0123"},
        {1e-308, "0.0000"},    // not above 1e-307 counts as zero
        {-1e-308, "-0.0000"},  // the sign is written before the zero test
        {0.99999, "0.9999"},
        {123456789012.5, "123456789012.5000"},
    };
    for (const auto& c : cases) EXPECT_EQ(Price(c.value), c.text) << c.value;
}

TEST(Price2s, RefusesValuesItCannotWrite) {
    // 1e18 is refused while 1e18 - 1024 is written with all eighteen integer digits, so the limit
    // lies between them; infinities fail as well.
    EXPECT_EQ(Price(1e18), "<fail>");
    EXPECT_EQ(Price(-1e300), "<fail>");
    EXPECT_EQ(Price(1.0 / 0.0), "<fail>");
    EXPECT_EQ(Price(0.0 / 0.0), "0.0000");  // NaN is "not above 1e-307"
    EXPECT_EQ(Price(1e18 - 1024.0), "999999999999998976.0000");
}

}  // namespace
}  // namespace TALVOAPI
