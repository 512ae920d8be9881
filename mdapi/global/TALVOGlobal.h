// The state of one market-data instance, shared by the interface operations, the receive,
// dispatch and heartbeat tasks: front connection, mode, flags, the data queue with its buffer
// block, the subscription filter, the thread pool and the instance log. Owned by TALVOMdAPIEx
// (created by its constructor, destroyed by its destructor). Fields document their guard.
#pragma once

#include <apr_network_io.h>
#include <apr_pools.h>

#include <atomic>
#include <cstdio>
#include <mutex>
#include <set>

#include "mdapi/global/ByteArrayEx.h"
#include "mdapi/global/EventWait.h"
#include "mdapi/global/SpinLock.h"
#include "public/link/LinkWait.h"
#include "public/protocol/DataNode.h"
#include "public/threadpool/ArrayLockFreeQueue.h"
#include "public/threadpool/MutexLock.h"
#include "public/threadpool/ThreadPool.h"

namespace TALVOZEPHRAMDAPI {
class TALVOMdAPIEx;
class TALVOMdSpi;
}  // namespace TALVOZEPHRAMDAPI

namespace TALVOAPI {

class UdpRecvTh;
class CustomMdProc;

// Front modes, from the address scheme.
enum MdMode { kModeTcp = 1, kModeUdp = 2, kModeUdpBroadcast = 3, kModeUdpMulticast = 4 };

constexpr int kMdApiVersion = 15;
constexpr uint32_t kDataQueueSlots = 32768;
constexpr uint32_t kFreeNodeSlots = 2048;
constexpr int kNodeBlockSize = 2048;

class TALVOGlobal {
  public:
    TALVOGlobal();
    ~TALVOGlobal();
    TALVOGlobal(const TALVOGlobal&) = delete;
    TALVOGlobal& operator=(const TALVOGlobal&) = delete;

    // A buffer for a producer: from freeNodes, else (after ~20 ms of retries) from the heap.
    data_node* get_ptr();
    // Queues a buffer for the dispatch task and wakes it. False when the instance closed
    // while the queue was full (the buffer was then disposed of).
    bool push(data_node* node);
    // Returns a processed buffer: zeroed, back to freeNodes, or deleted when from the heap.
    void recycle(data_node* node);
    // The key prepared from the accepted check answer (copied under its mutex).
    void setSessionKey(const char* key);
    void copySessionKey(char* out, size_t cap);
    // The trading day the front announced last (at most 15 characters), under the same mutex:
    // the dispatch task writes it while other threads stamp snapshots with it.
    void setTradingDay(const char* day);
    void copyTradingDay(char* out, size_t cap);
    bool closing() const { return exitFlag.load(std::memory_order_acquire); }

    char sessionKey[64];  // textMutex
    std::mutex textMutex;
    std::atomic<int> mode{kModeTcp};
    TALVOZEPHRAMDAPI::TALVOMdAPIEx* api = nullptr;
    std::atomic<TALVOZEPHRAMDAPI::TALVOMdSpi*> spi{nullptr};
    apr_pool_t* pool = nullptr;
    // `socket` is read under instanceMutex or socketMutex and written under both; a receive
    // task takes only socketMutex (after instanceMutex, never before), so it can end while
    // Init holds instanceMutex through a check.
    apr_socket_t* socket = nullptr;
    apr_socket_t* receivingSocket = nullptr;  // socketMutex: the socket the reader still reads
    std::mutex socketMutex;
    // Raised (under socketMutex) each time Init makes a new connection current.
    std::atomic<unsigned> connectionGeneration{0};
    std::atomic<int> checkPassed{1};
    std::atomic<int> connected{0};
    EventWait connectWait;    // the check-connect answer arrived
    EventWait heartbeatWait;  // a heartbeat answer or a disconnection line
    // Heartbeat task waits (ms): silence before a heartbeat, and between reconnections once
    // the connection is lost. Tests shorten them so connection tests stay fast.
    std::atomic<long> heartbeatIntervalMs{10000};
    std::atomic<long> reconnectIntervalMs{3000};
    LinkWait queueWait;       // something was queued, or a new connection is current
    char frontAddress[4097];  // instanceMutex
    MutexLock instanceMutex;
    std::atomic<bool> exitFlag{false};
    int logLevel = 0;
    std::atomic<int> loginCount{0};
    const int checkConstant = -1;
    char tradingDay[16];  // textMutex
    char localIP[32];
    ArrayLockFreeQueue<data_node*> dataQueue{kDataQueueSlots};
    ArrayLockFreeQueue<data_node*> freeNodes{kFreeNodeSlots};
    data_node* nodeBlock = nullptr;
    ThreadPool* threadPool = nullptr;
    // The combined-market-data processor (TCP modes): set once by Init, taken by Release.
    std::atomic<CustomMdProc*> customProcessor{nullptr};
    FILE* logFile = nullptr;
    std::mutex logMutex;  // one whole line per MD_LOG
    // Exchange bits of the filter (1: everything). Atomic: the datagram receiver and the answers
    // read or write it without the spin lock.
    std::atomic<int> subscribedExchanges{0};
    std::set<BYTEARRAYEx<256>> subscribedInstruments;  // subscriptionLock
    SpinLock subscriptionLock;
    bool dispatchPosted = false;   // instanceMutex: the dispatch task runs
    bool heartbeatPosted = false;  // instanceMutex: the heartbeat task runs
    // The UDP receiver (null when there is none), under udpMutex: Init, the dispatch task's
    // login, logout and port answers, and Release create, start, stop and delete it.
    UdpRecvTh* udpReceiver = nullptr;
    std::mutex udpMutex;
};

}  // namespace TALVOAPI
