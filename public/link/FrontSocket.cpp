// Opening and probing a front connection, and the SIGPIPE guard (see FrontSocket.h).
#include "public/link/FrontSocket.h"

#include <apr_poll.h>
#include <apr_portable.h>
#include <sys/socket.h>

#include <csignal>
#include <cstdio>

#include "public/log/Log.h"

namespace TALVOAPI {

namespace {

// Writes nothing when the log has no write callback; otherwise formats "#tag what: rv=N, err=text"
// into 256 bytes (snprintf cuts a longer line) and hands it to the callback with its context.
void logFailure(const LinkLog& log, const char* what, apr_status_t rv) {
    if (log.write == nullptr) return;
    char err[160];
    char line[256];
    std::snprintf(line, sizeof line, "#%s %s: rv=%d, err=%s", log.tag, what, rv,
                  apr_strerror(rv, err, sizeof err));
    log.write(log.context, line);
}

// True once the connection in progress completed without error within `wait`.
bool awaitConnected(apr_socket_t* s, apr_interval_time_t wait, apr_pool_t* pool) {
    // A non-blocking connect is finished when the socket polls writable; false on a poll error or
    // when nothing became ready within `wait` microseconds.
    apr_pollfd_t pfd = {};
    pfd.p = pool;
    pfd.desc_type = APR_POLL_SOCKET;
    pfd.desc.s = s;
    pfd.reqevents = APR_POLLOUT;
    apr_int32_t ready = 0;
    if (apr_poll(&pfd, 1, &ready, wait) != APR_SUCCESS || ready == 0) return false;
    int err = 0;
    socklen_t len = sizeof err;
    apr_os_sock_t fd = -1;
    apr_os_sock_get(&fd, s);
    // Writable also signals a failed connect, so SO_ERROR decides: only a zero pending error
    // counts as connected.
    return getsockopt(fd, SOL_SOCKET, SO_ERROR, &err, &len) == 0 && err == 0;
}

}  // namespace

apr_socket_t* OpenFrontSocket(const char* host, int port, apr_pool_t* pool,
                              const FrontSocketOptions& options, const LinkLog& log) {
    apr_sockaddr_t* address = nullptr;
    apr_status_t rv =
        apr_sockaddr_info_get(&address, host, APR_INET, static_cast<apr_port_t>(port), 0, pool);
    if (rv != APR_SUCCESS) {
        logFailure(log, "address", rv);
        return nullptr;
    }
    apr_socket_t* s = nullptr;
    rv = apr_socket_create(&s, address->family, SOCK_STREAM, APR_PROTO_TCP, pool);
    if (rv != APR_SUCCESS) {
        logFailure(log, "socket", rv);
        return nullptr;
    }
    apr_socket_opt_set(s, APR_SO_RCVBUF, options.receiveBuffer);
    apr_socket_opt_set(s, APR_TCP_NODELAY, 1);
    apr_socket_opt_set(s, APR_SO_KEEPALIVE, 1);
    // Non-blocking with a zero timeout: connect returns at once while in progress, and later
    // receives return EAGAIN instead of blocking, which the reader's Idle and Drained passes rely
    // on.
    apr_socket_opt_set(s, APR_SO_NONBLOCK, 1);
    apr_socket_timeout_set(s, 0);

    rv = apr_socket_connect(s, address);
    apr_interval_time_t wait = options.connectWait;
    if (APR_STATUS_IS_ECONNREFUSED(rv)) {
        logFailure(log, "connection refused", rv);
        wait = options.refusedWait;
    }
    bool connected = rv == APR_SUCCESS;
    // EINPROGRESS or EAGAIN means the connect is under way, so it is awaited; any other error
    // leaves it failed.
    if (!connected && (APR_STATUS_IS_EINPROGRESS(rv) || APR_STATUS_IS_EAGAIN(rv))) {
        connected = awaitConnected(s, wait, pool);
    }
    if (connected) {
        // A refused or failed connection may still poll writable: the probe tells.
        apr_size_t n = options.probeLength;
        // One non-blocking send of the whole probe; a short write fails the connection just as an
        // error does.
        rv = apr_socket_send(s, options.probe, &n);
        if (rv != APR_SUCCESS || n != options.probeLength) {
            logFailure(log, "connect fail", rv);
            connected = false;
        }
    }
    if (!connected) {
        // A failed connection is closed and the SIGPIPE guard applied, logged with 563 as its
        // place.
        apr_socket_close(s);
        IgnoreSigPipe(563);
        return nullptr;
    }
    return s;
}

// Ignores SIGPIPE for the whole process, so writing to a connection the peer closed returns an
// error instead of ending it; the log line says what the earlier disposition was.
void IgnoreSigPipe(int place) {
    struct sigaction act = {};
    struct sigaction old = {};
    act.sa_handler = SIG_IGN;
    sigemptyset(&act.sa_mask);
    if (sigaction(SIGPIPE, &act, &old) != 0) {
        LOG(5, "L%d apr_signal SIGPIPE failed\n", place);
    } else if (old.sa_handler == SIG_DFL) {
        LOG(5, "L%d apr_signal SIGPIPE done,org action is defaut\n", place);
    } else if (old.sa_handler == SIG_IGN) {
        LOG(5, "L%d apr_signal SIGPIPE done,org action is ignore\n", place);
    } else {
        LOG(5, "L%d apr_signal SIGPIPE error\n", place);
    }
}

}  // namespace TALVOAPI
