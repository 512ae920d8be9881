// Field scanner and the per-kind conversion rules of received fields.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "public/wire/FieldDecode.h"
#include "public/wire/FieldScanner.h"

namespace TALVOAPI {
namespace {

std::vector<std::string> Fields(const std::string& line) {
    FieldScanner scanner(line.c_str(), line.size());
    std::vector<std::string> out;
    FieldView f;
    while (scanner.Next(&f)) out.emplace_back(f.data, f.size);
    // After the last field the scanner must report it is done.
    EXPECT_TRUE(scanner.Done());
    return out;
}

using V = std::vector<std::string>;

TEST(FieldScanner, SplitsInPlaceAtEveryBar) {
    // A trailing bar yields a final empty field, and an empty line yields one empty field.
    EXPECT_EQ(Fields("25|7|-3|"), (V{"25", "7", "-3", ""}));
    EXPECT_EQ(Fields("1000"), (V{"1000"}));
    EXPECT_EQ(Fields(""), (V{""}));
    EXPECT_EQ(Fields("|"), (V{"", ""}));
    EXPECT_EQ(Fields("a||b"), (V{"a", "", "b"}));
}

TEST(FieldScanner, FieldsPointIntoTheLineAndSkipCounts) {
    const std::string line = "1023|11|22|33";
    FieldScanner scanner(line.c_str(), line.size());
    EXPECT_EQ(scanner.Skip(2), 2u);
    FieldView f;
    ASSERT_TRUE(scanner.Next(&f));
    // The field's data points into the line itself: "1023|11|" is 8 characters long.
    EXPECT_EQ(f.data, line.c_str() + 8);
    EXPECT_TRUE(f.Equals("22"));
    // Only "33" remains, so asking to skip 5 fields skips just 1.
    EXPECT_EQ(scanner.Skip(5), 1u);
    EXPECT_FALSE(scanner.Next(&f));
}

// Builds a view the way the scanner does: the text followed by "|".
struct Field {
    // The storage carries a bar after the text, while the view's size leaves that bar out.
    explicit Field(const std::string& text) : storage(text + "|") {}
    FieldView view() const { return FieldView{storage.c_str(), storage.size() - 1}; }
    std::string storage;
};

// Fields of up to two characters subtract '0' from each character without checking it, so "ab"
// gives 10 * 49 + 50 = 540. Longer fields stop at the first non-digit the way atoi does, giving 12
// for "12x" and 0 for "abc".
TEST(FieldDecode, IntegerRules) {
    const struct {
        const char* text;
        long value;
    } cases[] = {
        {"", 0},
        {"7", 7},
        {"0", 0},
        {"-3", -3},
        {"-0", 0},
        {"09", 9},
        {"42", 42},
        {"123", 123},
        {"-45", -45},
        {"1021", 1021},
        {"a", 'a' - '0'},
        {"-x", -('x' - '0')},
        {"ab", 10 * ('a' - '0') + ('b' - '0')},
        {"12x", 12},
        {"abc", 0},
        {" 12", 12},
    };
    for (const auto& c : cases) {
        const Field f(c.text);
        EXPECT_EQ(FieldToLong(f.view()), c.value) << '"' << c.text << '"';
        // The int and short conversions give the long value cast to their own width.
        EXPECT_EQ(FieldToInt(f.view()), static_cast<int>(c.value)) << '"' << c.text << '"';
        EXPECT_EQ(FieldToShort(f.view()), static_cast<short>(c.value)) << '"' << c.text << '"';
    }
}

TEST(FieldDecode, WideIntegersUseTheMemberWidth) {
    // This value needs more than 32 bits, so it stays whole only if the long conversion keeps the
    // full width.
    const Field big("8589934593");  // 2^33 + 1
    EXPECT_EQ(FieldToLong(big.view()), 8589934593L);
    const Field shortOverflow("70000");
    // A value too large for short wraps the same way a static_cast does: 70000 becomes 4464 with a
    // 16-bit short.
    EXPECT_EQ(FieldToShort(shortOverflow.view()), static_cast<short>(70000));
}

TEST(FieldDecode, Doubles) {
    const struct {
        const char* text;
        double value;
    } cases[] = {
        {"", 0.0}, {"3456.78", 3456.78}, {"-0.5", -0.5}, {"7", 7.0}, {"1e3", 1000.0}, {"x", 0.0},
    };
    // Empty and non-numeric fields give 0.0, and exponent notation is accepted.
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(FieldToDouble(Field(c.text).view()), c.value) << c.text;
}

TEST(FieldDecode, CharTakesFirstCharacterAndEmptyLeavesIt) {
    // An empty field leaves the target untouched; any other field stores only its first character.
    char c = '0';
    FieldToChar(Field("").view(), &c);
    EXPECT_EQ(c, '0');
    FieldToChar(Field("B").view(), &c);
    EXPECT_EQ(c, 'B');
    FieldToChar(Field("XYZ").view(), &c);
    EXPECT_EQ(c, 'X');
}

TEST(FieldDecode, TextTruncatesToWidthLessOneAndEmptyLeavesIt) {
    char account[13];
    // Filling the buffer with '#' makes a missing terminator show up in the comparisons.
    std::memset(account, '#', sizeof account);
    // A 13-byte target takes at most 12 characters plus the terminator.
    FieldToText(Field("ABCDEFGHIJKLMNOPQRST").view(), account);  // 20 characters
    EXPECT_STREQ(account, "ABCDEFGHIJKL");
    // An empty field keeps the previous text.
    FieldToText(Field("").view(), account);
    EXPECT_STREQ(account, "ABCDEFGHIJKL");
    FieldToText(Field("xy").view(), account);
    EXPECT_STREQ(account, "xy");
    FieldToText(Field("123456789012").view(), account);  // exactly 12 fits
    EXPECT_STREQ(account, "123456789012");

    char one[1] = {'k'};
    FieldToText(Field("abc").view(), one, 0);  // zero width: untouched
    EXPECT_EQ(one[0], 'k');
}

}  // namespace
}  // namespace TALVOAPI
