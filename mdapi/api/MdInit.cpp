// TALVOMdAPIEx::Init: picks the first usable front of the address list, connects and checks it
// (TCP modes) or starts the UDP receiver with the local answers (UDP broadcast and multicast
// modes), and starts the instance's tasks. Runs under the instance mutex, on a program thread or
// the heartbeat task.
#include <apr_network_io.h>
#include <sched.h>

#include <cstring>
#include <string>

#include "common/EncryptOpt.h"
#include "mdapi/connection/HeartBeatTh.h"
#include "mdapi/connection/MdAddress.h"
#include "mdapi/connection/TcpConnection.h"
#include "mdapi/custom/CustomMdHooks.h"
#include "mdapi/global/LocalLines.h"
#include "mdapi/global/TALVOGlobal.h"
#include "mdapi/log/MdLog.h"
#include "mdapi/processing/DataProcThread.h"
#include "mdapi/udp/UdpReceiverControl.h"
#include "public/protocol/MessageCodes.h"
#include "public/threadpool/MutexLock.h"
#include "public/threadpool/ThreadId.h"
#include "talvo/TALVOMdApiEx.h"

namespace TALVOZEPHRAMDAPI {

using namespace TALVOAPI;

namespace {

void post(TALVOGlobal* g, CAbstractTask* task) {
    if (g->threadPool->post_job(task, 0) != 0) delete task;  // the pool logged the full ring
}

void storeLocalAddress(TALVOGlobal* g, apr_socket_t* socket, const MdAddressEntry& entry) {
    apr_sockaddr_t* local = nullptr;
    char* ip = nullptr;
    apr_port_t localPort = 0;
    if (apr_socket_addr_get(&local, APR_LOCAL, socket) == APR_SUCCESS &&
        apr_sockaddr_ip_get(&ip, local) == APR_SUCCESS && ip != nullptr) {
        std::memset(g->localIP, 0, sizeof g->localIP);
        std::strncpy(g->localIP, ip, sizeof g->localIP - 1);
        localPort = local->port;
    }
    MD_LOG(g, 5, "Init: [%u] md connect success: %p %s:%d, local=%s:%d",
           static_cast<unsigned>(GetCurThrID()), static_cast<void*>(socket), entry.host.c_str(),
           entry.port, g->localIP, static_cast<int>(localPort));
}

bool receiving(TALVOGlobal* g) {
    std::lock_guard<std::mutex> sockets(g->socketMutex);
    return g->receivingSocket == g->socket;
}

// The check passed on the current connection (not lost meanwhile).
bool checkPassed(TALVOGlobal* g) { return g->checkPassed.load() == 1 && g->connected.load() == 1; }

// Makes `spi` and the list current and starts the dispatch task once.
void adopt(TALVOGlobal* g, TALVOMdAPIEx* api, const char* frontAddress, TALVOMdSpi* spi) {
    g->api = api;
    std::strncpy(g->frontAddress, frontAddress, sizeof g->frontAddress - 1);
    g->frontAddress[sizeof g->frontAddress - 1] = '\0';
    g->spi.store(spi, std::memory_order_release);
    if (!g->dispatchPosted) {
        g->dispatchPosted = true;
        post(g, new DataProcThread(g));
    }
}

// The UDP broadcast and multicast modes: the receiver runs before the local check answer
// makes the dispatch task raise OnFrontConnected. -1 when the receiver cannot be set up.
int startLocal(TALVOGlobal* g, TALVOMdAPIEx* api, const char* frontAddress, TALVOMdSpi* spi,
               const MdAddressEntry& entry) {
    if (StartSnapshotReceiver(g, g->mode.load(), entry.host.c_str(), entry.port) != 0) return -1;
    adopt(g, api, frontAddress, spi);
    QueueLocalLine(g, "%d|%p|%s|%d|%d|%s|%d|%s|%d|\r\n", md_code::kCheckConnect,
                   static_cast<void*>(api), "MD", 13, 15, "", g->mode.load(), "", 0);
    return 0;
}

}  // namespace

int TALVOMdAPIEx::Init(char* frontAddress, TALVOMdSpi* spi) {
    if (frontAddress == nullptr || spi == nullptr) return -1;
    CEncryptOpt::init();
    TALVOGlobal* g = global_;
    MutexLockGuard lock(g->instanceMutex);
    if (g->closing()) return -1;

    // A connection whose receive task still reads it is kept when it still passes the check.
    if (g->socket != nullptr && receiving(g) && CheckConnect(g->socket, "MD", spi) == 0 &&
        checkPassed(g)) {
        return 0;
    }

    MdAddressEntry entry;
    for (const MdAddressText& piece : SplitMdAddressList(frontAddress)) {
        const std::string& text = piece.text;
        if (g->socket != nullptr) TcpConnection::retire_socket(g);
        if (!ParseMdAddress(text, entry)) continue;
        if (entry.scheme == "tcp" || entry.scheme == "udp") {
            g->mode.store(entry.scheme == "tcp" ? kModeTcp : kModeUdp);
            apr_socket_t* socket = nullptr;
            if (TcpConnection::create_socket(g, &socket, entry.host.c_str(), entry.port, g->pool) !=
                0) {
                continue;
            }
            {
                std::lock_guard<std::mutex> sockets(g->socketMutex);
                g->socket = socket;
                g->connectionGeneration.fetch_add(1, std::memory_order_release);
            }
            storeLocalAddress(g, socket, entry);
            adopt(g, this, frontAddress, spi);
            g->queueWait.notify();  // the dispatch task takes the new connection up
            if (!g->heartbeatPosted) {
                g->heartbeatPosted = true;
                post(g, new HeartBeatTh(g));
            }
            StartCustomProcessor(g);
            sched_yield();
            // A front that refuses the check, never answers it or closes during it: the next.
            if (CheckConnect(socket, "MD", spi) == 0 && checkPassed(g)) return 0;
            if (g->closing()) return -1;
            continue;
        }
        if (entry.scheme == "udpb") {
            g->mode.store(kModeUdpBroadcast);
            if (startLocal(g, this, frontAddress, spi, entry) == 0) return 0;
            continue;
        }
        if (entry.scheme == "udpm") {
            g->mode.store(kModeUdpMulticast);
            // The local interface follows a comma, after the group or after the port.
            std::string local;
            const size_t comma = entry.host.find(',');
            if (comma != std::string::npos) {
                local = entry.host.substr(comma + 1);
                entry.host.resize(comma);
            } else if (entry.portText.find(',') != std::string::npos) {
                local = entry.portText.substr(entry.portText.find(',') + 1);
            }
            if (!local.empty()) {
                std::memset(g->localIP, 0, sizeof g->localIP);
                std::strncpy(g->localIP, local.c_str(), sizeof g->localIP - 1);
            }
            if (!MulticastGroupInRange(entry.host)) {
                OnApiError(g, -5, "Invalid multicast ip address", -1);
                continue;
            }
            if (startLocal(g, this, frontAddress, spi, entry) == 0) return 0;
            continue;
        }
        return -1;  // an unknown scheme ends the search
    }
    return -1;
}

}  // namespace TALVOZEPHRAMDAPI
