// Base64 coder (RFC 4648 alphabet, "=" padding, no line breaks) for the encrypted
// password fields. The alphabet is constant data, so coding works from any thread
// without set-up; nothing here allocates.
#pragma once

#include <cstddef>

namespace TALVOAPI {

class CBase64 {
  public:
    // Characters of the encoding of n bytes (without the NUL).
    static constexpr size_t EncodedLength(size_t n) { return (n + 2) / 3 * 4; }

    // The 64 characters followed by the padding character "=".
    static const char* Alphabet();

    // Encodes len bytes into out and NUL-terminates it. Returns the characters written,
    // or -1 (out untouched) when out cannot hold EncodedLength(len) + 1 bytes.
    static long Encode(const unsigned char* data, size_t len, char* out, size_t outCap);

    // Decodes len characters (a multiple of 4, "=" only at the end). Returns the bytes
    // written, or -1 for malformed text or when out is too small.
    static long Decode(const char* text, size_t len, unsigned char* out, size_t outCap);
};

// Incremental encoder for data produced piecewise (block by block). The caller
// guarantees room for EncodedLength(total) + 1 characters.
class Base64Writer {
  public:
    explicit Base64Writer(char* out) : out_(out) {}
    void put(const unsigned char* data, size_t len);
    // Writes the last partial group with padding, NUL-terminates; returns the length.
    size_t finish();

  private:
    void emitGroup(size_t count);

    char* out_;
    size_t written_ = 0;
    unsigned char group_[3] = {0, 0, 0};
    size_t pending_ = 0;
};

}  // namespace TALVOAPI
