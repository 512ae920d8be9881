// Decoding and encoding whole lines through compile-time layouts.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "public/wire/LayoutCodec.h"

namespace TALVOAPI {
namespace {

// fourth and flag get non-zero presets from kStatusLayout, so the tests can tell a member the line
// never reached from one that was set to zero.
struct StatusRecord {
    int first;
    long second;
    short third;
    int fourth;  // preset to -1
    char flag;   // preset to '0'
};

// The preset runs before any field is read; members without one, such as first and third, come out
// zero when the line lacks their field.
constexpr auto kStatusLayout =
    MakeLayout<StatusRecord>(TALVO_FIELD(StatusRecord, first), TALVO_FIELD(StatusRecord, second),
                             TALVO_FIELD(StatusRecord, third), TALVO_FIELD(StatusRecord, fourth),
                             TALVO_FIELD(StatusRecord, flag))
        .WithPreset([](StatusRecord* r) {
            r->fourth = -1;
            r->flag = '0';
        });

// Each char array is a text field as wide as the array, so instrumentID holds at most 63
// characters and its NUL.
struct OrderRecord {
    char accountID[13];
    long localOrderID;
    char instrumentID[64];
    double insertPrice;
    long long orderAmount;
    short buySellType;
    int openCloseType;
    char orderProperty;
    char customCategory[32];
    double profitLossPrice;
};

// Wire order differs from member order on purpose.
constexpr auto kOrderLayout = MakeLayout<OrderRecord>(
    TALVO_FIELD(OrderRecord, accountID), TALVO_FIELD(OrderRecord, localOrderID),
    TALVO_FIELD(OrderRecord, instrumentID), TALVO_FIELD(OrderRecord, insertPrice),
    TALVO_FIELD(OrderRecord, orderAmount), TALVO_FIELD(OrderRecord, buySellType),
    TALVO_FIELD(OrderRecord, openCloseType), TALVO_FIELD(OrderRecord, orderProperty),
    TALVO_FIELD(OrderRecord, customCategory), TALVO_FIELD(OrderRecord, profitLossPrice));

// There is one entry per TALVO_FIELD; a char[64] member maps to a text field of width 64, and long
// long maps to the long kind.
static_assert(decltype(kOrderLayout)::kEntries == 10);
static_assert(WireField<&OrderRecord::instrumentID>::kKind == WireKind::kText);
static_assert(WireField<&OrderRecord::instrumentID>::kWidth == 64);
static_assert(WireField<&OrderRecord::orderAmount>::kKind == WireKind::kLong);

// firstWireField is the index of the first field handed to the layout, the code field being index
// 0: 1 skips the code, 0 starts at it, and 3 also skips two data fields. The result counts the
// fields read for entries, empty ones included.
size_t Decode(const std::string& line, StatusRecord* r, size_t firstWireField = 1) {
    return DecodeLine(kStatusLayout, line.c_str(), line.size(), r, firstWireField);
}

TEST(DecodeLine, ShortLineKeepsPresetsOfMissingMembers) {
    StatusRecord r;
    // The trailing separator makes a third, empty field: it is counted and third reads it as 0,
    // while fourth and flag, never reached, keep their presets.
    EXPECT_EQ(Decode("25|7|-3|", &r), 3u);
    EXPECT_EQ(r.first, 7);
    EXPECT_EQ(r.second, -3);
    EXPECT_EQ(r.third, 0);
    EXPECT_EQ(r.fourth, -1);
    EXPECT_EQ(r.flag, '0');
}

TEST(DecodeLine, ResetsStaleValuesAndIgnoresExtraFields) {
    StatusRecord r;
    r.first = 99;
    r.second = 99;
    // Only five fields are read, one per entry; 123456789012 needs a 64-bit long.
    EXPECT_EQ(Decode("25|1|123456789012|-7|12|X|extra|more", &r), 5u);
    EXPECT_EQ(r.first, 1);
    EXPECT_EQ(r.second, 123456789012L);
    EXPECT_EQ(r.third, -7);
    EXPECT_EQ(r.fourth, 12);
    EXPECT_EQ(r.flag, 'X');

    // Decoding starts from a reset: first drops from 1 to 0 although the line has no data field.
    EXPECT_EQ(Decode("25", &r), 0u);  // code only: everything at its preset
    EXPECT_EQ(r.first, 0);
    EXPECT_EQ(r.fourth, -1);
    EXPECT_EQ(r.flag, '0');

    // The empty fifth field is counted but leaves flag at its preset.
    EXPECT_EQ(Decode("25|5|6|7|8|", &r), 5u);  // empty char field: preset stays
    EXPECT_EQ(r.flag, '0');
}

TEST(DecodeLine, WithoutCodeFieldOrFromALaterField) {
    StatusRecord r;
    EXPECT_EQ(Decode("7|8|9", &r, 0), 3u);  // no code field
    EXPECT_EQ(r.first, 7);
    EXPECT_EQ(r.third, 9);
    // Index 3 skips "x" and "y", so "4" goes to first and "5" to second, and the count is 2.
    EXPECT_EQ(Decode("1023|x|y|4|5", &r, 3), 2u);  // first two data fields are not ours
    EXPECT_EQ(r.first, 4);
    EXPECT_EQ(r.second, 5);
    EXPECT_EQ(Decode("1023|x", &r, 3), 0u);
    EXPECT_EQ(r.fourth, -1);
}

TEST(DecodeFields, ContinuesFromAGivenEntryWithoutResetting) {
    // A handler decodes the first member by hand, the layout does the rest.
    const std::string line = "25|41|42|43";
    // Skip(1) drops the code and Next takes "41", stored as 41 + 1000 = 1041; DecodeFields then
    // starts at entry 1, second, with the scanner at "42".
    FieldScanner scanner(line.c_str(), line.size());
    scanner.Skip(1);
    StatusRecord r{};
    r.fourth = 5;
    FieldView f;
    ASSERT_TRUE(scanner.Next(&f));
    r.first = FieldToInt(f) + 1000;
    // There is no reset here: first keeps 1041 and fourth keeps 5 though the line ends after
    // third, and the two entries read are returned.
    EXPECT_EQ(DecodeFields(kStatusLayout, scanner, &r, 1), 2u);
    EXPECT_EQ(r.first, 1041);
    EXPECT_EQ(r.second, 42);
    EXPECT_EQ(r.third, 43);
    EXPECT_EQ(r.fourth, 5);  // not reset, line ended
}

struct SkipRecord {
    char a[4];
    char b[4];
};

constexpr auto kSkipLayout =
    MakeLayout<SkipRecord>(TALVO_FIELD(SkipRecord, a), TALVO_SKIP, TALVO_FIELD(SkipRecord, b));

TEST(DecodeLine, PlaceholderConsumesAFieldAndEncodesEmpty) {
    SkipRecord r;
    const std::string line = "9|ab|ignored|cd";
    // The placeholder's field is counted in the 3 and encoded as an empty field: "9|ab||cd\r\n" is
    // 10 characters without the NUL.
    EXPECT_EQ(DecodeLine(kSkipLayout, line.c_str(), line.size(), &r), 3u);
    EXPECT_STREQ(r.a, "ab");
    EXPECT_STREQ(r.b, "cd");
    char buf[64];
    EXPECT_EQ(EncodeLine(kSkipLayout, 9, r, buf, sizeof buf), 10);
    EXPECT_STREQ(buf, "9|ab||cd\r\n");
}

OrderRecord SampleOrder() {
    OrderRecord o{};
    std::strcpy(o.accountID, "000000123456");
    o.localOrderID = 11;
    std::strcpy(o.instrumentID, "cu1601");
    o.insertPrice = 3456.78;
    o.orderAmount = 22;
    o.buySellType = -1;
    o.openCloseType = 2;
    o.orderProperty = '6';
    std::strcpy(o.customCategory, "CUST");
    o.profitLossPrice = 12.5;
    return o;
}

TEST(EncodeLine, WritesWireOrderWithAppenderRules) {
    char buf[1024];
    const OrderRecord o = SampleOrder();
    // The double 3456.78 goes out as 3456.7800, the short -1 with its sign and the char '6' as one
    // character; the result is the length without the NUL.
    const int len = EncodeLine(kOrderLayout, 1021, o, buf, sizeof buf);
    const std::string expected = "1021|000000123456|11|cu1601|3456.7800|22|-1|2|6|CUST|12.5000\r\n";
    EXPECT_EQ(std::string(buf), expected);
    EXPECT_EQ(len, static_cast<int>(expected.size()));
}

TEST(EncodeLine, RoundTripsThroughDecode) {
    // The cases are a plain order, an all-zero record, extreme integers with a negative price and
    // the lowest short, and a full 63-character instrumentID with a '\0' orderProperty.
    OrderRecord cases[4] = {SampleOrder(), {}, SampleOrder(), SampleOrder()};
    cases[2].localOrderID = -9223372036854775807L;
    cases[2].orderAmount = 9223372036854775807LL;
    cases[2].insertPrice = -0.25;
    cases[2].buySellType = -32768;
    std::strcpy(cases[3].instrumentID, std::string(63, 'i').c_str());  // full width
    cases[3].orderProperty = '\0';                                     // travels as an empty field

    for (const OrderRecord& in : cases) {
        char buf[1024];
        const int len = EncodeLine(kOrderLayout, 25, in, buf, sizeof buf);
        ASSERT_GT(len, 2);
        buf[len - 2] = '\0';  // the receive path hands lines over without "\r\n"
        OrderRecord out;
        // The 0x5a fill makes any member the decoder leaves unwritten fail below; the 10 requires
        // every entry to be read, the empty char field too.
        std::memset(&out, 0x5a, sizeof out);
        EXPECT_EQ(DecodeLine(kOrderLayout, buf, static_cast<size_t>(len - 2), &out), 10u) << buf;
        EXPECT_STREQ(out.accountID, in.accountID);
        EXPECT_EQ(out.localOrderID, in.localOrderID);
        EXPECT_STREQ(out.instrumentID, in.instrumentID);
        EXPECT_DOUBLE_EQ(out.insertPrice, in.insertPrice);
        EXPECT_EQ(out.orderAmount, in.orderAmount);
        EXPECT_EQ(out.buySellType, in.buySellType);
        EXPECT_EQ(out.openCloseType, in.openCloseType);
        EXPECT_EQ(out.orderProperty, in.orderProperty);
        EXPECT_STREQ(out.customCategory, in.customCategory);
        EXPECT_DOUBLE_EQ(out.profitLossPrice, in.profitLossPrice);
    }
}

TEST(EncodeLine, UnterminatedTextIsCutAsDecodingKeepsItAndSmallBufferFails) {
    OrderRecord o = SampleOrder();
    // Of 13 'A' with no NUL, 12 are written, the same cut the decoder makes at width 13: "1021|",
    // 12 letters and "|" make the 18 checked.
    std::memset(o.accountID, 'A', sizeof o.accountID);  // no NUL inside the member
    char buf[1024];
    ASSERT_GT(EncodeLine(kOrderLayout, 1021, o, buf, sizeof buf), 0);
    EXPECT_EQ(std::string(buf).substr(0, 18), "1021|AAAAAAAAAAAA|");  // width 13 keeps 12

    char small[20];
    // The sample line needs more than 19 characters, so the line fails with -1 and the buffer
    // holds an empty string.
    EXPECT_EQ(EncodeLine(kOrderLayout, 1021, SampleOrder(), small, sizeof small), -1);
    EXPECT_STREQ(small, "");
}

// The slot walkers and the inline codecs (used on the hot paths) must agree byte for byte,
// on every kind of member, on skipped fields, on short lines and on unterminated text.
template <class L>
void ExpectInlineAgrees(const L& layout, const typename L::Record& rec, const std::string& line) {
    char slotBuf[1024];
    char inlineBuf[1024];
    const int slotLen = EncodeLine(layout, 7, rec, slotBuf, sizeof slotBuf);
    const int inlineLen = EncodeLineInline(layout, 7, rec, inlineBuf, sizeof inlineBuf);
    ASSERT_EQ(slotLen, inlineLen);
    EXPECT_EQ(std::string(slotBuf, slotLen), std::string(inlineBuf, inlineLen));

    typename L::Record bySlots;
    typename L::Record byInline;
    // memcmp covers the whole record, padding included, so both decoders must write the same bytes
    // and leave the same ones at 0x5a.
    std::memset(&bySlots, 0x5a, sizeof bySlots);
    std::memset(&byInline, 0x5a, sizeof byInline);
    EXPECT_EQ(DecodeLine(layout, line.c_str(), line.size(), &bySlots),
              DecodeLineInline(layout, line.c_str(), line.size(), &byInline))
        << line;
    EXPECT_EQ(0, std::memcmp(&bySlots, &byInline, sizeof bySlots)) << line;
}

TEST(InlineCodec, AgreesWithTheSlotWalker) {
    OrderRecord unterminated = SampleOrder();
    std::memset(unterminated.accountID, 'A', sizeof unterminated.accountID);
    unterminated.orderProperty = '\0';
    // These cover a full order, a 40-character text too wide for accountID, a long beyond 32 bits,
    // a short field beyond the range of short, fields after a placeholder, and a code-only line.
    ExpectInlineAgrees(kOrderLayout, SampleOrder(),
                       "1021|000000123456|11|cu1601|3456.78|22|-1|2|6|CUST|12.5");
    ExpectInlineAgrees(kOrderLayout, unterminated, "1021|" + std::string(40, 'x') + "|7|i");
    ExpectInlineAgrees(kStatusLayout, StatusRecord{1, 2, 3, 4, 'x'}, "5|1|9999999999|70000");
    ExpectInlineAgrees(kSkipLayout, SkipRecord{"ab", "cd"}, "9|ab|ignored|cd|extra");
    ExpectInlineAgrees(kSkipLayout, SkipRecord{"", ""}, "9");
}

}  // namespace
}  // namespace TALVOAPI
