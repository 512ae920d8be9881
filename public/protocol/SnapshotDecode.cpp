// The UDP snapshot decoder (see SnapshotDecode.h). Reads every field with memcpy at its
// offset; never casts the datagram to a structure.
#include "public/protocol/SnapshotDecode.h"

#include <cstdint>
#include <cstring>
#include <ctime>

#include "public/protocol/UdpSnapshotLayout.h"

namespace TALVOAPI {

namespace {

// Only the last two decimal digits are written, e.g. 7 gives "07" and 125 gives "25".
void twoDigits(char* out, int value) {
    out[0] = static_cast<char>('0' + value / 10 % 10);
    out[1] = static_cast<char>('0' + value % 10);
}

// Writes nine bytes, "HH:MM:SS" and a terminator, e.g. 9, 30, 5 gives "09:30:05".
void writeClock(char* out, int hours, int minutes, int seconds) {
    twoDigits(out, hours);
    out[2] = ':';
    twoDigits(out + 3, minutes);
    out[5] = ':';
    twoDigits(out + 6, seconds);
    out[8] = '\0';
}

}  // namespace

bool SnapshotAcceptable(const char* data, size_t length) noexcept {
    // The && chain reads the length field only after length is known to be 287.
    return data != nullptr && length == kSnapshotSize &&
           ReadSnapshotInt32(data, kSnapshotLengthAt) == static_cast<int32_t>(kSnapshotSize) &&
           data[kSnapshotFlagAt] != 0;
}

void DecodeSnapshotKeys(const char* data, TALVODepthMarketDataField* out) noexcept {
    // Zero-initialised and only two bytes copied, so the code is NUL-ended whatever byte 11 holds.
    char code[kSnapshotExchangeSize] = {};
    std::memcpy(code, data + kSnapshotExchangeAt, kSnapshotExchangeSize - 1);
    const char* name = SnapshotExchangeName(code);
    // Cleared first because the name is copied without its terminator.
    std::memset(out->exchangeID, 0, sizeof out->exchangeID);
    if (name != nullptr) std::memcpy(out->exchangeID, name, std::strlen(name));

    const char* id = data + kSnapshotInstrumentAt;
    // With no zero byte in the 31-byte field, all 31 are copied and the terminator lands at index
    // 31.
    const size_t idLength = strnlen(id, kSnapshotInstrumentSize);
    std::memcpy(out->instrumentID, id, idLength);
    out->instrumentID[idLength] = '\0';
}

void DecodeSnapshotBody(const char* data, TALVODepthMarketDataField* out) noexcept {
    const int32_t time = ReadSnapshotInt32(data, kSnapshotTimeAt);
    if (time < 0) {
        writeClock(out->UpdateTime, 0, 0, 0);
        out->UpdateMillisec = 0;
    } else if (time <= kSnapshotMaxClockValue) {
        // 93005123 gives hours 9, minutes 930 % 100 = 30, seconds 93005 % 100 = 5: "09:30:05" and
        // 123 ms.
        writeClock(out->UpdateTime, time / 10000000 % 100, time / 100000 % 100, time / 1000 % 100);
        out->UpdateMillisec = time % 1000;
    } else {
        const time_t seconds = static_cast<time_t>(time);
        struct tm local;
        // Zeroed so a failing localtime_r leaves "00:00:00".
        std::memset(&local, 0, sizeof local);
        localtime_r(&seconds, &local);
        writeClock(out->UpdateTime, local.tm_hour, local.tm_min, local.tm_sec);
        out->UpdateMillisec = 0;
    }
    // Doubles are copied as raw bytes; the int32 values are widened to long or int.
    for (const auto& f : kSnapshotDoubles) std::memcpy(&(out->*f.member), data + f.offset, 8);
    for (const auto& f : kSnapshotLongs) out->*f.member = ReadSnapshotInt32(data, f.offset);
    for (const auto& f : kSnapshotInts) out->*f.member = ReadSnapshotInt32(data, f.offset);
}

bool DecodeUdpSnapshot(const char* data, size_t length, const char* tradingDay,
                       TALVODepthMarketDataField* out) noexcept {
    // Checked before any write, so *out stays untouched on false.
    if (!SnapshotAcceptable(data, length)) return false;
    std::memset(out, 0, sizeof *out);
    if (tradingDay != nullptr) {
        // The copy is capped one below the member size, so the zeroed last byte stays as
        // terminator.
        std::memcpy(out->tradingDay, tradingDay, strnlen(tradingDay, sizeof out->tradingDay - 1));
    }
    DecodeSnapshotKeys(data, out);
    DecodeSnapshotBody(data, out);
    return true;
}

}  // namespace TALVOAPI
