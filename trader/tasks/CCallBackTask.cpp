/*
 * Implements the callback thread's side of the front link: run() hands this object to the link's
 * serve loop, which then delivers each front line, queued local node, dropped-line notice and
 * connection loss through the overridden sink methods, and lines go on to runIn(). consumeRaw()
 * and startConnection() drive the same reassembly through feedQueued() without a socket.
 */
#include "trader/tasks/CCallBackTask.h"

#include <cstdio>

#include "public/link/FrontLink.h"
#include "public/link/LineReader.h"
#include "public/protocol/MessageCodes.h"
#include "public/threadpool/ThreadId.h"
#include "trader/session/CSessionHandle.h"

namespace TALVOAPI {

void CCallBackTask::run(void*) {
    CSessionHandle& s = *session_;
    s.TD_LOG(5, "CCallBackTask: running [%u].", static_cast<unsigned>(GetCurThrID()));
    s.link().serve(*this);
    s.TD_LOG(5, "CCallBackTask: exit [%u].", static_cast<unsigned>(GetCurThrID()));
}

void CCallBackTask::consumeRaw(char* text, size_t length) {
    session_->link().feedQueued(*this, text, length, false);
}

void CCallBackTask::startConnection() {
    // A zeroed one-byte buffer gives feedQueued a valid pointer while passing no bytes; the true
    // flag marks the connection boundary.
    char none[1] = {};
    session_->link().feedQueued(*this, none, 0, true);
}

void CCallBackTask::localLine(data_node* node) {
    session_->TD_LOG(6, "SingleCmd[%p]: %d,%s", static_cast<void*>(node),
                     static_cast<int>(node->length), node->buffer);
    size_t len = 0;
    // The line's text and length come from the node rather than from buffer and length directly.
    char* line = LocalLineText(node, &len);
    runIn(line, static_cast<int>(len));
}

void CCallBackTask::lineDropped(size_t seen, bool fromFront) {
    session_->TD_LOG(6, "%s: line of more than %u bytes dropped (%zu seen)",
                     fromFront ? "CRecvTask" : "CCallBackTask",
                     static_cast<unsigned>(LineReader::kMaxLine), seen);
}

// The login ends with the connection; cleared before the program hears of the loss.
void CCallBackTask::connectionLost(apr_status_t rv, bool current) {
    CSessionHandle& s = *session_;
    s.TD_LOG(5, "CRecvTask: error recv rv=%d", rv);
    // A loss of a connection that has already been replaced reports nothing.
    if (!current) return;
    s.logins().end();
    data_node* lost = CSessionHandle::getNewDataObj();
    int len = std::snprintf(lost->buffer, sizeof lost->buffer, "%d|%d\r\n",
                            trade_code::kDisconnected, 4097);
    lost->length = static_cast<unsigned long>(len);
    s.push(lost);  // after the local lines produced before it
}

}  // namespace TALVOAPI
