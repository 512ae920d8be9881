// The lock-free ring: full, empty, wrapping, and many producers and consumers at once.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <thread>
#include <vector>

#include "public/threadpool/ArrayLockFreeQueue.h"

using TALVOAPI::ArrayLockFreeQueue;

class RingSizeTest : public ::testing::TestWithParam<uint32_t> {};

// The test expects a ring built with N slots to hold N - 1 entries. With 8 slots, seven pushes
// succeed and the eighth is refused.
TEST_P(RingSizeTest, HoldsOneLessThanItsSlotsThenRefuses) {
    const uint32_t slots = GetParam();
    ArrayLockFreeQueue<uint64_t> ring(slots);
    uint64_t out = 0;
    EXPECT_TRUE(ring.isEmpty());
    EXPECT_FALSE(ring.pop(out));
    // Values start at 100 so that a pop which never wrote to out, leaving it at 0, cannot match
    // any expected entry.
    for (uint64_t i = 0; i + 1 < slots; ++i) ASSERT_TRUE(ring.push(i + 100)) << i;
    EXPECT_EQ(slots - 1, ring.size());
    // A refused push must leave the count as it was. The size is checked again straight after.
    EXPECT_FALSE(ring.push(1));
    EXPECT_EQ(slots - 1, ring.size());
    // Entries must come back in the order they were pushed: 100, 101, and so on.
    for (uint64_t i = 0; i + 1 < slots; ++i) {
        ASSERT_TRUE(ring.pop(out));
        ASSERT_EQ(i + 100, out);
    }
    EXPECT_TRUE(ring.isEmpty());
    EXPECT_FALSE(ring.pop(out));
    EXPECT_EQ(0u, ring.size());
}

// 2 leaves one usable slot, 8 is a power of two, and 1000 is not.
INSTANTIATE_TEST_SUITE_P(Sizes, RingSizeTest, ::testing::Values(2u, 3u, 8u, 1000u, 16384u));

// Asking for 0 or 1 slot gives a capacity of 1, the same as two slots. The ring takes one push and
// refuses the second.
TEST(LockFreeRingTest, TooSmallSizesBecomeTwoSlots) {
    for (uint32_t slots : {0u, 1u}) {
        ArrayLockFreeQueue<void*> ring(slots);
        EXPECT_EQ(1u, ring.capacity());
        int x = 0;
        EXPECT_TRUE(ring.push(&x));
        EXPECT_FALSE(ring.push(&x));
    }
}

TEST(LockFreeRingTest, WrapsManyTimesKeepingOrderAndSize) {
    for (uint32_t slots : {5u, 8u}) {
        ArrayLockFreeQueue<uint64_t> ring(slots);
        uint64_t next = 0, expected = 0, out = 0;
        for (int round = 0; round < 200; ++round) {
            // The batch size runs 1, 2, …, slots - 1 and starts over. For 5 slots, rounds 0 to 3
            // push 1 to 4 values and round 4 pushes 1 again. About 500 values pass through 5
            // slots, so the indexes pass the end of the array roughly a hundred times.
            const uint32_t batch = 1 + static_cast<uint32_t>(round) % (slots - 1);
            for (uint32_t i = 0; i < batch; ++i) ASSERT_TRUE(ring.push(next++));
            ASSERT_EQ(batch, ring.size());
            for (uint32_t i = 0; i < batch; ++i) {
                ASSERT_TRUE(ring.pop(out));
                ASSERT_EQ(expected++, out);
            }
            ASSERT_TRUE(ring.isEmpty());
        }
    }
}

TEST(LockFreeRingTest, NullEntriesAreCarriedLikeAnyOther) {
    ArrayLockFreeQueue<int*> ring(4);
    // out starts as a non-null value, so the check sees that pop really wrote the null pointer.
    int* out = reinterpret_cast<int*>(1);
    ASSERT_TRUE(ring.push(nullptr));
    ASSERT_TRUE(ring.pop(out));
    EXPECT_EQ(nullptr, out);
}

// Producers tag each value with their id and a sequence number. Every value must arrive exactly
// once, and each consumer must see each producer's values in increasing order.
TEST(LockFreeRingTest, ManyProducersAndConsumersLoseAndDuplicateNothing) {
    constexpr int kProducers = 3;
    constexpr int kConsumers = 3;
    constexpr uint64_t kPerProducer = 60000;
    // 64 slots give 63 usable entries against 180000 values in flight.
    ArrayLockFreeQueue<uint64_t> ring(64);  // small, so it is full, empty and wrapping often
    // There is one counter per producer and sequence pair, 3 × 60000 of them, at index p *
    // kPerProducer + seq.
    std::vector<std::atomic<uint8_t>> seen(kProducers * kPerProducer);
    for (auto& s : seen) s.store(0);
    std::atomic<uint64_t> consumed{0};
    std::atomic<bool> orderBroken{false};
    std::atomic<uint64_t> fullHits{0};

    std::vector<std::thread> threads;
    for (int p = 0; p < kProducers; ++p) {
        threads.emplace_back([&, p] {
            for (uint64_t i = 0; i < kPerProducer; ++i) {
                // The high 32 bits carry the producer id and the low 32 bits the sequence.
                // Producer 2, value 5 becomes 0x0000000200000005.
                const uint64_t v = (static_cast<uint64_t>(p) << 32) | i;
                while (!ring.push(v)) {
                    fullHits.fetch_add(1, std::memory_order_relaxed);
                    std::this_thread::yield();
                }
            }
        });
    }
    for (int c = 0; c < kConsumers; ++c) {
        threads.emplace_back([&] {
            // -1 lets sequence 0 count as an increase. Order is checked only within one consumer,
            // because the consumers share each producer's values between them.
            std::vector<int64_t> last(kProducers, -1);
            uint64_t v = 0;
            // Every consumer stops once the shared total reaches 180000, whichever consumer popped
            // the last value.
            while (consumed.load() < kProducers * kPerProducer) {
                if (!ring.pop(v)) {
                    std::this_thread::yield();
                    continue;
                }
                const int p = static_cast<int>(v >> 32);
                const int64_t seq = static_cast<int64_t>(v & 0xffffffffu);
                // A producer id out of range, or a sequence not above the last one this consumer
                // saw from that producer, marks the order broken.
                if (p >= kProducers || seq <= last[p]) orderBroken = true;
                // Skipping out-of-range ids keeps last and seen from being indexed past their
                // ends.
                if (p < kProducers) {
                    last[p] = seq;
                    seen[static_cast<size_t>(p) * kPerProducer + static_cast<size_t>(seq)]
                        .fetch_add(1);
                }
                consumed.fetch_add(1);
            }
        });
    }
    for (auto& t : threads) t.join();

    EXPECT_FALSE(orderBroken.load());
    EXPECT_EQ(kProducers * kPerProducer, consumed.load());
    size_t wrong = 0;
    // A count of 0 means a lost value and 2 or more a duplicate. Both count as wrong.
    for (auto& s : seen) wrong += s.load() != 1 ? 1 : 0;
    EXPECT_EQ(0u, wrong);
    EXPECT_TRUE(ring.isEmpty());
    EXPECT_EQ(0u, ring.size());
}
