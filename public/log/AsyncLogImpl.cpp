// The asynchronous logger's queues and writer thread. Appending threads call GetFreeLogItem
// and pushBusy; the writer thread runs writerLoop; the owner calls start and stop.
#include "public/log/AsyncLogImpl.h"

#include <apr_time.h>

#include <algorithm>
#include <new>

#include "public/threadpool/AprInit.h"

namespace TALVOAPI {

AsyncLogImpl::AsyncLogImpl(int initFreeQueSize)
    : running_(0),
      numLogItem_(0),
      freeQue_(kFreeSlots),
      busyQue_(kBusyEntries),
      mpool_(nullptr),
      hThr_(nullptr),
      dataCond_(nullptr),
      mutex_(nullptr) {
    const int prepared = std::max(0, std::min(initFreeQueSize, static_cast<int>(kFreeSlots)) - 1);
    numLogItem_.store(prepared);
    for (int i = 0; i < prepared; ++i) freeQue_.push(new LogItem());
}

AsyncLogImpl::~AsyncLogImpl() {
    stop();
    LogItem* item = nullptr;
    while (freeQue_.pop(item)) delete item;
    while (busyQue_.Pop(item)) delete item;
    delete hThr_;
    if (mpool_ != nullptr) apr_pool_destroy(mpool_);
}

bool AsyncLogImpl::start() {
    if (hThr_ != nullptr || !EnsureAprInitialized()) return false;
    if (apr_pool_create(&mpool_, nullptr) != APR_SUCCESS) {
        mpool_ = nullptr;
        return false;
    }
    if (apr_thread_mutex_create(&mutex_, APR_THREAD_MUTEX_DEFAULT, mpool_) != APR_SUCCESS ||
        apr_thread_cond_create(&dataCond_, mpool_) != APR_SUCCESS) {
        return false;
    }
    running_.store(1, std::memory_order_release);
    hThr_ = new Thread(&AsyncLogImpl::logThreadEntry, this);
    if (hThr_->start(mpool_) != 0) {
        running_.store(0, std::memory_order_release);
        return false;
    }
    apr_sleep(1000);
    return true;
}

void AsyncLogImpl::stop() {
    if (mutex_ == nullptr || dataCond_ == nullptr) return;
    // Cleared under the mutex, so the writer either sees it before waiting or is woken.
    apr_thread_mutex_lock(mutex_);
    const unsigned int wasRunning = running_.exchange(0, std::memory_order_acq_rel);
    apr_thread_cond_signal(dataCond_);
    apr_thread_cond_broadcast(dataCond_);
    apr_thread_mutex_unlock(mutex_);
    if (wasRunning != 0 && hThr_ != nullptr) hThr_->join();
}

LogItem* AsyncLogImpl::GetFreeLogItem() {
    LogItem* item = nullptr;
    if (freeQue_.pop(item)) return item;
    item = new (std::nothrow) LogItem();
    if (item == nullptr) return nullptr;
    int n = numLogItem_.load(std::memory_order_relaxed);
    bool pooled = false;
    while (n < kMaxPooledItems) {
        if (numLogItem_.compare_exchange_weak(n, n + 1, std::memory_order_acq_rel)) {
            pooled = true;
            break;
        }
    }
    item->isFromPool = pooled ? 1 : 0;
    return item;
}

void AsyncLogImpl::giveBack(LogItem* item) {
    if (item->isFromPool == 0) {
        delete item;
        return;
    }
    item->buf[0] = '\0';
    item->len = 0;
    item->logTime = 0;
    if (!freeQue_.push(item)) delete item;
}

bool AsyncLogImpl::pushBusy(LogItem* item) {
    apr_thread_mutex_lock(mutex_);
    const bool wasEmpty = busyQue_.Size() == 0;
    const bool queued = busyQue_.Push(item);
    apr_thread_mutex_unlock(mutex_);
    // The writer sleeps only after finding the queue empty under the mutex, so waking it on the
    // first line is enough; it finds later lines by itself.
    if (queued && wasEmpty) apr_thread_cond_signal(dataCond_);
    return queued;
}

void AsyncLogImpl::logThreadEntry(void* arg) {
    if (arg == nullptr) return;
    static_cast<AsyncLogImpl*>(arg)->writerLoop();
}

void AsyncLogImpl::writerLoop() {
    apr_thread_mutex_lock(mutex_);
    while (running_.load(std::memory_order_acquire) != 0) {
        LogItem* item = nullptr;
        if (!busyQue_.Pop(item)) {
            apr_thread_cond_timedwait(dataCond_, mutex_, 500000);
            continue;
        }
        apr_thread_mutex_unlock(mutex_);
        writeItem(item);
        giveBack(item);
        apr_thread_mutex_lock(mutex_);
    }
    apr_thread_mutex_unlock(mutex_);
}

void AsyncLogImpl::writeItem(LogItem* item) {
    FormatLogStamp(item->logTime != 0 ? item->logTime : apr_time_now(), item->buf);
    item->buf[kLogStampLen - 1] = ' ';
    // The level was filtered when the line was appended; the channel's threshold is not applied.
    __PRINT out = g_log_conf.out_func.load(std::memory_order_acquire);
    if (out != nullptr) out(item->buf);
}

}  // namespace TALVOAPI
