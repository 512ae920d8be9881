// The combined-market-data processor (see CustomMdProc.h). Lock order: the group mutex and the
// leg-map mutex are never held together; the ring mutex is held only around ring changes.
#include "mdapi/custom/CustomMdProc.h"

#include <apr_time.h>

#include <algorithm>
#include <cstring>

#include "mdapi/custom/Combination.h"
#include "mdapi/custom/CombinedQuote.h"
#include "mdapi/global/TALVOGlobal.h"
#include "mdapi/log/MdLog.h"
#include "talvo/TALVOMdApi.h"

namespace TALVOAPI {

namespace {

// 100 ms in APR's microseconds: an idle thread wakes at least this often to recheck stopping(), so
// a close of the instance without stop() is still seen within about one slice.
constexpr apr_interval_time_t kWaitSlice = 100 * 1000;  // the thread looks at the flags this often

}  // namespace

CustomMdProc::CustomMdProc(TALVOGlobal* global, int capacity)
    : global_(global), capacity_(capacity > 0 ? capacity : 1), ring_(new custom_md[capacity_]) {
    // Every slot starts as an empty entry (conId kEmptyLeg), which run skips.
    for (int i = 0; i < capacity_; ++i) ring_[i] = EmptyLegQuote();
    apr_pool_create(&pool_, nullptr);
    apr_thread_mutex_create(&ringMutex_, APR_THREAD_MUTEX_DEFAULT, pool_);
    apr_thread_cond_create(&ringCond_, pool_);
    groups_.reserve(100);
    latest_.reserve(100);
}

CustomMdProc::~CustomMdProc() {
    // A started processor destroyed without stop() is stopped and joined here first, because its
    // thread still uses the condition, mutex and pool destroyed below.
    if (started_ && !stop_.load()) stop();
    if (ringCond_ != nullptr) apr_thread_cond_destroy(ringCond_);
    if (ringMutex_ != nullptr) apr_thread_mutex_destroy(ringMutex_);
    if (pool_ != nullptr) apr_pool_destroy(pool_);
}

int CustomMdProc::start() {
    const int status = Thread::start(pool_);
    started_ = status == 0;
    return status;
}

bool CustomMdProc::stopping() const {
    return stop_.load(std::memory_order_acquire) || global_->closing();
}

void CustomMdProc::run() {
    custom_md entry;
    while (!stopping()) {
        if (!take(&entry)) continue;
        // The marker from Cleanup is handled on this thread, behind the quotes queued before it,
        // so those quotes are applied first and then forgotten.
        if (entry.conId == kForgetLegQuotes) {
            MutexLockGuard lock(groupMutex_);
            forgetAllLegs();
        } else if (entry.conId != kEmptyLeg) {
            handleCustomMd(entry);
        }
    }
    MD_LOG(global_, 5, "CustomMdProc thread exit.\n");
}

// Waits one slice for an entry; false when there was none (or the processor is stopping).
bool CustomMdProc::take(custom_md* out) {
    apr_thread_mutex_lock(ringMutex_);
    // Only one timed wait and only when the ring is empty; a timeout or spurious wake returns
    // false and run loops to recheck stopping().
    if (held_ == 0 && !stopping()) apr_thread_cond_timedwait(ringCond_, ringMutex_, kWaitSlice);
    // Once stopping, entries still in the ring are left there.
    const bool got = held_ > 0 && !stopping();
    if (got) {
        *out = ring_[readIndex_];
        // With capacity 3, index 2 advances to 0.
        readIndex_ = (readIndex_ + 1) % capacity_;
        --held_;
    }
    apr_thread_mutex_unlock(ringMutex_);
    return got;
}

void CustomMdProc::queue(const custom_md& quote) {
    apr_thread_mutex_lock(ringMutex_);
    // When the ring is full the new quote is dropped and the queued ones are kept; dropLogged_ is
    // reset by the next successful queue, so each run of drops logs once.
    if (held_ < capacity_) {
        ring_[writeIndex_] = quote;
        writeIndex_ = (writeIndex_ + 1) % capacity_;
        ++held_;
        dropLogged_ = false;
    } else {
        if (!dropLogged_) {
            dropLogged_ = true;
            MD_LOG(global_, 6, "CustomMdProc: ring of %d leg quotes full, quotes dropped",
                   capacity_);
        }
    }
    // Signalled even when the quote was dropped, so a waiting thread still wakes.
    apr_thread_cond_signal(ringCond_);
    apr_thread_mutex_unlock(ringMutex_);
}

void CustomMdProc::stop() {
    stop_.store(true, std::memory_order_release);
    // If the ring is full this marker is dropped; the thread then sees stop_ within one wait
    // slice.
    queue(EmptyLegQuote());  // wakes the thread at once
    // A zero count makes feed return at once, so no new quotes are queued during the stop.
    groupCount_.store(0, std::memory_order_release);
    {
        MutexLockGuard lock(groupMutex_);
        groups_.clear();
    }
    // Joined only when start succeeded.
    if (started_) join();
    started_ = false;
}

long CustomMdProc::get_con_id(const BYTEARRAYEx<256>& instrument, bool lookupOnly) {
    // An empty ID gets -1 even without lookupOnly, so it is never entered as a leg.
    if (instrument.data[0] == '\0') return -1;
    long id = -1;
    {
        MutexLockGuard lock(idMutex_);
        const auto known = legs_.find(instrument);
        if (known != legs_.end()) return known->second;
        if (lookupOnly) return -1;
        // Identifiers count up from 0 and nothing shown erases legs_, so they index latest_
        // directly.
        id = nextId_++;
        legs_.emplace(instrument, id);
    }
    // Entered under the group mutex alone; the slot exists whatever order new legs arrive in.
    MutexLockGuard lock(groupMutex_);
    // latest_ only grows: id 5 with 3 slots resizes it to 6.
    if (latest_.size() <= static_cast<size_t>(id)) latest_.resize(static_cast<size_t>(id) + 1);
    latest_[static_cast<size_t>(id)] = EmptyLegQuote(id);
    return id;
}

void CustomMdProc::ParseInstruments(char* name, con_group& group,
                                    const std::vector<std::string>& legs) {
    group = con_group{};
    // at throws when fewer than two legs are given; the group was reset first, so a spread keeps
    // thirdLeg -1.
    group.firstLeg = get_con_id(LegKey(legs.at(0).c_str()), false);
    group.secondLeg = get_con_id(LegKey(legs.at(1).c_str()), false);
    if (legs.size() > 2) group.thirdLeg = get_con_id(LegKey(legs[2].c_str()), false);
    CombinedName(name, kCombinedNameSize, legs);
}

int CustomMdProc::add_group(const con_group& group) {
    MutexLockGuard lock(groupMutex_);
    // A group equal in all three legs is not added twice.
    if (std::find(groups_.begin(), groups_.end(), group) != groups_.end()) return 0;
    groups_.push_back(group);
    groupCount_.fetch_add(1, std::memory_order_acq_rel);
    return 1;
}

int CustomMdProc::remove_group(const con_group& group) {
    MutexLockGuard lock(groupMutex_);
    const auto found = std::find(groups_.begin(), groups_.end(), group);
    if (found == groups_.end()) return 0;
    groups_.erase(found);
    groupCount_.fetch_sub(1, std::memory_order_acq_rel);
    // Legs that only the removed group used lose their latest quote.
    forgetUnusedLegs();
    return 1;
}

void CustomMdProc::remove_all() {
    MutexLockGuard lock(groupMutex_);
    groups_.clear();
    groupCount_.store(0, std::memory_order_release);
    forgetAllLegs();
}

void CustomMdProc::feed(custom_md& quote) {
    // Checked without the group mutex: a quote fed while a group is being removed may still be
    // queued, and handleCustomMd drops it if no group has the leg.
    if (groupCount() <= 0) return;
    // Lookup only: an instrument that no ParseInstruments entered is never added here. The
    // caller's quote gets the identifier.
    quote.conId = get_con_id(LegKey(quote.instrumentID), true);
    if (quote.conId < 0) return;
    queue(quote);
}

void CustomMdProc::Cleanup() {
    apr_thread_mutex_lock(ringMutex_);
    // Pending quotes are discarded by resetting the indices; anything fed between this unlock and
    // the marker is processed and then forgotten too.
    held_ = readIndex_ = writeIndex_ = 0;
    apr_thread_mutex_unlock(ringMutex_);
    queue(EmptyLegQuote(kForgetLegQuotes));
}

bool CustomMdProc::legInAnyGroup(long id) const {
    for (const con_group& g : groups_) {
        if (g.hasLeg(id)) return true;
    }
    return false;
}

// A leg that no group uses any more keeps no quote: a later group with it must not be priced
// from a quote of a time when nobody followed the leg.
void CustomMdProc::forgetUnusedLegs() {
    for (custom_md& leg : latest_) {
        // An empty instrumentID marks the leg as not quoted; its slot and identifier stay.
        if (!legInAnyGroup(leg.conId)) leg.instrumentID[0] = '\0';
    }
}

void CustomMdProc::forgetAllLegs() {
    for (custom_md& leg : latest_) leg.instrumentID[0] = '\0';
}

void CustomMdProc::handleCustomMd(const custom_md& quote) {
    MutexLockGuard lock(groupMutex_);
    const long id = quote.conId;
    // Quotes of legs outside every group (queued before their group went) are not kept.
    if (id < 0 || static_cast<size_t>(id) >= latest_.size() || !legInAnyGroup(id)) return;
    latest_[static_cast<size_t>(id)] = quote;
    for (const con_group& group : groups_) {
        if (!group.hasLeg(id)) continue;
        // Raising stops between groups once the processor is stopping.
        if (stopping()) return;
        raise(group);
    }
}

void CustomMdProc::raise(const con_group& group) {
    const size_t legs = latest_.size();
    // A leg whose slot does not exist yet means no record for the group.
    auto known = [legs](long id) { return id >= 0 && static_cast<size_t>(id) < legs; };
    if (!known(group.firstLeg) || !known(group.secondLeg) ||
        (group.isButterfly() && !known(group.thirdLeg))) {
        return;
    }
    TALVOCustomMarketDataField record;
    const custom_md& a = latest_[static_cast<size_t>(group.firstLeg)];
    const custom_md& b = latest_[static_cast<size_t>(group.secondLeg)];
    const bool complete =
        group.isButterfly()
            ? ComputeButterfly(a, b, latest_[static_cast<size_t>(group.thirdLeg)], &record)
            : ComputeSpread(a, b, &record);
    // No callback when the compute function reports the record incomplete.
    if (!complete) return;
    TALVOZEPHRAMDAPI::TALVOMdSpi* spi = global_->callback();
    // The callback is read at each raise and runs on this thread while handleCustomMd holds the
    // group mutex; a null callback drops the record.
    if (spi != nullptr) spi->OnCustomMarketData(&record);
}

}  // namespace TALVOAPI
