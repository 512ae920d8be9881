// The state of one market-data instance, shared by the interface operations, the dispatch and
// heartbeat tasks, the UDP receiver and the combined-market-data processor: the front link
// (connection, the data queue with its buffer block, the instance log), the mode, the key and
// trading day from the front, the subscription filter and the thread pool. Owned by
// TALVOMdAPIEx (created by its constructor, destroyed by its destructor). All state is
// private, reached through the accessors, which say what guards it.
#pragma once

#include <atomic>
#include <cstddef>
#include <mutex>
#include <set>

#include "mdapi/subscriptions/SubscriptionFilter.h"
#include "public/link/FrontLink.h"
#include "public/link/LoginCount.h"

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

    // --- the program's side: the instance and its callback object ---
    TALVOZEPHRAMDAPI::TALVOMdAPIEx* api() const { return api_; }
    void setApi(TALVOZEPHRAMDAPI::TALVOMdAPIEx* api) { api_ = api; }
    TALVOZEPHRAMDAPI::TALVOMdSpi* callback() const { return spi_.load(std::memory_order_acquire); }
    void setCallback(TALVOZEPHRAMDAPI::TALVOMdSpi* spi) {
        spi_.store(spi, std::memory_order_release);
    }

    // --- the connection: its mode (MdMode, from the address) and the local address ---
    int mode() const { return mode_.load(std::memory_order_acquire); }
    void setMode(int mode) { mode_.store(mode, std::memory_order_release); }
    // The local IP the UDP receiver binds and joins with (Init and the configuration file).
    const char* localIP() const { return localIP_; }
    void setLocalIP(const char* ip, size_t length);
    // The check request's constant field.
    static constexpr int kCheckConstant = -1;

    // --- the login: how many logins are held ---
    LoginCount& logins() { return logins_; }
    const LoginCount& logins() const { return logins_; }

    // --- the parts the instance runs ---
    ThreadPool& threadPool() { return *threadPool_; }
    // The combined-market-data processor (TCP modes): set once by Init, taken back by Release;
    // null when there is none.
    CustomMdProc* customProcessor() const {
        return customProcessor_.load(std::memory_order_acquire);
    }
    void setCustomProcessor(CustomMdProc* processor) {
        customProcessor_.store(processor, std::memory_order_release);
    }
    CustomMdProc* takeCustomProcessor() {
        return customProcessor_.exchange(nullptr, std::memory_order_acq_rel);
    }
    SubscriptionFilter& filter() { return filter_; }
    // The dispatch and heartbeat tasks are posted once per instance: true for the first claim.
    // Called under the link's instance mutex.
    bool claimDispatchTask() { return claimOnce(dispatchPosted_); }
    bool claimHeartbeatTask() { return claimOnce(heartbeatPosted_); }
    // The UDP receiver (null when there is none), under its mutex: Init, the dispatch task's
    // login, logout and port answers, and Release create, start, stop and delete it.
    struct UdpReceiverSlot {
        std::mutex mutex;
        UdpRecvTh* receiver = nullptr;  // mutex
    };
    UdpReceiverSlot& udpReceiver() { return udpReceiver_; }

  private:
    void ringFull(const data_node* node, Full what) override;
    static bool claimOnce(bool& posted) {
        const bool first = !posted;
        posted = true;
        return first;
    }

    TALVOZEPHRAMDAPI::TALVOMdAPIEx* api_ = nullptr;
    std::atomic<TALVOZEPHRAMDAPI::TALVOMdSpi*> spi_{nullptr};
    std::atomic<int> mode_{kModeTcp};
    char localIP_[32] = {};
    LoginCount logins_;
    ThreadPool* threadPool_;  // owned
    std::atomic<CustomMdProc*> customProcessor_{nullptr};
    SubscriptionFilter filter_;
    bool dispatchPosted_ = false;   // the link's instance mutex
    bool heartbeatPosted_ = false;  // the link's instance mutex
    UdpReceiverSlot udpReceiver_;

    FrontLink link_;
    std::mutex textMutex_;
    char sessionKey_[kSessionKeyCap] = {};  // textMutex_
    char tradingDay_[16] = {};              // textMutex_
};

}  // namespace TALVOAPI
