// Opened once an instance's threads have ended. The session and each Join hold a reference,
// so a Join's wait outlives the session that Release frees. Any thread.
#pragma once

#include <atomic>
#include <condition_variable>
#include <mutex>

namespace TALVOAPI {

struct JoinLatch {
    std::mutex m;
    std::condition_variable cv;
    bool open = false;
    std::atomic<int> references{1};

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
