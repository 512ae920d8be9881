// The session's event queue: capacity, a producer waiting while the callback thread is
// stalled, the callback thread dropping instead of waiting on itself.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <thread>

#include "public/link/FrontLink.h"
#include "trader/session/CSessionHandle.h"

namespace {

using namespace std::chrono_literals;
using TALVOAPI::CSessionHandle;
using TALVOAPI::data_node;

TEST(EventQueue, FullRingMakesOtherThreadsWaitAndTheCallbackThreadDrop) {
    CSessionHandle s;
    TALVOAPI::NodeRing& ring = s.link().ring();
    // A stalled callback thread: it has started, and takes nothing until told to push.
    std::promise<void> pushNow;
    std::promise<void> marked;
    std::thread callback([&] {
        ring.becomeConsumer();
        marked.set_value();
        pushNow.get_future().wait();
        s.push(CSessionHandle::getNewDataObj());
    });
    marked.get_future().wait();

    for (int i = 0; i < 16383; ++i) s.push(CSessionHandle::getNewDataObj());
    EXPECT_EQ(ring.size(), 16383u);

    // A producer thread waits in 5 ms steps until the consumer makes room.
    std::atomic<bool> pushed{false};
    std::thread producer([&] {
        s.push(CSessionHandle::getNewDataObj());
        pushed = true;
    });
    std::this_thread::sleep_for(50ms);
    EXPECT_FALSE(pushed.load());
    data_node* n = nullptr;
    ASSERT_TRUE(ring.pop(n));
    ring.recycle(n);
    producer.join();
    EXPECT_TRUE(pushed.load());

    // The callback thread drops instead of waiting on itself.
    pushNow.set_value();
    callback.join();
    EXPECT_EQ(ring.size(), 16383u);
}

}  // namespace
