// A bounded multi-producer, multi-consumer ring of small trivially copyable values (pointers in
// practice: pool tasks, the logger's free items, free data buffers). The ring owns its slots
// only; whatever a popped pointer points to belongs to the thread that popped it.
// Any thread may push or pop at any time; nothing blocks and contended steps yield the CPU.
#pragma once

#include <sched.h>

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <type_traits>

namespace TALVOAPI {

// Layout and protocol
// -------------------
// Three counters that only ever grow. They are 64 bits wide, so they never wrap in practice and
// a stale counter can never be mistaken for a current one (no ABA on the compare-and-swaps):
//
//   readIndex_     next entry to take
//   maxReadIndex_  end of the committed entries; readers never pass it
//   writeIndex_    next entry to reserve for writing
//
// Entry c lives in slot c % maxSize_ (a mask when maxSize_ is a power of two).
//
//   slot:  [ taken/free | committed: may be popped | reserved: being stored | free ]
//          ^            ^readIndex_                ^maxReadIndex_           ^writeIndex_
//
// Invariants, at every instant:
//   readIndex_ <= maxReadIndex_ <= writeIndex_ <= readIndex_ + maxSize_ - 1
//   one slot always stays empty, so the ring holds at most maxSize_ - 1 entries.
//
// push(x):
//   1. r = readIndex_ (acquire), then w = writeIndex_; full when w - r == maxSize_ - 1.
//   2. CAS writeIndex_ w -> w+1 reserves entry w; if another producer won, go to 1.
//   3. Store x in slot w (relaxed).
//   4. CAS maxReadIndex_ w -> w+1 (release), yielding while earlier reservations are still
//      uncommitted: entries become visible to readers strictly in reservation order.
// pop(x):
//   1. r = readIndex_ (acquire), then m = maxReadIndex_ (acquire); empty when r == m.
//   2. Load slot r (relaxed).
//   3. CAS readIndex_ r -> r+1 (release); if another consumer took r, yield and go to 1.
//
// Memory ordering:
//   - Every commit is a release read-modify-write on maxReadIndex_, so a consumer whose acquire
//     load sees m > r synchronises with the producer that stored entry r: the slot store is
//     visible before the slot is read.
//   - A producer's acquire load of readIndex_ synchronises with the consumer that advanced it.
//     Slot w was last used by entry w - maxSize_, which is below r, so that consumer's read of
//     the slot happened before this producer overwrites it.
//   - Loading readIndex_ before writeIndex_ (push) and before maxReadIndex_ (pop) guarantees
//     r <= w and r <= m: the value r was published only after a producer had reserved and
//     committed entry r - 1.
//   - A consumer with a stale r may load a slot a producer is rewriting. Slots are atomics, so
//     this is no data race; its CAS on readIndex_ then fails and the value is discarded.
//
// A producer preempted between steps 2 and 4 of push holds back later producers' commits
// (they yield) but never readers of entries committed before it.
template <typename T>
class ArrayLockFreeQueue {
    static_assert(std::is_trivially_copyable<T>::value, "ring entries are copied bitwise");
    static_assert(std::atomic<T>::is_always_lock_free, "ring entries must fit a lock-free atomic");

  public:
    // maxSize slots, maxSize - 1 usable; sizes below 2 are raised to 2.
    explicit ArrayLockFreeQueue(uint32_t maxSize)
        : maxSize_(maxSize < 2 ? 2 : maxSize),
          mask_((maxSize_ & (maxSize_ - 1)) == 0 ? maxSize_ - 1 : 0),
          theQue_(new std::atomic<T>[maxSize_]) {
        for (uint32_t i = 0; i < maxSize_; ++i) theQue_[i].store(T(), std::memory_order_relaxed);
    }

    ArrayLockFreeQueue(const ArrayLockFreeQueue&) = delete;
    ArrayLockFreeQueue& operator=(const ArrayLockFreeQueue&) = delete;

    // False when the ring is full.
    bool push(const T& x) {
        uint64_t w;
        for (;;) {
            const uint64_t r = readIndex_.v.load(std::memory_order_acquire);
            w = writeIndex_.v.load(std::memory_order_relaxed);
            if (w - r >= maxSize_ - 1) return false;
            if (writeIndex_.v.compare_exchange_weak(w, w + 1, std::memory_order_relaxed,
                                                    std::memory_order_relaxed)) {
                break;
            }
        }
        theQue_[countToIndex(w)].store(x, std::memory_order_relaxed);
        uint64_t expected = w;
        while (!maxReadIndex_.v.compare_exchange_weak(expected, w + 1, std::memory_order_release,
                                                      std::memory_order_relaxed)) {
            expected = w;
            sched_yield();
        }
        return true;
    }

    // False when the ring is empty.
    bool pop(T& x) {
        for (;;) {
            uint64_t r = readIndex_.v.load(std::memory_order_acquire);
            const uint64_t m = maxReadIndex_.v.load(std::memory_order_acquire);
            if (r >= m) return false;
            const T value = theQue_[countToIndex(r)].load(std::memory_order_relaxed);
            if (readIndex_.v.compare_exchange_strong(r, r + 1, std::memory_order_release,
                                                     std::memory_order_relaxed)) {
                x = value;
                return true;
            }
            sched_yield();
        }
    }

    // Entries reserved and not yet taken (a snapshot; may be stale under concurrency).
    uint32_t size() const {
        const uint64_t r = readIndex_.v.load(std::memory_order_acquire);
        const uint64_t w = writeIndex_.v.load(std::memory_order_acquire);
        return w > r ? static_cast<uint32_t>(w - r) : 0;
    }

    // True when no committed entry is waiting.
    bool isEmpty() const {
        const uint64_t r = readIndex_.v.load(std::memory_order_acquire);
        return r >= maxReadIndex_.v.load(std::memory_order_acquire);
    }

    uint32_t capacity() const { return maxSize_ - 1; }
    uint32_t slots() const { return maxSize_; }

  private:
    struct alignas(64) Counter {
        std::atomic<uint64_t> v{0};
    };

    size_t countToIndex(uint64_t n) const {
        return static_cast<size_t>(mask_ != 0 ? (n & mask_) : (n % maxSize_));
    }

    const uint32_t maxSize_;
    const uint32_t mask_;
    std::unique_ptr<std::atomic<T>[]> theQue_;
    Counter readIndex_;
    Counter writeIndex_;
    Counter maxReadIndex_;
};

}  // namespace TALVOAPI
