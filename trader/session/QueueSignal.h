// Wakes the event queue's single consumer without a lost wake-up and without a
// lock on the producers' fast path: a producer locks and signals only while the
// consumer has announced that it is about to sleep. Producers: any thread.
// Consumer: the callback task only.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>

namespace TALVOAPI {

class QueueSignal {
  public:
    // Producer side, after the item is in the queue.
    void notify() {
        handshake();
        if (!sleeping_.load(std::memory_order_relaxed)) return;
        std::lock_guard<std::mutex> lock(mutex_);
        cv_.notify_one();
    }

    // Consumer side: sleeps at most `micros` unless `isEmpty()` turns false; the
    // emptiness is re-checked after the announcement, so a concurrent push either
    // is seen here or sees the announcement and signals.
    template <class IsEmpty>
    void wait(long micros, IsEmpty isEmpty) {
        sleeping_.store(true, std::memory_order_relaxed);
        handshake();
        {
            std::unique_lock<std::mutex> lock(mutex_);
            if (isEmpty()) cv_.wait_for(lock, std::chrono::microseconds(micros));
        }
        sleeping_.store(false, std::memory_order_relaxed);
    }

  private:
    // Both sides pass through one read-modify-write of the same variable: the
    // later of the two acquires what the earlier one wrote before it (the
    // producer's push, or the consumer's announcement), so one of them sees the
    // other. A fence would do the same but is not understood by ThreadSanitizer.
    void handshake() { sync_.fetch_add(1, std::memory_order_acq_rel); }

    std::atomic<unsigned> sync_{0};
    std::atomic<bool> sleeping_{false};
    std::mutex mutex_;
    std::condition_variable cv_;
};

}  // namespace TALVOAPI
