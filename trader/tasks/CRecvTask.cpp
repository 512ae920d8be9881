#include "trader/tasks/CRecvTask.h"

#include <apr_portable.h>

#include <cstdio>
#include <mutex>

#include "trader/session/CSessionHandle.h"

namespace TALVOAPI {

namespace {
constexpr size_t kReadSize = 65536;
constexpr int kReadsPerPass = 8;  // then the event ring gets its turn
}  // namespace

CRecvTask::CRecvTask(CSessionHandle* session)
    : session_(session), buffer_(new char[kReadSize + 1]) {}

void CRecvTask::run(void*) { receive(); }

// Init hands a new connection over by raising the generation; the one read
// before, if Init shut it down, is closed here.
void CRecvTask::adoptCurrent() {
    CSessionHandle& s = *session_;
    std::lock_guard<std::mutex> guard(s.socketMutex);
    unsigned generation = s.recvGeneration.load(std::memory_order_acquire);
    if (generation == generation_) return;
    apr_socket_t* current = s.socket.load();
    if (socket_ != nullptr && socket_ != current) apr_socket_close(socket_);
    generation_ = generation;
    socket_ = current;
    fd_ = -1;
    s.recvSocket = current;
    if (current != nullptr) {
        apr_os_sock_t fd = -1;
        apr_os_sock_get(&fd, current);
        fd_ = fd;
    }
    reader_.reset();  // a new connection starts a new line
}

bool CRecvTask::receive() {
    adoptCurrent();
    if (socket_ == nullptr) return false;
    bool got = false;
    for (int i = 0; i < kReadsPerPass && !session_->isStopping(); ++i) {
        apr_size_t n = kReadSize;
        apr_status_t rv = apr_socket_recv(socket_, buffer_.get(), &n);
        if (n > 0) {
            got = true;
            reader_.feed(
                buffer_.get(), n,
                [this](char* line, size_t len) { runIn(line, static_cast<int>(len)); },
                [this](size_t seen) {
                    session_->TD_LOG(6, "CRecvTask: line of more than %u bytes dropped (%zu seen)",
                                     static_cast<unsigned>(LineReader::kMaxLine), seen);
                });
            if (n < kReadSize) break;  // drained
            continue;
        }
        if (APR_STATUS_IS_EAGAIN(rv)) break;
        connectionLost(rv == APR_SUCCESS ? APR_EOF : rv);
        break;
    }
    return got;
}

void CRecvTask::connectionLost(apr_status_t rv) {
    CSessionHandle& s = *session_;
    s.TD_LOG(5, "CRecvTask: error recv rv=%d", rv);
    bool current = false;
    {
        std::lock_guard<std::mutex> guard(s.socketMutex);
        current = s.socket.load() == socket_ &&
                  s.recvGeneration.load(std::memory_order_acquire) == generation_;
        // Init closes it when it replaces it; the reading ends here.
        if (s.recvSocket == socket_) s.recvSocket = nullptr;
        if (!current) apr_socket_close(socket_);
        socket_ = nullptr;
        fd_ = -1;
    }
    // Only the loss of the current connection is reported; a replaced one is not.
    // The login ends with the connection; cleared before the program hears of the loss.
    if (!current || s.isStopping()) return;
    s.loginCount = 0;
    s.connectState = kNotConnected;
    data_node* lost = CSessionHandle::getNewDataObj();
    int len = std::snprintf(lost->buffer, sizeof lost->buffer, "%d|%d\r\n", 1008, 4097);
    lost->length = static_cast<unsigned long>(len);
    s.push(lost);     // after the local lines produced before it
    s.signalCheck();  // a version check waiting on this connection fails at once
}

void CRecvTask::retire() {
    CSessionHandle& s = *session_;
    std::lock_guard<std::mutex> guard(s.socketMutex);
    if (socket_ == nullptr) return;
    if (s.recvSocket == socket_) s.recvSocket = nullptr;
    if (s.socket.load() != socket_) apr_socket_close(socket_);
    socket_ = nullptr;
    fd_ = -1;
}

}  // namespace TALVOAPI
