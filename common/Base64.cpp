// Base64 encoding and strict decoding over caller buffers. Pure functions over
// constant tables; safe from any thread.
#include "common/Base64.h"

namespace TALVOAPI {

namespace {

// The 64 digits are in value order, so kAlphabet[v] is the character for the 6-bit value v. They
// are followed by '=' at index 64, which kPad takes and Alphabet() also exposes.
constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/=";
constexpr char kPad = kAlphabet[64];

// Value of a Base64 character, or -1 when it is not one of the 64.
int DecodeChar(char c) {
    // The inverse of the table: 'a' gives 26 and '0' gives 52. '=' gives -1, so Decode handles
    // padding before calling this.
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
}

}  // namespace

const char* CBase64::Alphabet() { return kAlphabet; }

void Base64Writer::emitGroup(size_t count) {
    // Packs the group big-endian into 24 bits. For example, "Man" (0x4D 0x61 0x6E) gives 0x4D616E,
    // which splits into 19, 22, 5, 46, that is "TWFu".
    const unsigned v = (unsigned{group_[0]} << 16) | (unsigned{group_[1]} << 8) | group_[2];
    out_[written_++] = kAlphabet[(v >> 18) & 0x3f];
    out_[written_++] = kAlphabet[(v >> 12) & 0x3f];
    // count is the number of real bytes in the group: one byte yields two characters and "==", two
    // bytes yield three characters and "=".
    out_[written_++] = count > 1 ? kAlphabet[(v >> 6) & 0x3f] : kPad;
    out_[written_++] = count > 2 ? kAlphabet[v & 0x3f] : kPad;
}

void Base64Writer::put(const unsigned char* data, size_t len) {
    for (size_t i = 0; i < len; ++i) {
        group_[pending_++] = data[i];
        if (pending_ == 3) {
            emitGroup(3);
            pending_ = 0;
        }
    }
}

size_t Base64Writer::finish() {
    if (pending_ > 0) {
        // Zeroing the unused bytes keeps leftovers from the previous group out of the low bits of
        // the final character.
        for (size_t i = pending_; i < 3; ++i) group_[i] = 0;
        emitGroup(pending_);
        pending_ = 0;
    }
    out_[written_] = '\0';
    return written_;
}

long CBase64::Encode(const unsigned char* data, size_t len, char* out, size_t outCap) {
    if (out == nullptr || (data == nullptr && len != 0)) return -1;
    // The length bound keeps EncodedLength(len) + 1 from overflowing before the capacity test. On
    // -1, out is not written.
    if (len > (static_cast<size_t>(-1) / 4 - 4) || outCap < EncodedLength(len) + 1) return -1;
    Base64Writer writer(out);
    writer.put(data, len);
    return static_cast<long>(writer.finish());
}

long CBase64::Decode(const char* text, size_t len, unsigned char* out, size_t outCap) {
    // An empty text passes and returns 0 without touching out, even when out is null.
    if (text == nullptr || len % 4 != 0) return -1;
    size_t produced = 0;
    for (size_t off = 0; off < len; off += 4) {
        const bool last = off + 4 == len;
        int values[4];
        size_t pads = 0;
        for (size_t i = 0; i < 4; ++i) {
            const char c = text[off + i];
            // '=' is accepted only in the last group, at position 2 or 3. For example, "QQ=="
            // gives the values 16, 16 with 2 pads, which is one byte, 0x41.
            if (c == kPad && last && i >= 2) {
                values[i] = 0;
                ++pads;
                continue;
            }
            // Rejects a digit that follows '=', such as "QQ=A".
            if (pads > 0) return -1;  // data after padding
            values[i] = DecodeChar(c);
            if (values[i] < 0) return -1;
        }
        const size_t bytes = 3 - pads;
        // This is checked per group, so when out is too small, the groups before the failing one
        // have already been written.
        if (out == nullptr || produced + bytes > outCap) return -1;
        const unsigned v = (unsigned(values[0]) << 18) | (unsigned(values[1]) << 12) |
                           (unsigned(values[2]) << 6) | unsigned(values[3]);
        out[produced++] = static_cast<unsigned char>(v >> 16);
        if (bytes > 1) out[produced++] = static_cast<unsigned char>(v >> 8);
        if (bytes > 2) out[produced++] = static_cast<unsigned char>(v);
    }
    return static_cast<long>(produced);
}

}  // namespace TALVOAPI
