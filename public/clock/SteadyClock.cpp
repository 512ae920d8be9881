// The monotonic clock with its test offset (see SteadyClock.h).
#include "public/clock/SteadyClock.h"

#include <atomic>
#include <ctime>

namespace TALVOAPI {

namespace {
std::atomic<int64_t> g_testOffset{0};
}

int64_t SteadyMicros() {
    timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<int64_t>(ts.tv_sec) * 1000000 + ts.tv_nsec / 1000 +
           g_testOffset.load(std::memory_order_relaxed);
}

void TEST_AdvanceClock(int64_t micros) {
    if (micros > 0) g_testOffset.fetch_add(micros, std::memory_order_relaxed);
}

}  // namespace TALVOAPI
