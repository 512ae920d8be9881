// A process-private POSIX spin lock guarding the md instance's subscription filter; held only
// for a set lookup or change. Any thread; the owner (TALVOGlobal) creates and destroys it.
#pragma once

#include <pthread.h>

namespace TALVOAPI {

class SpinLock {
  public:
    SpinLock() { pthread_spin_init(&lock_, PTHREAD_PROCESS_PRIVATE); }
    ~SpinLock() { pthread_spin_destroy(&lock_); }
    SpinLock(const SpinLock&) = delete;
    SpinLock& operator=(const SpinLock&) = delete;

    void lock() { pthread_spin_lock(&lock_); }
    void unlock() { pthread_spin_unlock(&lock_); }

  private:
    pthread_spinlock_t lock_;
};

class SpinLockGuard {
  public:
    explicit SpinLockGuard(SpinLock& lock) : lock_(lock) { lock_.lock(); }
    ~SpinLockGuard() { lock_.unlock(); }
    SpinLockGuard(const SpinLockGuard&) = delete;
    SpinLockGuard& operator=(const SpinLockGuard&) = delete;

  private:
    SpinLock& lock_;
};

}  // namespace TALVOAPI
