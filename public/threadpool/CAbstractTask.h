// The base of everything a ThreadPool runs, and the per-worker arguments handed to run().
// A posted task with auto-delete set (the default) belongs to the pool, which deletes it after
// run() returns; otherwise its owner keeps it. run() is called on one worker thread.
#pragma once

#include <cstddef>

namespace TALVOAPI {

class ThreadPool;
class ThreadPoolManager;

// Built once per worker and passed to every run() that worker makes.
typedef struct tagTaskArgs {
    int thrNum;  // the worker's serial number
    void* arg1;  // what the pool's info hook returned (0 without a hook)
    void* arg2;  // what the object hook returned for 1021 (null without a hook)
    void* arg3;  // what the object hook returned for 1022 (null without a hook)
} TaskArgs;

class CAbstractTask {
  public:
    CAbstractTask() : pThrPool_(nullptr), pManager_(nullptr), bAutoDelete_(true) {}
    virtual ~CAbstractTask() {}

    // arg points to the worker's TaskArgs.
    virtual void run(void* arg) = 0;

    void setAutoDelete(bool autoDelete) { bAutoDelete_ = autoDelete; }
    bool isAutoDelete() const { return bAutoDelete_; }
    void setHandler(ThreadPool* pool, ThreadPoolManager* manager) {
        pThrPool_ = pool;
        pManager_ = manager;
    }
    ThreadPoolManager* getManager() const { return pManager_; }

  protected:
    ThreadPool* pThrPool_;
    ThreadPoolManager* pManager_;
    bool bAutoDelete_;
};

}  // namespace TALVOAPI
