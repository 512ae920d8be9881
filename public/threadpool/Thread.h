// An APR thread that runs either an overridable run() or a plain callback once.
// The owner starts it, joins it and then deletes it; the destructor neither stops nor joins.
// start/join are called by the owner's thread; get_thread_id may be read from any thread.
#pragma once

#include <apr_pools.h>
#include <apr_thread_proc.h>

#include <atomic>
#include <cstdint>

#include "public/threadpool/ThreadId.h"

namespace TALVOAPI {

typedef void (*callback_func_t)(void*);

class Thread {
  public:
    Thread();
    // The thread runs cbFunc(cbData) once instead of run().
    Thread(callback_func_t cbFunc, void* cbData);
    virtual ~Thread();

    Thread(const Thread&) = delete;
    Thread& operator=(const Thread&) = delete;

    // Ignores SIGPIPE for the whole process, then starts the thread in mp.
    // Returns 0, or the APR status of the failed creation. mp must outlive the thread.
    int start(apr_pool_t* mp);
    // Waits for the thread. Returns the join status, or -1 if not started or already joined.
    int join();
    // Low 32 bits of the running thread's id; 0 until the thread has begun.
    uint32_t get_thread_id() const { return thrID_.load(std::memory_order_acquire); }

    // Derived threads put their body here; the default does nothing.
    virtual void run() {}

    // The APR entry point; data is the Thread.
    static void* APR_THREAD_FUNC thread_entry(apr_thread_t* th, void* data);

    // For checks: the callback still pending (null once it has run).
    callback_func_t callback() const { return cbFunc_; }
    void* callbackData() const { return cbData_; }

  private:
    apr_thread_t* thr_;
    std::atomic<uint32_t> thrID_;
    callback_func_t cbFunc_;
    void* cbData_;
};

}  // namespace TALVOAPI
