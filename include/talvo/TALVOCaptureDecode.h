// Decoding captured records (talvo/TALVOCapture.h) into the API records the libraries raise:
// market-data snapshots through libtalvomdapi, order and trade returns through
// libtalvotraderapi, each with the same decoding as its callbacks. A program that reads
// captures with these links the library that exports the function it calls.
// Stateless; any thread; the records written belong to the caller.
#pragma once

#include <cstddef>

#include "talvo/TALVOApiExport.h"
#include "talvo/TALVOApiStruct.h"
#include "talvo/TALVOCapture.h"

namespace talvo {
namespace capture {

// Exported by libtalvomdapi. The market-data snapshots one record carries: a received
// 1015 line (kind line, direction in), a binary snapshot datagram (287 bytes), or the
// 1015 lines of a unicast datagram. Writes up to `capacity` into out; returns how many
// the record holds (0: none, also for anything that does not decode).
// A binary snapshot does not carry the trading day: its tradingDay is left empty. Only md
// records are read (a trader record gives 0); the unfinished tail of a unicast datagram and
// its lines of other codes are passed over, as the library does.
TALVO_EXPORT size_t decodeSnapshots(const Record& record, TALVODepthMarketDataField* out,
                                    size_t capacity);

// Exported by libtalvotraderapi. An order return (25) / a trade return (26) line received
// from the trade front; false for any other record or one that does not decode (a line
// that ends before the return's last field). The topic number that ends the line is not
// part of the record.
TALVO_EXPORT bool decodeOrderReturn(const Record& record, TALVOOrderRtnField* out);
TALVO_EXPORT bool decodeTradeReturn(const Record& record, TALVOMatchRtnField* out);

}  // namespace capture
}  // namespace talvo
