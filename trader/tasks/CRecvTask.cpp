#include "trader/tasks/CRecvTask.h"

#include <apr_poll.h>
#include <apr_time.h>

#include <cstdio>

#include "public/threadpool/Thread.h"
#include "trader/session/CSessionHandle.h"

namespace TALVOAPI {

namespace {
constexpr apr_interval_time_t kPollWait = 500000;
constexpr unsigned kBackPressureQueued = 10000;
}  // namespace

CRecvTask::CRecvTask(CSessionHandle* session, apr_socket_t* socket, unsigned generation)
    : session_(session), socket_(socket), generation_(generation) {}

bool CRecvTask::replaced() const {
    return session_->recvGeneration.load(std::memory_order_acquire) != generation_;
}

void CRecvTask::run(void*) {
    CSessionHandle& s = *session_;
    if (s.pollset == nullptr || socket_ == nullptr) {
        s.TD_LOG(6, "ERROR: socket is null [%p][%p]!\n", static_cast<void*>(s.pollset),
                 static_cast<void*>(socket_));
        return;
    }
    s.TD_LOG(5, "CRecvTask: running [%u]", static_cast<unsigned>(GetCurThrID()));
    data_node* held = nullptr;
    bool first = true;  // the callback task starts a new line with this connection
    bool lost = false;
    apr_status_t lostRv = APR_SUCCESS;
    while (!s.isStopping() && !replaced()) {
        apr_int32_t num = 0;
        const apr_pollfd_t* events = nullptr;
        apr_status_t prv = apr_pollset_poll(s.pollset, kPollWait, &num, &events);
        if (APR_STATUS_IS_TIMEUP(prv) || APR_STATUS_IS_EINTR(prv)) continue;
        if (replaced()) break;
        for (;;) {
            if (held == nullptr) {
                held = s.takeFreeNode();
            } else {
                held->clear();
            }
            apr_size_t n = kNodePayload;
            apr_status_t rv = apr_socket_recv(socket_, held->buffer, &n);
            if (rv == APR_SUCCESS && n > 0) {
                if (replaced()) break;  // bytes of a replaced connection are not delivered
                held->buffer[n] = '\0';
                held->length = n;
                held->singleLine = 0;
                held->reserved = first ? kNodeStartsConnection : 0;
                first = false;
                s.push(held);
                held = nullptr;
                if (s.queuedCount() > kBackPressureQueued) apr_sleep(15000);
                continue;  // more may be waiting: read again without polling
            }
            if (APR_STATUS_IS_EAGAIN(rv)) break;
            lost = true;
            lostRv = (rv == APR_SUCCESS) ? APR_EOF : rv;
            break;
        }
        if (lost) break;
    }
    if (lost) {
        connectionLost(held, lostRv);
        held = nullptr;
    }
    if (held != nullptr) {
        held->clear();
        held->length = 0;
        held->reserved = 0;
        s.push(held);  // an empty node produces no line; the consumer recycles it
    }
    // A socket replaced by a later Init belongs to this task: close it here.
    {
        std::lock_guard<std::mutex> guard(s.socketMutex);
        if (s.recvSocket == socket_) s.recvSocket = nullptr;
        if (s.socket.load() != socket_) apr_socket_close(socket_);
    }
    s.TD_LOG(6, "CRecvTask: exit [%d][%u]", s.isStopping() ? 1 : 0,
             static_cast<unsigned>(GetCurThrID()));
}

void CRecvTask::connectionLost(data_node* held, apr_status_t rv) {
    CSessionHandle& s = *session_;
    s.TD_LOG(5, "CRecvTask: error recv rv=%d, data=%d, %s", rv,
             held ? static_cast<int>(held->length) : 0, held ? held->buffer : "");
    bool current = false;
    {
        std::lock_guard<std::mutex> guard(s.socketMutex);
        current = s.socket.load() == socket_ && !replaced();
        if (current && s.pollset != nullptr) {
            apr_pollfd_t pfd = {};
            pfd.desc_type = APR_POLL_SOCKET;
            pfd.desc.s = socket_;
            pfd.reqevents = APR_POLLIN;
            apr_pollset_remove(s.pollset, &pfd);
        }
    }
    if (held == nullptr) held = s.takeFreeNode();
    // Only the loss of the current connection is reported; a replaced one is not.
    // The login ends with the connection; cleared before the program hears of the loss.
    if (current) s.loginCount = 0;
    if (current && !s.isStopping()) {
        s.connectState = kNotConnected;
        held->clear();
        int len = std::snprintf(held->buffer, sizeof held->buffer, "%d|%d\r\n", 1008, 4097);
        held->length = static_cast<unsigned long>(len);
        held->singleLine = 1;  // never joined to a partial line of the lost connection
        held->reserved = 0;
        s.push(held);
        s.signalCheck();  // a version check waiting on this connection fails at once
    } else {
        s.recycle(held);
    }
}

}  // namespace TALVOAPI
