// Reading a capture file: the lines a front link received and sent, with their times, as an
// instance wrote them when capture was turned on ("capture=<dir>" in talvo_api.conf or the
// environment variable TALVO_CAPTURE). The format is described in docs/capture-format.md.
// Header only: a program reads captures without linking either library.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

namespace talvo {
namespace capture {

// The file starts with these 16 bytes: magic, version, header size, reserved.
constexpr char kMagic[8] = {'T', 'A', 'L', 'V', 'O', 'C', 'A', 'P'};
constexpr uint16_t kVersion = 1;
constexpr uint16_t kFileHeaderSize = 16;
// Each record: a 4-byte length of what follows it, then kRecordFixedSize bytes of fields,
// then the payload. All numbers are little-endian.
constexpr uint32_t kRecordFixedSize = 28;
// No payload is longer: a longer length means the file is damaged from there on.
constexpr uint32_t kMaxPayload = 1u << 20;

// kDatagram: a UDP datagram the md library accepted, its bytes as received.
enum class Kind : uint8_t { kLine = 0, kLost = 1, kDatagram = 2 };
enum class Direction : uint8_t { kIn = 0, kOut = 1 };
enum class Library : uint8_t { kTrader = 0, kMd = 1 };

struct Record {
    uint64_t monotonicNs = 0;  // CLOCK_MONOTONIC at capture
    uint64_t wallNs = 0;       // CLOCK_REALTIME at capture, since the epoch
    Kind kind = Kind::kLine;
    Direction direction = Direction::kIn;
    Library library = Library::kTrader;
    uint32_t instance = 0;       // the instance's number in its process, from 1
    uint32_t connection = 0;     // raised by every new connection of the instance
    const char* data = nullptr;  // kLine: the line without "\r\n"; kDatagram: its bytes.
                                 // Valid until the next read.
    size_t length = 0;
    uint64_t lost = 0;  // kLost: how many lines did not fit at this place

    // The message code: the line's first field, -1 when it has none (and for a datagram).
    long code() const {
        if (kind != Kind::kLine) return -1;
        long value = 0;
        size_t i = 0;
        for (; i < length && data[i] >= '0' && data[i] <= '9'; ++i)
            value = value * 10 + (data[i] - '0');
        return i == 0 || i > 9 ? -1 : value;
    }
};

// Reads one file from its start. A record cut short (the writer died in the middle of it)
// ends the file: everything before it reads normally.
class Reader {
  public:
    Reader() = default;
    ~Reader() { close(); }
    Reader(const Reader&) = delete;
    Reader& operator=(const Reader&) = delete;

    // False when the file cannot be opened or is not a capture of a known version; error()
    // says which.
    bool open(const char* path) {
        close();
        file_ = std::fopen(path, "rb");
        if (file_ == nullptr) return fail("cannot open the file");
        unsigned char header[kFileHeaderSize];
        if (std::fread(header, 1, sizeof header, file_) != sizeof header ||
            std::memcmp(header, kMagic, sizeof kMagic) != 0) {
            return fail("not a capture file");
        }
        const uint16_t version = static_cast<uint16_t>(header[8] | header[9] << 8);
        const uint16_t headerSize = static_cast<uint16_t>(header[10] | header[11] << 8);
        if (version != kVersion) return fail("unknown capture version");
        if (headerSize < kFileHeaderSize ||
            std::fseek(file_, static_cast<long>(headerSize), SEEK_SET) != 0) {
            return fail("damaged file header");
        }
        offset_ = headerSize;
        return true;
    }

    // The next whole record; false at the end of the file or at a record cut short.
    bool next(Record* out) {
        if (file_ == nullptr) return false;
        unsigned char head[4 + kRecordFixedSize];
        if (std::fread(head, 1, sizeof head, file_) != sizeof head) return false;
        const uint32_t size = static_cast<uint32_t>(le(head, 4));
        if (size < kRecordFixedSize || size - kRecordFixedSize > kMaxPayload) return false;
        const size_t payload = size - kRecordFixedSize;
        if (payload > buffer_.size()) buffer_.resize(payload);
        if (payload > 0 && std::fread(&buffer_[0], 1, payload, file_) != payload) return false;
        Record r;
        r.monotonicNs = le(head + 4, 8);
        r.wallNs = le(head + 12, 8);
        r.kind = static_cast<Kind>(head[20]);
        r.direction = static_cast<Direction>(head[21]);
        r.library = static_cast<Library>(head[22]);
        r.instance = static_cast<uint32_t>(le(head + 24, 4));
        r.connection = static_cast<uint32_t>(le(head + 28, 4));
        r.data = buffer_.data();
        r.length = payload;
        if (r.kind == Kind::kLost) {
            if (payload < 8) return false;
            r.lost = le(reinterpret_cast<const unsigned char*>(buffer_.data()), 8);
            r.length = 0;
        }
        offset_ += 4 + size;
        *out = r;
        return true;
    }

    // Where the records read so far end: a writer that appends starts here.
    uint64_t offset() const { return offset_; }
    const char* error() const { return error_; }

    void close() {
        if (file_ != nullptr) std::fclose(file_);
        file_ = nullptr;
        offset_ = 0;
    }

  private:
    static uint64_t le(const unsigned char* p, int bytes) {
        uint64_t v = 0;
        for (int i = bytes - 1; i >= 0; --i) v = v << 8 | p[i];
        return v;
    }
    bool fail(const char* why) {
        close();
        error_ = why;
        return false;
    }

    std::FILE* file_ = nullptr;
    std::string buffer_;
    uint64_t offset_ = 0;
    const char* error_ = "";
};

}  // namespace capture
}  // namespace talvo
