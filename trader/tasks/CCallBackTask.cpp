#include "trader/tasks/CCallBackTask.h"

#include <cstring>

#include "public/threadpool/Thread.h"
#include "trader/session/CSessionHandle.h"

namespace TALVOAPI {

namespace {
constexpr apr_interval_time_t kQueueWait = 15000;
}

CCallBackTask::CCallBackTask(CSessionHandle* session) : CRecvTask(session) {}

// The queue first: a local line produced before a front line was read comes
// before it. Front lines are dispatched as they are read, with no hand-over.
void CCallBackTask::run(void*) {
    CSessionHandle& s = *session_;
    s.callbackThread = GetCurThrID();
    s.TD_LOG(5, "CCallBackTask: running [%u].", static_cast<unsigned>(GetCurThrID()));
    while (!s.isStopping()) {
        dispatchQueued();
        if (s.isStopping()) break;
        if (receive()) continue;
        s.waitEvent(socketFd(), kQueueWait);
    }
    retire();
    s.TD_LOG(5, "CCallBackTask: exit [%u].", static_cast<unsigned>(GetCurThrID()));
}

void CCallBackTask::dispatchQueued() {
    CSessionHandle& s = *session_;
    data_node* node = nullptr;
    while (!s.isStopping() && s.popEvent(node)) {
        if (node == nullptr) continue;
        if (node->singleLine) {
            dispatchSingle(node);
        } else {
            // Raw bytes queued by hand: the received length counts, not the first NUL.
            size_t len =
                node->length < sizeof node->buffer ? node->length : sizeof node->buffer - 1;
            if (node->reserved == kNodeStartsConnection) startConnection();
            consumeRaw(node->buffer, len);
        }
        s.recycle(node);
    }
}

void CCallBackTask::dispatchSingle(data_node* node) {
    session_->TD_LOG(6, "SingleCmd[%p]: %d,%s", static_cast<void*>(node),
                     static_cast<int>(node->length), node->buffer);
    size_t len = ::strnlen(node->buffer, sizeof node->buffer);
    if (len >= 2 && node->buffer[len - 2] == '\r' && node->buffer[len - 1] == '\n') len -= 2;
    node->buffer[len] = '\0';
    runIn(node->buffer, static_cast<int>(len));
}

void CCallBackTask::consumeRaw(char* text, size_t length) {
    reader_.feed(
        text, length, [this](char* line, size_t len) { runIn(line, static_cast<int>(len)); },
        [this](size_t seen) {
            session_->TD_LOG(6, "CCallBackTask: line of more than %u bytes dropped (%zu seen)",
                             static_cast<unsigned>(LineReader::kMaxLine), seen);
        });
}

}  // namespace TALVOAPI
