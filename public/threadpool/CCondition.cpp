// A condition variable with its own adaptive mutex. Any thread may wait or signal.
#include "public/threadpool/CCondition.h"

namespace TALVOAPI {

CCondition::CCondition() { init(); }

CCondition::CCondition(apr_pool_t* mp) {
    init();
    create(mp);
}

CCondition::~CCondition() { destroy(); }

apr_status_t CCondition::create(apr_pool_t* /*mp*/) {
    if (m_bCreated) return 1;
    pthread_mutexattr_t attr;
    pthread_mutexattr_init(&attr);
    pthread_mutexattr_settype(&attr, PTHREAD_MUTEX_ADAPTIVE_NP);
    pthread_mutex_init(&m_mutex, &attr);
    pthread_mutexattr_destroy(&attr);
    // Deadlines on the monotonic clock: a wall clock stepped back must not stretch a
    // heartbeat or reconnection wait by the size of the step.
    pthread_condattr_t condAttr;
    pthread_condattr_init(&condAttr);
    pthread_condattr_setclock(&condAttr, CLOCK_MONOTONIC);
    pthread_cond_init(&m_cond, &condAttr);
    pthread_condattr_destroy(&condAttr);
    m_bCreated = 1;
    return 0;
}

void CCondition::destroy() {
    if (!m_bCreated) return;
    pthread_cond_broadcast(&m_cond);
    pthread_cond_destroy(&m_cond);
    pthread_mutex_destroy(&m_mutex);
    m_bCreated = 0;
}

int CCondition::wait() {
    pthread_mutex_lock(&m_mutex);
    int rc = pthread_cond_wait(&m_cond, &m_mutex);
    pthread_mutex_unlock(&m_mutex);
    return rc;
}

int CCondition::await(apr_interval_time_t timeout) {
    timespec abstime;
    clock_gettime(CLOCK_MONOTONIC, &abstime);
    if (timeout < 0) timeout = 0;
    abstime.tv_sec += static_cast<time_t>(timeout / 1000000);
    abstime.tv_nsec += static_cast<long>((timeout % 1000000) * 1000);
    if (abstime.tv_nsec >= 1000000000L) {
        abstime.tv_nsec -= 1000000000L;
        ++abstime.tv_sec;
    }
    return await(&abstime);
}

int CCondition::await(timespec* abstime) {
    pthread_mutex_lock(&m_mutex);
    int rc = pthread_cond_timedwait(&m_cond, &m_mutex, abstime);
    pthread_mutex_unlock(&m_mutex);
    return rc;
}

int CCondition::wait_locked() { return pthread_cond_wait(&m_cond, &m_mutex); }

void CCondition::notify() { pthread_cond_signal(&m_cond); }

void CCondition::notifyAll() { pthread_cond_broadcast(&m_cond); }

}  // namespace TALVOAPI
