// A POSIX condition variable that owns its own adaptive mutex.
// notify/notifyAll do not take the mutex, so every waiter re-checks its own state after a
// wake-up. Code that must not lose a wake-up holds get_mutex() around its check and
// wait_locked(), and signals while holding it. Any thread may wait or signal.
#pragma once

#include <apr_pools.h>
#include <apr_time.h>
#include <pthread.h>

#include <ctime>

namespace TALVOAPI {

class CCondition {
  public:
    CCondition();
    // Creates at once; the pool is not used.
    explicit CCondition(apr_pool_t* mp);
    ~CCondition();

    CCondition(const CCondition&) = delete;
    CCondition& operator=(const CCondition&) = delete;

    // 0 when created, 1 when it already was (nothing changes).
    apr_status_t create(apr_pool_t* mp);
    // Wakes every waiter, then destroys the condition and the mutex. Harmless twice.
    void destroy();

    // Locks, waits without a limit, unlocks. Returns the wait's result.
    int wait();
    // Locks, waits at most timeout microseconds, unlocks. 0 when woken, ETIMEDOUT (110) at the
    // deadline.
    int await(apr_interval_time_t timeout);
    // The same with an absolute CLOCK_MONOTONIC deadline (the wall clock may step).
    int await(timespec* abstime);
    // Waits without a limit; the caller already holds get_mutex().
    int wait_locked();

    void notify();
    void notifyAll();

    pthread_mutex_t* get_mutex() { return &m_mutex; }
    bool is_created() const { return m_bCreated != 0; }

  private:
    void init() { m_bCreated = 0; }

    pthread_cond_t m_cond;
    pthread_mutex_t m_mutex;
    int m_bCreated;
};

}  // namespace TALVOAPI
