// Password encryption for the wire: key preparation, AES-ECB over zero-padded blocks
// and Base64 output. Everything works on the stack or caller buffers; only the
// std::string forms allocate their result.
#include "common/EncryptOpt.h"

#include <cstring>

#include "common/AES.h"
#include "common/Base64.h"

namespace TALVOAPI {

namespace {

// The 16 AES key bytes: the first 16 characters of the key text, or the text
// left-padded with '0' when it is shorter.
void PrepareKey(const char* key, unsigned char out[AES::kKeySize]) {
    const size_t len = key != nullptr ? strnlen(key, AES::kKeySize) : 0;
    const size_t pad = AES::kKeySize - len;
    std::memset(out, '0', pad);
    if (len > 0) std::memcpy(out + pad, key, len);
}

constexpr size_t RoundUpToBlock(size_t n) {
    return (n + AES::kBlockSize - 1) / AES::kBlockSize * AES::kBlockSize;
}

}  // namespace

std::string CEncryptOpt::MykeyDisposs(const char* key, size_t length) {
    std::string text = key != nullptr ? key : "";
    if (text.size() < length) text.insert(0, length - text.size(), '0');
    return text;
}

long CEncryptOpt::encryptTo(const char* key, char* buffer, size_t capacity, char* out,
                            size_t outCap) {
    if (buffer == nullptr || out == nullptr) return -1;
    const size_t textLen = strnlen(buffer, capacity);
    if (outCap < EncryptedTextLength(textLen) + 1) return -1;
    if (textLen == 0) {
        out[0] = '\0';
        return 0;
    }

    unsigned char keyBytes[AES::kKeySize];
    PrepareKey(key, keyBytes);
    const AES aes(keyBytes);
    std::memset(keyBytes, 0, sizeof keyBytes);

    const size_t padded = RoundUpToBlock(textLen);
    auto* bytes = reinterpret_cast<unsigned char*>(buffer);
    const size_t inBuffer = padded < capacity ? padded : capacity;
    std::memset(bytes + textLen, 0, inBuffer - textLen);  // zero padding, deterministic output

    Base64Writer writer(out);
    for (size_t off = 0; off < padded; off += AES::kBlockSize) {
        const size_t held = off + AES::kBlockSize <= capacity ? AES::kBlockSize : capacity - off;
        unsigned char block[AES::kBlockSize] = {};
        std::memcpy(block, bytes + off, held);
        aes.encryptBlock(block, block);
        std::memcpy(bytes + off, block, held);  // in place, as far as the buffer reaches
        writer.put(block, AES::kBlockSize);
    }
    return static_cast<long>(writer.finish());
}

std::string CEncryptOpt::encrypt(const char* key, char* buffer, size_t capacity) {
    if (buffer == nullptr) return std::string();
    const size_t textLen = strnlen(buffer, capacity);
    std::string text(EncryptedTextLength(textLen), '\0');
    // The string owns size() + 1 bytes, its terminator included.
    const long written = encryptTo(key, buffer, capacity, &text[0], text.size() + 1);
    text.resize(written > 0 ? static_cast<size_t>(written) : 0);
    return text;
}

std::string CEncryptOpt::encrypt(const char* key, char* buffer) {
    if (buffer == nullptr) return std::string();
    return encrypt(key, buffer, RoundUpToBlock(std::strlen(buffer)));
}

long CEncryptOpt::decrypt(const char* key, const char* base64text, char* out, size_t outlen) {
    if (base64text == nullptr || out == nullptr || outlen == 0) return -1;
    const size_t textLen = std::strlen(base64text);
    auto* bytes = reinterpret_cast<unsigned char*>(out);
    const long decoded = CBase64::Decode(base64text, textLen, bytes, outlen - 1);
    if (decoded < 0 || decoded % static_cast<long>(AES::kBlockSize) != 0) {
        out[0] = '\0';
        return -1;
    }
    unsigned char keyBytes[AES::kKeySize];
    PrepareKey(key, keyBytes);
    const AES aes(keyBytes);
    std::memset(keyBytes, 0, sizeof keyBytes);
    aes.decrypt(bytes, static_cast<size_t>(decoded));
    out[decoded] = '\0';
    return static_cast<long>(std::strlen(out));
}

}  // namespace TALVOAPI
