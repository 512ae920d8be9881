#include "trader/connection/FrontConnector.h"

#include <apr_portable.h>
#include <apr_time.h>
#include <sys/socket.h>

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

void logAprError(apr_socket_t* s, const char* what, apr_status_t rv) {
    char err[256];
    LOG(0, "apr_strerror %p: %s ->%d -- %s\n", static_cast<void*>(s), what, rv,
        apr_strerror(rv, err, sizeof err));
}

// Sends the version check on the current socket and waits for its answer,
// which the callback thread evaluates. The session mutex is held by the caller.
bool checkConnect(CSessionHandle& session) {
    char line[1024] = {};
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
    if (session.checkResult.load() != 0) return false;
    session.connectState = kConnected;
    return true;
}

// Closes the current socket, or hands it to the receive task still reading it.
void dropCurrentSocket(CSessionHandle& session) {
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
    apr_sockaddr_t* sa = nullptr;
    apr_status_t rv =
        apr_sockaddr_info_get(&sa, host, APR_INET, static_cast<apr_port_t>(port), 0, pool);
    if (rv != APR_SUCCESS) {
        logAprError(nullptr, "sockaddr_info", rv);
        return rv;
    }
    apr_socket_t* s = nullptr;
    rv = apr_socket_create(&s, sa->family, SOCK_STREAM, APR_PROTO_TCP, pool);
    if (rv != APR_SUCCESS) {
        logAprError(s, "socket_create", rv);
        return rv;
    }
    apr_socket_opt_set(s, APR_SO_RCVBUF, 4194304);
    rv = apr_socket_opt_set(s, APR_TCP_NODELAY, 1);
    if (rv != APR_SUCCESS) {
        logAprError(s, "NODELAY", rv);
        apr_socket_close(s);
        return rv;
    }
    apr_socket_opt_set(s, APR_SO_KEEPALIVE, 1);
    apr_socket_timeout_set(s, 3000000);
    apr_socket_opt_set(s, APR_SO_NONBLOCK, 1);
    apr_socket_timeout_set(s, 0);
    if (session.pollset == nullptr) {
        rv = apr_pollset_create(&session.pollset, 512, session.mpool, APR_POLLSET_THREADSAFE);
        if (rv != APR_SUCCESS) {
            apr_socket_close(s);
            return rv;
        }
    }
    // The connection is probed through a poll set of its own; the session's poll
    // set may be in use by a receive task of an earlier connection.
    apr_pollset_t* probe = nullptr;
    if (apr_pollset_create(&probe, 1, pool, 0) != APR_SUCCESS) {
        apr_socket_close(s);
        return -1;
    }
    apr_pollfd_t pfd = {};
    pfd.p = pool;
    pfd.desc_type = APR_POLL_SOCKET;
    pfd.desc.s = s;
    pfd.reqevents = APR_POLLOUT;
    apr_pollset_add(probe, &pfd);
    apr_interval_time_t wait = 5000000;
    rv = apr_socket_connect(s, sa);
    if (APR_STATUS_IS_ECONNREFUSED(rv)) {
        char err[256];
        session.TD_LOG(5, "#td: connection refused: rv=%d,err=%s", rv,
                       apr_strerror(rv, err, sizeof err));
        wait = 1000000;
    }
    bool connected = (rv == APR_SUCCESS);
    if (!connected && (APR_STATUS_IS_EINPROGRESS(rv) || APR_STATUS_IS_EAGAIN(rv))) {
        apr_int32_t num = 0;
        const apr_pollfd_t* out = nullptr;
        if (apr_pollset_poll(probe, wait, &num, &out) == APR_SUCCESS && num > 0) {
            int err = 0;
            socklen_t len = sizeof err;
            apr_os_sock_t fd = -1;
            apr_os_sock_get(&fd, s);
            connected = getsockopt(fd, SOL_SOCKET, SO_ERROR, &err, &len) == 0 && err == 0;
            if (connected) {
                // A zero-byte write proves the connection is usable.
                apr_size_t zero = 0;
                apr_status_t probeRv = apr_socket_send(s, "", &zero);
                if (probeRv != APR_SUCCESS) {
                    char text[256];
                    session.TD_LOG(5, "#td connect fail: rv=%d, eof=%d, err=%s", probeRv, 70014,
                                   apr_strerror(probeRv, text, sizeof text));
                    connected = false;
                }
            }
        }
    }
    apr_pollset_remove(probe, &pfd);
    apr_pollset_destroy(probe);
    if (!connected) {
        apr_socket_close(s);
        return -1;
    }
    pfd.reqevents = APR_POLLIN;
    pfd.p = session.mpool;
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
        if (session.recvSocket == session.socket.load() && checkConnect(session)) return 0;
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
        session.socket = s;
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
        session.recvSocket = s;
        unsigned generation = ++session.recvGeneration;
        postTask(session, new CRecvTask(&session, s, generation));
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
