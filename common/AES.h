// AES-128 block cipher (FIPS-197) in electronic-codebook mode, used to hide passwords
// on the wire. A context holds only its expanded key; it is built per use and may be
// used by one thread at a time (const methods may be shared).
#pragma once

#include <cstddef>
#include <cstdint>

namespace TALVOAPI {

class AES {
  public:
    static constexpr size_t kBlockSize = 16;
    static constexpr size_t kKeySize = 16;

    // Expands the 16-byte key into the 11 round keys.
    explicit AES(const unsigned char key[kKeySize]);
    ~AES();  // wipes the round keys
    AES(const AES&) = delete;
    AES& operator=(const AES&) = delete;

    void encryptBlock(const unsigned char in[kBlockSize], unsigned char out[kBlockSize]) const;
    void decryptBlock(const unsigned char in[kBlockSize], unsigned char out[kBlockSize]) const;

    // ECB in place over len bytes; false (and nothing changed) when len is not a
    // multiple of the block size.
    bool encrypt(unsigned char* data, size_t len) const;
    bool decrypt(unsigned char* data, size_t len) const;

  private:
    static constexpr int kRounds = 10;
    uint8_t roundKeys_[(kRounds + 1) * kBlockSize];
};

}  // namespace TALVOAPI
