// A counting semaphore. Posting and waiting both hold the mutex around the count check and
// the signal, so a unit posted just before a waiter sleeps still wakes it.
#include "public/threadpool/CSemaphore.h"

#include <apr_errno.h>

namespace TALVOAPI {

CSemaphore::CSemaphore() { init(); }

CSemaphore::CSemaphore(apr_pool_t* mp, int value) {
    init();
    create(mp, value);
}

CSemaphore::~CSemaphore() { destroy(); }

void CSemaphore::init() {
    m_cond = nullptr;
    m_mutex = nullptr;
    m_cond_count.store(0);
    m_createFlag = false;
}

apr_status_t CSemaphore::create(apr_pool_t* mp, int value) {
    if (m_createFlag) return 1;
    // A negative starting value becomes zero.
    m_cond_count.store(value > 0 ? static_cast<uint32_t>(value) : 0);
    apr_status_t rv = apr_thread_mutex_create(&m_mutex, APR_THREAD_MUTEX_DEFAULT, mp);
    if (rv != APR_SUCCESS) {
        m_mutex = nullptr;
        // The flag stays false, so sem_post does nothing and await can only take units already
        // counted.
        return rv;
    }
    rv = apr_thread_cond_create(&m_cond, mp);
    if (rv == APR_SUCCESS) {
        m_createFlag = true;
    } else {
        // The mutex stays created, and destroy frees it.
        m_cond = nullptr;
    }
    return rv;
}

bool CSemaphore::tryTake() {
    // A failed compare-exchange reloads n, so the loop ends when a unit is taken or the count
    // reads zero, and the count never goes below zero.
    uint32_t n = m_cond_count.load(std::memory_order_acquire);
    while (n > 0) {
        if (m_cond_count.compare_exchange_weak(n, n - 1, std::memory_order_acq_rel)) return true;
    }
    return false;
}

void CSemaphore::sem_post() {
    if (!m_createFlag) return;
    apr_thread_mutex_lock(m_mutex);
    // Incrementing and signalling under the mutex means a post cannot fall between a waiter's
    // tryTake and its wait, which run under the same mutex.
    m_cond_count.fetch_add(1, std::memory_order_acq_rel);
    apr_thread_cond_signal(m_cond);
    apr_thread_mutex_unlock(m_mutex);
}

apr_status_t CSemaphore::await(apr_interval_time_t timeout) {
    if (tryTake()) return APR_SUCCESS;
    if (!m_createFlag) return APR_TIMEUP;
    // The deadline is fixed once, so a wake-up whose unit another thread took waits only for the
    // rest. With 500 µs and a wake at 300 µs, left is 200. A zero timeout tries once and times
    // out.
    const apr_time_t deadline = apr_time_now() + (timeout > 0 ? timeout : 0);
    apr_status_t rv = APR_SUCCESS;
    apr_thread_mutex_lock(m_mutex);
    for (;;) {
        if (tryTake()) {
            rv = APR_SUCCESS;
            break;
        }
        if (timeout < 0) {
            apr_thread_cond_wait(m_cond, m_mutex);
            continue;
        }
        apr_interval_time_t left = deadline - apr_time_now();
        if (left <= 0) {
            rv = APR_TIMEUP;
            break;
        }
        apr_thread_cond_timedwait(m_cond, m_mutex, left);
    }
    apr_thread_mutex_unlock(m_mutex);
    return rv;
}

void CSemaphore::destroy() {
    if (m_cond != nullptr) {
        apr_thread_cond_broadcast(m_cond);
        apr_thread_cond_destroy(m_cond);
    }
    if (m_mutex != nullptr) apr_thread_mutex_destroy(m_mutex);
    // Resets the count and the flag, so create may be called again.
    init();
}

}  // namespace TALVOAPI
