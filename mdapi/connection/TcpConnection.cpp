// Opening the md front connection and reading it (see TcpConnection.h).
#include "mdapi/connection/TcpConnection.h"

#include <apr_errno.h>
#include <apr_portable.h>
#include <apr_strings.h>
#include <apr_time.h>

#include <cstdio>
#include <mutex>

#include "mdapi/connection/BufferSend.h"
#include "mdapi/global/TALVOGlobal.h"
#include "mdapi/log/MdLog.h"
#include "public/link/FrontSocket.h"
#include "public/threadpool/MutexLock.h"
#include "public/threadpool/ThreadId.h"
#include "public/wire/LineFormat.h"

namespace TALVOAPI {

namespace {

constexpr size_t kReadSize = 65536;
constexpr int kReadsPerPass = 8;  // then the data queue gets its turn

}  // namespace

int TcpConnection::create_socket(TALVOGlobal* global, apr_socket_t** out, const char* host,
                                 int port, apr_pool_t* pool) {
    static const char kProbe[] = "1000\r\n";  // a heartbeat proves the connection usable
    FrontSocketOptions options;
    options.receiveBuffer = 1048576;
    options.probe = kProbe;
    options.probeLength = sizeof kProbe - 1;
    LinkLog log;
    log.write = [](void* g, const char* text) {
        MD_LOG(static_cast<TALVOGlobal*>(g), 5, "%s", text);
    };
    log.context = global;
    log.tag = "md";
    apr_socket_t* socket = OpenFrontSocket(host, port, pool, options, log);
    if (socket == nullptr) return -1;
    *out = socket;
    return 0;
}

void TcpConnection::retire_socket(TALVOGlobal* global) {
    std::lock_guard<std::mutex> sockets(global->socketMutex);
    apr_socket_t* socket = global->socket;
    if (socket == nullptr) return;
    global->socket = nullptr;
    global->connected.store(0);
    if (global->receivingSocket == socket) {
        apr_socket_shutdown(socket, APR_SHUTDOWN_READWRITE);  // its receive task closes it
    } else {
        apr_socket_close(socket);
    }
}

TcpConnection::TcpConnection(TALVOGlobal* global, LineSink sink, void* context)
    : global_(global), sink_(sink), context_(context), buffer_(new char[kReadSize + 1]) {}

void TcpConnection::run(void*) { receive(); }

void TcpConnection::adoptCurrent() {
    std::lock_guard<std::mutex> sockets(global_->socketMutex);
    const unsigned generation = global_->connectionGeneration.load(std::memory_order_acquire);
    if (generation == generation_) return;
    apr_socket_t* current = global_->socket;
    if (socket_ != nullptr && socket_ != current) apr_socket_close(socket_);  // Init shut it down
    generation_ = generation;
    socket_ = current;
    fd_ = -1;
    global_->receivingSocket = current;
    if (current != nullptr) {
        apr_os_sock_t fd = -1;
        apr_os_sock_get(&fd, current);
        fd_ = fd;
    }
    reader_.reset();  // a new connection starts a new line
}

bool TcpConnection::receive() {
    adoptCurrent();
    if (socket_ == nullptr) return false;
    bool got = false;
    for (int i = 0; i < kReadsPerPass && !global_->closing(); ++i) {
        apr_size_t n = kReadSize;
        const apr_status_t rv = apr_socket_recv(socket_, buffer_.get(), &n);
        if (n > 0) {
            got = true;
            reader_.feed(
                buffer_.get(), n,
                [this](char* line, size_t len) {
                    if (!global_->closing()) sink_(context_, line, len);
                },
                [this](size_t seen) {
                    MD_LOG(global_, 5,
                           "TcpConnection: line of more than %u bytes dropped (%zu seen)",
                           static_cast<unsigned>(LineReader::kMaxLine), seen);
                });
            if (n < kReadSize) break;  // drained
            continue;
        }
        if (APR_STATUS_IS_EAGAIN(rv)) break;
        lost(rv);
        break;
    }
    return got;
}

void TcpConnection::lost(apr_status_t rv) {
    int reason = kReasonReadFailed;
    if (rv == APR_SUCCESS || APR_STATUS_IS_EOF(rv)) {
        reason = kReasonClosed;
    } else if (APR_STATUS_IS_ECONNRESET(rv)) {
        reason = kReasonReset;
    }
    bool current = false;
    {
        std::lock_guard<std::mutex> sockets(global_->socketMutex);
        current = global_->socket == socket_ &&
                  global_->connectionGeneration.load(std::memory_order_acquire) == generation_;
        if (global_->receivingSocket == socket_) global_->receivingSocket = nullptr;
        // A socket Init replaced is ours to close; the current one stays open until the next
        // Init or release.
        if (!current) apr_socket_close(socket_);
        socket_ = nullptr;
        fd_ = -1;
    }
    IgnoreSigPipe(0);
    char err[128];
    MD_LOG(global_, 5, "TcpConnection: recv failed rv=[%d], err=[%s], bExit=[%d]", rv,
           apr_strerror(rv, err, sizeof err), global_->closing() ? 1 : 0);
    if (!current || global_->closing()) return;
    global_->connected.store(0);
    data_node* node = global_->get_ptr();
    const int len = FormatLine(node->buffer, sizeof node->buffer, "%d|%d\r\n", 1008, reason);
    node->length = static_cast<unsigned long>(len);
    node->singleLine = 1;
    global_->push(node);            // after the local lines produced before it
    global_->connectWait.signal();  // a check waiting on this connection fails at once
}

void TcpConnection::retire() {
    std::lock_guard<std::mutex> sockets(global_->socketMutex);
    if (socket_ == nullptr) return;
    if (global_->receivingSocket == socket_) global_->receivingSocket = nullptr;
    if (global_->socket != socket_) apr_socket_close(socket_);
    socket_ = nullptr;
    fd_ = -1;
}

}  // namespace TALVOAPI
