// The md library's UDP receiver thread. Broadcast and multicast modes (3, 4): decodes each
// 287-byte snapshot, filters it by the instance's subscriptions and raises OnMarketData on
// this thread itself (no hand-over, no allocation). Unicast mode (2): queues each datagram
// that carries a line to the dispatch task, which reads it with the TCP path's line reader.
// Owned through TALVOGlobal::udpReceiver (see UdpReceiverControl.h); set-up, start and stop
// run on the owner's threads (Init, the dispatch task, Release), run() on its own thread.
#pragma once

#include <apr_pools.h>

#include <atomic>

#include "mdapi/udp/UdpSocket.h"
#include "public/protocol/UdpSnapshotLayout.h"
#include "public/threadpool/Thread.h"
#include "talvo/TALVOApiStruct.h"

namespace TALVOAPI {

class TALVOGlobal;

// The next local port a unicast negotiation tries: from 10900, only ever growing, shared by
// every instance of the library (concurrent negotiations may try the same port; bind decides).
extern std::atomic<int> g_nUdpPort;
constexpr int kFirstUdpPort = 10900;

class UdpRecvTh : public Thread {
  public:
    UdpRecvTh(TALVOGlobal* global, int mode);
    // Stops the thread if it runs, closes and deletes the socket.
    ~UdpRecvTh() override;

    // Mode 3: a new socket bound to address:port. 0 or -1.
    int setRecvAddr(const char* address, unsigned short port);
    // Mode 4: a new socket on the group's port that joins `group` on the instance's localIP;
    // when that fails, prints "MD: join to %s:%d failed" and joins on any interface instead.
    // The result of that second join.
    int setMultiAddr(const char* group, unsigned short port);
    // Mode 2: a new socket bound to localIP and the next port of g_nUdpPort that binds. The
    // port, or -1 when no port up to 65535 binds (or no socket can be made).
    int getunUsePort();
    // Starts the thread (the running flag is set again, so a receiver stopped by a logout
    // can be started by a later negotiation). 0, -1 when it runs already, or the APR status.
    int startReceiving();
    // Clears the running flag, wakes the receive, joins the thread, closes the socket. A
    // callback in progress finishes first; none follows. Does nothing when not started.
    void stop();
    void closeSocket();
    bool receiving() const { return started_; }
    int mode() const { return mode_.load(std::memory_order_relaxed); }
    unsigned short boundPort() const { return socket_ != nullptr ? socket_->boundPort() : 0; }

    void run() override;

  private:
    void newSocket();
    void snapshotLoop();
    void unicastLoop();

    UdpSocket* socket_ = nullptr;
    std::atomic<int> mode_;
    std::atomic<int> running_{1};
    TALVOGlobal* global_;
    apr_pool_t* pool_ = nullptr;  // the thread's own, so no other pool is shared across threads
    bool started_ = false;        // owner's threads only
    TALVODepthMarketDataField snapshot_;  // reused for every datagram
    char datagram_[kSnapshotSize];
};

}  // namespace TALVOAPI
