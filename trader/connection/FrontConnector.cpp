#include "trader/connection/FrontConnector.h"

#include <apr_time.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "public/log/Log.h"
#include "public/protocol/MessageCodes.h"
#include "public/rate_control/CAddrConf.h"
#include "public/session/FrontAddress.h"
#include "public/threadpool/Thread.h"
#include "talvo/TALVOTraderApi.h"
#include "trader/TraderVersion.h"
#include "trader/connection/SendOrder.h"
#include "trader/session/CSessionHandle.h"
#include "trader/tasks/CCallBackTask.h"
#include "trader/tasks/CMonitorTask.h"
#include "trader/tasks/CRecvTask.h"

extern int g_api_lan;

namespace TALVOAPI {

namespace {

constexpr int kMaxAddresses = 64;
constexpr apr_interval_time_t kCheckWait = 5000000;

// Sends the version check on the current socket and waits for its answer,
// which the callback thread evaluates. The session mutex is held by the caller.
bool checkConnect(CSessionHandle& session) {
    char line[1024] = {};
    // Not a layout: the version, language and kind are the library's own, not a record's.
    int len =
        std::snprintf(line, sizeof line, "%d|%d.%d.%d|%d|%s|%d|%d\r\n", trade_code::kVersionCheck,
                      kTraderApiMajor, kTraderApiMajor, kTraderApiMinor, g_api_lan, "cpp",
                      static_cast<int>(session.sessionID.load()), 0);
    unsigned seen = session.checkSequence();
    apr_socket_t* s = session.socket.load();
    apr_size_t n = static_cast<apr_size_t>(len);
    if (s == nullptr || apr_socket_send(s, line, &n) != APR_SUCCESS ||
        n != static_cast<apr_size_t>(len)) {
        ignoreSigpipe(1945);
        return false;
    }
    session.TD_LOG(5, "CheckConnect[%u]: send data: %d %s", static_cast<unsigned>(GetCurThrID()),
                   len, line + 5);
    if (!session.waitCheck(seen, kCheckWait)) {
        session.TD_LOG(5, "CheckConnect[%u]: timeout", static_cast<unsigned>(GetCurThrID()));
        return false;
    }
    // Woken by the answer (a passing one sets the state connected) or by the loss
    // of the connection (which sets it not connected).
    return session.checkResult.load() == 0 && session.connectState.load() == kConnected;
}

// Closes the current socket, or hands it to the receive task still reading it.
void dropCurrentSocket(CSessionHandle& session) {
    std::lock_guard<std::mutex> guard(session.socketMutex);
    apr_socket_t* s = session.socket.exchange(nullptr);
    if (s == nullptr) return;
    if (session.pollset != nullptr) {
        apr_pollfd_t pfd = {};
        pfd.desc_type = APR_POLL_SOCKET;
        pfd.desc.s = s;
        pfd.reqevents = APR_POLLIN;
        apr_pollset_remove(session.pollset, &pfd);
    }
    if (session.recvSocket == s) {
        // Its receive task closes it when it notices it has been replaced.
        apr_socket_shutdown(s, APR_SHUTDOWN_READWRITE);
    } else {
        apr_socket_close(s);
    }
}

void postTask(CSessionHandle& session, CAbstractTask* task) { session.pool->post_job(task, 0); }

}  // namespace

apr_status_t NonblockConnect(CSessionHandle& session, apr_socket_t** slot, apr_pool_t* pool,
                             const char* host, int port) {
    if (session.pollset == nullptr && apr_pollset_create(&session.pollset, 512, session.mpool,
                                                         APR_POLLSET_THREADSAFE) != APR_SUCCESS) {
        return -1;
    }
    FrontSocketOptions options;
    options.receiveBuffer = 4194304;
    LinkLog log;
    log.write = [](void* s, const char* text) {
        static_cast<CSessionHandle*>(s)->TD_LOG(5, "%s", text);
    };
    log.context = &session;
    log.tag = "td";
    apr_socket_t* s = OpenFrontSocket(host, port, pool, options, log);
    if (s == nullptr) return -1;
    apr_pollfd_t pfd = {};
    pfd.p = session.mpool;
    pfd.desc_type = APR_POLL_SOCKET;
    pfd.desc.s = s;
    pfd.reqevents = APR_POLLIN;
    apr_pollset_add(session.pollset, &pfd);
    *slot = s;
    return APR_SUCCESS;
}

int TraderInit(CSessionHandle& session, const char* addresses,
               TALVOZEPHRAAPI::TALVOTraderSpi* spi) {
    session.TD_LOG(4, "TradeInit: front=%s, spi=%d, thrid=%u", addresses ? addresses : "",
                   static_cast<int>(reinterpret_cast<intptr_t>(spi)),
                   static_cast<unsigned>(GetCurThrID()));
    char list[4096] = {};
    if (addresses != nullptr) std::snprintf(list, sizeof list, "%s", addresses);
    std::string parts[kMaxAddresses];
    int count = splitFrontList(list, parts, kMaxAddresses);

    if (spi == nullptr) return -1;  // callbacks are the only way results arrive
    MutexLockGuard guard(session.mutex);
    if (session.isStopping()) return -1;
    if (session.socket.load() != nullptr) {
        if (session.connectState.load() == kConnected) {
            session.TD_LOG(5, "CheckConnect: m_connectStatus is EN_CONNECT, thrid=[%u]",
                           static_cast<unsigned>(GetCurThrID()));
            return 0;
        }
        // A socket whose receive task has already reported it lost is not asked again.
        bool reading = false;
        {
            std::lock_guard<std::mutex> sockets(session.socketMutex);
            reading = session.recvSocket == session.socket.load();
        }
        if (reading && checkConnect(session)) return 0;
    }
    if (count == 0) return -1;
    for (int i = 0; i < count; ++i) {
        FrontAddress fa;
        if (!getAddress(parts[i].c_str(), fa) || fa.protocol != "tcp" || !fa.hasHost) continue;
        dropCurrentSocket(session);
        apr_socket_t* s = nullptr;
        if (NonblockConnect(session, &s, session.mpool, fa.host.c_str(), fa.port) != APR_SUCCESS) {
            ignoreSigpipe(563);
            continue;
        }
        apr_sockaddr_t* local = nullptr;
        char* localIp = nullptr;
        if (apr_socket_addr_get(&local, APR_LOCAL, s) == APR_SUCCESS) {
            apr_sockaddr_ip_get(&localIp, local);
        }
        session.TD_LOG(5, "Init: [%u] td connect success: %p %s:%d, local=%s:%d",
                       static_cast<unsigned>(GetCurThrID()), static_cast<void*>(s), fa.host.c_str(),
                       fa.port, localIp ? localIp : "", local ? static_cast<int>(local->port) : 0);
        session.addr->getIP(s);
        std::snprintf(session.frontAddress, sizeof session.frontAddress, "%s", list);
        TALVOZEPHRAAPI::TALVOTraderSpi* previous = session.spi.exchange(spi);
        {
            std::lock_guard<std::mutex> sockets(session.socketMutex);
            session.socket = s;
            session.recvSocket = s;
            ++session.recvGeneration;
        }
        session.wakeCallback();  // the callback task takes the new connection up
        if (previous == nullptr) {
            postTask(session, new CCallBackTask(&session));
            postTask(session, new CMonitorTask(&session));
        }
        if (session.connectState.load() == kConnected) {
            session.TD_LOG(5, "CheckConnect: m_connectStatus is EN_CONNECT, thrid=[%u]",
                           static_cast<unsigned>(GetCurThrID()));
            return 0;
        }
        if (checkConnect(session)) return 0;
        ignoreSigpipe(563);
    }
    return -1;
}

}  // namespace TALVOAPI
