// Lost-wake-up-free waits (see EventWait.h).
#include "public/link/EventWait.h"

#include <chrono>

namespace TALVOAPI {

void EventWait::signal() {
    std::lock_guard<std::mutex> lock(mutex_);
    signalled_ = true;
    cond_.notify_all();
}

void EventWait::clear() {
    std::lock_guard<std::mutex> lock(mutex_);
    signalled_ = false;
}

// A negative wait becomes a poll. With the predicate form, the result is true whenever the flag is
// set, even at the timeout, and the flag is cleared either way.
bool EventWait::waitFor(long usec) {
    std::unique_lock<std::mutex> lock(mutex_);
    const bool woken = cond_.wait_for(lock, std::chrono::microseconds(usec < 0 ? 0 : usec),
                                      [this] { return signalled_; });
    signalled_ = false;
    return woken;
}

}  // namespace TALVOAPI
