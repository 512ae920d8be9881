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

// Lines are cut in place when no tail is carried; otherwise the carry and the new
// text are joined in the work buffer. A line longer than the carry is dropped
// whole rather than handed on spliced from non-adjacent pieces.
void CCallBackTask::consumeRaw(const char* text, size_t length) {
    char* p;
    size_t n;
    if (carryLen_ > 0) {
        std::memcpy(work_, carry_, carryLen_);
        size_t room = sizeof work_ - 1 - carryLen_;
        size_t take = length < room ? length : room;
        std::memcpy(work_ + carryLen_, text, take);
        n = carryLen_ + take;
        carryLen_ = 0;
        carry_[0] = '\0';
        p = work_;
    } else {
        // Raw node buffers are writable: the text is cut in place.
        p = const_cast<char*>(text);
        n = length;
    }
    char* end = p + n;
    while (p < end) {
        char* cr = static_cast<char*>(std::memchr(p, '\r', static_cast<size_t>(end - p)));
        while (cr != nullptr && (cr + 1 >= end || cr[1] != '\n')) {
            cr = (cr + 1 < end) ? static_cast<char*>(
                                      std::memchr(cr + 1, '\r', static_cast<size_t>(end - cr - 1)))
                                : nullptr;
        }
        if (cr == nullptr) break;
        *cr = '\0';
        if (discarding_) {
            discarding_ = false;  // the end of the overflowed line
        } else {
            runIn(p, static_cast<int>(cr - p));
        }
        p = cr + 2;
    }
    if (p < end && discarding_ && end[-1] == '\r') {
        carry_[0] = '\r';  // the overflowed line may end across the buffer boundary
        carry_[1] = '\0';
        carryLen_ = 1;
    } else if (p < end && !discarding_) {
        size_t tail = static_cast<size_t>(end - p);
        if (tail > kCarryCap) {
            session_->TD_LOG(6, "CCallBackTask: line over %u bytes dropped",
                             static_cast<unsigned>(kCarryCap));
            discarding_ = true;
        } else {
            std::memcpy(carry_, p, tail);
            carry_[tail] = '\0';
            carryLen_ = tail;
        }
    }
}

}  // namespace TALVOAPI
