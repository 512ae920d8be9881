// The lock-free ring's cost: one thread pushing and popping, and one producer feeding one
// consumer through a ring of the pool's size.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>

#include "public/threadpool/ArrayLockFreeQueue.h"

using TALVOAPI::ArrayLockFreeQueue;

static void BM_RingPushPopSingleThread(benchmark::State& state) {
    ArrayLockFreeQueue<void*> ring(static_cast<uint32_t>(state.range(0)));
    int payload = 0;
    void* out = nullptr;
    for (auto _ : state) {
        ring.push(&payload);
        ring.pop(out);
        benchmark::DoNotOptimize(out);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_RingPushPopSingleThread)->Arg(1000)->Arg(16384);

// Fills a batch, then drains it: the cost when entries wait in the ring.
static void BM_RingBatch64(benchmark::State& state) {
    ArrayLockFreeQueue<void*> ring(16384);
    int payload = 0;
    void* out = nullptr;
    for (auto _ : state) {
        for (int i = 0; i < 64; ++i) ring.push(&payload);
        for (int i = 0; i < 64; ++i) ring.pop(out);
        benchmark::DoNotOptimize(out);
    }
    state.SetItemsProcessed(state.iterations() * 64);
}
BENCHMARK(BM_RingBatch64);

// Thread 0 produces, thread 1 consumes; both run the same number of iterations.
static std::unique_ptr<ArrayLockFreeQueue<uint64_t>> g_pairRing;

static void BM_RingProducerConsumer(benchmark::State& state) {
    if (state.thread_index() == 0) g_pairRing.reset(new ArrayLockFreeQueue<uint64_t>(16384));
    // The benchmark library starts both threads' loops together, after this set-up.
    uint64_t value = 1;
    for (auto _ : state) {
        if (state.thread_index() == 0) {
            while (!g_pairRing->push(value)) {
            }
            ++value;
        } else {
            uint64_t out = 0;
            while (!g_pairRing->pop(out)) {
            }
            benchmark::DoNotOptimize(out);
        }
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_RingProducerConsumer)->Threads(2)->UseRealTime();
