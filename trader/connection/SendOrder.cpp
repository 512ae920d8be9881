#include "trader/connection/SendOrder.h"

#include <apr_errno.h>
#include <apr_time.h>

#include <csignal>

#include "public/log/Log.h"
#include "trader/session/CSessionHandle.h"

namespace TALVOAPI {

void ignoreSigpipe(int place) {
    struct sigaction act = {};
    struct sigaction old = {};
    act.sa_handler = SIG_IGN;
    sigemptyset(&act.sa_mask);
    if (sigaction(SIGPIPE, &act, &old) != 0) {
        LOG(5, "L%d apr_signal SIGPIPE failed\n", place);
    } else if (old.sa_handler == SIG_DFL) {
        LOG(5, "L%d apr_signal SIGPIPE done,org action is defaut\n", place);
    } else if (old.sa_handler == SIG_IGN) {
        LOG(5, "L%d apr_signal SIGPIPE done,org action is ignore\n", place);
    } else {
        LOG(5, "L%d apr_signal SIGPIPE error\n", place);
    }
}

int send_order(CSessionHandle& session, const char* line, size_t length) {
    MutexLockGuard guard(session.mutex);
    if (session.connectState.load() == kNotConnected) return -1;
    apr_socket_t* s = session.socket.load();
    size_t sent = 0;
    bool ok = false;
    while (s != nullptr) {
        apr_size_t n = length - sent;
        apr_status_t rv = apr_socket_send(s, line + sent, &n);
        sent += n;
        if (rv == APR_SUCCESS && sent == length) {
            ok = true;
            break;
        }
        bool wouldBlock = APR_STATUS_IS_EAGAIN(rv);
        if ((rv == APR_SUCCESS || wouldBlock) && sent < length) {
            apr_sleep(500);
            if (session.isStopping()) break;
            continue;
        }
        ignoreSigpipe(329);
        break;
    }
    if (ok) return 0;
    session.TD_LOG(6, "Send[%d]: %d %.*s", -1, static_cast<int>(length), static_cast<int>(length),
                   line);
    return -1;
}

}  // namespace TALVOAPI
