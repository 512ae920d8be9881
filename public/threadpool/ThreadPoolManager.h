// An optional owner that recycles finished tasks through a free-task ring. A worker hands a
// finished task without auto-delete to its manager, which deletes the tasks it holds when
// it is destroyed.
#pragma once

#include <cstdint>

#include "public/threadpool/ArrayLockFreeQueue.h"
#include "public/threadpool/CAbstractTask.h"

namespace TALVOAPI {

class ThreadPoolManager {
  public:
    explicit ThreadPoolManager(uint32_t slots = 1024) : freeTasks_(slots) {}
    ~ThreadPoolManager() {
        CAbstractTask* task = nullptr;
        while (freeTasks_.pop(task)) delete task;
    }

    ThreadPoolManager(const ThreadPoolManager&) = delete;
    ThreadPoolManager& operator=(const ThreadPoolManager&) = delete;

    // False when the ring is full; the caller then disposes of the task.
    bool putFreeTask(CAbstractTask* task) { return freeTasks_.push(task); }

  private:
    ArrayLockFreeQueue<CAbstractTask*> freeTasks_;
};

}  // namespace TALVOAPI
