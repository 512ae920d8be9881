// The queue of an instance's callback thread: filled nodes (lines the library generates, and
// raw bytes queued by a UDP receiver or a test) from any producer thread to the one consumer,
// the thread that also reads the front. Optionally a pool of preallocated nodes that
// producers take from before they allocate. Producers call take()/push(); the consumer
// pop(), recycle() and wait(). A node belongs to whoever holds it between those calls.
#pragma once

#include <atomic>
#include <memory>

#include "public/link/LinkWait.h"
#include "public/protocol/DataNode.h"
#include "public/threadpool/ArrayLockFreeQueue.h"

namespace TALVOAPI {

// What the ring tells its owner about a push that found it full (for the instance log).
class RingObserver {
  public:
    enum class Full { kFirstTime, kDroppedOnConsumer, kGivenUp };
    virtual void ringFull(const data_node* node, Full what) = 0;

  protected:
    ~RingObserver() = default;
};

class NodeRing {
  public:
    // `slots` entries (one stays empty); `pooled` preallocated nodes (0: every node is a heap
    // node). `stopping` ends every wait of a producer.
    NodeRing(unsigned slots, unsigned pooled, const std::atomic<bool>& stopping);
    ~NodeRing();
    NodeRing(const NodeRing&) = delete;
    NodeRing& operator=(const NodeRing&) = delete;

    void setObserver(RingObserver* observer) { observer_ = observer; }

    // --- producers ---
    // An empty node (zeroed, length kNodePayload): a pooled one when one comes free within
    // about 20 ms, else one from the heap (deleted after use).
    data_node* take();
    // A zeroed heap node marked as one generated line, for callers without a ring at hand.
    static data_node* newLineNode();
    // Queues a filled node and wakes the consumer. While the ring is full a producer waits in
    // 5 ms steps; the consumer's own thread, a stopping instance, or a ring whose consumer
    // has not started (nobody would make room) drop the node instead: false then.
    bool push(data_node* node);
    // Wakes the consumer without queuing anything (a new connection, release).
    void notify() { wait_.notify(); }

    // --- the consumer ---
    // Marks the calling thread as the consumer (the callback thread), from now on.
    void becomeConsumer();
    bool isConsumerThread() const;
    bool pop(data_node*& node) { return ring_.pop(node); }
    // A processed node: a heap node is deleted, a pooled one cleared and made free again.
    void recycle(data_node* node);
    // Sleeps at most `micros` until a push, a notify() or, when socketFd >= 0, bytes on that
    // socket. True when the socket is readable.
    bool wait(int socketFd, long micros) {
        return wait_.wait(socketFd, micros, [this] { return ring_.isEmpty(); });
    }

    unsigned size() const { return ring_.size(); }
    bool isEmpty() const { return ring_.isEmpty(); }

  private:
    ArrayLockFreeQueue<data_node*> ring_;
    std::unique_ptr<ArrayLockFreeQueue<data_node*>> free_;  // null without a pool
    std::unique_ptr<data_node[]> block_;                    // backs the pooled nodes
    const std::atomic<bool>& stopping_;
    std::atomic<unsigned long> consumer_{0};  // thread id; 0 until the consumer runs
    RingObserver* observer_ = nullptr;
    LinkWait wait_;
};

}  // namespace TALVOAPI
