// The callback thread's node ring: the pool of preallocated nodes and what follows when it
// runs dry, and a push that finds the ring full where nobody would make room.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <thread>
#include <vector>

#include "public/link/NodeRing.h"

namespace {

using namespace std::chrono_literals;
using TALVOAPI::data_node;
using TALVOAPI::NodeRing;

TEST(NodeRing, PooledNodesRunOutThenHeapNodesFollowAndNeverEnterThePool) {
    std::atomic<bool> stopping{false};
    NodeRing ring(8, 3, stopping);
    std::vector<data_node*> taken;
    for (int i = 0; i < 3; ++i) {
        data_node* n = ring.take();
        ASSERT_EQ(n->heapFlag, 0);
        taken.push_back(n);
    }
    auto start = std::chrono::steady_clock::now();
    data_node* heap = ring.take();
    auto waited = std::chrono::steady_clock::now() - start;
    EXPECT_EQ(heap->heapFlag, 1);
    EXPECT_GE(waited, 18ms);  // about 20 ms of retries before the heap
    ring.recycle(heap);       // deleted, not pooled
    for (data_node* n : taken) ring.recycle(n);
    for (int i = 0; i < 3; ++i) {
        data_node* n = ring.take();
        EXPECT_EQ(n->heapFlag, 0);
        taken[i] = n;
    }
    for (data_node* n : taken) ring.recycle(n);
}

TEST(NodeRing, RecycledPooledNodesComeBackCleared) {
    std::atomic<bool> stopping{false};
    NodeRing ring(8, 1, stopping);
    data_node* n = ring.take();
    std::strcpy(n->buffer, "1000\r\n");
    n->length = 6;
    n->singleLine = 1;
    ring.recycle(n);
    data_node* m = ring.take();
    ASSERT_EQ(m, n);
    EXPECT_EQ(m->length, TALVOAPI::kNodePayload);
    EXPECT_EQ(m->buffer[0], '\0');
    EXPECT_EQ(m->singleLine, 0);
    ring.recycle(m);
}

// With no consumer running (no Init yet, or a failed one) nothing would ever make room: a
// producer must not wait for ever, and a stopping instance ends every wait.
TEST(NodeRing, AFullRingNobodyEmptiesRefusesAtOnce) {
    std::atomic<bool> stopping{false};
    NodeRing ring(4, 0, stopping);
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(ring.push(NodeRing::newLineNode()));
    auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(ring.push(NodeRing::newLineNode()));
    EXPECT_LT(std::chrono::steady_clock::now() - start, 100ms);
    EXPECT_EQ(ring.size(), 3u);

    std::thread consumer([&] { ring.becomeConsumer(); });
    consumer.join();  // a consumer ran once: producers now wait for it ...
    stopping = true;  // ... until the instance stops
    start = std::chrono::steady_clock::now();
    EXPECT_FALSE(ring.push(NodeRing::newLineNode()));
    EXPECT_LT(std::chrono::steady_clock::now() - start, 100ms);
}

}  // namespace
