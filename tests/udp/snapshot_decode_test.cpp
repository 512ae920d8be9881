// The binary UDP snapshot: every field decoded at its offset, both time encodings, the
// exchange codes, and the datagrams that must be ignored.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <ctime>
#include <string>

#include "public/protocol/SnapshotDecode.h"
#include "public/protocol/UdpSnapshotLayout.h"

namespace {

using namespace TALVOAPI;

// A datagram written byte by byte at the published offsets (not with the encoder).
struct Datagram {
    // The buffer is kSnapshotSize bytes, which the acceptance test expects to be 287, zeroed
    // before any field is written.
    char bytes[kSnapshotSize] = {};
    Datagram() {
        // Byte layout: the int length 287 at offset 0, a nonzero flag byte at 4, the time int at
        // 5, a 3-byte exchange code at 9 and the instrument from offset 12.
        putInt(0, 287);
        bytes[4] = 1;
        putInt(5, 93001500);
        std::memcpy(bytes + 9, "SQ", 3);
        std::strcpy(bytes + 12, "cu2601");
        const double doubles[] = {5001, 5002, 5003, 5004, 5005, 5006, 5007,
                                  5008, 5009, 5010, 5011, 5012, 5013, 5014};
        // Each double has a distinct value, 5001 upward, so a wrong offset shows as a wrong value.
        // The offsets run in the same order as the expectations in the first test, from
        // preSettlementPrice at 43 to AskPrice1 at 175.
        const size_t at[] = {43, 51, 59, 67, 75, 83, 99, 111, 119, 127, 135, 143, 167, 175};
        for (size_t i = 0; i < 14; ++i) std::memcpy(bytes + at[i], &doubles[i], 8);
        putInt(91, 700);
        putInt(95, 800);
        putInt(107, 900);
        putInt(183, 11);
        putInt(187, 12);
        // Filling the unread ranges with 0x7f makes any read of them visible in a decoded field.
        std::memset(bytes + 151, 0x7f, 16);  // not read
        std::memset(bytes + 191, 0x7f, 96);  // not read
    }
    // memcpy writes the int in host byte order.
    void putInt(size_t at, int32_t v) { std::memcpy(bytes + at, &v, 4); }
};

TEST(SnapshotDecode, EveryFieldAtItsOffset) {
    Datagram d;
    TALVODepthMarketDataField md;
    // Pre-filling with 0x55 exposes any field the decoder leaves unwritten.
    std::memset(&md, 0x55, sizeof md);
    ASSERT_TRUE(DecodeUdpSnapshot(d.bytes, sizeof d.bytes, "20261214", &md));
    EXPECT_STREQ(md.tradingDay, "20261214");
    EXPECT_STREQ(md.exchangeID, "SHFE");
    EXPECT_STREQ(md.instrumentID, "cu2601");
    // 93001500 splits into 09:30:01 and 500 milliseconds.
    EXPECT_STREQ(md.UpdateTime, "09:30:01");
    EXPECT_EQ(md.UpdateMillisec, 500);
    EXPECT_EQ(md.preSettlementPrice, 5001);
    EXPECT_EQ(md.settlementPrice, 5002);
    EXPECT_EQ(md.extraPrice, 5003);
    EXPECT_EQ(md.preClosePrice, 5004);
    EXPECT_EQ(md.closePrice, 5005);
    EXPECT_EQ(md.openPrice, 5006);
    EXPECT_EQ(md.lastPrice, 5007);
    EXPECT_EQ(md.turnover, 5008);
    EXPECT_EQ(md.upperLimitPrice, 5009);
    EXPECT_EQ(md.lowerLimitPrice, 5010);
    EXPECT_EQ(md.highestPrice, 5011);
    EXPECT_EQ(md.lowestPrice, 5012);
    EXPECT_EQ(md.BidPrice1, 5013);
    EXPECT_EQ(md.AskPrice1, 5014);
    EXPECT_EQ(md.preOpenInterest, 700);
    EXPECT_EQ(md.openInterest, 800);
    EXPECT_EQ(md.Volume, 900);
    EXPECT_EQ(md.BidVolume1, 11);
    EXPECT_EQ(md.AskVolume1, 12);
    // What the snapshot does not carry is zero, not left over.
    EXPECT_EQ(md.BidPrice2, 0);
    EXPECT_EQ(md.preDelta, 0);
    EXPECT_STREQ(md.ZephraTime, "");
}

TEST(SnapshotDecode, NegativeNumbersKeepTheirSign) {
    Datagram d;
    d.putInt(107, -5);
    d.putInt(183, -1);
    TALVODepthMarketDataField md;
    // Ints decode as signed values, and a null trading day gives an empty tradingDay.
    ASSERT_TRUE(DecodeUdpSnapshot(d.bytes, sizeof d.bytes, nullptr, &md));
    EXPECT_EQ(md.Volume, -5);
    EXPECT_EQ(md.BidVolume1, -1);
    EXPECT_STREQ(md.tradingDay, "");
}

TEST(SnapshotDecode, TimeEncodings) {
    struct Case {
        int32_t value;
        const char* time;
        int millis;
    };
    const Case cases[] = {
        {93001500, "09:30:01", 500},   // HHMMSSmmm without its leading zero
        {235959999, "23:59:59", 999},  // the last clock value of a day
        {0, "00:00:00", 0},
        {999999999, "99:99:99", 999},  // the largest value still read as a clock
        {-1, "00:00:00", 0},
    };
    // Each case decodes only the time int. -1 gives zeros, and 999999999 still splits as a clock
    // even though it is not a valid time.
    for (const Case& c : cases) {
        Datagram d;
        d.putInt(5, c.value);
        TALVODepthMarketDataField md;
        ASSERT_TRUE(DecodeUdpSnapshot(d.bytes, sizeof d.bytes, nullptr, &md));
        EXPECT_STREQ(md.UpdateTime, c.time) << c.value;
        EXPECT_EQ(md.UpdateMillisec, c.millis) << c.value;
    }

    // Above 999999999: seconds since the epoch, shown as local time without milliseconds.
    const int32_t epoch = 1797500000;  // 2026-12-18
    Datagram d;
    d.putInt(5, epoch);
    TALVODepthMarketDataField md;
    ASSERT_TRUE(DecodeUdpSnapshot(d.bytes, sizeof d.bytes, nullptr, &md));
    // The expected string comes from localtime_r on the same value, so the check holds in any time
    // zone.
    const time_t t = epoch;
    struct tm local;
    localtime_r(&t, &local);
    char want[16];
    std::snprintf(want, sizeof want, "%.2d:%.2d:%.2d", local.tm_hour, local.tm_min, local.tm_sec);
    EXPECT_STREQ(md.UpdateTime, want);
    EXPECT_EQ(md.UpdateMillisec, 0);
}

// A code starting with D is enough to map to DCE. S and Z codes must match both letters, and
// lowercase codes are not recognised.
TEST(SnapshotDecode, ExchangeCodes) {
    const std::pair<const char*, const char*> cases[] = {
        {"DL", "DCE"}, {"SQ", "SHFE"}, {"ZJ", "CFFEX"}, {"ZZ", "CZCE"}, {"SN", "INE"},
        {"DX", "DCE"},  // chosen by the first letter
        {"SX", ""},    {"ZX", ""},     {"XX", ""},      {"", ""},       {"sq", ""},
    };
    for (const auto& c : cases) {
        Datagram d;
        // The 3 code bytes are cleared first so that shorter codes end in a terminator.
        std::memset(d.bytes + 9, 0, 3);
        std::memcpy(d.bytes + 9, c.first, std::strlen(c.first));
        TALVODepthMarketDataField md;
        ASSERT_TRUE(DecodeUdpSnapshot(d.bytes, sizeof d.bytes, nullptr, &md));
        EXPECT_STREQ(md.exchangeID, c.second) << c.first;
    }
}

// A reused record (the receiver's) must not carry an exchange over to another instrument.
TEST(SnapshotDecode, UnknownCodeClearsTheReusedExchange) {
    // DecodeSnapshotKeys fills one record twice. The unknown code must reset exchangeID to empty
    // instead of leaving SHFE, while the instrument is replaced.
    TALVODepthMarketDataField md{};
    Datagram known;
    DecodeSnapshotKeys(known.bytes, &md);
    EXPECT_STREQ(md.exchangeID, "SHFE");
    Datagram unknown;
    std::memcpy(unknown.bytes + 9, "QQ", 3);
    std::strcpy(unknown.bytes + 12, "x1");
    DecodeSnapshotKeys(unknown.bytes, &md);
    EXPECT_STREQ(md.exchangeID, "");
    EXPECT_STREQ(md.instrumentID, "x1");
}

TEST(SnapshotDecode, InstrumentWithoutTerminatorStopsAtItsField) {
    Datagram d;
    // The 31 'A' fill the whole instrument field up to offset 43 with no terminator. The decoded
    // string must stop at 31 characters instead of running into the doubles.
    std::memset(d.bytes + 12, 'A', 31);
    TALVODepthMarketDataField md;
    ASSERT_TRUE(DecodeUdpSnapshot(d.bytes, sizeof d.bytes, nullptr, &md));
    EXPECT_EQ(std::string(md.instrumentID), std::string(31, 'A'));
}

TEST(SnapshotDecode, IgnoredDatagrams) {
    Datagram good;
    // A datagram is accepted only if the pointer is non-null, the given length is exactly 287, the
    // flag byte is nonzero and the length int at offset 0 is also 287.
    EXPECT_TRUE(SnapshotAcceptable(good.bytes, 287));
    EXPECT_FALSE(SnapshotAcceptable(good.bytes, 286));
    EXPECT_FALSE(SnapshotAcceptable(nullptr, 287));
    Datagram zeroFlag;
    zeroFlag.bytes[4] = 0;
    EXPECT_FALSE(SnapshotAcceptable(zeroFlag.bytes, 287));
    Datagram wrongLength;
    wrongLength.putInt(0, 286);
    EXPECT_FALSE(SnapshotAcceptable(wrongLength.bytes, 287));
    TALVODepthMarketDataField md;
    std::memset(&md, 0x55, sizeof md);
    EXPECT_FALSE(DecodeUdpSnapshot(zeroFlag.bytes, 287, nullptr, &md));
    // A refused decode leaves the record as it was, so Volume still holds the 0x55 fill.
    EXPECT_EQ(md.Volume, 0x5555555555555555L);  // untouched
}

// Decoding and then encoding with the same code and time must give the original bytes once the
// unread ranges are zeroed.
TEST(SnapshotDecode, EncoderRoundTrip) {
    Datagram d;
    TALVODepthMarketDataField md;
    ASSERT_TRUE(DecodeUdpSnapshot(d.bytes, sizeof d.bytes, nullptr, &md));
    char encoded[kSnapshotSize];
    EncodeUdpSnapshot(md, "SQ", 93001500, encoded);
    // Equal except for the unread parts, which the encoder leaves zero.
    std::memset(d.bytes + 151, 0, 16);
    std::memset(d.bytes + 191, 0, 96);
    EXPECT_EQ(std::memcmp(encoded, d.bytes, kSnapshotSize), 0);
}

}  // namespace
