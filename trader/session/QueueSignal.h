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
        std::atomic_thread_fence(std::memory_order_seq_cst);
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
        std::atomic_thread_fence(std::memory_order_seq_cst);
        {
            std::unique_lock<std::mutex> lock(mutex_);
            if (isEmpty()) cv_.wait_for(lock, std::chrono::microseconds(micros));
        }
        sleeping_.store(false, std::memory_order_relaxed);
    }

private:
    std::atomic<bool> sleeping_{false};
    std::mutex mutex_;
    std::condition_variable cv_;
};

}  // namespace TALVOAPI
