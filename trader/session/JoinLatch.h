// Opened once an instance's threads have ended. Join waits on its own reference, so the wait
// outlives the session that Release frees. Any thread.
#pragma once

#include <condition_variable>
#include <mutex>

namespace TALVOAPI {

struct JoinLatch {
    std::mutex m;
    std::condition_variable cv;
    bool open = false;
    void release() {
        std::lock_guard<std::mutex> lock(m);
        open = true;
        cv.notify_all();
    }
    void wait() {
        std::unique_lock<std::mutex> lock(m);
        cv.wait(lock, [&] { return open; });
    }
};

}  // namespace TALVOAPI
