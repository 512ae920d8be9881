#include "trader/tasks/CCallBackTask.h"

#include <cstring>

#include "public/threadpool/Thread.h"
#include "trader/session/CSessionHandle.h"

namespace TALVOAPI {

namespace {
constexpr apr_interval_time_t kQueueWait = 15000;
}

CCallBackTask::CCallBackTask(CSessionHandle* session) : CRecvTask(session, nullptr, 0) {}

void CCallBackTask::run(void*) {
    CSessionHandle& s = *session_;
    s.callbackThread = GetCurThrID();
    s.TD_LOG(5, "CCallBackTask: running [%u].", static_cast<unsigned>(GetCurThrID()));
    while (!s.isStopping()) {
        data_node* node = nullptr;
        if (!s.popEvent(node)) {
            s.waitEvent(kQueueWait);
            continue;
        }
        if (node == nullptr) continue;
        if (node->singleLine) {
            dispatchSingle(node);
        } else {
            // The received length counts, not the first NUL: a stray NUL from the
            // front must not swallow the lines after it in the same read.
            size_t len =
                node->length < sizeof node->buffer ? node->length : sizeof node->buffer - 1;
            if (node->reserved == kNodeStartsConnection) startConnection();
            consumeRaw(node->buffer, len);
        }
        s.recycle(node);
    }
    s.TD_LOG(5, "CCallBackTask: exit [%u].", static_cast<unsigned>(GetCurThrID()));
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
