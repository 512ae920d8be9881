// The loss of the md front's connection (see TcpConnection.h).
#include "mdapi/connection/TcpConnection.h"

#include <apr_errno.h>
#include <apr_strings.h>

#include "mdapi/global/TALVOGlobal.h"
#include "mdapi/log/MdLog.h"
#include "public/link/FrontSocket.h"
#include "public/protocol/MessageCodes.h"
#include "public/wire/LineFormat.h"

namespace TALVOAPI {

// End of file (the front closed the connection) maps to 4098, a reset to 4097, and every other
// status to 4096.
int TcpConnection::reason(apr_status_t rv) {
    if (APR_STATUS_IS_EOF(rv)) return kReasonClosed;
    if (APR_STATUS_IS_ECONNRESET(rv)) return kReasonReset;
    return kReasonReadFailed;
}

// Every failure is logged with whether the instance is closing; only the connection in use becomes
// a line for the dispatch task. Example: a reset pushes "code|4097\r\n", where code is the
// disconnection code.
void TcpConnection::lost(TALVOGlobal* global, apr_status_t rv, bool current) {
    IgnoreSigPipe(0);
    char err[128];
    MD_LOG(global, 5, "TcpConnection: recv failed rv=[%d], err=[%s], bExit=[%d]", rv,
           apr_strerror(rv, err, sizeof err), global->closing() ? 1 : 0);
    if (!current) return;
    data_node* node = global->get_ptr();
    const int len = FormatLine(node->buffer, sizeof node->buffer, "%d|%d\r\n",
                               md_code::kDisconnected, reason(rv));
    node->length = static_cast<unsigned long>(len);
    // The node is pushed behind the lines already queued, so the program hears of the loss after
    // their data.
    node->singleLine = 1;
    global->push(node);  // after the local lines produced before it
}

}  // namespace TALVOAPI
