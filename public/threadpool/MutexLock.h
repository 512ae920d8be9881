// An owning adaptive POSIX mutex and its scope guard, for short critical sections
// (socket handle exchanges, flag changes). Any thread may lock; the owner destroys it.
#pragma once

#include <pthread.h>

namespace TALVOAPI {

class MutexLock {
  public:
    MutexLock();
    ~MutexLock();

    MutexLock(const MutexLock&) = delete;
    MutexLock& operator=(const MutexLock&) = delete;

    void lock() { pthread_mutex_lock(&mutex_); }
    void unlock() { pthread_mutex_unlock(&mutex_); }
    // Destroys the mutex; a second call does nothing. The mutex must be unlocked.
    void destroy();

    pthread_mutex_t* get() { return &mutex_; }

  private:
    pthread_mutex_t mutex_;
    pthread_mutexattr_t mattr_;
    bool isDelete_;
};

// Locks in the constructor, unlocks in the destructor.
class MutexLockGuard {
  public:
    explicit MutexLockGuard(MutexLock& mutex) : mutex_(mutex) { mutex_.lock(); }
    ~MutexLockGuard() { mutex_.unlock(); }

    MutexLockGuard(const MutexLockGuard&) = delete;
    MutexLockGuard& operator=(const MutexLockGuard&) = delete;

  private:
    MutexLock& mutex_;
};

}  // namespace TALVOAPI
