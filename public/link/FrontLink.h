// The whole life of one instance's front connection, shared by both libraries: the address
// list and fail-over, the check exchange, the hand-over of a new socket to the thread that
// reads it, the receive pass and the line reader, sends under the instance mutex, the
// heartbeat and reconnection monitor, the instance log and the callback thread's node ring.
// The library supplies its codes and handlers through the interfaces of LinkClient.h. The
// instance owns the link; threads: Init (connectFirst), any sender (send), the callback
// thread (serve), the monitor thread (monitor), Release (beginStop, shutdownSockets,
// closeSockets).
#pragma once

#include <apr_network_io.h>
#include <apr_pools.h>

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <memory>
#include <mutex>
#include <string>

#include "public/link/EventWait.h"
#include "public/link/FrontReader.h"
#include "public/link/InstanceLog.h"
#include "public/link/LineReader.h"
#include "public/link/LinkClient.h"
#include "public/link/LinkSettings.h"
#include "public/link/NodeRing.h"
#include "public/link/SpinSettings.h"
#include "public/threadpool/MutexLock.h"

namespace TALVOAPI {

class Capture;
struct FrontAddress;

// The text of a generated line in its node, without its "\r\n"; NUL-terminated in place.
char* LocalLineText(data_node* node, size_t* length);

class FrontLink {
  public:
    FrontLink(const LinkRules& rules, unsigned ringSlots, unsigned pooledNodes);
    ~FrontLink();
    FrontLink(const FrontLink&) = delete;
    FrontLink& operator=(const FrontLink&) = delete;

    InstanceLog& log() { return log_; }
    const InstanceLog& log() const { return log_; }
    NodeRing& ring() { return ring_; }
    LinkTimings& timings() { return timings_; }
    const LinkRules& rules() const { return rules_; }

    // --- state ---
    bool stopping() const { return stopping_.load(std::memory_order_acquire); }
    // Connected: the check on the current connection passed and it was not lost since.
    bool connected() const { return connected_.load(std::memory_order_acquire); }
    // The last check answer refused the front.
    bool checkRefused() const { return checkRefused_.load(std::memory_order_acquire); }
    // The list of the last Init that set a front up, for reconnections.
    std::string storedList();

    // --- Init (any program thread, or the monitor) ---
    // Serialises Init, every send and the final shutdown of the socket.
    MutexLock& instanceMutex() { return instanceMutex_; }
    // Under the instance mutex: uses the first usable entry of `list` (";"-separated) as
    // `client` decides, checks a connection, stores the list. 0 set up, -1 otherwise.
    int connectFirst(const char* list, ConnectClient& client);
    // The connection Init made current (null when none).
    apr_socket_t* currentSocket() const { return socket_.load(std::memory_order_acquire); }
    // The check exchange, under the instance mutex: sends `line` on `socket` whole and
    // remembers that only an answer from now on counts. False (SIGPIPE guard applied, with
    // `place` in its log line) when the send failed.
    bool sendCheck(apr_socket_t* socket, const char* line, size_t length, int place);
    // Waits for the answer to the last sendCheck: false when none came within the check wait.
    bool awaitCheck();

    // --- the callback thread's handlers ---
    // A check answer was judged: passed makes the link connected, a refusal not connected.
    // Ends Init's wait.
    void checkAnswered(bool passed);
    // A heartbeat or a disconnection line: wakes the monitor.
    void wakeMonitor() { heartbeat_.signal(); }

    // --- any thread ---
    // Writes a whole line under the instance mutex: kSent when every byte went out; kFailed
    // on a socket error or when stopping during a back-off (the SIGPIPE guard is applied).
    enum class Sent { kSent, kNotConnected, kFailed };
    Sent send(const char* line, size_t length);

    // --- before the callback thread starts ---
    // The spinning mode serve() runs in (default off). Read by serve() once, when it starts.
    void setSpin(const SpinSettings& spin) { spin_ = spin; }
    // setSpin() with the settings of the configuration file and the environment; a value
    // that could not be read is logged and left at its default.
    void loadSpin();
    // Turns capture on when the configuration file or the environment names a directory
    // (the first call only: an instance keeps its capture). A directory that cannot be
    // written is logged and capture stays off.
    void loadCapture();
    // The capture, or null when off.
    Capture* capture() { return capture_.get(); }
    // The trading day the front announced: a capture names its files after it.
    void noteTradingDay(const char* yyyymmdd);
    // The number of the current connection, as the capture records it.
    unsigned connectionNumber() const { return generation_.load(std::memory_order_acquire); }

    // --- the callback thread ---
    // Until stopping: dispatches what the node ring holds, reads the front, sleeps on both
    // (in the spinning mode, first polls both without a system call that blocks).
    void serve(LineSink& sink);
    // Cuts raw bytes queued by hand into lines (newConnection: a partial line before goes).
    void feedQueued(LineSink& sink, char* data, size_t length, bool newConnection);
    // The incomplete line kept from the last raw bytes queued.
    size_t queuedCarry() const { return queuedReader_.carried(); }

    // --- the monitor thread ---
    // Until stopping: heartbeats after silence, reconnections after a failed heartbeat.
    void monitor(MonitorClient& client);

    // --- Release, in this order ---
    // From now on every loop ends, every producer's wait ends and Init refuses.
    void beginStop();
    // Under the locks: not connected, the connections shut down (their readers see the end).
    void shutdownSockets();
    // Once the threads have ended: the connections are closed.
    void closeSockets();

  private:
    bool useEntry(const char* list, const FrontAddress& address, ConnectClient& client, bool* done);
    void install(apr_socket_t* socket);
    void retireCurrent();
    bool readingCurrent();
    void storeList(const char* list);
    void drainQueue(LineSink& sink);
    FrontReader::Pass receivePass(LineSink& sink);
    bool keepSpinning(FrontReader::Pass pass, long* spinFrom) const;
    void noteSpin(bool pinRefused, int reason);
    void lost(LineSink& sink, apr_status_t rv);

    const LinkRules rules_;
    LinkTimings timings_;
    InstanceLog log_;
    std::atomic<bool> stopping_{false};
    NodeRing ring_;
    apr_pool_t* pool_ = nullptr;  // the sockets live in it

    MutexLock instanceMutex_;
    std::string list_;  // under instanceMutex_

    // The socket hand-over. socketMutex_ is taken after instanceMutex_, never before, so the
    // callback thread can take up or give back a socket while Init holds the instance mutex.
    std::mutex socketMutex_;
    std::atomic<apr_socket_t*> socket_{nullptr};  // written under both mutexes
    apr_socket_t* reading_ = nullptr;             // under socketMutex_: the one being read
    std::atomic<unsigned> generation_{0};         // raised by every install

    std::atomic<bool> connected_{false};
    std::atomic<bool> checkRefused_{false};
    std::mutex checkMutex_;
    std::condition_variable checkCv_;
    unsigned checkSeq_ = 0;      // under checkMutex_: answers so far
    unsigned checkAwaited_ = 0;  // under checkMutex_: the count sendCheck saw

    EventWait heartbeat_;

    SpinSettings spin_;  // set before serve() starts
    // Set before the callback thread starts and before the first send; ends with the link.
    std::unique_ptr<Capture> capture_;

    // The callback thread's readers: the front connection, and raw bytes queued by hand.
    FrontReader reader_;
    LineReader queuedReader_;
};

}  // namespace TALVOAPI
