// The md front's market-data line (1015) described once: the library decodes it into the
// reused snapshot, the simulator encodes its feed from the same layout. Constant data and
// inline functions; any thread. Decoding allocates nothing.
#pragma once

#include <cstddef>
#include <cstdlib>
#include <cstring>

#include "public/protocol/MessageCodes.h"
#include "public/wire/LayoutCodec.h"
#include "public/wire/MessageLayout.h"
#include "talvo/TALVOApiStruct.h"

namespace TALVOAPI {

using MdSnapshot = TALVODepthMarketDataField;

// Fields 1 to 26 after the code. Field 17 carries "HH:MM:SS.mmm" and is split after decoding.
constexpr auto kMarketDataLayout =
    MakeLayout<MdSnapshot>(TALVO_SKIP,                                   // 1
                           TALVO_FIELD(MdSnapshot, instrumentID),        // 2
                           TALVO_FIELD(MdSnapshot, tradingDay),          // 3
                           TALVO_FIELD(MdSnapshot, exchangeID),          // 4
                           TALVO_FIELD(MdSnapshot, lastPrice),           // 5
                           TALVO_FIELD(MdSnapshot, preSettlementPrice),  // 6
                           TALVO_FIELD(MdSnapshot, preClosePrice),       // 7
                           TALVO_FIELD(MdSnapshot, preOpenInterest),     // 8
                           TALVO_FIELD(MdSnapshot, openPrice),           // 9
                           TALVO_FIELD(MdSnapshot, highestPrice),        // 10
                           TALVO_FIELD(MdSnapshot, lowestPrice),         // 11
                           TALVO_FIELD(MdSnapshot, Volume),              // 12
                           TALVO_FIELD(MdSnapshot, turnover),            // 13
                           TALVO_FIELD(MdSnapshot, openInterest),        // 14
                           TALVO_FIELD(MdSnapshot, closePrice),          // 15
                           TALVO_FIELD(MdSnapshot, settlementPrice),     // 16
                           TALVO_FIELD(MdSnapshot, UpdateTime),          // 17
                           TALVO_SKIP,                                   // 18
                           TALVO_FIELD(MdSnapshot, BidPrice1),           // 19
                           TALVO_FIELD(MdSnapshot, BidVolume1),          // 20
                           TALVO_FIELD(MdSnapshot, AskPrice1),           // 21
                           TALVO_FIELD(MdSnapshot, AskVolume1),          // 22
                           TALVO_FIELD(MdSnapshot, extraPrice),          // 23
                           TALVO_FIELD(MdSnapshot, upperLimitPrice),     // 24
                           TALVO_FIELD(MdSnapshot, lowerLimitPrice),     // 25
                           TALVO_FIELD(MdSnapshot, ZephraTime));         // 26

// Decodes a 1015 line (NUL-terminated at line[length], without "\r\n") into *snapshot, which
// is zeroed first. False when the line ends before field 26 (nothing must be raised then).
inline bool DecodeMarketDataLine(const char* line, size_t length, MdSnapshot* snapshot) noexcept {
    if (DecodeLineInline(kMarketDataLayout, line, length, snapshot) < kMarketDataLayout.kEntries) {
        return false;
    }
    // "HH:MM:SS.mmm": the time keeps eight characters, the milliseconds follow the dot.
    char* time = snapshot->UpdateTime;
    if (std::strlen(time) > 9) snapshot->UpdateMillisec = std::atoi(time + 9);
    time[8] = '\0';
    return true;
}

// The simulator's side (its feed's hot path): writes a 1015 line for the snapshot, whose
// UpdateTime holds the whole "HH:MM:SS.mmm" text. Returns the length (with "\r\n") or -1 when it
// does not fit.
inline int EncodeMarketDataLine(const MdSnapshot& snapshot, char* buffer,
                                size_t capacity) noexcept {
    return EncodeLineInline(kMarketDataLayout, md_code::kMarketData, snapshot, buffer, capacity);
}

}  // namespace TALVOAPI
