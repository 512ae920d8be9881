// Opening the md front connection and the receive task (see TcpConnection.h).
#include "mdapi/connection/TcpConnection.h"

#include <apr_errno.h>
#include <apr_poll.h>
#include <apr_strings.h>
#include <apr_time.h>

#include <cstdio>

#include "mdapi/connection/BufferSend.h"
#include "mdapi/global/TALVOGlobal.h"
#include "mdapi/log/MdLog.h"
#include "public/link/FrontSocket.h"
#include "public/threadpool/MutexLock.h"
#include "public/threadpool/ThreadId.h"
#include "public/wire/LineFormat.h"

namespace TALVOAPI {

namespace {

constexpr apr_interval_time_t kPollStep = 50 * 1000;

// Waits for the socket to be ready for events; true when it is.
bool waitFor(apr_socket_t* socket, apr_int16_t events, apr_interval_time_t timeout,
             apr_pool_t* pool) {
    apr_pollfd_t pfd;
    pfd.p = pool;
    pfd.desc_type = APR_POLL_SOCKET;
    pfd.reqevents = events;
    pfd.rtnevents = 0;
    pfd.desc.s = socket;
    pfd.client_data = nullptr;
    apr_int32_t ready = 0;
    return apr_poll(&pfd, 1, &ready, timeout) == APR_SUCCESS && ready > 0;
}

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

void TcpConnection::run(void*) {
    MD_LOG(global_, 5, "TcpConnection thread begin [%u].\n", static_cast<unsigned>(GetCurThrID()));
    if (socket_ == nullptr) {
        std::printf("ERROR: socket is null [%p][%p]!\n", static_cast<void*>(global_),
                    static_cast<void*>(socket_));
        return;
    }
    apr_status_t rv = APR_SUCCESS;
    apr_size_t bytes = 0;
    data_node* node = nullptr;
    int reason = kReasonReadFailed;
    bool lost = false;
    bool first = true;  // the dispatch task starts a new line with this connection
    while (!global_->closing()) {
        if (!waitFor(socket_, APR_POLLIN, kPollStep, global_->pool)) continue;
        if (node == nullptr) node = global_->get_ptr();
        bytes = kNodePayload;
        rv = apr_socket_recv(socket_, node->buffer, &bytes);
        if (bytes > 0) {
            node->length = bytes;
            node->buffer[bytes] = '\0';
            node->singleLine = 0;
            node->reserved = first ? kNodeStartsConnection : 0;
            first = false;
            global_->push(node);
            node = nullptr;
            continue;
        }
        if (APR_STATUS_IS_EAGAIN(rv)) continue;
        if (APR_STATUS_IS_EOF(rv)) {
            reason = kReasonClosed;
        } else if (APR_STATUS_IS_ECONNRESET(rv)) {
            reason = kReasonReset;
        }
        lost = true;
        break;
    }

    bool current = false;
    {
        std::lock_guard<std::mutex> sockets(global_->socketMutex);
        if (global_->receivingSocket == socket_) global_->receivingSocket = nullptr;
        current = global_->socket == socket_;
        // A socket Init replaced is ours to close; the current one stays open until the next
        // Init or release.
        if (!current) apr_socket_close(socket_);
    }
    IgnoreSigPipe(0);
    char err[128];
    MD_LOG(global_, 5, "TcpConnection: recv failed rv=[%d][%d], err=[%s], bExit=[%d]", rv,
           static_cast<int>(bytes), apr_strerror(rv, err, sizeof err), global_->closing() ? 1 : 0);
    if (lost && current && !global_->closing()) {
        global_->connected.store(0);
        if (node == nullptr) node = global_->get_ptr();
        const int len = FormatLine(node->buffer, sizeof node->buffer, "%d|%d\r\n", 1008, reason);
        node->length = static_cast<unsigned long>(len);
        node->singleLine = 1;
        global_->push(node);
        node = nullptr;
        global_->connectWait.signal();  // a check waiting on this connection fails at once
    }
    if (node != nullptr) global_->recycle(node);
    MD_LOG(global_, 5, "TcpConnection thread exit [%u].\n", static_cast<unsigned>(GetCurThrID()));
}

}  // namespace TALVOAPI
