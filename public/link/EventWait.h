// A wake-up that is never lost: signal() sets a flag under the mutex and wakes the waiters,
// a wait returns at once when the flag is already set and consumes it. A front link's
// heartbeat wait; any thread may signal or wait.
#pragma once

#include <condition_variable>
#include <mutex>

namespace TALVOAPI {

class EventWait {
  public:
    EventWait() = default;
    EventWait(const EventWait&) = delete;
    EventWait& operator=(const EventWait&) = delete;

    // Sets the flag and wakes every waiter.
    void signal();
    // Forgets an earlier signal (before starting something whose answer will signal).
    void clear();
    // Waits at most usec microseconds for the flag; true (flag consumed) when it was set.
    bool waitFor(long usec);

  private:
    std::mutex mutex_;
    std::condition_variable cond_;
    bool signalled_ = false;
};

}  // namespace TALVOAPI
