// A counting semaphore on an APR mutex and condition.
// Any thread may post or wait; the owner creates and destroys it.
#pragma once

#include <apr_pools.h>
#include <apr_thread_cond.h>
#include <apr_thread_mutex.h>
#include <apr_time.h>

#include <atomic>
#include <cstdint>

namespace TALVOAPI {

class CSemaphore {
  public:
    CSemaphore();
    CSemaphore(apr_pool_t* mp, int value);
    ~CSemaphore();

    CSemaphore(const CSemaphore&) = delete;
    CSemaphore& operator=(const CSemaphore&) = delete;

    // Starts with value units. Returns the status of the condition's creation, or 1 when
    // already created. mp must outlive the semaphore.
    apr_status_t create(apr_pool_t* mp, int value);
    // Adds one unit and wakes one waiter.
    void sem_post();
    // Takes one unit, waiting at most timeout microseconds (no limit when negative).
    // Returns 0 when a unit was taken, APR_TIMEUP when none arrived in time.
    apr_status_t await(apr_interval_time_t timeout);
    // Wakes every waiter and destroys the objects; harmless twice.
    void destroy();

  private:
    void init();
    bool tryTake();

    apr_thread_cond_t* m_cond;
    apr_thread_mutex_t* m_mutex;
    std::atomic<uint32_t> m_cond_count;
    bool m_createFlag;
};

}  // namespace TALVOAPI
