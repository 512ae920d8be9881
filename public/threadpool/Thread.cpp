// An APR thread running run() or a callback. Owner thread starts and joins it.
#include "public/threadpool/Thread.h"

#include <apr_time.h>

#include <csignal>

namespace TALVOAPI {

Thread::Thread() : thr_(nullptr), thrID_(0), cbFunc_(nullptr), cbData_(nullptr) {}

Thread::Thread(callback_func_t cbFunc, void* cbData)
    : thr_(nullptr), thrID_(0), cbFunc_(cbFunc), cbData_(cbData) {}

Thread::~Thread() {}

int Thread::start(apr_pool_t* mp) {
    // No runtime thread may be killed by a write to a closed socket.
    std::signal(SIGPIPE, SIG_IGN);
    apr_threadattr_t* attr = nullptr;
    apr_status_t rv = apr_threadattr_create(&attr, mp);
    if (rv != APR_SUCCESS) return rv;
    rv = apr_thread_create(&thr_, attr, &Thread::thread_entry, this, mp);
    if (rv != APR_SUCCESS) {
        thr_ = nullptr;
        return rv;
    }
    // Lets the new thread usually reach its entry point before the starter goes on.
    apr_sleep(1);
    return 0;
}

int Thread::join() {
    if (thr_ == nullptr) return -1;
    apr_status_t retval = APR_SUCCESS;
    apr_status_t rv = apr_thread_join(&retval, thr_);
    thr_ = nullptr;
    return rv;
}

void* APR_THREAD_FUNC Thread::thread_entry(apr_thread_t* th, void* data) {
    if (data == nullptr) return nullptr;
    Thread* self = static_cast<Thread*>(data);
    self->thrID_.store(static_cast<uint32_t>(GetCurThrID()), std::memory_order_release);
    if (self->cbFunc_ != nullptr) {
        self->cbFunc_(self->cbData_);
        self->cbFunc_ = nullptr;
        self->cbData_ = nullptr;
    } else {
        self->run();
    }
    apr_thread_exit(th, APR_SUCCESS);
    return nullptr;
}

}  // namespace TALVOAPI
