// Rate windows, query intervals and condition waits when the wall clock is stepped back an
// hour (an operator or NTP setting the time): the limits and waits keep their real lengths.
// The step is made by this program's own gettimeofday, which the libraries' wall-time
// readings (APR's included) reach; the kernel's clocks are untouched. Built without
// sanitizers only: their runtimes provide gettimeofday themselves.
#include <gtest/gtest.h>
#include <sys/time.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <ctime>
#include <thread>

#include "RecordingSpi.h"
#include "public/rate_control/CRateControl.h"
#include "public/threadpool/CCondition.h"
#include "trader/requests/QueryThrottle.h"
#include "trader/session/CSessionHandle.h"

namespace {
std::atomic<long long> g_wallShiftMicros{0};
}

// Exported, so that the shared libraries this program loads (APR) read it too.
extern "C" __attribute__((visibility("default"))) int gettimeofday(struct timeval* __restrict tv,
                                                                   void* __restrict) {
    timespec ts;
    clock_gettime(CLOCK_REALTIME, &ts);
    const long long us =
        static_cast<long long>(ts.tv_sec) * 1000000 + ts.tv_nsec / 1000 + g_wallShiftMicros.load();
    tv->tv_sec = static_cast<time_t>(us / 1000000);
    tv->tv_usec = static_cast<suseconds_t>(us % 1000000);
    return 0;
}

namespace {

using namespace std::chrono_literals;

constexpr long long kHour = 3600LL * 1000000;

class WallClockStep : public ::testing::Test {
  protected:
    void TearDown() override { g_wallShiftMicros = 0; }
    static void stepBackAnHour() { g_wallShiftMicros -= kHour; }
};

TEST_F(WallClockStep, TheShiftReachesWallTimeReaders) {
    timeval before;
    gettimeofday(&before, nullptr);
    stepBackAnHour();
    EXPECT_LT(apr_time_now(), static_cast<apr_time_t>(before.tv_sec) * 1000000 - kHour / 2);
}

TEST_F(WallClockStep, OrderAndQueryWindowsEndAfterTheirLength) {
    TALVOAPI::CRateRule rule;
    rule.configure(1, 1, 200000, 200000);
    ASSERT_TRUE(rule.RateCtrlOrd());
    ASSERT_TRUE(rule.RateCtrlQry());
    EXPECT_FALSE(rule.RateCtrlOrd());
    stepBackAnHour();
    std::this_thread::sleep_for(250ms);
    EXPECT_TRUE(rule.RateCtrlOrd()) << "a new order window starts once 200 ms have passed";
    EXPECT_TRUE(rule.RateCtrlQry());
}

TEST_F(WallClockStep, QueryIntervalEndsAfterItsLength) {
    talvo::test::RecordingSpi spi;
    TALVOAPI::CSessionHandle session;
    session.setCallback(&spi);
    TALVOAPI::QuerySlot slot;
    EXPECT_FALSE(TALVOAPI::IsQryLimit(session, slot, 1030, "acc", 1, -1, -1, "", 100));
    stepBackAnHour();
    std::this_thread::sleep_for(150ms);
    EXPECT_FALSE(TALVOAPI::IsQryLimit(session, slot, 1030, "acc", 2, -1, -1, "", 100));
    session.setCallback(nullptr);
}

// The monitor's heartbeat and reconnection waits: neither cut short nor stretched by the step.
TEST_F(WallClockStep, TimedWaitLastsItsLength) {
    TALVOAPI::CCondition cond(nullptr);
    stepBackAnHour();
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(ETIMEDOUT, cond.await(static_cast<apr_interval_time_t>(100000)));
    const auto waitedMs = std::chrono::duration_cast<std::chrono::milliseconds>(
                              std::chrono::steady_clock::now() - start)
                              .count();
    EXPECT_GE(waitedMs, 90);
    EXPECT_LT(waitedMs, 2000);
}

}  // namespace
