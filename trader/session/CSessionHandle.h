// Per-instance state of the trader library: the front link (connection, event queue, instance
// log), identifiers and limits from the front, the task pool and the program's settings.
// Created by the instance, destroyed by Release (the destructor performs the ordered
// shutdown). Members written after construction are atomic or written by one thread only.
// Nearly every file of the library includes this header: it names the link and the other
// parts it owns without including them (public/link/FrontLink.h has the link).
#pragma once

#include <atomic>

class CTALVOTraderApiEx;
namespace TALVOZEPHRAAPI {
class TALVOTraderSpi;
}

namespace TALVOAPI {

class CRateRule;
class CAddrConf;
class ThreadPool;
class TALVOTopicMaster;
class FrontLink;
struct JoinLatch;
struct data_node;

constexpr unsigned kEventRingSlots = 16384;

class CSessionHandle final {
  public:
    CSessionHandle();
    ~CSessionHandle();
    CSessionHandle(const CSessionHandle&) = delete;
    CSessionHandle& operator=(const CSessionHandle&) = delete;

    FrontLink& link() { return *link_; }

    // Event queue: queues a filled node for the callback thread (waiting while the ring is
    // full, except where nobody would make room: see NodeRing::push); always returns 0.
    int push(data_node* node);
    // A zeroed single-line heap node for a generated line.
    static data_node* getNewDataObj();

    // Instance log: written when level > threshold and the file is open.
    void TD_LOG(int level, const char* format, ...) __attribute__((format(printf, 3, 4)));
    void TD_LOG2(int level, const char* text);
    // Record dumps are written above threshold 2: the one log test on answer paths.
    bool dumpsEnabled() const { return logThreshold_->load(std::memory_order_relaxed) > 2; }
    int logThreshold() const { return logThreshold_->load(std::memory_order_relaxed); }
    int OpenApiLog(const char* path);

    void WtTopicID(int topicID, const char* accountID);
    bool isStopping() const;
    bool connected() const;

    // Posts the callback and monitor tasks (the first successful connection).
    void startTasks();
    // The latch Join waits on, with a reference for the caller (ReleaseJoinLatch gives it up).
    JoinLatch* acquireJoinLatch();

    TALVOZEPHRAAPI::TALVOTraderSpi* callback() const { return spi.load(std::memory_order_acquire); }

    // --- state (names follow the front protocol's terms) ---
    char cipherKey[256] = {};  // written by the version-check answer before Init returns
    std::atomic<TALVOZEPHRAAPI::TALVOTraderSpi*> spi{nullptr};
    CTALVOTraderApiEx* api = nullptr;
    CAddrConf* addr = nullptr;
    std::atomic<int> checkResult{0};
    std::atomic<int> frontMajor{0};
    std::atomic<int> frontMinor{0};
    std::atomic<long> sessionID{-1};
    std::atomic<int> loginCount{0};
    std::atomic<int> queryInterval{985};
    ThreadPool* pool = nullptr;
    CRateRule* rateRule = nullptr;
    std::atomic<unsigned> resumeType{2};
    TALVOTopicMaster* topicMaster = nullptr;

  private:
    class RingLog;

    FrontLink* link_;                       // owned
    RingLog* ringLog_;                      // owned: the full-ring lines of the instance log
    JoinLatch* joinLatch_;                  // shared with Join (reference counted)
    const std::atomic<int>* logThreshold_;  // the instance log's threshold
};

// Gives up a reference taken by acquireJoinLatch.
void ReleaseJoinLatch(JoinLatch* latch);

}  // namespace TALVOAPI
