// The working half of AsyncLogging: a ring of recycled line buffers, a mutex-guarded queue of
// lines waiting to be written and the writer thread that writes them through the diagnostic
// channel's output function. Appending threads take items and queue lines; only the writer
// writes and returns items. Created by Configure, destroyed by Stop (after the writer ended).
#pragma once

#include <apr_pools.h>
#include <apr_thread_cond.h>
#include <apr_thread_mutex.h>

#include <atomic>

#include "public/log/ArrayQueue.h"
#include "public/log/LogItem.h"
#include "public/threadpool/ArrayLockFreeQueue.h"
#include "public/threadpool/Thread.h"

namespace TALVOAPI {

class AsyncLogImpl {
  public:
    static const uint32_t kFreeSlots = 4096;
    static const int kBusyEntries = 16384;
    static const int kMaxPooledItems = 4086;

    // Prepares min(initFreeQueSize, 4096) - 1 pooled items.
    explicit AsyncLogImpl(int initFreeQueSize);
    // Frees every item still held, written or not. The writer must have been stopped.
    ~AsyncLogImpl();

    AsyncLogImpl(const AsyncLogImpl&) = delete;
    AsyncLogImpl& operator=(const AsyncLogImpl&) = delete;

    // Starts the writer thread. False if its objects cannot be created.
    bool start();
    // Ends and joins the writer; lines still queued stay unwritten.
    void stop();

    // A free item: recycled, else freshly allocated (pooled while fewer than 4086 exist, else
    // one-shot). Null only if allocation fails.
    LogItem* GetFreeLogItem();
    // Returns an item that will not be written.
    void giveBack(LogItem* item);
    // Queues a filled item for the writer. False when 16384 lines already wait (the caller still
    // owns the item).
    bool pushBusy(LogItem* item);

    bool isRunning() const { return running_.load(std::memory_order_acquire) != 0; }
    int numLogItems() const { return numLogItem_.load(std::memory_order_acquire); }
    uint32_t freeItems() const { return freeQue_.size(); }

  private:
    static void logThreadEntry(void* arg);
    void writerLoop();
    void writeItem(LogItem* item);

    std::atomic<unsigned int> running_;
    std::atomic<int> numLogItem_;
    ArrayLockFreeQueue<LogItem*> freeQue_;
    ArrayQueue<LogItem*> busyQue_;
    apr_pool_t* mpool_;
    Thread* hThr_;
    apr_thread_cond_t* dataCond_;
    apr_thread_mutex_t* mutex_;
};

}  // namespace TALVOAPI
