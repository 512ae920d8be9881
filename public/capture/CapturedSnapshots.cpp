// Decoding the snapshots of a captured md record (see CapturedSnapshots.h).
#include "public/capture/CapturedSnapshots.h"

#include <cstring>

#include "public/protocol/MarketDataLayout.h"
#include "public/protocol/MessageCodes.h"
#include "public/protocol/SnapshotDecode.h"
#include "public/wire/TerminatedLine.h"

namespace TALVOAPI {

namespace {

using talvo::capture::Direction;
using talvo::capture::Kind;
using talvo::capture::Library;
using talvo::capture::Record;

// Reuses the Record's code() on a probe that holds only the line, so the code is read the same way
// readers of captures read it.
bool isMarketDataLine(const char* line, size_t length) {
    Record probe;
    probe.data = line;
    probe.length = length;
    return probe.code() == md_code::kMarketData;
}

class Decoding {
  public:
    Decoding(TALVODepthMarketDataField* out, size_t capacity) : out_(out), capacity_(capacity) {}

    // One line: counted when it is a 1015 line that decodes.
    void line(const char* text, size_t length) {
        if (!isMarketDataLine(text, length)) return;
        // The decoder is given a terminated copy through c_str(), not the record's bytes.
        const TerminatedLine copy(text, length);
        TALVODepthMarketDataField snapshot;
        if (!DecodeMarketDataLine(copy.c_str(), copy.length(), &snapshot)) {
            ++undecodable_;
            return;
        }
        // Lines past the capacity are still counted, so the caller learns how many the record
        // holds.
        if (count_ < capacity_) out_[count_] = snapshot;
        ++count_;
    }
    // The lines of a unicast datagram, each ended by "\r\n".
    void lines(const char* data, size_t length) {
        size_t start = 0;
        // Only lines ended by "\r\n" are decoded. Whatever follows the last "\r\n" is left out.
        while (start < length) {
            const void* end = ::memmem(data + start, length - start, "\r\n", 2);
            if (end == nullptr) break;
            const size_t lineLength = static_cast<const char*>(end) - (data + start);
            line(data + start, lineLength);
            start += lineLength + 2;
        }
    }
    // A binary datagram holds one snapshot. It is decoded only when there is room, but the count
    // is 1 either way.
    void binary(const char* data, size_t length) {
        if (capacity_ > 0) DecodeUdpSnapshot(data, length, nullptr, out_);
        count_ = 1;
    }

    size_t count() const { return count_; }
    size_t undecodable() const { return undecodable_; }

  private:
    TALVODepthMarketDataField* out_;
    size_t capacity_;
    size_t count_ = 0;
    size_t undecodable_ = 0;
};

}  // namespace

size_t DecodeCapturedSnapshots(const Record& record, TALVODepthMarketDataField* out,
                               size_t capacity, size_t* undecodable) {
    if (undecodable != nullptr) *undecodable = 0;
    // With no output array nothing is written, but the count is still returned.
    if (out == nullptr) capacity = 0;
    if (record.library != Library::kMd || record.direction != Direction::kIn ||
        (record.data == nullptr && record.length > 0)) {
        return 0;
    }
    Decoding decoding(out, capacity);
    if (record.kind == Kind::kLine) {
        decoding.line(record.data, record.length);
    } else if (record.kind == Kind::kDatagram) {
        // SnapshotAcceptable decides whether the datagram is a binary snapshot or text lines.
        // Kinds other than line and datagram return 0.
        if (SnapshotAcceptable(record.data, record.length)) {
            decoding.binary(record.data, record.length);
        } else {
            decoding.lines(record.data, record.length);
        }
    }
    if (undecodable != nullptr) *undecodable = decoding.undecodable();
    return decoding.count();
}

}  // namespace TALVOAPI
