// The event ring and the free-node ring of a session: capacity, waiting and
// dropping when full, heap nodes when the pool nodes run out.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <thread>
#include <vector>

#include "public/threadpool/ThreadId.h"
#include "trader/session/CSessionHandle.h"

namespace {

using namespace std::chrono_literals;
using TALVOAPI::CSessionHandle;
using TALVOAPI::data_node;

TEST(EventQueue, FullRingMakesOtherThreadsWaitAndTheCallbackThreadDrop) {
    CSessionHandle s;
    std::vector<data_node*> nodes;
    for (int i = 0; i < 16383; ++i) {
        data_node* n = CSessionHandle::getNewDataObj();
        s.push(n);
    }
    EXPECT_EQ(s.queuedCount(), 16383u);

    // A producer thread waits in 5 ms steps until the consumer makes room.
    std::atomic<bool> pushed{false};
    std::thread producer([&] {
        s.push(CSessionHandle::getNewDataObj());
        pushed = true;
    });
    std::this_thread::sleep_for(50ms);
    EXPECT_FALSE(pushed.load());
    data_node* n = nullptr;
    ASSERT_TRUE(s.popEvent(n));
    s.recycle(n);
    producer.join();
    EXPECT_TRUE(pushed.load());

    // The callback thread drops instead of waiting on itself.
    s.callbackThread = TALVOAPI::GetCurThrID();
    s.push(CSessionHandle::getNewDataObj());
    EXPECT_EQ(s.queuedCount(), 16383u);
    s.callbackThread = 0;
}

TEST(EventQueue, PoolNodesRunOutThenHeapNodesFollowAndNeverEnterTheFreeRing) {
    CSessionHandle s;
    std::vector<data_node*> taken;
    for (int i = 0; i < 1023; ++i) {
        data_node* n = s.takeFreeNode();
        ASSERT_EQ(n->heapFlag, 0);
        taken.push_back(n);
    }
    auto start = std::chrono::steady_clock::now();
    data_node* heap = s.takeFreeNode();
    auto waited = std::chrono::steady_clock::now() - start;
    EXPECT_EQ(heap->heapFlag, 1);
    EXPECT_GE(waited, 400ms);  // 99 empty attempts of 5 ms
    s.recycle(heap);           // deleted, not pooled
    for (data_node* n : taken) s.recycle(n);
    for (int i = 0; i < 1023; ++i) EXPECT_EQ(s.takeFreeNode()->heapFlag, 0);
}

TEST(EventQueue, RecycledPoolNodesComeBackCleared) {
    CSessionHandle s;
    data_node* n = s.takeFreeNode();
    std::strcpy(n->buffer, "1000\r\n");
    n->length = 6;
    n->singleLine = 1;
    s.recycle(n);
    for (int i = 0; i < 1023; ++i) {
        data_node* m = s.takeFreeNode();
        if (m == n) {
            EXPECT_EQ(m->length, TALVOAPI::kNodePayload);
            EXPECT_EQ(m->buffer[0], '\0');
            EXPECT_EQ(m->singleLine, 0);
        }
    }
}

}  // namespace
