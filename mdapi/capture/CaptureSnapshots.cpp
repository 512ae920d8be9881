// talvo::capture::decodeSnapshots (talvo/TALVOCaptureDecode.h): the md library's own
// decoders read captured 1015 lines and datagrams.
#include <cstring>

#include "public/protocol/MarketDataLayout.h"
#include "public/protocol/MessageCodes.h"
#include "public/protocol/SnapshotDecode.h"
#include "public/wire/TerminatedLine.h"
#include "talvo/TALVOCaptureDecode.h"

namespace talvo {
namespace capture {

namespace {

using TALVOAPI::TerminatedLine;

bool isMarketDataLine(const char* line, size_t length) {
    Record probe;
    probe.data = line;
    probe.length = length;
    return probe.code() == TALVOAPI::md_code::kMarketData;
}

// Decodes one line into out[count] when it is a 1015 line that decodes and there is room;
// returns whether it counts.
bool takeLine(const char* line, size_t length, TALVODepthMarketDataField* out, size_t capacity,
              size_t count) {
    if (!isMarketDataLine(line, length)) return false;
    const TerminatedLine copy(line, length);
    TALVODepthMarketDataField snapshot;
    if (!TALVOAPI::DecodeMarketDataLine(copy.c_str(), copy.length(), &snapshot)) return false;
    if (count < capacity) out[count] = snapshot;
    return true;
}

// The lines of a unicast datagram, each ended by "\r\n"; the tail after the last one is
// forgotten, as the receiver forgets it.
size_t takeDatagramLines(const char* data, size_t length, TALVODepthMarketDataField* out,
                         size_t capacity) {
    size_t count = 0;
    size_t start = 0;
    while (start < length) {
        const void* end = ::memmem(data + start, length - start, "\r\n", 2);
        if (end == nullptr) break;
        const size_t lineLength = static_cast<const char*>(end) - (data + start);
        if (takeLine(data + start, lineLength, out, capacity, count)) ++count;
        start += lineLength + 2;
    }
    return count;
}

}  // namespace

size_t decodeSnapshots(const Record& record, TALVODepthMarketDataField* out, size_t capacity) {
    if (out == nullptr) capacity = 0;
    if (record.library != Library::kMd || record.direction != Direction::kIn ||
        (record.data == nullptr && record.length > 0)) {
        return 0;
    }
    if (record.kind == Kind::kLine) {
        return takeLine(record.data, record.length, out, capacity, 0) ? 1 : 0;
    }
    if (record.kind != Kind::kDatagram) return 0;
    if (TALVOAPI::SnapshotAcceptable(record.data, record.length)) {
        if (capacity > 0) TALVOAPI::DecodeUdpSnapshot(record.data, record.length, nullptr, out);
        return 1;
    }
    return takeDatagramLines(record.data, record.length, out, capacity);
}

}  // namespace capture
}  // namespace talvo
