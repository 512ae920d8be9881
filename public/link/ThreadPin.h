// Pins the calling thread to one CPU for the life of the object and gives it its former CPU
// set back at the end. A CPU that does not exist, or that the process may not use, is refused:
// the thread keeps running where it may, and refused() says so for the caller's log line.
#pragma once

#include <sched.h>

namespace TALVOAPI {

class ThreadPin {
  public:
    // cpu < 0: no pinning.
    explicit ThreadPin(int cpu);
    ~ThreadPin();
    ThreadPin(const ThreadPin&) = delete;
    ThreadPin& operator=(const ThreadPin&) = delete;

    bool pinned() const { return pinned_; }
    // Asked for a CPU and did not get it (errno-style reason in reason()).
    bool refused() const { return refused_; }
    int reason() const { return reason_; }

  private:
    cpu_set_t before_;
    bool pinned_ = false;
    bool refused_ = false;
    int reason_ = 0;
};

}  // namespace TALVOAPI
