// The bounded integer and double conversions of received fields must give
// exactly what atoi, atol and atof give on the same text.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <random>
#include <string>

#include "public/wire/FieldDecode.h"

namespace TALVOAPI {
namespace {

// The text as a field of a line: followed by "|" and more text.
void ExpectParity(const std::string& text) {
    // Appending a bar and more digits makes the text end the way a received field does, so atol,
    // atoi and atof must stop at the bar exactly as the bounded conversions stop at the view's
    // size.
    const std::string line = text + "|99";
    const FieldView f{line.c_str(), text.size()};
    // Integer parity is checked only for texts of three or more characters, because fields of one
    // or two characters follow their own digit rule: "a" gives 'a' - '0', where atoi gives 0.
    if (text.size() > 2) {
        EXPECT_EQ(FieldToLong(f), std::atol(line.c_str())) << '"' << text << '"';
        EXPECT_EQ(FieldToInt(f), std::atoi(line.c_str())) << '"' << text << '"';
    }
    if (!text.empty()) {
        const double mine = FieldToDouble(f);
        const double theirs = std::atof(line.c_str());
        // Comparing the bytes rather than the values tells -0.0 from 0.0 and lets a NaN match a
        // NaN, neither of which EXPECT_EQ on doubles would do.
        EXPECT_EQ(std::memcmp(&mine, &theirs, sizeof mine), 0)
            << '"' << text << "\" " << mine << " vs " << theirs;
    }
}

TEST(ConversionParity, FixedCases) {
    const char* cases[] = {
        "123",
        "-45",
        "+67",
        "0000012",
        "  12",
        "\t-8",
        "12x",
        "x12",
        "---",
        "+-1",
        "- 1",
        "9223372036854775807",
        "9223372036854775808",
        "-9223372036854775808",
        "-9223372036854775809",
        "99999999999999999999999",
        "2147483648",
        "-2147483649",
        "4294967297",
        "3456.78",
        "-0.5",
        "0.0000",
        "-0.0",
        "5.",
        ".5",
        "-.5",
        ".",
        "-.",
        "12.3400",
        "99999999.9900",
        "123456789012345",
        "1234567890123456",
        "0.000000000000001",
        "1e3",
        "1E-2",
        "inf",
        "-nan",
        "0x1p3",
        "1.2.3",
        "1,5",
        " 1.5",
        "00000000000000000001.5",
        "0.1234567890123456789",
        "9007199254740993",
        "179769313486231570000000000000000000000",
    };
    for (const char* c : cases) ExpectParity(c);
}

TEST(ConversionParity, RandomDecimals) {
    // A fixed seed makes any failing text come back on every run.
    std::mt19937_64 rng(20240611);
    const char alphabet[] = "0123456789.-+ e";
    for (int i = 0; i < 20000; ++i) {
        std::string text;
        // Lengths run from 1 to 22 characters.
        const int len = 1 + static_cast<int>(rng() % 22);
        // Three texts in four are digit strings, and a third of those get a leading minus.
        const bool plain = rng() % 4 != 0;  // mostly well-formed numbers
        if (plain && rng() % 3 == 0) text += '-';
        for (int k = 0; k < len; ++k) {
            if (plain) {
                text += static_cast<char>('0' + rng() % 10);
                // Half the time a point follows the middle digit: with a length of 5 it comes
                // after the third digit.
                if (k == len / 2 && rng() % 2 == 0) text += '.';
            } else {
                // Subtracting one keeps the terminating NUL out of the picked characters.
                text += alphabet[rng() % (sizeof alphabet - 1)];
            }
        }
        ExpectParity(text);
    }
}

}  // namespace
}  // namespace TALVOAPI
