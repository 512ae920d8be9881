// Per-instance state of the trader library: connection state, identifiers from
// the front, the task pool, the instance log and the event queue that carries
// everything bound for the callback thread. Created by the factory, destroyed by
// Release (the destructor performs the ordered shutdown). Members are read from
// several threads; those written after construction are atomic or guarded by the
// session mutex, as noted.
#pragma once

#include <apr_network_io.h>
#include <apr_poll.h>
#include <apr_pools.h>

#include <atomic>
#include <condition_variable>
#include <cstdio>
#include <memory>
#include <mutex>

#include "public/link/LinkWait.h"
#include "public/protocol/DataNode.h"
#include "public/threadpool/ArrayLockFreeQueue.h"
#include "public/threadpool/CCondition.h"
#include "public/threadpool/MutexLock.h"
#include "public/threadpool/ThreadPool.h"

class CTALVOTraderApiEx;
namespace TALVOZEPHRAAPI {
class TALVOTraderSpi;
}

namespace TALVOAPI {

class CRateRule;
class CAddrConf;
class TALVOTopicMaster;

constexpr unsigned kEventRingSlots = 16384;
constexpr unsigned kFreeRingSlots = 1024;
constexpr int kConnected = 0;
constexpr int kNotConnected = 1;

// Opened once the instance's threads have ended; Join waits on its own
// reference, so the wait outlives the session that Release frees.
struct JoinLatch {
    std::mutex m;
    std::condition_variable cv;
    bool open = false;
    void release() {
        std::lock_guard<std::mutex> lock(m);
        open = true;
        cv.notify_all();
    }
    void wait() {
        std::unique_lock<std::mutex> lock(m);
        cv.wait(lock, [&] { return open; });
    }
};

class CSessionHandle {
  public:
    CSessionHandle();
    ~CSessionHandle();
    CSessionHandle(const CSessionHandle&) = delete;
    CSessionHandle& operator=(const CSessionHandle&) = delete;

    // Event queue. push() queues a filled node (waiting while the ring is full,
    // except on the callback thread, which drops); always returns 0.
    int push(data_node* node);
    // A zeroed single-line heap node for a generated line.
    static data_node* getNewDataObj();
    bool popEvent(data_node*& node) { return eventRing.pop(node); }
    // The callback task's wait for the next node or for bytes on `socketFd`, at
    // most `micros`.
    void waitEvent(int socketFd, long micros) {
        queueSignal.wait(socketFd, micros, [this] { return eventRing.isEmpty(); });
    }
    // Wakes the callback task: a new connection is there to be taken up.
    void wakeCallback() { queueSignal.notify(); }
    // Takes an empty node for the receive task: the free ring first, then the heap.
    data_node* takeFreeNode();
    // Gives a processed node back: pool nodes to the free ring, heap nodes deleted.
    void recycle(data_node* node);
    unsigned queuedCount() const { return eventRing.size(); }

    // Instance log: written when level > threshold and the file is open.
    void TD_LOG(int level, const char* format, ...) __attribute__((format(printf, 3, 4)));
    void TD_LOG2(int level, const char* text);
    bool dumpsEnabled() const { return logThreshold.load(std::memory_order_relaxed) > 2; }
    int OpenApiLog(const char* path);

    void WtTopicID(int topicID, const char* accountID);
    bool isStopping() const { return pool->is_quit() != 0; }

    // Version-check answers are counted so that Init cannot miss one that arrives
    // before it starts waiting.
    unsigned checkSequence() {
        std::lock_guard<std::mutex> lock(checkMutex_);
        return checkSeq_;
    }
    void signalCheck() {
        std::lock_guard<std::mutex> lock(checkMutex_);
        ++checkSeq_;
        checkCv_.notify_all();
    }
    // True when an answer newer than `seen` arrived within `micros`.
    bool waitCheck(unsigned seen, long micros) {
        std::unique_lock<std::mutex> lock(checkMutex_);
        return checkCv_.wait_for(lock, std::chrono::microseconds(micros),
                                 [&] { return checkSeq_ != seen; });
    }

    TALVOZEPHRAAPI::TALVOTraderSpi* callback() const { return spi.load(std::memory_order_acquire); }

    // --- state (names follow the front protocol's terms) ---
    char frontAddress[4096] = {};  // list of the last successful Init; under `mutex`
    char cipherKey[256] = {};      // written by the version-check answer before Init returns
    std::atomic<TALVOZEPHRAAPI::TALVOTraderSpi*> spi{nullptr};
    CTALVOTraderApiEx* api = nullptr;
    CAddrConf* addr = nullptr;
    std::atomic<int> checkResult{0};
    std::atomic<int> frontMajor{0};
    std::atomic<int> frontMinor{0};
    std::atomic<int> connectState{kNotConnected};
    std::atomic<long> sessionID{-1};
    std::atomic<int> loginCount{0};
    std::atomic<unsigned> logThreshold{0};
    std::atomic<unsigned long> callbackThread{0};
    std::atomic<int> queryInterval{985};
    apr_pool_t* mpool = nullptr;
    ThreadPool* pool = nullptr;
    std::atomic<apr_socket_t*> socket{nullptr};  // replaced only under `mutex`
    CCondition* heartbeatCond = nullptr;
    CRateRule* rateRule = nullptr;
    MutexLock mutex;
    apr_pollset_t* pollset = nullptr;  // created by the first connection attempt
    std::atomic<unsigned> resumeType{2};
    TALVOTopicMaster* topicMaster = nullptr;
    LinkWait queueSignal;  // wakes the callback task after every push

    // Reader ownership: the socket the callback task reads from. Init hands an old
    // socket to it to close instead of closing it under it.
    // `socketMutex` guards the hand-over; it is taken after `mutex`, never before, so a
    // receive task can finish while Init holds `mutex` for a version check.
    std::mutex socketMutex;
    apr_socket_t* recvSocket = nullptr;  // under `socketMutex`
    std::atomic<unsigned> recvGeneration{0};
    // Monitor waits (µs); tests shorten them so heartbeat tests stay fast.
    std::atomic<long> monitorNormalWait{10000000};
    std::atomic<long> monitorShortWait{3000000};
    std::shared_ptr<JoinLatch> joinLatch = std::make_shared<JoinLatch>();

  private:
    void releaseResources();
    void writeLogLine(const char* text, size_t len);

    std::atomic<FILE*> logFile_{nullptr};
    std::mutex checkMutex_;
    std::condition_variable checkCv_;
    unsigned checkSeq_ = 0;
    ArrayLockFreeQueue<data_node*> eventRing{kEventRingSlots};
    data_node* nodeBlock_ = nullptr;
    ArrayLockFreeQueue<data_node*> freeRing{kFreeRingSlots};
};

}  // namespace TALVOAPI
