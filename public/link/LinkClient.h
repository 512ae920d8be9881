// What a library tells its front link, as three small interfaces: the callback thread's
// (how to dispatch a line, what a lost connection means), the monitor's (how to send a
// heartbeat and reconnect), and one Init's (which entries of the address list it uses and
// what happens around a new connection). Each library implements them in its Part-named
// tasks; the link calls each on the thread named here.
#pragma once

#include <apr_errno.h>

#include <cstddef>

namespace TALVOAPI {

struct data_node;
struct FrontAddress;

// The callback thread (FrontLink::serve).
class LineSink {
  public:
    // One whole line from the front (or from raw bytes queued by hand), NUL-terminated at
    // line[length], without its "\r\n". The text may be changed in place.
    virtual void frontLine(char* line, size_t length) = 0;
    // One line the library generated (node->singleLine); LocalLineText() gives its text.
    virtual void localLine(data_node* node) = 0;
    // A line longer than the longest line was dropped whole; fromFront: read from the socket.
    virtual void lineDropped(size_t seen, bool fromFront) = 0;
    // A receive failed with rv. `current`: it was the connection in use (not one an Init
    // replaced) and the instance is not stopping; the link already counts itself not
    // connected, and the library queues its line for OnFrontDisconnected.
    virtual void connectionLost(apr_status_t rv, bool current) = 0;

  protected:
    ~LineSink() = default;
};

// The monitor thread (FrontLink::monitor).
class MonitorClient {
  public:
    // Sends "1000" through the library's send routine: 0 sent, -1 not.
    virtual int sendHeartbeat() = 0;
    // Runs the library's Init again with its stored list and callback object: 0 connected.
    virtual int reconnect() = 0;
    enum class Note { kStarted, kHeartbeatFailed, kReconnected, kEnded };
    // The monitor's moments, for the library's own log lines.
    virtual void monitorNote(Note note) = 0;

  protected:
    ~MonitorClient() = default;
};

// One Init call (FrontLink::connectFirst), on its thread, under the instance mutex.
class ConnectClient {
  public:
    enum class Use {
        kSkip,     // not for this library: the next entry
        kConnect,  // a TCP front: connect, then check
        kLocal,    // no front connection (startLocal sets it up)
        kStop,     // ends the search: Init fails
    };
    virtual Use classify(const FrontAddress& address) = 0;
    // A kLocal entry: 0 when it is set up (Init succeeds), -1 to try the next entry.
    virtual int startLocal(const FrontAddress& address) = 0;
    // A new connection is current: the library's log line, its callback object, its tasks.
    virtual void connected(const FrontAddress& address) = 0;
    // Runs the check exchange on the current connection: true when the front accepted it.
    virtual bool check() = 0;
    // Init found the link connected already and returns 0 without a check.
    virtual void alreadyConnected() = 0;
    // A TCP entry failed (connection, time-out or a refused check): the next one follows.
    virtual void entryFailed() = 0;

  protected:
    ~ConnectClient() = default;
};

}  // namespace TALVOAPI
