// How many logins an instance holds: an accepted login adds one, a refusal because the front
// already holds the account's login counts as one when none is counted, a logout drops one
// (never below none), a lost connection ends them all. Any thread.
#pragma once

#include <atomic>

namespace TALVOAPI {

class LoginCount {
  public:
    bool any() const { return count_.load(std::memory_order_acquire) > 0; }
    int count() const { return count_.load(std::memory_order_acquire); }
    void add() { count_.fetch_add(1, std::memory_order_acq_rel); }
    void hold() {
        int none = 0;
        count_.compare_exchange_strong(none, 1, std::memory_order_acq_rel);
    }
    void drop() {
        int n = count_.load(std::memory_order_acquire);
        while (n > 0 && !count_.compare_exchange_weak(n, n - 1, std::memory_order_acq_rel)) {
        }
    }
    void end() { count_.store(0, std::memory_order_release); }

  private:
    std::atomic<int> count_{0};
};

}  // namespace TALVOAPI
