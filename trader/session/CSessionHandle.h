// Per-instance state of the trader library: the front link (connection, event queue, instance
// log), identifiers and limits from the front, the task pool and the program's settings.
// Created by the instance, destroyed by Release (the destructor performs the ordered
// shutdown). State written after construction is atomic or written by one thread only; all of
// it is private, reached through the accessors below.
// Nearly every file of the library includes this header: it names the link and the other
// parts it owns without including them (public/link/FrontLink.h has the link).
#pragma once

#include <atomic>

#include "public/link/LoginCount.h"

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

    // --- the program's side: its callback object and the instance, the settings it chose ---
    TALVOZEPHRAAPI::TALVOTraderSpi* callback() const {
        return spi_.load(std::memory_order_acquire);
    }
    // The callback object from now on; returns the one before.
    TALVOZEPHRAAPI::TALVOTraderSpi* setCallback(TALVOZEPHRAAPI::TALVOTraderSpi* spi) {
        return spi_.exchange(spi, std::memory_order_acq_rel);
    }
    CTALVOTraderApiEx* api() const { return api_; }
    void setApi(CTALVOTraderApiEx* api) { api_ = api; }
    // The private topic's flow files (null without a flow path); owned from here on.
    TALVOTopicMaster* topicMaster() const { return topicMaster_; }
    void setTopicMaster(TALVOTopicMaster* master);
    // Where the private topic resumes at the next login: 0 restart, 1 resume, 2 quick.
    unsigned resumeType() const { return resumeType_.load(std::memory_order_relaxed); }
    void setResumeType(unsigned type) { resumeType_.store(type, std::memory_order_relaxed); }

    // --- owned parts: the client address, the task pool, the request rate rule ---
    CAddrConf& addr() const { return *addr_; }
    ThreadPool& pool() const { return *pool_; }
    CRateRule& rateRule() const { return *rateRule_; }

    // --- what the front's version-check answer said (written before Init returns) ---
    int checkResult() const { return checkResult_.load(std::memory_order_acquire); }
    void setCheckResult(int result) { checkResult_.store(result, std::memory_order_release); }
    int frontMajor() const { return frontMajor_.load(std::memory_order_acquire); }
    int frontMinor() const { return frontMinor_.load(std::memory_order_acquire); }
    void setFrontMajor(int major) { frontMajor_.store(major, std::memory_order_release); }
    void setFrontMinor(int minor) { frontMinor_.store(minor, std::memory_order_release); }
    // Milliseconds between two queries of the same kind.
    int queryInterval() const { return queryInterval_.load(std::memory_order_relaxed); }
    void setQueryInterval(int ms) { queryInterval_.store(ms, std::memory_order_relaxed); }
    const char* cipherKey() const { return cipherKey_; }
    void setCipherKey(const char* key);

    // --- the login: the front's session number and how many logins are held ---
    long sessionID() const { return sessionID_.load(std::memory_order_acquire); }
    void setSessionID(long id) { sessionID_.store(id, std::memory_order_release); }
    LoginCount& logins() { return logins_; }
    const LoginCount& logins() const { return logins_; }

  private:
    class RingLog;

    char cipherKey_[256] = {};
    std::atomic<TALVOZEPHRAAPI::TALVOTraderSpi*> spi_{nullptr};
    CTALVOTraderApiEx* api_ = nullptr;
    CAddrConf* addr_;                          // owned
    ThreadPool* pool_;                         // owned
    CRateRule* rateRule_;                      // owned
    TALVOTopicMaster* topicMaster_ = nullptr;  // owned
    std::atomic<int> checkResult_{0};
    std::atomic<int> frontMajor_{0};
    std::atomic<int> frontMinor_{0};
    std::atomic<long> sessionID_{-1};
    LoginCount logins_;
    std::atomic<int> queryInterval_{985};
    std::atomic<unsigned> resumeType_{2};

    FrontLink* link_;                       // owned
    RingLog* ringLog_;                      // owned: the full-ring lines of the instance log
    JoinLatch* joinLatch_;                  // shared with Join (reference counted)
    const std::atomic<int>* logThreshold_;  // the instance log's threshold
};

// Gives up a reference taken by acquireJoinLatch.
void ReleaseJoinLatch(JoinLatch* latch);

}  // namespace TALVOAPI
