// The secret-safe send and encryption of the account-service requests. Any request
// thread; sends are serialised by the session mutex like every other send.
#include "trader/accounts/AccountRequestSupport.h"

#include <apr_errno.h>
#include <apr_time.h>

#include <cstdlib>
#include <cstring>

#include "common/EncryptOpt.h"
#include "trader/connection/SendOrder.h"
#include "trader/session/CSessionHandle.h"

namespace TALVOAPI {

int SendSecretLine(CSessionHandle& session, const char* line, size_t length) {
    bool ok = false;
    {
        MutexLockGuard guard(session.mutex);
        if (session.connectState.load() == kNotConnected) return -1;
        apr_socket_t* s = session.socket.load();
        size_t sent = 0;
        while (s != nullptr) {
            apr_size_t n = length - sent;
            apr_status_t rv = apr_socket_send(s, line + sent, &n);
            sent += n;
            if (rv == APR_SUCCESS && sent == length) {
                ok = true;
                break;
            }
            if ((rv == APR_SUCCESS || APR_STATUS_IS_EAGAIN(rv)) && sent < length) {
                apr_sleep(500);
                if (session.isStopping()) break;
                continue;
            }
            ignoreSigpipe(329);
            break;
        }
    }
    if (ok) return 0;
    // The line itself holds encrypted passwords: only its code and size are logged.
    session.TD_LOG(6, "Send[%d]: %d bytes of a %d line (not shown: it carries passwords)", -1,
                   static_cast<int>(length), std::atoi(line));
    return -1;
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
