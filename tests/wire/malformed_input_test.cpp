// Hostile or broken lines from a front must decode without crashing, keep
// every text member terminated and never write outside the record.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "public/wire/ErrorLine.h"
#include "public/wire/LayoutCodec.h"

namespace TALVOAPI {
namespace {

// One member of each decoded kind, a five-byte text, and tail after a TALVO_SKIP, whose preset of
// -1 shows whether the line reached it.
struct AllKinds {
    int i;
    long l;
    short s;
    double d;
    char c;
    char text[5];
    long tail;
};

// The 16 bytes on each side of rec are filled with 0x5a, so any decoder write past the record
// changes them.
struct Guarded {
    char before[16];
    AllKinds rec;
    char after[16];
};

constexpr auto kAllKinds =
    MakeLayout<AllKinds>(TALVO_FIELD(AllKinds, i), TALVO_FIELD(AllKinds, l),
                         TALVO_FIELD(AllKinds, s), TALVO_FIELD(AllKinds, d),
                         TALVO_FIELD(AllKinds, c), TALVO_FIELD(AllKinds, text), TALVO_SKIP,
                         TALVO_FIELD(AllKinds, tail))
        .WithPreset([](AllKinds* r) { r->tail = -1; });

TEST(MalformedInput, NeverCrashesAndStaysInsideTheRecord) {
    const std::string longDigits(5000, '9');
    const std::string longText(5000, 'x');
    // The cases are: empty, separators only, code alone, non-numeric text, 5000-digit numbers with
    // and without sign, 5000-character texts, signs and float spellings, non-digit bytes, and an
    // 11-byte line holding a NUL, passed with its full size.
    const std::string cases[] = {
        "",
        "|",
        "||||||||||||||||||||",
        "25",
        "25|",
        "abc|def|ghi|jkl|mno|pqr|stu|vwx",
        "25|" + longDigits + "|" + longDigits + "|" + longDigits + "|" + longDigits,
        "25|-" + longDigits + "|-" + longDigits + "|-" + longDigits,
        "25|1|2|3|4|" + longText + "|" + longText + "|" + longText + "|" + longText,
        "25|--|-|+|.|e|nan|inf",
        "25|1e999|0x1p3|  7|\t-8|1.5.5|\xff\xfe|\x01",
        "25|||||||||||||||||err",
        std::string("25|1|2\0|3|4", 11),  // an embedded NUL inside the line
    };
    for (const std::string& line : cases) {
        Guarded g;
        std::memset(&g, 0x5a, sizeof g);
        DecodeLine(kAllKinds, line.c_str(), line.size(), &g.rec);
        for (char b : g.before) ASSERT_EQ(b, 0x5a);
        for (char b : g.after) ASSERT_EQ(b, 0x5a);
        // The text must hold a NUL within its five bytes whatever the field length.
        EXPECT_LT(::strnlen(g.rec.text, sizeof g.rec.text), sizeof g.rec.text);
        // The results are not checked; these calls only have to get through every line, and
        // MessageCode sees each line only up to its first NUL.
        MessageCode(line.c_str());
        IsErrorLine(line.c_str(), line.size());
    }
}

TEST(MalformedInput, ValuesFollowTheConversionRules) {
    AllKinds r;
    const std::string garbage = "25|x1|12ab|--|abc|||";
    DecodeLine(kAllKinds, garbage.c_str(), garbage.size(), &r);
    // In ASCII, "x1" gives 10 * 72 + 1 = 721.
    EXPECT_EQ(r.i, 10 * ('x' - '0') + ('1' - '0'));  // two characters: no validation
    EXPECT_EQ(r.l, 12);                              // atol stops at the first non-digit
    // In ASCII, "--" gives -(45 - 48) = 3.
    EXPECT_EQ(r.s, -('-' - '0'));
    EXPECT_EQ(r.d, 0.0);
    EXPECT_EQ(r.c, '\0');
    EXPECT_STREQ(r.text, "");
    EXPECT_EQ(r.tail, -1);  // skipped field present, tail field missing

    const std::string huge = "25|99999999999999999999|99999999999999999999";
    DecodeLine(kAllKinds, huge.c_str(), huge.size(), &r);
    // Only l is checked here; 99999999999999999999 is above LONG_MAX.
    EXPECT_EQ(r.l, 9223372036854775807L);  // atol saturates
}

}  // namespace
}  // namespace TALVOAPI
