// Opening the md front connection and reading it (see TcpConnection.h).
#include "mdapi/connection/TcpConnection.h"

#include <apr_errno.h>
#include <apr_strings.h>
#include <apr_time.h>

#include <cstdio>
#include <mutex>

#include "mdapi/connection/BufferSend.h"
#include "mdapi/global/TALVOGlobal.h"
#include "mdapi/log/MdLog.h"
#include "public/link/FrontSocket.h"
#include "public/protocol/MessageCodes.h"
#include "public/threadpool/MutexLock.h"
#include "public/threadpool/ThreadId.h"
#include "public/wire/LineFormat.h"

namespace TALVOAPI {

int TcpConnection::create_socket(TALVOGlobal* global, apr_socket_t** out, const char* host,
                                 int port, apr_pool_t* pool) {
    constexpr auto& kProbe = kHeartbeatLine;  // a heartbeat proves the connection usable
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
    : global_(global), sink_(sink), context_(context) {}

void TcpConnection::run(void*) { receive(); }

bool TcpConnection::receive() {
    {
        // Init hands a new connection over by raising the generation.
        std::lock_guard<std::mutex> sockets(global_->socketMutex);
        link_.adopt(global_->socket, global_->connectionGeneration.load(std::memory_order_acquire),
                    global_->receivingSocket);
    }
    apr_status_t lostRv = APR_SUCCESS;
    const FrontReader::Pass pass = link_.receive(
        [this](char* line, size_t len) {
            if (!global_->closing()) sink_(context_, line, len);
        },
        [this](size_t seen) {
            MD_LOG(global_, 5, "TcpConnection: line of more than %u bytes dropped (%zu seen)",
                   static_cast<unsigned>(LineReader::kMaxLine), seen);
        },
        &lostRv);
    if (pass == FrontReader::Pass::Lost) lost(lostRv);
    return pass == FrontReader::Pass::Read;
}

void TcpConnection::lost(apr_status_t rv) {
    int reason = kReasonReadFailed;
    if (APR_STATUS_IS_EOF(rv)) {
        reason = kReasonClosed;
    } else if (APR_STATUS_IS_ECONNRESET(rv)) {
        reason = kReasonReset;
    }
    bool current = false;
    {
        // A socket Init replaced is closed here; the current one stays open until the next
        // Init or release.
        std::lock_guard<std::mutex> sockets(global_->socketMutex);
        current = link_.release(global_->socket,
                                global_->connectionGeneration.load(std::memory_order_acquire),
                                global_->receivingSocket);
    }
    IgnoreSigPipe(0);
    char err[128];
    MD_LOG(global_, 5, "TcpConnection: recv failed rv=[%d], err=[%s], bExit=[%d]", rv,
           apr_strerror(rv, err, sizeof err), global_->closing() ? 1 : 0);
    if (!current || global_->closing()) return;
    global_->connected.store(0);
    data_node* node = global_->get_ptr();
    const int len =
        FormatLine(node->buffer, sizeof node->buffer, "%d|%d\r\n", md_code::kDisconnected, reason);
    node->length = static_cast<unsigned long>(len);
    node->singleLine = 1;
    global_->push(node);            // after the local lines produced before it
    global_->connectWait.signal();  // a check waiting on this connection fails at once
}

void TcpConnection::retire() {
    std::lock_guard<std::mutex> sockets(global_->socketMutex);
    link_.release(global_->socket, global_->connectionGeneration.load(std::memory_order_acquire),
                  global_->receivingSocket);
}

}  // namespace TALVOAPI
