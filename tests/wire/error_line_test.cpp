// Message code of a line, the error-line test and the checked formatted print.
#include <gtest/gtest.h>

#include <string>

#include "public/wire/ErrorLine.h"
#include "public/wire/LineFormat.h"

namespace TALVOAPI {
namespace {

TEST(MessageCode, IsTheLeadingNumber) {
    EXPECT_EQ(MessageCode("1023|1|2"), 1023);
    EXPECT_EQ(MessageCode("1000"), 1000);
    EXPECT_EQ(MessageCode("25|"), 25);
    // Empty, non-numeric and null lines all give 0.
    EXPECT_EQ(MessageCode(""), 0);
    EXPECT_EQ(MessageCode("abc|1"), 0);
    EXPECT_EQ(MessageCode(nullptr), 0);
}

// The last bar-separated field must be exactly "err", lower case and with nothing after it.
TEST(IsErrorLine, OnlyWhenTheLastFieldIsExactlyErr) {
    const struct {
        const char* line;
        bool error;
    } cases[] = {
        {"1023|44|-1|000000000001|-12|11|-1|too fast|cu1601|err", true},
        {"1028|err", true},
        {"err", false},  // the code field alone: no field after it can be "err"
        {"1023|1|err|2", false},
        {"1023|1|xerr", false},
        {"1023|1|err ", false},
        {"1023|1|ERR", false},
        {"1023|1|", false},
        {"er", false},
        {"", false},
    };
    for (const auto& c : cases) {
        // The length is passed explicitly, so the function reads only that many characters.
        EXPECT_EQ(IsErrorLine(c.line, std::string(c.line).size()), c.error) << c.line;
    }
    // A null line gives false even when the length given is not zero.
    EXPECT_FALSE(IsErrorLine(nullptr, 5));
}

TEST(FormatLine, ReturnsLengthOrMinusOneWithAnEmptyBuffer) {
    char buf[32];
    // 22 counts "1031|" (5), "7|" (2), "000000000001|" (13) and "\r\n" (2), without the
    // terminator.
    EXPECT_EQ(FormatLine(buf, sizeof buf, "%d|%ld|%s|%s\r\n", 1031, 7L, "000000000001", ""), 22);
    EXPECT_STREQ(buf, "1031|7|000000000001|\r\n");

    char small[8];
    // "1031|abcdef" is 11 characters and only 7 fit, so the result is -1 and the buffer is left
    // holding an empty string.
    EXPECT_EQ(FormatLine(small, sizeof small, "%d|%s", 1031, "abcdef"), -1);
    EXPECT_STREQ(small, "");
    // Seven characters plus the terminator fill all 8 bytes.
    EXPECT_EQ(FormatLine(small, sizeof small, "%s", "1234567"), 7);  // exactly fits
    EXPECT_EQ(FormatLine(small, 0, "%d", 1), -1);
}

}  // namespace
}  // namespace TALVOAPI
