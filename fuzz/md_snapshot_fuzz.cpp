// Fuzz target: a datagram of the binary market-data snapshot. The input is decoded as it came
// (most lengths are refused) and again made acceptable (cut or padded to 287 bytes, with the
// length field and the flag set), so every input also reaches the field decoding. The texts
// of the record are then read to their ends. libFuzzer's single thread calls it.
#include <cstdint>
#include <cstring>

#include "public/protocol/SnapshotDecode.h"
#include "public/protocol/UdpSnapshotLayout.h"

namespace {

volatile size_t g_sink;

void readTexts(const TALVODepthMarketDataField& md) {
    g_sink = std::strlen(md.instrumentID) + std::strlen(md.exchangeID) +
             std::strlen(md.UpdateTime) + std::strlen(md.tradingDay);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    TALVODepthMarketDataField md;
    const char* bytes = reinterpret_cast<const char*>(data);
    if (TALVOAPI::DecodeUdpSnapshot(bytes, size, "20261214", &md)) readTexts(md);

    char datagram[TALVOAPI::kSnapshotSize] = {};
    std::memcpy(datagram, bytes, size < sizeof datagram ? size : sizeof datagram);
    const int32_t length = static_cast<int32_t>(TALVOAPI::kSnapshotSize);
    std::memcpy(datagram + TALVOAPI::kSnapshotLengthAt, &length, sizeof length);
    if (datagram[TALVOAPI::kSnapshotFlagAt] == 0) datagram[TALVOAPI::kSnapshotFlagAt] = 1;
    if (TALVOAPI::DecodeUdpSnapshot(datagram, sizeof datagram, nullptr, &md)) readTexts(md);
    return 0;
}
