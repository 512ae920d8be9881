// The binary market-data snapshot of the UDP broadcast and multicast feeds, described once:
// the library decodes datagrams with it (public/protocol/SnapshotDecode), the simulator and the
// benchmarks encode them with it. Constant data and inline functions; any thread; nothing
// allocates. Integers and doubles are little-endian (the machine's order), unpadded.
//
//   0        4  5        9     12                               43
//   +--------+--+--------+-----+--------------------------------+
//   | length |on| time   |exch | instrument ID (31, NUL-ended)  |
//   +--------+--+--------+-----+--------------------------------+
//   43 preSettle | 51 settle | 59 extra | 67 preClose | 75 close | 83 open      (doubles)
//   91 preOpenInterest | 95 openInterest                                          (int32)
//   99 last (double) | 107 volume (int32) | 111 turnover | 119 upper | 127 lower
//   135 high | 143 low (doubles) | 151..166 not read (16)
//   167 bid | 175 ask (doubles) | 183 bidVolume | 187 askVolume (int32)
//   191..286 not read (96)                                                       = 287 bytes
//
// length: must be 287. on: must not be 0. time: HHMMSSmmm when at most 999999999, else
// seconds since 1970-01-01 UTC. exch: two letters and a zero byte.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "talvo/TALVOApiStruct.h"

namespace TALVOAPI {

constexpr size_t kSnapshotSize = 287;
constexpr size_t kSnapshotLengthAt = 0;
constexpr size_t kSnapshotFlagAt = 4;
constexpr size_t kSnapshotTimeAt = 5;
constexpr size_t kSnapshotExchangeAt = 9;
constexpr size_t kSnapshotExchangeSize = 3;
constexpr size_t kSnapshotInstrumentAt = 12;
constexpr size_t kSnapshotInstrumentSize = 31;
// The largest time value read as HHMMSSmmm; above it, seconds since the epoch.
constexpr int32_t kSnapshotMaxClockValue = 999999999;

template <class T>
struct SnapshotNumber {
    size_t offset;
    T TALVODepthMarketDataField::*member;
};

// The doubles, in wire order.
constexpr SnapshotNumber<double> kSnapshotDoubles[] = {
    {43, &TALVODepthMarketDataField::preSettlementPrice},
    {51, &TALVODepthMarketDataField::settlementPrice},
    {59, &TALVODepthMarketDataField::extraPrice},
    {67, &TALVODepthMarketDataField::preClosePrice},
    {75, &TALVODepthMarketDataField::closePrice},
    {83, &TALVODepthMarketDataField::openPrice},
    {99, &TALVODepthMarketDataField::lastPrice},
    {111, &TALVODepthMarketDataField::turnover},
    {119, &TALVODepthMarketDataField::upperLimitPrice},
    {127, &TALVODepthMarketDataField::lowerLimitPrice},
    {135, &TALVODepthMarketDataField::highestPrice},
    {143, &TALVODepthMarketDataField::lowestPrice},
    {167, &TALVODepthMarketDataField::BidPrice1},
    {175, &TALVODepthMarketDataField::AskPrice1},
};
// The int32 values the record holds as long.
constexpr SnapshotNumber<long> kSnapshotLongs[] = {
    {91, &TALVODepthMarketDataField::preOpenInterest},
    {95, &TALVODepthMarketDataField::openInterest},
    {107, &TALVODepthMarketDataField::Volume},
};
// The int32 values the record holds as int.
constexpr SnapshotNumber<int> kSnapshotInts[] = {
    {183, &TALVODepthMarketDataField::BidVolume1},
    {187, &TALVODepthMarketDataField::AskVolume1},
};

namespace snapshot_check {

// Every number lies inside the datagram, after the instrument and clear of the unread gap.
template <class T, size_t N>
constexpr bool inside(const SnapshotNumber<T> (&table)[N], size_t width) {
    for (size_t i = 0; i < N; ++i) {
        const size_t at = table[i].offset;
        if (at < kSnapshotInstrumentAt + kSnapshotInstrumentSize) return false;
        if (at + width > 151 && at < 167) return false;
        if (at + width > 191) return false;
    }
    return true;
}

// No two numbers share a byte.
constexpr bool overlaps(size_t a, size_t aw, size_t b, size_t bw) {
    return a < b + bw && b < a + aw;
}
template <class T, class U, size_t N, size_t M>
constexpr bool disjoint(const SnapshotNumber<T> (&x)[N], size_t xw, const SnapshotNumber<U> (&y)[M],
                        size_t yw, bool same) {
    for (size_t i = 0; i < N; ++i) {
        for (size_t j = same ? i + 1 : 0; j < M; ++j) {
            if (overlaps(x[i].offset, xw, y[j].offset, yw)) return false;
        }
    }
    return true;
}

}  // namespace snapshot_check

static_assert(kSnapshotFlagAt == kSnapshotLengthAt + 4, "length is an int32");
static_assert(kSnapshotTimeAt == kSnapshotFlagAt + 1, "the flag is one byte");
static_assert(kSnapshotExchangeAt == kSnapshotTimeAt + 4, "time is an int32");
static_assert(kSnapshotInstrumentAt == kSnapshotExchangeAt + kSnapshotExchangeSize, "exchange");
static_assert(kSnapshotInstrumentAt + kSnapshotInstrumentSize == 43, "numbers start at 43");
static_assert(kSnapshotDoubles[0].offset == 43 && kSnapshotDoubles[13].offset == 175, "doubles");
static_assert(kSnapshotInts[1].offset + 4 == 191, "the unread tail starts at 191");
static_assert(191 + 96 == kSnapshotSize, "a snapshot is 287 bytes");
static_assert(snapshot_check::inside(kSnapshotDoubles, 8) &&
                  snapshot_check::inside(kSnapshotLongs, 4) &&
                  snapshot_check::inside(kSnapshotInts, 4),
              "numbers inside the read part");
static_assert(snapshot_check::disjoint(kSnapshotDoubles, 8, kSnapshotDoubles, 8, true) &&
                  snapshot_check::disjoint(kSnapshotDoubles, 8, kSnapshotLongs, 4, false) &&
                  snapshot_check::disjoint(kSnapshotDoubles, 8, kSnapshotInts, 4, false) &&
                  snapshot_check::disjoint(kSnapshotLongs, 4, kSnapshotLongs, 4, true) &&
                  snapshot_check::disjoint(kSnapshotLongs, 4, kSnapshotInts, 4, false) &&
                  snapshot_check::disjoint(kSnapshotInts, 4, kSnapshotInts, 4, true),
              "no two numbers share a byte");
static_assert(sizeof(double) == 8 && sizeof(int32_t) == 4, "wire widths");

// The exchanges of the feed: the two-letter code, the name in records and its subscription bit.
struct SnapshotExchange {
    char code[3];
    const char* name;
};
constexpr SnapshotExchange kSnapshotExchanges[] = {
    {"DL", "DCE"}, {"SQ", "SHFE"}, {"ZJ", "CFFEX"}, {"ZZ", "CZCE"}, {"SN", "INE"},
};

// The record's exchange name for a code: "D" by its first letter, "Z" and "S" codes by both;
// null for any other code.
inline const char* SnapshotExchangeName(const char* code) noexcept {
    if (code[0] == 'D') return "DCE";
    if (code[0] != 'Z' && code[0] != 'S') return nullptr;
    for (const SnapshotExchange& e : kSnapshotExchanges) {
        if (e.code[0] == code[0] && e.code[1] == code[1]) return e.name;
    }
    return nullptr;
}

// The code of an exchange name ("SHFE" -> "SQ"); null when the feed has none for it.
inline const char* SnapshotExchangeCode(const char* name) noexcept {
    for (const SnapshotExchange& e : kSnapshotExchanges) {
        if (std::strcmp(e.name, name) == 0) return e.code;
    }
    return nullptr;
}

inline int32_t ReadSnapshotInt32(const char* data, size_t at) noexcept {
    int32_t v;
    std::memcpy(&v, data + at, sizeof v);
    return v;
}

// Encodes one snapshot into out[kSnapshotSize] (the unread parts zero): the numbers of
// `record`, its instrument ID (at most 30 characters), the exchange code and the time value.
inline void EncodeUdpSnapshot(const TALVODepthMarketDataField& record, const char* exchangeCode,
                              int32_t timeValue, char* out) noexcept {
    std::memset(out, 0, kSnapshotSize);
    const int32_t length = static_cast<int32_t>(kSnapshotSize);
    std::memcpy(out + kSnapshotLengthAt, &length, 4);
    out[kSnapshotFlagAt] = 1;
    std::memcpy(out + kSnapshotTimeAt, &timeValue, 4);
    if (exchangeCode != nullptr) {
        std::memcpy(out + kSnapshotExchangeAt, exchangeCode,
                    strnlen(exchangeCode, kSnapshotExchangeSize - 1));
    }
    std::memcpy(out + kSnapshotInstrumentAt, record.instrumentID,
                strnlen(record.instrumentID, kSnapshotInstrumentSize - 1));
    for (const auto& f : kSnapshotDoubles) std::memcpy(out + f.offset, &(record.*f.member), 8);
    for (const auto& f : kSnapshotLongs) {
        const int32_t v = static_cast<int32_t>(record.*f.member);
        std::memcpy(out + f.offset, &v, 4);
    }
    for (const auto& f : kSnapshotInts) {
        const int32_t v = static_cast<int32_t>(record.*f.member);
        std::memcpy(out + f.offset, &v, 4);
    }
}

}  // namespace TALVOAPI
