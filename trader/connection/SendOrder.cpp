/*
 * Sends one request line over the session's front link, returning 0 only when the link reports it
 * sent and -1 otherwise; a not-connected link is not logged, while any other failure is logged.
 */
#include "trader/connection/SendOrder.h"

#include <cstdlib>

#include "public/link/FrontLink.h"
#include "trader/session/CSessionHandle.h"

namespace TALVOAPI {

int send_order(CSessionHandle& session, const char* line, size_t length, SendLog log) {
    const FrontLink::Sent sent = session.link().send(line, length);
    if (sent == FrontLink::Sent::kSent) return 0;
    if (sent == FrontLink::Sent::kNotConnected) return -1;  // nothing to report
    // A CodeOnly line is logged only by its size and its leading number, read with atoi, so the
    // encrypted passwords it carries stay out of the log.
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
