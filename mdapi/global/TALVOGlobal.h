// The state of one market-data instance, shared by the interface operations, the dispatch and
// heartbeat tasks, the UDP receiver and the combined-market-data processor: the front link
// (connection, the data queue with its buffer block, the instance log), the mode, the key and
// trading day from the front, the subscription filter and the thread pool. Owned by
// TALVOMdAPIEx (created by its constructor, destroyed by its destructor). Fields document
// their guard.
#pragma once

#include <atomic>
#include <cstddef>
#include <mutex>
#include <set>

#include "mdapi/global/ByteArrayEx.h"
#include "mdapi/global/SpinLock.h"
#include "public/link/FrontLink.h"

namespace TALVOZEPHRAMDAPI {
class TALVOMdAPIEx;
class TALVOMdSpi;
}  // namespace TALVOZEPHRAMDAPI

namespace TALVOAPI {

class UdpRecvTh;
class CustomMdProc;
class ThreadPool;

// Front modes, from the address scheme.
enum MdMode { kModeTcp = 1, kModeUdp = 2, kModeUdpBroadcast = 3, kModeUdpMulticast = 4 };

constexpr int kMdApiVersion = 15;
constexpr unsigned kDataQueueSlots = 32768;
constexpr unsigned kNodeBlockSize = 2048;

class TALVOGlobal final : private RingObserver {
  public:
    TALVOGlobal();
    ~TALVOGlobal();
    TALVOGlobal(const TALVOGlobal&) = delete;
    TALVOGlobal& operator=(const TALVOGlobal&) = delete;

    FrontLink& link() { return link_; }

    // A buffer for a producer: a block buffer when one comes free within ~20 ms, else a heap one.
    data_node* get_ptr() { return link_.ring().take(); }
    // Queues a buffer for the dispatch task and wakes it. False when it could not be queued
    // (the instance closed, or nobody would make room; the buffer was disposed of).
    bool push(data_node* node) { return link_.ring().push(node); }
    // Returns a processed buffer: zeroed, back to the free block buffers, or deleted.
    void recycle(data_node* node) { link_.ring().recycle(node); }
    bool closing() const { return link_.stopping(); }
    // The check on the current front connection passed and it was not lost since.
    bool isConnected() const { return link_.connected(); }
    // The instance log's level from the configuration file (0: no log).
    int logLevel() const { return link_.log().threshold(); }
    void setLogLevel(int level) { link_.log().setThreshold(level); }

    static constexpr size_t kSessionKeyCap = 64;
    // The key prepared from the accepted check answer (copied under its mutex).
    void setSessionKey(const char* key);
    void copySessionKey(char* out, size_t cap);
    // The trading day the front announced last (at most 15 characters), under the same mutex:
    // the dispatch task writes it while other threads stamp snapshots with it.
    void setTradingDay(const char* day);
    void copyTradingDay(char* out, size_t cap);

    std::atomic<int> mode{kModeTcp};
    TALVOZEPHRAMDAPI::TALVOMdAPIEx* api = nullptr;
    std::atomic<TALVOZEPHRAMDAPI::TALVOMdSpi*> spi{nullptr};
    std::atomic<int> loginCount{0};
    const int checkConstant = -1;
    char localIP[32] = {};
    ThreadPool* threadPool = nullptr;
    // The combined-market-data processor (TCP modes): set once by Init, taken by Release.
    std::atomic<CustomMdProc*> customProcessor{nullptr};
    // Exchange bits of the filter (1: everything). Atomic: the datagram receiver and the answers
    // read or write it without the spin lock.
    std::atomic<int> subscribedExchanges{0};
    std::set<BYTEARRAYEx<256>> subscribedInstruments;  // subscriptionLock
    SpinLock subscriptionLock;
    bool dispatchPosted = false;   // the link's instance mutex: the dispatch task runs
    bool heartbeatPosted = false;  // the link's instance mutex: the heartbeat task runs
    // The UDP receiver (null when there is none), under udpMutex: Init, the dispatch task's
    // login, logout and port answers, and Release create, start, stop and delete it.
    UdpRecvTh* udpReceiver = nullptr;
    std::mutex udpMutex;

  private:
    void ringFull(const data_node* node, Full what) override;

    FrontLink link_;
    std::mutex textMutex_;
    char sessionKey_[kSessionKeyCap] = {};  // textMutex_
    char tradingDay_[16] = {};              // textMutex_
};

}  // namespace TALVOAPI
