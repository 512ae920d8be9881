// Construction, teardown and the buffer handling of one md instance's state.
// get_ptr/push run on every producer thread, recycle on the dispatch task.
#include "mdapi/global/TALVOGlobal.h"

#include <apr_thread_proc.h>
#include <apr_time.h>
#include <sched.h>

#include <cstring>

#include "mdapi/log/MdLog.h"

namespace TALVOAPI {

namespace {

void resetNode(data_node* node, int heapFlag) {
    std::memset(node, 0, sizeof(*node));
    node->length = kNodePayload;
    node->heapFlag = heapFlag;
}

}  // namespace

TALVOGlobal::TALVOGlobal() {
    apr_pool_create(&pool, nullptr);
    std::memset(sessionKey, 0, sizeof sessionKey);
    std::memset(frontAddress, 0, sizeof frontAddress);
    std::memset(tradingDay, 0, sizeof tradingDay);
    std::memset(localIP, 0, sizeof localIP);

    threadPool = new ThreadPool("MdAPI");
    threadPool->start_thread_pool(4);

    nodeBlock = new data_node[kNodeBlockSize];
    for (int i = 0; i < kNodeBlockSize; ++i) resetNode(&nodeBlock[i], 1);
    // The last node stays marked as a heap node and is never handed out: the ring holds 2047.
    for (int i = 0; i < kNodeBlockSize - 1; ++i) {
        nodeBlock[i].heapFlag = 0;
        freeNodes.push(&nodeBlock[i]);
    }
}

TALVOGlobal::~TALVOGlobal() {
    exitFlag.store(true, std::memory_order_release);
    if (threadPool != nullptr) {
        threadPool->set_quit();
        threadPool->stop_thread_pool();
        threadPool->join();
        delete threadPool;
        threadPool = nullptr;
    }
    // Heap buffers still queued belong to nobody else now.
    data_node* node = nullptr;
    while (dataQueue.pop(node)) {
        if (node != nullptr && node->heapFlag == 1) delete node;
    }
    while (freeNodes.pop(node)) {
    }
    delete[] nodeBlock;
    nodeBlock = nullptr;
    {
        SpinLockGuard guard(subscriptionLock);
        subscribedInstruments.clear();
    }
    if (pool != nullptr) apr_pool_destroy(pool);  // closes sockets still open
    pool = nullptr;
    instanceMutex.destroy();
}

data_node* TALVOGlobal::get_ptr() {
    data_node* node = nullptr;
    for (int tries = 0; tries <= 20; ++tries) {
        if (freeNodes.pop(node) && node != nullptr) return node;
        if (tries < 20) apr_sleep(1000);
    }
    node = new data_node;
    resetNode(node, 1);
    return node;
}

bool TALVOGlobal::push(data_node* node) {
    bool logged = false;
    while (!dataQueue.push(node)) {
        apr_sleep(5000);
        sched_yield();
        if (!logged) {
            MD_LOG(this, 6, "push [%p] failed since the data queue is full",
                   static_cast<void*>(node));
            logged = true;
        }
        if (closing()) {
            if (node != nullptr) recycle(node);
            return false;
        }
    }
    queueWait.notify();
    return true;
}

void TALVOGlobal::recycle(data_node* node) {
    if (node == nullptr) return;
    const int heap = node->heapFlag;
    if (heap == 1) {
        delete node;
        return;
    }
    resetNode(node, 0);
    freeNodes.push(node);  // full ring: the block buffer is dropped, freed with the block
}

void TALVOGlobal::setSessionKey(const char* key) {
    std::lock_guard<std::mutex> lock(textMutex);
    std::memset(sessionKey, 0, sizeof sessionKey);
    std::strncpy(sessionKey, key, sizeof sessionKey - 1);
}

void TALVOGlobal::copySessionKey(char* out, size_t cap) {
    std::lock_guard<std::mutex> lock(textMutex);
    if (cap == 0) return;
    std::strncpy(out, sessionKey, cap - 1);
    out[cap - 1] = '\0';
}

void TALVOGlobal::setTradingDay(const char* day) {
    std::lock_guard<std::mutex> lock(textMutex);
    std::memset(tradingDay, 0, sizeof tradingDay);
    std::strncpy(tradingDay, day, sizeof tradingDay - 1);
}

void TALVOGlobal::copyTradingDay(char* out, size_t cap) {
    std::lock_guard<std::mutex> lock(textMutex);
    if (cap == 0) return;
    std::strncpy(out, tradingDay, cap - 1);
    out[cap - 1] = '\0';
}

}  // namespace TALVOAPI
