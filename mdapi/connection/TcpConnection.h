// The md front's TCP side: create_socket opens and probes a connection (Init, under the
// instance mutex); retire_socket takes it out of use. A TcpConnection is the reader of the
// instance's current connection, owned by the dispatch task and run only on its thread: it
// takes up each connection Init makes current (with an empty line carry), reads what the
// socket holds and hands each whole line on at once, and reports a lost connection with a
// generated 1008 line. A socket Init replaced while it was being read is shut down by Init
// and closed by this reader.
#pragma once

#include <apr_network_io.h>
#include <apr_pools.h>

#include <cstddef>

#include "public/link/FrontReader.h"
#include "public/threadpool/CAbstractTask.h"

namespace TALVOAPI {

class TALVOGlobal;

// Reasons given to OnFrontDisconnected.
constexpr int kReasonReadFailed = 4096;
constexpr int kReasonReset = 4097;
constexpr int kReasonClosed = 4098;

class TcpConnection : public CAbstractTask {
  public:
    // Where whole lines go: line[length] is NUL.
    using LineSink = void (*)(void* context, char* line, size_t length);

    TcpConnection(TALVOGlobal* global, LineSink sink, void* context);
    // One receive pass (see receive()).
    void run(void* arg) override;
    // Takes up the current connection, then reads a bounded amount from it. True when it
    // read something.
    bool receive();
    // The descriptor to wait on; -1 while there is no live connection.
    int socketFd() const { return link_.fd(); }
    // Gives the connection up when the dispatch task ends.
    void retire();

    // Connects to host:port (IPv4) and sends the probe "1000". 0 with *out set, else non-zero.
    static int create_socket(TALVOGlobal* global, apr_socket_t** out, const char* host, int port,
                             apr_pool_t* pool);
    // Takes the instance's socket out of use (caller holds the instance mutex): shut down for
    // the reader to close, or closed at once.
    static void retire_socket(TALVOGlobal* global);

  private:
    void lost(apr_status_t rv);

    TALVOGlobal* global_;
    LineSink sink_;
    void* context_;
    FrontReader link_;  // the front connection and its partial line
};

}  // namespace TALVOAPI
