// A named, fixed set of worker threads that take tasks from a bounded lock-free ring.
// Any thread may post; a worker sleeps on the pool's condition only while the ring is empty.
// The owner starts, stops, joins and deletes the pool; tasks end their loops on is_quit().
#pragma once

#include <apr_pools.h>

#include <atomic>
#include <cstddef>
#include <string>
#include <vector>

#include "public/threadpool/ArrayLockFreeQueue.h"
#include "public/threadpool/CAbstractTask.h"
#include "public/threadpool/CCondition.h"
#include "public/threadpool/Thread.h"

namespace TALVOAPI {

typedef bool (*pCDBFunc)(void*);             // exit hook; given the worker's thread id
typedef long (*PFUN_GET_INFO)(long, void*);  // gives TaskArgs::arg1
typedef void* (*PFUN_GET_OBJ)(int);          // gives TaskArgs::arg2 (1021) and arg3 (1022)

// The next worker serial number of this library, shared by every pool; starts at 1.
extern std::atomic<int> nthr_serial_num;

class ThreadPool {
  public:
    static const uint32_t kQueueSlots = 16384;

    explicit ThreadPool(const std::string& name);
    // Stops and joins the pool if the owner has not; tasks left in the ring are not run
    // (auto-delete ones are deleted).
    virtual ~ThreadPool();

    ThreadPool(const ThreadPool&) = delete;
    ThreadPool& operator=(const ThreadPool&) = delete;

    // Starts thread_num workers; returns thread_num. Set hooks before this.
    int start_thread_pool(size_t thread_num);
    // Queues one task; priority has no effect. 0 when queued, -1 when the ring is full (the
    // task stays with the caller). A null task is a stop marker.
    int post_job(CAbstractTask* target, int priority);
    // Sets the quit flag and queues one stop marker per worker plus two. Does not wait.
    int stop_thread_pool();
    // Wakes and joins every worker; call after stop_thread_pool.
    void join();

    int is_quit() const { return bquit_.load(std::memory_order_acquire); }
    void set_quit() { bquit_.store(1, std::memory_order_release); }

    void setMemTrdFunc(PFUN_GET_INFO f, long arg1, void* arg2);
    void setGetObjFunc(PFUN_GET_OBJ f, long unused);
    void setCbFunc(pCDBFunc f, void* arg);

    const std::string& getName() const { return name_; }
    // Tasks posted and not yet finished (stop markers count until taken).
    int getQueNumber() const { return queNum_.load(std::memory_order_acquire); }
    // Entries waiting in the ring.
    uint32_t queuedInRing() const { return taskQue_.size(); }

  private:
    class WorkThread : public Thread {
      public:
        explicit WorkThread(ThreadPool* pool) : thrPool_(pool) {}
        void run() override;

      private:
        ThreadPool* thrPool_;
    };

    void workThreadRun(int serial);
    void waitForTask();
    void signalOne();
    static void disposeTask(CAbstractTask* task, bool autoDelete, ThreadPoolManager* manager);

    std::atomic<int> queNum_;
    std::atomic<int> bquit_;
    std::atomic<size_t> thrNum_;
    apr_pool_t* mpool_;
    CCondition cond_;
    ArrayLockFreeQueue<CAbstractTask*> taskQue_;
    std::vector<Thread*> thrsVec_;
    std::string name_;
    pCDBFunc cbFunc_;
    void* cbArg_;
    PFUN_GET_INFO pMemGetArgFuc_;
    long lMemArg1_;
    void* pMemArg2_;
    PFUN_GET_OBJ pGetObjFunc_;
    std::atomic<bool> stopped_;
};

}  // namespace TALVOAPI
