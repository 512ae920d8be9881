#include "trader/connection/SendOrder.h"

#include <apr_errno.h>
#include <apr_time.h>

#include <cstdlib>

#include "public/log/Log.h"
#include "trader/session/CSessionHandle.h"

namespace TALVOAPI {

int send_order(CSessionHandle& session, const char* line, size_t length, SendLog log) {
    MutexLockGuard guard(session.mutex);
    if (session.connectState.load() == kNotConnected) return -1;
    if (SendAll(session.socket.load(), line, length, [&session] { return session.isStopping(); }) ==
        0) {
        return 0;
    }
    if (log == SendLog::CodeOnly) {
        session.TD_LOG(6, "Send[%d]: %d bytes of a %d line (not shown: it carries passwords)", -1,
                       static_cast<int>(length), std::atoi(line));
    } else {
        session.TD_LOG(6, "Send[%d]: %d %.*s", -1, static_cast<int>(length),
                       static_cast<int>(length), line);
    }
    return -1;
}

}  // namespace TALVOAPI
