// The TCP side of a front link that both libraries share: opening and probing a
// connection with its time-outs, writing a whole line with back-off, and the
// SIGPIPE guard. Stateless; called on the connecting thread (Init or the monitor)
// and on any sending thread; the caller owns the socket and serialises sends.
#pragma once

#include <apr_network_io.h>
#include <apr_pools.h>
#include <apr_time.h>

#include <cstddef>

namespace TALVOAPI {

// Where a link reports what went wrong; `context` is the caller's.
struct LinkLog {
    void (*write)(void* context, const char* text) = nullptr;
    void* context = nullptr;
    const char* tag = "";  // "td", "md": names the library in the lines
};

struct FrontSocketOptions {
    int receiveBuffer = 1048576;
    apr_interval_time_t connectWait = 5000000;  // a connection still in progress
    apr_interval_time_t refusedWait = 1000000;  // after the first attempt was refused
    // Written once connected to prove the connection usable; may be empty (a zero-byte write).
    const char* probe = "";
    size_t probeLength = 0;
};

// Connects to host:port (IPv4) without blocking, with TCP_NODELAY and keep-alive,
// and probes it. The socket is non-blocking and allocated from `pool`; null when
// the front cannot be reached.
apr_socket_t* OpenFrontSocket(const char* host, int port, apr_pool_t* pool,
                              const FrontSocketOptions& options, const LinkLog& log);

// Sets SIGPIPE to ignored for the process (a write to a closed peer then fails
// instead of ending the program) and logs what it was before; `place` names the caller.
void IgnoreSigPipe(int place);

// Writes all `length` bytes to a non-blocking socket, sleeping briefly while the
// socket buffer is full. 0 when all was written; -1 on an error or when
// `stopping()` turns true during a back-off (the SIGPIPE guard is then applied, its log
// line naming `place`).
template <class Stopping>
int SendAll(apr_socket_t* socket, const char* data, size_t length, Stopping&& stopping,
            int place = 329) {
    if (socket == nullptr) return -1;
    size_t sent = 0;
    for (;;) {
        apr_size_t n = length - sent;
        apr_status_t rv = apr_socket_send(socket, data + sent, &n);
        sent += n;
        if (sent == length) return 0;
        if (rv != APR_SUCCESS && !APR_STATUS_IS_EAGAIN(rv)) break;
        if (stopping()) break;
        apr_sleep(500);
    }
    IgnoreSigPipe(place);
    return -1;
}

}  // namespace TALVOAPI
