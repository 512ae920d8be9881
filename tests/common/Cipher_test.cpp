// Password cipher: AES-128 against the FIPS-197 vector, Base64 against RFC 4648, and
// the wire form of encrypted passwords (key padding, block counts, buffer safety,
// round trip). Known answers were cross-checked with an independent AES-ECB tool.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "common/AES.h"
#include "common/Base64.h"
#include "common/EncryptOpt.h"

using namespace TALVOAPI;

namespace {

// Writes two lowercase digits per byte, high nibble first. For example, byte 0x4f gives "4f".
std::string Hex(const unsigned char* data, size_t len) {
    static const char kDigits[] = "0123456789abcdef";
    std::string out;
    for (size_t i = 0; i < len; ++i) {
        out += kDigits[data[i] >> 4];
        out += kDigits[data[i] & 0xf];
    }
    return out;
}

// Encrypts text through the two-argument form with a zeroed 64-byte buffer, as callers do.
std::string EncryptText(const char* key, const std::string& text) {
    // The zeroed buffer leaves NUL after the text. The text must fit in the 64 bytes that memcpy
    // writes.
    char buffer[64] = {};
    std::memcpy(buffer, text.data(), text.size());
    return CEncryptOpt::encrypt(key, buffer);
}

}  // namespace

// Key bytes run 0 to 15 and block bytes are i * 0x11, from 00 to ff. The block is encrypted to the
// known answer, and decrypting that answer must give the block back.
TEST(AesTest, MatchesFips197AppendixC1BothWays) {
    unsigned char key[16];
    unsigned char block[16];
    for (int i = 0; i < 16; ++i) {
        key[i] = static_cast<unsigned char>(i);
        block[i] = static_cast<unsigned char>(i * 0x11);
    }
    const AES aes(key);
    unsigned char cipher[16];
    aes.encryptBlock(block, cipher);
    EXPECT_EQ("69c4e0d86a7b0430d8cdb78070b4c55a", Hex(cipher, 16));

    unsigned char plain[16];
    aes.decryptBlock(cipher, plain);
    EXPECT_EQ("00112233445566778899aabbccddeeff", Hex(plain, 16));
}

// A length of 17 is not a whole number of 16-byte blocks, so encrypt returns false and leaves the
// data untouched. After encrypting, two equal plain blocks give equal ciphertext, so no block
// depends on the one before it.
TEST(AesTest, EcbModeWorksOnWholeBlocksOnly) {
    const unsigned char key[16] = {};
    const AES aes(key);
    unsigned char data[32] = {};
    EXPECT_FALSE(aes.encrypt(data, 17));
    EXPECT_EQ(std::string(64, '0'), Hex(data, 32));  // refused, untouched
    ASSERT_TRUE(aes.encrypt(data, 32));
    EXPECT_EQ(Hex(data, 16), Hex(data + 16, 16));  // equal blocks, equal ciphertext
    ASSERT_TRUE(aes.decrypt(data, 32));
    EXPECT_EQ(std::string(64, '0'), Hex(data, 32));
}

// For each case Encode must return the text length and write the expected text, and Decode must
// return the plain length and give the plain bytes back. The empty case gives 0 both ways.
TEST(Base64Test, EncodesAndDecodesTheRfc4648Vectors) {
    const struct {
        const char* plain;
        const char* encoded;
    } cases[] = {{"", ""},
                 {"f", "Zg=="},
                 {"fo", "Zm8="},
                 {"foo", "Zm9v"},
                 {"foob", "Zm9vYg=="},
                 {"fooba", "Zm9vYmE="},
                 {"foobar", "Zm9vYmFy"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.plain);
        const size_t len = std::strlen(c.plain);
        char text[16];
        EXPECT_EQ(static_cast<long>(std::strlen(c.encoded)),
                  CBase64::Encode(reinterpret_cast<const unsigned char*>(c.plain), len, text,
                                  sizeof text));
        EXPECT_STREQ(c.encoded, text);

        unsigned char bytes[16];
        ASSERT_EQ(static_cast<long>(len),
                  CBase64::Decode(c.encoded, std::strlen(c.encoded), bytes, sizeof bytes));
        EXPECT_EQ(std::string(c.plain), std::string(bytes, bytes + len));
    }
    // Index 64, one past the 64 coding characters, is the padding character.
    EXPECT_EQ('=', CBase64::Alphabet()[64]);
}

// Rejected inputs include padding that does not close a four-character group, a character after
// padding, a character outside the alphabet and padding at the start.
TEST(Base64Test, RejectsMalformedTextAndShortBuffers) {
    unsigned char bytes[16];
    for (const char* bad : {"Zg=", "Z===", "Zg=a", "Zm9v!A==", "Zm=9", "=Zm9"}) {
        SCOPED_TRACE(bad);
        EXPECT_EQ(-1, CBase64::Decode(bad, std::strlen(bad), bytes, sizeof bytes));
    }
    // Eight characters decode to 6 bytes, which do not fit a 5-byte output.
    EXPECT_EQ(-1, CBase64::Decode("Zm9vYmFy", 8, bytes, 5));

    char text[8];
    const unsigned char data[6] = {1, 2, 3, 4, 5, 6};
    EXPECT_EQ(-1, CBase64::Encode(data, 6, text, 8));  // 8 characters need 9 bytes
    char fits[9];
    EXPECT_EQ(8, CBase64::Encode(data, 6, fits, sizeof fits));
}

// MykeyDisposs left-pads a key shorter than 16 with '0' characters up to 16. "abcde" gets 11
// zeros, and empty or null gives sixteen of them. A longer key comes back whole.
TEST(EncryptOptTest, PadsShortKeysWithLeadingZeros) {
    EXPECT_EQ("00000000000abcde", CEncryptOpt::MykeyDisposs("abcde", 16));
    EXPECT_EQ("0000000000000000", CEncryptOpt::MykeyDisposs("", 16));
    EXPECT_EQ("0000000000000000", CEncryptOpt::MykeyDisposs(nullptr, 16));
    EXPECT_EQ("KEY0123456789ABCDEFxyz", CEncryptOpt::MykeyDisposs("KEY0123456789ABCDEFxyz", 16));

    // The cipher itself treats a short key the same way.
    EXPECT_EQ("CWXgJDqf3DmgcgVl+EcWch==", EncryptText("00000000000abcde", "password"));
    // The cipher pads the key itself, so the raw and padded keys give the same text.
    EXPECT_EQ("CWXgJDqf3DmgcgVl+EcWch==", EncryptText("abcde", "password"));
}

// Exactly 16 characters fill one block with no extra block: 16 bytes encode to 24 characters
// ending "==". Seventeen characters take two blocks, 32 bytes, and 40 take three, 48 bytes, which
// encode to 64 characters.
TEST(EncryptOptTest, BlockCountFollowsTheTextLength) {
    const std::string one = EncryptText("abcde", "0123456789abcdef");
    EXPECT_EQ(24u, one.size());
    EXPECT_EQ("==", one.substr(22));

    // Only the first 16 key characters count.
    const std::string two = EncryptText("KEY0123456789ABCDEFxyz", "0123456789abcdefg");
    EXPECT_EQ("jZhvkNKhklatiUFZrgxHeLPQDNkWa8uVX7SYMbetfyo=", two);
    EXPECT_EQ(CEncryptOpt::EncryptedTextLength(17), two.size());
    EXPECT_EQ(64u, CEncryptOpt::EncryptedTextLength(40));

    // Empty text gives an empty result and leaves the buffer as it was.
    char empty[16] = {};
    EXPECT_EQ("", CEncryptOpt::encrypt("abcde", empty));
    EXPECT_EQ(std::string(16, '\0'), std::string(empty, 16));  // nothing to hide, nothing touched
}

// Encryption is deterministic: no random value enters it, so equal key and text give equal output.
TEST(EncryptOptTest, SameInputSameTextAndDifferentKeyDifferentText) {
    EXPECT_EQ(EncryptText("k1", "secret"), EncryptText("k1", "secret"));
    EXPECT_NE(EncryptText("k1", "secret"), EncryptText("k2", "secret"));
}

// Encrypting the 17-character text leaves both blocks' ciphertext, 32 bytes, in the buffer, and
// decoding the returned text gives those same bytes.
TEST(EncryptOptTest, EncryptsTheBufferInPlace) {
    char buffer[32] = "0123456789abcdefg";
    const std::string text = CEncryptOpt::encrypt("abcde", buffer);
    unsigned char decoded[32];
    ASSERT_EQ(32, CBase64::Decode(text.c_str(), text.size(), decoded, sizeof decoded));
    EXPECT_EQ(0, std::memcmp(decoded, buffer, 32));
}

// With a capacity of 20 the text stops at its NUL, and the stale 'z' must not change the result.
// Bytes 20 onward must stay '#' even though the second block spans bytes 16 to 31.
TEST(EncryptOptTest, CapacityFormStaysInsideTheBuffer) {
    const std::string expected = EncryptText("abcde", "0123456789abcdefg");

    // A 20-byte field holding 17 characters and stale bytes: the second block reaches
    // past the field, and the stale bytes must not change the result.
    char memory[40];
    std::memset(memory, '#', sizeof memory);
    std::memcpy(memory, "0123456789abcdefg", 18);
    memory[18] = 'z';
    EXPECT_EQ(expected, CEncryptOpt::encrypt("abcde", memory, 20));
    EXPECT_EQ(std::string(20, '#'), std::string(memory + 20, 20));

    // A text filling its field without a NUL ends at the capacity.
    char full[24];
    std::memset(full, '#', sizeof full);
    std::memcpy(full, "0123456789abcdef", 16);
    // The text ends at the capacity of 16 because it has no NUL, and bytes 16 to 23 stay
    // untouched.
    EXPECT_EQ(EncryptText("abcde", "0123456789abcdef"), CEncryptOpt::encrypt("abcde", full, 16));
    EXPECT_EQ(std::string(8, '#'), std::string(full + 16, 8));
}

// "password" encrypts to 24 characters, which need 25 bytes with the NUL. A 24-byte output is
// refused, the buffer is left as it was, and a null buffer is refused too.
TEST(EncryptOptTest, EncryptToRefusesASmallOutputAndLeavesTheBuffer) {
    char buffer[32] = "password";
    char out[25];
    EXPECT_EQ(-1, CEncryptOpt::encryptTo("abcde", buffer, sizeof buffer, out, 24));
    EXPECT_STREQ("password", buffer);
    EXPECT_EQ(24, CEncryptOpt::encryptTo("abcde", buffer, sizeof buffer, out, 25));
    EXPECT_STREQ("CWXgJDqf3DmgcgVl+EcWch==", out);
    EXPECT_EQ(-1, CEncryptOpt::encryptTo("abcde", nullptr, 16, out, sizeof out));
}

// Covers the empty text and lengths 1, 15, 16, 17 and 40, plus high bytes. decrypt must return the
// plain length and leave a NUL-terminated text in out.
TEST(EncryptOptTest, DecryptRecoversEveryLength) {
    const std::string texts[] = {"",
                                 "1",
                                 "abcdefghijklmno",
                                 "0123456789abcdef",
                                 "0123456789abcdefg",
                                 "\xc3\xdc\xc2\xeb-high-bytes",
                                 std::string(40, 'p')};
    for (const std::string& plain : texts) {
        SCOPED_TRACE(plain);
        const std::string text = EncryptText("front-key", plain);
        char out[64];
        EXPECT_EQ(static_cast<long>(plain.size()),
                  CEncryptOpt::decrypt("front-key", text.c_str(), out, sizeof out));
        EXPECT_EQ(plain, out);
    }
}

// "Zm9vYmFy" decodes to 6 bytes, not a whole block. The 17-character text decrypts to 32 bytes and
// needs 33 with the NUL, yet the return value is 17, the text length.
TEST(EncryptOptTest, DecryptRejectsBadInput) {
    char out[64];
    EXPECT_EQ(-1, CEncryptOpt::decrypt("k", "not base64!", out, sizeof out));
    EXPECT_EQ(-1, CEncryptOpt::decrypt("k", "Zm9vYmFy", out, sizeof out));  // not whole blocks
    const std::string text = EncryptText("k", "0123456789abcdefg");
    EXPECT_EQ(-1, CEncryptOpt::decrypt("k", text.c_str(), out, 32));  // 32 bytes + NUL do not fit
    EXPECT_EQ(17, CEncryptOpt::decrypt("k", text.c_str(), out, 33));
}
