// The callback thread's queue (see NodeRing.h).
#include "public/link/NodeRing.h"

#include <apr_time.h>
#include <sched.h>

#include <cstring>

#include "public/threadpool/ThreadId.h"

namespace TALVOAPI {

namespace {

constexpr int kPoolAttempts = 21;                // 20 waits of 1 ms between them
constexpr apr_interval_time_t kPoolWait = 1000;  // µs
constexpr apr_interval_time_t kFullWait = 5000;  // µs, while the ring is full

void resetNode(data_node* node, int heapFlag) {
    std::memset(static_cast<void*>(node), 0, sizeof *node);
    node->length = kNodePayload;
    node->heapFlag = heapFlag;
}

}  // namespace

NodeRing::NodeRing(unsigned slots, unsigned pooled, const std::atomic<bool>& stopping)
    : ring_(slots), stopping_(stopping) {
    if (pooled == 0) return;
    // The free ring holds one less than its slots: every pooled node fits.
    free_ = std::make_unique<ArrayLockFreeQueue<data_node*>>(pooled + 1);
    block_.reset(new data_node[pooled]);
    for (unsigned i = 0; i < pooled; ++i) {
        resetNode(&block_[i], 0);
        free_->push(&block_[i]);
    }
}

NodeRing::~NodeRing() {
    // Heap nodes still queued were never dispatched; pooled ones live in the block.
    data_node* node = nullptr;
    while (ring_.pop(node)) {
        if (node != nullptr && node->heapFlag) delete node;
    }
}

data_node* NodeRing::take() {
    data_node* node = nullptr;
    if (free_ != nullptr) {
        for (int attempt = 0; attempt < kPoolAttempts; ++attempt) {
            if (free_->pop(node) && node != nullptr) return node;
            if (attempt + 1 < kPoolAttempts) apr_sleep(kPoolWait);
        }
    }
    node = new data_node;
    resetNode(node, 1);
    return node;
}

data_node* NodeRing::newLineNode() {
    data_node* node = new data_node;
    resetNode(node, 1);
    node->singleLine = 1;
    return node;
}

bool NodeRing::push(data_node* node) {
    bool reported = false;
    while (!ring_.push(node)) {
        if (!reported && observer_ != nullptr)
            observer_->ringFull(node, RingObserver::Full::kFirstTime);
        reported = true;
        const bool onConsumer = isConsumerThread();
        if (stopping_.load(std::memory_order_acquire) || onConsumer ||
            consumer_.load(std::memory_order_acquire) == 0) {
            // The consumer is the only one to make room: waiting on it from its own thread,
            // or when it is not running, would never end.
            if (observer_ != nullptr) {
                observer_->ringFull(node, onConsumer ? RingObserver::Full::kDroppedOnConsumer
                                                     : RingObserver::Full::kGivenUp);
            }
            recycle(node);
            wait_.notify();
            return false;
        }
        apr_sleep(kFullWait);
        sched_yield();
    }
    wait_.notify();
    return true;
}

void NodeRing::becomeConsumer() { consumer_.store(GetCurThrID(), std::memory_order_release); }

bool NodeRing::isConsumerThread() const {
    return consumer_.load(std::memory_order_acquire) == GetCurThrID();
}

void NodeRing::recycle(data_node* node) {
    if (node == nullptr) return;
    if (node->heapFlag) {
        delete node;
        return;
    }
    resetNode(node, 0);
    if (free_ != nullptr) free_->push(node);  // a full free ring drops it; the block owns it
}

}  // namespace TALVOAPI
