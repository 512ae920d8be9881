// The callback thread's one wait: on its front socket and on its event ring at
// once. Producers of the ring call notify() after a push; it writes the eventfd
// only while the consumer has announced that it is about to sleep, so the fast
// path takes no lock and makes no system call. One consumer; any producer thread.
#pragma once

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <atomic>
#include <cstdint>

namespace TALVOAPI {

class LinkWait {
  public:
    LinkWait() : wakeFd_(::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC)) {}
    ~LinkWait() {
        if (wakeFd_ >= 0) ::close(wakeFd_);
    }
    LinkWait(const LinkWait&) = delete;
    LinkWait& operator=(const LinkWait&) = delete;

    // Producer side, after the item is in the ring (or the state it must see is set).
    void notify() {
        handshake();
        if (!sleeping_.load(std::memory_order_relaxed)) return;
        uint64_t one = 1;
        ssize_t rv = ::write(wakeFd_, &one, sizeof one);
        (void)rv;  // a full counter still wakes the consumer
    }

    // Consumer side: sleeps at most `micros` until `socketFd` (ignored when < 0) is
    // readable or a producer notifies, unless `isEmpty()` is already false after the
    // announcement. True when the socket is readable (or closed, or in error).
    template <class IsEmpty>
    bool wait(int socketFd, long micros, IsEmpty isEmpty) {
        sleeping_.store(true, std::memory_order_relaxed);
        handshake();
        bool readable = false;
        if (isEmpty()) {
            pollfd fds[2] = {{wakeFd_, POLLIN, 0}, {socketFd, POLLIN, 0}};
            int timeout = static_cast<int>((micros + 999) / 1000);
            if (::poll(fds, socketFd >= 0 ? 2 : 1, timeout) > 0) {
                if (fds[0].revents != 0) {
                    uint64_t count = 0;
                    ssize_t rv = ::read(wakeFd_, &count, sizeof count);
                    (void)rv;
                }
                readable = socketFd >= 0 && fds[1].revents != 0;
            }
        }
        sleeping_.store(false, std::memory_order_relaxed);
        return readable;
    }

  private:
    // Both sides pass through one read-modify-write of the same variable: the later
    // of the two sees what the earlier one wrote (the push, or the announcement).
    void handshake() { sync_.fetch_add(1, std::memory_order_acq_rel); }

    int wakeFd_;
    std::atomic<unsigned> sync_{0};
    std::atomic<bool> sleeping_{false};
};

}  // namespace TALVOAPI
