// The secret-safe send and encryption of the account-service requests. Any request
// thread; sends are serialised by the session mutex like every other send.
#include "trader/accounts/AccountRequestSupport.h"

#include <cstring>

#include "common/EncryptOpt.h"
#include "trader/connection/SendOrder.h"
#include "trader/session/CSessionHandle.h"

namespace TALVOAPI {

int SendSecretLine(CSessionHandle& session, const char* line, size_t length) {
    return send_order(session, line, length, SendLog::CodeOnly);
}

long EncryptSecret(const char* key, const char* text, size_t maxChars, char* out, size_t outCap) {
    char clear[64];
    std::memset(clear, 0, sizeof clear);
    size_t n = ::strnlen(text, maxChars);
    if (n > 48) n = 48;
    std::memcpy(clear, text, n);
    long len = CEncryptOpt::encryptTo(key, clear, sizeof clear, out, outCap);
    explicit_bzero(clear, sizeof clear);
    return len;
}

}  // namespace TALVOAPI
