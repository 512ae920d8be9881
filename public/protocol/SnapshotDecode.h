// Decoding of the binary UDP market-data snapshot (layout in public/protocol/
// UdpSnapshotLayout.h) into the md record. No socket, no allocation, no shared state: the md
// library's datagram receiver calls it for every datagram on its own thread, the simulator's
// replay for the datagrams of a capture; any thread may.
#pragma once

#include <cstddef>

#include "talvo/TALVOApiStruct.h"

namespace TALVOAPI {

// True for a datagram worth decoding: exactly 287 bytes, a length field of 287, byte 4 not 0.
bool SnapshotAcceptable(const char* data, size_t length) noexcept;

// The exchange and instrument of an acceptable datagram (what the subscription filter looks
// at). An unknown exchange code leaves exchangeID empty.
void DecodeSnapshotKeys(const char* data, TALVODepthMarketDataField* out) noexcept;

// The time and the numbers of an acceptable datagram. A time value of at most 999999999 is
// HHMMSSmmm; a larger one is seconds since 1970-01-01 UTC, shown as local time with
// UpdateMillisec 0. A negative value gives "00:00:00" and 0.
void DecodeSnapshotBody(const char* data, TALVODepthMarketDataField* out) noexcept;

// The whole record: keys, body and tradingDay (at most 12 characters; null leaves it empty).
// Members the snapshot does not carry are zeroed. False (and *out untouched) for a datagram
// that is not acceptable.
bool DecodeUdpSnapshot(const char* data, size_t length, const char* tradingDay,
                       TALVODepthMarketDataField* out) noexcept;

}  // namespace TALVOAPI
