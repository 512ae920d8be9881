// Decrypting a password field with the key this session's version check handed out.
// Handlers' io thread. The clear text is wiped from the working buffer.
#pragma once

#include <cstring>
#include <optional>
#include <string>

#include "common/EncryptOpt.h"
#include "sim/net/FrontSession.h"

namespace talvo::sim {

// The clear text, or nullopt when the field is not Base64 of whole encrypted blocks.
inline std::optional<std::string> decryptSecret(const FrontSession& session,
                                                const std::string& text) {
    std::string key = TALVOAPI::CEncryptOpt::MykeyDisposs(session.cipherKey().c_str(), 16);
    char clear[256];
    long length = TALVOAPI::CEncryptOpt::decrypt(key.c_str(), text.c_str(), clear, sizeof clear);
    std::optional<std::string> out;
    if (length >= 0) out.emplace(clear, ::strnlen(clear, static_cast<size_t>(length)));
    explicit_bzero(clear, sizeof clear);
    return out;
}

// Overwrites a clear secret before it is dropped.
inline void wipe(std::optional<std::string>& secret) {
    if (secret) std::fill(secret->begin(), secret->end(), '\0');
}

}  // namespace talvo::sim
