// Password cipher: AES-128 in ECB mode with zero padding, written as Base64 so the
// result can travel inside a "|"-separated line. Static operations only, no shared
// state: any thread may call them. Keys are the front's key text (see MykeyDisposs).
#pragma once

#include <cstddef>
#include <string>

namespace TALVOAPI {

class CEncryptOpt {
  public:
    // The key text left-padded with '0' to length characters; a text at least that long
    // (or length 0) is returned unchanged. A null key counts as empty.
    static std::string MykeyDisposs(const char* key, size_t length);

    // Encrypts the NUL-terminated text in buffer in place and returns its Base64 text.
    // The AES key is the first 16 bytes of key; a shorter key text is left-padded with
    // '0' first (as MykeyDisposs does). The buffer must offer the text length rounded up
    // to a multiple of 16 bytes and be zero after the text (48 bytes for a 40-character
    // text); prefer the overload with a capacity. An empty text gives "".
    static std::string encrypt(const char* key, char* buffer);

    // As above, but never touches buffer beyond capacity bytes: the text ends at the
    // first NUL or at capacity, the padding bytes inside the buffer are zeroed before
    // encryption, and a last block reaching past capacity is encrypted in a local copy.
    static std::string encrypt(const char* key, char* buffer, size_t capacity);

    // The allocation-free form: writes the Base64 text and its NUL into out. Returns its
    // length, or -1 (buffer unchanged) when buffer is null or outCap is below
    // EncryptedTextLength(text length) + 1.
    static long encryptTo(const char* key, char* buffer, size_t capacity, char* out, size_t outCap);

    // Reverses encrypt: decodes base64text, decrypts it into out and NUL-terminates the
    // result. Returns the length of the recovered text, or -1 when the text is not Base64
    // of whole blocks or out cannot hold the decrypted bytes plus the NUL.
    static long decrypt(const char* key, const char* base64text, char* out, size_t outlen);

    // Characters of the Base64 text for a plaintext of n characters (0 for 0).
    static constexpr size_t EncryptedTextLength(size_t n) {
        return n == 0 ? 0 : ((n + 15) / 16 * 16 + 2) / 3 * 4;
    }
};

}  // namespace TALVOAPI
