// The combined-market-data processor of an md instance: the groups (subscribed combined
// instruments), the leg map (instrument -> leg identifier), the latest quote of every leg and
// a ring of pending leg quotes. The dispatch task feeds the ring and changes the groups; the
// processor's own thread empties the ring, computes the combined quotes and is the only
// thread that raises OnCustomMarketData. Created and started by the first TCP Init, stopped
// and deleted by Release (TALVOGlobal::customProcessor).
#pragma once

#include <apr_pools.h>
#include <apr_thread_cond.h>
#include <apr_thread_mutex.h>

#include <atomic>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "mdapi/custom/Combination.h"
#include "mdapi/custom/CustomMdTypes.h"
#include "mdapi/global/ByteArrayEx.h"
#include "public/threadpool/MutexLock.h"
#include "public/threadpool/Thread.h"

namespace TALVOAPI {

class TALVOGlobal;

constexpr int kCustomRingCapacity = 10240;

// The leg map's key: the instrument ID, at most 256 characters.
inline BYTEARRAYEx<256> LegKey(const char* instrument) {
    BYTEARRAYEx<256> key;
    const size_t n = ::strnlen(instrument, sizeof key.data - 1);
    std::memcpy(key.data, instrument, n);
    return key;
}

class CustomMdProc : public Thread {
  public:
    CustomMdProc(TALVOGlobal* global, int capacity);
    ~CustomMdProc() override;

    // Starts the thread in the processor's own pool. 0 or the APR status.
    int start();
    // Processor thread: takes leg quotes from the ring until the instance closes or stop().
    void run() override;
    // Release: wakes and joins the thread and drops every group. Call once, after exitFlag.
    void stop();

    // The leg identifier of an instrument, -1 for an empty ID or (lookupOnly) an unknown one.
    // A new instrument is entered with the next identifier. Any thread.
    long get_con_id(const BYTEARRAYEx<256>& instrument, bool lookupOnly);
    // True when the legs make no valid combination (see CombinationInvalid). Any thread.
    static bool CheckInstruments(const std::vector<std::string>& legs) {
        return CombinationInvalid(legs);
    }
    // The group of the legs (entered if new) and its name (kCombinedNameSize bytes at name).
    void ParseInstruments(char* name, con_group& group, const std::vector<std::string>& legs);
    // 1 added / removed, 0 present already / absent. Dispatch task.
    int add_group(const con_group& group);
    int remove_group(const con_group& group);
    void remove_all();
    long groupCount() const { return groupCount_.load(std::memory_order_acquire); }

    // Feeding: a leg quote of an instrument that is a leg goes into the ring (while at least
    // one group exists). Dispatch task.
    void feed(custom_md& quote);
    // After a logout or a lost connection: the pending quotes are dropped and every leg's
    // latest quote is forgotten once what was queued before is processed. Groups stay.
    void Cleanup();

    // Processor thread (tests may call it while the thread does not run): stores the leg's
    // quote and raises the combined quote of every group that has the leg.
    void handleCustomMd(const custom_md& quote);

  private:
    void queue(const custom_md& quote);
    bool take(custom_md* out);
    bool stopping() const;
    // Under groupMutex_.
    bool legInAnyGroup(long id) const;
    void forgetUnusedLegs();
    void forgetAllLegs();
    void raise(const con_group& group);

    TALVOGlobal* global_;
    std::atomic<long> groupCount_{0};
    const int capacity_;
    long nextId_ = 0;  // idMutex_

    // The ring: ringMutex_ and ringCond_ guard it.
    std::unique_ptr<custom_md[]> ring_;
    long held_ = 0;
    long readIndex_ = 0;
    long writeIndex_ = 0;
    apr_pool_t* pool_ = nullptr;
    apr_thread_mutex_t* ringMutex_ = nullptr;
    apr_thread_cond_t* ringCond_ = nullptr;
    bool dropLogged_ = false;  // ringMutex_: one log line per run of drops

    MutexLock groupMutex_;
    std::vector<con_group> groups_;  // groupMutex_
    std::vector<custom_md> latest_;  // groupMutex_: indexed by leg identifier
    MutexLock idMutex_;
    std::map<BYTEARRAYEx<256>, long> legs_;  // idMutex_

    std::atomic<bool> stop_{false};
    bool started_ = false;
};

}  // namespace TALVOAPI
