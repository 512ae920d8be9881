// The md UDP receiver thread (see UdpRecvTh.h).
#include "mdapi/udp/UdpRecvTh.h"

#include <cstdio>
#include <cstring>

#include "mdapi/global/TALVOGlobal.h"
#include "mdapi/log/MdLog.h"
#include "mdapi/subscriptions/SubscriptionFilter.h"
#include "public/capture/Capture.h"
#include "public/link/FrontSocket.h"
#include "public/protocol/SnapshotDecode.h"
#include "talvo/TALVOMdApi.h"

namespace TALVOAPI {

std::atomic<int> g_nUdpPort{kFirstUdpPort};

namespace {

constexpr int kLastPort = 65535;
constexpr int kSigPipePlace = 1014;  // names the unicast receiver in the SIGPIPE log line

bool holdsLineEnd(const char* data, long length) {
    return length >= 2 && memmem(data, static_cast<size_t>(length), "\r\n", 2) != nullptr;
}

}  // namespace

UdpRecvTh::UdpRecvTh(TALVOGlobal* global, int mode) : mode_(mode), global_(global) {
    apr_pool_create(&pool_, nullptr);
    std::memset(&snapshot_, 0, sizeof snapshot_);
    std::memset(datagram_, 0, sizeof datagram_);
    newSocket();
}

UdpRecvTh::~UdpRecvTh() {
    stop();
    closeSocket();
    delete socket_;
    if (pool_ != nullptr) apr_pool_destroy(pool_);
}

void UdpRecvTh::newSocket() {
    if (socket_ != nullptr) {
        socket_->closeSocket();
        delete socket_;
    }
    socket_ = new UdpSocket();
    socket_->initSocket();
}

int UdpRecvTh::setRecvAddr(const char* address, unsigned short port) {
    newSocket();
    return socket_->bindTo(address, port);
}

int UdpRecvTh::setMultiAddr(const char* group, unsigned short port) {
    // Bound to the group's own address: a socket bound to an interface's address receives
    // nothing of the group. The interface only chooses where the group is joined.
    newSocket();
    if (socket_->bindTo(group, port) == 0 &&
        socket_->joinMulticastGroup(group, global_->localIP()) == 0) {
        return 0;
    }
    std::printf("MD: join to %s:%d failed\n", group, static_cast<int>(port));
    std::fflush(stdout);
    newSocket();
    socket_->bindTo(nullptr, port);
    return socket_->joinMulticastGroup(group, nullptr);
}

int UdpRecvTh::getunUsePort() {
    newSocket();
    if (socket_->descriptor() < 0) return -1;
    for (;;) {
        const int port = g_nUdpPort.fetch_add(1);
        if (port > kLastPort) return -1;
        // Not shared: another instance on the same port would take some of the datagrams.
        if (socket_->bindTo(global_->localIP(), static_cast<unsigned short>(port), false) == 0) {
            MD_LOG(global_, 5, "getunUsePort [%d].\n", port);
            mode_.store(2);
            return port;
        }
    }
}

int UdpRecvTh::startReceiving() {
    if (started_) return -1;
    running_.store(1);
    const int rv = start(pool_);
    started_ = rv == 0;
    return rv;
}

void UdpRecvTh::stop() {
    running_.store(0);
    if (!started_) return;
    if (socket_ != nullptr) socket_->shutdownBoth();
    join();
    started_ = false;
    closeSocket();
}

void UdpRecvTh::closeSocket() {
    if (socket_ != nullptr) socket_->closeSocket();
}

void UdpRecvTh::run() {
    const int mode = mode_.load();
    MD_LOG(global_, 5, "UdpRecvTh thread start [%d].\n", mode);
    if (mode == 2) {
        unicastLoop();
    } else {
        snapshotLoop();
    }
    MD_LOG(global_, 5, "UdpRecvTh thread exit [%d].\n", mode);
}

// Each datagram is decoded into the reused record and raised here; a datagram cut to 287
// bytes is judged by its first 287.
void UdpRecvTh::snapshotLoop() {
    std::memset(&snapshot_, 0, sizeof snapshot_);
    global_->copyTradingDay(snapshot_.tradingDay, sizeof snapshot_.tradingDay);
    for (;;) {
        const long n = socket_->recvData(datagram_, sizeof datagram_);
        if (n < 0 || global_->closing()) return;
        if (!SnapshotAcceptable(datagram_, static_cast<size_t>(n))) {
            if (running_.load(std::memory_order_relaxed) == 0) return;
            continue;
        }
        if (Capture* capture = global_->link().capture()) {
            const size_t kept =
                n < static_cast<long>(sizeof datagram_) ? static_cast<size_t>(n) : sizeof datagram_;
            capture->datagram(global_->link().connectionNumber(), datagram_, kept);
        }
        DecodeSnapshotKeys(datagram_, &snapshot_);
        if (!global_->filter().passes(snapshot_.exchangeID, snapshot_.instrumentID)) {
            continue;
        }
        DecodeSnapshotBody(datagram_, &snapshot_);
        TALVOZEPHRAMDAPI::TALVOMdSpi* spi = global_->callback();
        if (spi != nullptr) spi->OnMarketData(&snapshot_);
    }
}

// A datagram is queued as the start of a stream of its own: the dispatch task cuts its lines
// with the line reader of the TCP path and forgets an unfinished tail.
void UdpRecvTh::unicastLoop() {
    data_node* node = global_->get_ptr();
    while (running_.load(std::memory_order_relaxed) == 1) {
        const long n = socket_->recvData(node->buffer, kNodePayload);
        if (n < 0 || global_->closing()) {
            IgnoreSigPipe(kSigPipePlace);
            break;
        }
        if (!holdsLineEnd(node->buffer, n)) {
            node->clear();
            continue;
        }
        if (Capture* capture = global_->link().capture()) {
            capture->datagram(global_->link().connectionNumber(), node->buffer,
                              static_cast<size_t>(n));
        }
        node->length = static_cast<unsigned long>(n);
        node->buffer[n] = '\0';
        node->singleLine = 0;
        node->reserved = kNodeStartsConnection;
        if (!global_->push(node)) return;  // closing: the queue disposed of it
        node = global_->get_ptr();
    }
    global_->recycle(node);
}

}  // namespace TALVOAPI
