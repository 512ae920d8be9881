// The task pool: posting, the worker loop and the stop protocol.
// Any thread may post; workers run on their own threads; the owner stops, joins and deletes.
//
// Wake-up rule: a worker checks the ring for emptiness while holding the condition's mutex and
// waits without releasing it in between; a producer signals while holding that mutex after its
// entry is committed. So an entry committed before the check is seen, and one committed after
// it is signalled to a waiting worker: no post is left sleeping in the ring.
#include "public/threadpool/ThreadPool.h"

#include <apr_time.h>

#include "public/log/Log.h"
#include "public/threadpool/AprInit.h"
#include "public/threadpool/ThreadPoolManager.h"

namespace TALVOAPI {

std::atomic<int> nthr_serial_num{1};

ThreadPool::ThreadPool(const std::string& name)
    : queNum_(0),
      bquit_(0),
      thrNum_(0),
      mpool_(nullptr),
      taskQue_(kQueueSlots),
      name_(name),
      cbFunc_(nullptr),
      cbArg_(nullptr),
      pMemGetArgFuc_(nullptr),
      lMemArg1_(1001),
      pMemArg2_(nullptr),
      pGetObjFunc_(nullptr),
      stopped_(false) {
    EnsureAprInitialized();
    apr_pool_create(&mpool_, nullptr);
    cond_.create(mpool_);
}

ThreadPool::~ThreadPool() {
    if (!stopped_.load(std::memory_order_acquire)) stop_thread_pool();
    join();
    for (Thread*& thr : thrsVec_) {
        delete thr;
        thr = nullptr;
    }
    // Tasks that never ran: the pool owns the auto-delete ones.
    CAbstractTask* task = nullptr;
    while (taskQue_.pop(task)) {
        if (task != nullptr && task->isAutoDelete()) delete task;
    }
    cond_.destroy();
    if (mpool_ != nullptr) apr_pool_destroy(mpool_);
    mpool_ = nullptr;
}

int ThreadPool::start_thread_pool(size_t thread_num) {
    thrsVec_.reserve(thrsVec_.size() + thread_num);
    for (size_t i = 0; i < thread_num; ++i) {
        WorkThread* thr = new WorkThread(this);
        thrsVec_.push_back(thr);
        thr->start(mpool_);
    }
    thrNum_.store(thread_num, std::memory_order_release);
    return static_cast<int>(thread_num);
}

int ThreadPool::post_job(CAbstractTask* target, int /*priority*/) {
    if (!taskQue_.push(target)) {
        LOG(9, "ThreadPool::post_job - FAIL [%s][%u] for [%p][%d]", name_.c_str(),
            static_cast<unsigned>(GetCurThrID()), static_cast<void*>(target),
            static_cast<int>(taskQue_.size()));
        return -1;
    }
    const int before = queNum_.fetch_add(1, std::memory_order_acq_rel);
    // When queNum_ shows every worker busy, the next one to finish finds the task itself.
    if (static_cast<size_t>(before) < thrNum_.load(std::memory_order_acquire) + 1) signalOne();
    return 0;
}

int ThreadPool::stop_thread_pool() {
    stopped_.store(true, std::memory_order_release);
    bquit_.exchange(1, std::memory_order_acq_rel);
    cond_.notifyAll();
    const size_t markers = thrsVec_.size() + 2;
    for (size_t i = 0; i < markers; ++i) post_job(nullptr, 0);
    signalOne();
    apr_sleep(1000);
    return 0;
}

void ThreadPool::join() {
    for (Thread* thr : thrsVec_) {
        if (thr == nullptr) continue;
        signalOne();
        thr->join();
    }
}

void ThreadPool::setMemTrdFunc(PFUN_GET_INFO f, long arg1, void* arg2) {
    pMemGetArgFuc_ = f;
    lMemArg1_ = arg1;
    pMemArg2_ = arg2;
}

void ThreadPool::setGetObjFunc(PFUN_GET_OBJ f, long /*unused*/) { pGetObjFunc_ = f; }

void ThreadPool::setCbFunc(pCDBFunc f, void* arg) {
    cbFunc_ = f;
    cbArg_ = arg;
}

void ThreadPool::signalOne() {
    pthread_mutex_lock(cond_.get_mutex());
    cond_.notify();
    pthread_mutex_unlock(cond_.get_mutex());
}

void ThreadPool::waitForTask() {
    pthread_mutex_lock(cond_.get_mutex());
    while (taskQue_.isEmpty()) cond_.wait_locked();
    pthread_mutex_unlock(cond_.get_mutex());
}

void ThreadPool::disposeTask(CAbstractTask* task, bool autoDelete, ThreadPoolManager* manager) {
    if (autoDelete) {
        delete task;
        return;
    }
    // A task the manager cannot take back is deleted rather than leaked.
    if (manager != nullptr && !manager->putFreeTask(task)) delete task;
}

void ThreadPool::WorkThread::run() {
    const int serial = nthr_serial_num.fetch_add(1, std::memory_order_acq_rel);
    thrPool_->workThreadRun(serial);
}

void ThreadPool::workThreadRun(int serial) {
    TaskArgs args;
    args.thrNum = serial;
    const long info = pMemGetArgFuc_ != nullptr ? pMemGetArgFuc_(lMemArg1_, pMemArg2_) : 0;
    args.arg1 = reinterpret_cast<void*>(info);
    args.arg2 = pGetObjFunc_ != nullptr ? pGetObjFunc_(1021) : nullptr;
    args.arg3 = pGetObjFunc_ != nullptr ? pGetObjFunc_(1022) : nullptr;
    LOG(7, "Workthread[%02d][%p->%s] [%ld,%p,%p,%p] running", serial, static_cast<void*>(this),
        name_.c_str(), info, args.arg1, args.arg2, args.arg3);

    for (;;) {
        CAbstractTask* target = nullptr;
        if (!taskQue_.pop(target)) {
            waitForTask();
            continue;
        }
        if (target == nullptr) {
            LOG(7, "Workthread[%02d][%p->%s] get null task and break", serial,
                static_cast<void*>(this), name_.c_str());
            queNum_.fetch_sub(1, std::memory_order_acq_rel);
            break;
        }
        // Disposal is decided before run(): a task its owner keeps is not touched once run()
        // has returned, so the owner may delete it from inside run() onwards.
        const bool autoDelete = target->isAutoDelete();
        ThreadPoolManager* manager = target->getManager();
        target->run(&args);
        queNum_.fetch_sub(1, std::memory_order_acq_rel);
        disposeTask(target, autoDelete, manager);
    }

    if (cbFunc_ != nullptr) {
        LOG(9, "Workthread[%02d][%s]: cbfunc=%p, thrid=%u", serial, name_.c_str(),
            reinterpret_cast<void*>(cbFunc_), static_cast<unsigned>(GetCurThrID()));
        cbFunc_(reinterpret_cast<void*>(GetCurThrID()));
    }
    LOG(8, "Workthread[%02d][%p->%s] exit", serial, static_cast<void*>(this), name_.c_str());
}

}  // namespace TALVOAPI
