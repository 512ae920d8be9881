// Appender encoder: field rules, the text room rule and overflow safety.
#include <gtest/gtest.h>

#include <string>

#include "public/wire/FieldEncoder.h"

namespace TALVOAPI {
namespace {

TEST(FieldEncoder, BuildsAnOrderLine) {
    char buf[FieldEncoder::kDefaultCapacity];
    FieldEncoder enc(buf);
    enc.AddCode(1021);
    enc.AddText("000000123456");
    enc.AddInt(11L);
    enc.AddText("cu1601");
    enc.AddPrice(3456.78);
    enc.AddInt(22L);
    enc.AddInt(static_cast<short>(1));
    enc.AddInt(2);
    enc.AddInt(3);
    enc.AddInt(4);
    enc.AddInt(5);
    enc.AddChar('6');
    enc.AddInt(7);
    enc.AddInt(44L);
    enc.AddText("CUST");
    enc.AddInt(33L);
    enc.AddInt(8);
    enc.AddPrice(12.5);
    const int len = enc.Finish();
    const std::string expected =
        "1021|000000123456|11|cu1601|3456.7800|22|1|2|3|4|5|6|7|44|CUST|33|8|12.5000\r\n";
    EXPECT_EQ(std::string(buf), expected);
    EXPECT_EQ(len, static_cast<int>(expected.size()));
}

TEST(FieldEncoder, NegativeIntegersEmptyFieldsAndEmptyText) {
    char buf[64];
    FieldEncoder enc(buf, sizeof buf);
    enc.AddCode(1022);
    enc.AddInt(-1);
    enc.AddEmpty();
    enc.AddText("");
    enc.AddInt(0);
    EXPECT_EQ(enc.Finish(), 13);
    EXPECT_EQ(std::string(buf), "1022|-1|||0\r\n");
}

TEST(FieldEncoder, DropsTextFieldsThatNoLongerFitAndKeepsTheRest) {
    char buf[FieldEncoder::kDefaultCapacity];
    const std::string big(600, 'a');
    const std::string mid(500, 'b');
    FieldEncoder enc(buf);
    enc.AddCode(1021);
    enc.AddText(big.c_str());  // 4 + 600 < 1024: written
    enc.AddInt(5);
    enc.AddText(mid.c_str());  // 607 + 500 >= 1024: dropped with its separator
    enc.AddText("short");      // still room
    enc.AddInt(6);
    const int len = enc.Finish();
    EXPECT_EQ(std::string(buf), "1021|" + big + "|5|short|6\r\n");
    EXPECT_EQ(len, static_cast<int>(std::string(buf).size()));
}

TEST(FieldEncoder, TextRoomBoundary) {
    // Line of length L takes a text of length T while L + T stays below the
    // capacity and the terminator still fits: here L = 4 ("1021").
    char buf[FieldEncoder::kDefaultCapacity];
    {
        const std::string fits(1018, 'x');  // line becomes 1023 chars + NUL
        FieldEncoder enc(buf);
        enc.AddCode(1021);
        enc.AddText(fits.c_str());
        EXPECT_EQ(enc.Length(), 1023u);
        EXPECT_FALSE(enc.Failed());
        EXPECT_EQ(enc.Finish(), -1);  // no room left for "\r\n": the line fails
        EXPECT_STREQ(buf, "");
    }
    {
        const std::string tooLong(1019, 'x');
        FieldEncoder enc(buf);
        enc.AddCode(1021);
        enc.AddText(tooLong.c_str());
        EXPECT_EQ(enc.Length(), 4u);
        EXPECT_EQ(enc.Finish(), 6);
        EXPECT_STREQ(buf, "1021\r\n");
    }
}

TEST(FieldEncoder, NonTextFieldThatDoesNotFitFailsTheLine) {
    char buf[16];
    FieldEncoder enc(buf, sizeof buf);
    enc.AddCode(1022);
    enc.AddInt(123456789L);  // line of 14 chars + NUL in 16 bytes
    EXPECT_FALSE(enc.Failed());
    enc.AddInt(1);  // no room
    EXPECT_TRUE(enc.Failed());
    enc.AddText("x");  // ignored once failed
    EXPECT_EQ(enc.Finish(), -1);
    EXPECT_STREQ(buf, "");
}

TEST(FieldEncoder, UnwritablePriceFailsTheLine) {
    char buf[64];
    FieldEncoder enc(buf, sizeof buf);
    enc.AddCode(1021);
    enc.AddPrice(1e300);
    EXPECT_EQ(enc.Finish(), -1);
}

TEST(FieldEncoder, ZeroCapacityNeverWrites) {
    char guard = 'g';
    FieldEncoder enc(&guard, 0);
    enc.AddCode(1);
    EXPECT_EQ(enc.Finish(), -1);
    EXPECT_EQ(guard, 'g');
}

}  // namespace
}  // namespace TALVOAPI
