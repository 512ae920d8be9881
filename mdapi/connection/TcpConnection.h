// The md front's TCP side: create_socket opens and probes a connection (Init, under the
// instance mutex); a TcpConnection task (one per connection, run by the instance's pool)
// reads the socket into data buffers for the dispatch task and reports a lost connection with
// a generated 1008 line. A socket that Init replaced while its task still reads is shut down
// by Init and closed by that task.
#pragma once

#include <apr_network_io.h>
#include <apr_pools.h>

#include "public/threadpool/CAbstractTask.h"

namespace TALVOAPI {

class TALVOGlobal;

// Reasons given to OnFrontDisconnected.
constexpr int kReasonReadFailed = 4096;
constexpr int kReasonReset = 4097;
constexpr int kReasonClosed = 4098;

class TcpConnection : public CAbstractTask {
  public:
    TcpConnection(TALVOGlobal* global, apr_socket_t* socket) : global_(global), socket_(socket) {}
    void run(void* arg) override;

    // Connects to host:port (IPv4) and sends the probe "1000". 0 with *out set, else non-zero.
    static int create_socket(TALVOGlobal* global, apr_socket_t** out, const char* host, int port,
                             apr_pool_t* pool);
    // Takes the instance's socket out of use (caller holds the instance mutex): shut down for
    // its still-running receive task to close, or closed at once.
    static void retire_socket(TALVOGlobal* global);

  private:
    TALVOGlobal* global_;
    apr_socket_t* socket_;
};

}  // namespace TALVOAPI
