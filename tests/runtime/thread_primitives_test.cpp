// Threads, conditions, semaphores and mutexes on real threads.
#include <apr_errno.h>
#include <apr_general.h>
#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <thread>

#include "public/threadpool/AprInit.h"
#include "public/threadpool/CCondition.h"
#include "public/threadpool/CSemaphore.h"
#include "public/threadpool/MutexLock.h"
#include "public/threadpool/Thread.h"

using namespace TALVOAPI;

namespace {

// Fixture that gives each test a fresh APR root pool. EnsureAprInitialized must succeed before
// apr_pool_create, because APR pools can only be made once APR is initialised. TearDown destroys
// the pool and everything allocated from it, so every thread started from pool_ is joined inside
// the test body.
class AprPoolTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(EnsureAprInitialized());
        ASSERT_EQ(APR_SUCCESS, apr_pool_create(&pool_, nullptr));
    }
    void TearDown() override { apr_pool_destroy(pool_); }
    apr_pool_t* pool_ = nullptr;
};

// Thread whose run() records how many times it ran and the id the thread read for itself. Both
// fields are atomics because the worker writes them and the test thread reads them after join.
struct CountingThread : Thread {
    std::atomic<int> runs{0};
    std::atomic<uint32_t> idSeen{0};
    void run() override {
        // Cast to uint32_t so the value compares directly with get_thread_id() in the test.
        idSeen = static_cast<uint32_t>(GetCurThrID());
        ++runs;
    }
};

struct CallbackRecord {
    std::atomic<int> calls{0};
};

// The void* is the CallbackRecord handed to Thread's constructor as callback data; each call adds
// one to its counter.
void recordCallback(void* arg) { ++static_cast<CallbackRecord*>(arg)->calls; }

// Whole milliseconds since `since`, truncated toward zero by duration_cast. The steady clock keeps
// wall-clock adjustments out of the timing bounds.
long long elapsedMs(std::chrono::steady_clock::time_point since) {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() -
                                                                 since)
        .count();
}

}  // namespace

using ThreadTest = AprPoolTest;

// join() returns 0 only for a thread that was started and not yet joined; before start and on a
// second join it returns -1. get_thread_id() reads 0 until the thread has run.
TEST_F(ThreadTest, JoinReturnsMinusOneUnlessStartedAndNotYetJoined) {
    CountingThread thr;
    EXPECT_EQ(-1, thr.join());
    EXPECT_EQ(0u, thr.get_thread_id());
    ASSERT_EQ(0, thr.start(pool_));
    EXPECT_EQ(0, thr.join());
    // A thread can be joined once; the second join sees nothing left to join.
    EXPECT_EQ(-1, thr.join());
    EXPECT_EQ(1, thr.runs.load());
    // The id is written by the new thread itself before run().
    EXPECT_NE(0u, thr.get_thread_id());
    // The id GetCurThrID gave inside run() is the same id the object reports afterwards.
    EXPECT_EQ(thr.idSeen.load(), thr.get_thread_id());
}

// A Thread built with a callback and data runs the callback in place of run(). After it runs, both
// accessors read nullptr, so a later start would not call it again.
TEST_F(ThreadTest, CallbackRunsInsteadOfRunAndIsForgotten) {
    // Overrides run() only to count calls, so the test can show run() was skipped.
    struct NoRun : Thread {
        NoRun(callback_func_t f, void* d) : Thread(f, d) {}
        std::atomic<int> runs{0};
        void run() override { ++runs; }
    };
    CallbackRecord record;
    NoRun thr(&recordCallback, &record);
    ASSERT_EQ(0, thr.start(pool_));
    ASSERT_EQ(0, thr.join());
    EXPECT_EQ(1, record.calls.load());
    EXPECT_EQ(0, thr.runs.load());
    EXPECT_EQ(nullptr, thr.callback());
    EXPECT_EQ(nullptr, thr.callbackData());
}

// thread_entry given no object returns nullptr without touching anything.
TEST_F(ThreadTest, EntryWithoutObjectReturnsAtOnce) {
    EXPECT_EQ(nullptr, Thread::thread_entry(nullptr, nullptr));
}

// SIGPIPE is reset to its default first, so the check below shows that start() set it to ignored
// and that an earlier test did not.
TEST_F(ThreadTest, StartLeavesSigpipeIgnoredForTheProcess) {
    std::signal(SIGPIPE, SIG_DFL);
    CountingThread thr;
    ASSERT_EQ(0, thr.start(pool_));
    thr.join();
    // With a null new action, sigaction only reads the current disposition into `current`.
    struct sigaction current;
    ASSERT_EQ(0, sigaction(SIGPIPE, nullptr, &current));
    EXPECT_EQ(SIG_IGN, current.sa_handler);
}

// create() returns 0 when it makes the condition and 1 when one already exists, keeping the first.
// destroy() may be called twice; both calls leave is_created() false.
TEST(CConditionTest, CreateTwiceThenDestroyTwice) {
    CCondition cond;
    EXPECT_FALSE(cond.is_created());
    EXPECT_EQ(0, cond.create(nullptr));
    EXPECT_EQ(1, cond.create(nullptr));
    EXPECT_TRUE(cond.is_created());
    cond.destroy();
    EXPECT_FALSE(cond.is_created());
    cond.destroy();
    EXPECT_FALSE(cond.is_created());
}

// A zero relative timeout and an absolute deadline already past both return ETIMEDOUT at once. The
// 500 ms bound shows that neither call blocked.
TEST(CConditionTest, AwaitTimesOutWithoutBlockingWhenDeadlineIsNowOrPast) {
    CCondition cond(nullptr);
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(ETIMEDOUT, cond.await(static_cast<apr_interval_time_t>(0)));
    // One second after the clock's epoch, which is already past on the monotonic clock as well as
    // the wall clock.
    timespec past{1, 0};
    EXPECT_EQ(ETIMEDOUT, cond.await(&past));
    EXPECT_LT(elapsedMs(start), 500);
    // Pins ETIMEDOUT to 110, its value on Linux, so a platform where it differs fails here.
    EXPECT_EQ(110, ETIMEDOUT);
}

// Deadlines are on the monotonic clock: one 80 ms ahead of it is waited out, where the same
// numbers read as a wall time would lie decades in the past and return at once.
TEST(CConditionTest, AbsoluteDeadlineIsOnTheMonotonicClock) {
    // The deadline is the current monotonic time plus 80 ms. A tv_nsec that reaches one second
    // carries into tv_sec: for example, 950,000,000 ns plus 80,000,000 ns becomes 30,000,000 ns
    // with tv_sec raised by one.
    CCondition cond(nullptr);
    timespec deadline;
    clock_gettime(CLOCK_MONOTONIC, &deadline);
    deadline.tv_nsec += 80 * 1000000L;
    if (deadline.tv_nsec >= 1000000000L) {
        deadline.tv_nsec -= 1000000000L;
        ++deadline.tv_sec;
    }
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(ETIMEDOUT, cond.await(&deadline));
    // The 70 ms floor leaves 10 ms of slack for timer rounding. The 2 s ceiling catches a deadline
    // read on the wrong clock in the other direction.
    EXPECT_GE(elapsedMs(start), 70);
    EXPECT_LT(elapsedMs(start), 2000);
}

TEST(CConditionTest, AwaitWaitsRoughlyItsTimeout) {
    CCondition cond(nullptr);
    const auto start = std::chrono::steady_clock::now();
    // The interval is an apr_interval_time_t, in microseconds: 50000 is 50 ms, checked against a
    // floor of 45 ms.
    EXPECT_EQ(ETIMEDOUT, cond.await(static_cast<apr_interval_time_t>(50000)));
    EXPECT_GE(elapsedMs(start), 45);
}

TEST(CConditionTest, NotifyWakesAWaiter) {
    CCondition cond(nullptr);
    std::atomic<int> result{-1};
    // The waiter blocks for up to 5,000,000 µs (5 s). result starts at -1, so the loop below can
    // tell the waiter has not returned yet.
    std::thread waiter([&] { result = cond.await(static_cast<apr_interval_time_t>(5000000)); });
    // notify does not take the mutex, so keep signalling until the waiter has been woken.
    while (result.load() == -1) {
        // A notify sent before the waiter is blocked can be lost, so the signal is repeated every
        // millisecond until await returns.
        cond.notify();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    waiter.join();
    // 0 means the waiter was woken, not timed out.
    EXPECT_EQ(0, result.load());
}

TEST(CConditionTest, WaitLockedUnderTheMutexLosesNoWakeUp) {
    CCondition cond(nullptr);
    // ready is a plain bool; it is read and written only while the condition's mutex is held.
    bool ready = false;  // under the condition's mutex
    std::atomic<bool> woken{false};
    std::thread waiter([&] {
        // The waiter holds the mutex itself, as wait_locked requires. The loop re-checks ready
        // after every return, so a spurious wake-up only waits again.
        pthread_mutex_lock(cond.get_mutex());
        while (!ready) cond.wait_locked();
        pthread_mutex_unlock(cond.get_mutex());
        woken = true;
    });
    // ready is set and notifyAll is sent under the same mutex. The waiter is therefore either
    // before its check, and sees ready, or inside wait_locked, and gets the signal.
    pthread_mutex_lock(cond.get_mutex());
    ready = true;
    cond.notifyAll();
    pthread_mutex_unlock(cond.get_mutex());
    // The waiter returns at once; a lost wake-up would leave it asleep.
    const auto start = std::chrono::steady_clock::now();
    // Polls for up to 2 s, so a lost wake-up fails the test instead of hanging it.
    while (!woken && std::chrono::steady_clock::now() - start < std::chrono::seconds(2)) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_TRUE(woken.load());
    // Only after a failure: a second notifyAll under the mutex releases the waiter, so join below
    // can return.
    if (!woken) {
        pthread_mutex_lock(cond.get_mutex());
        cond.notifyAll();  // free the waiter so the suite goes on
        pthread_mutex_unlock(cond.get_mutex());
    }
    waiter.join();
}

using CSemaphoreTest = AprPoolTest;

// The semaphore starts at 2. A second create returns 1 and leaves the value at 2, not 5, since
// exactly two waits succeed. await takes microseconds, so 1000 is 1 ms.
TEST_F(CSemaphoreTest, ValueTwoAdmitsTwoAtOnceAndTheThirdWaits) {
    CSemaphore sem(pool_, 2);
    EXPECT_EQ(1, sem.create(pool_, 5));
    EXPECT_EQ(APR_SUCCESS, sem.await(1000));
    EXPECT_EQ(APR_SUCCESS, sem.await(1000));
    const auto start = std::chrono::steady_clock::now();
    // The third wait finds no unit left and returns APR_TIMEUP after its full 50 ms.
    EXPECT_EQ(APR_TIMEUP, sem.await(50000));
    EXPECT_GE(elapsedMs(start), 45);
}

TEST_F(CSemaphoreTest, PostWakesAnUnlimitedWaiter) {
    CSemaphore sem(pool_, 0);
    std::atomic<int> result{-1};
    // A timeout of -1 waits without limit.
    std::thread waiter([&] { result = sem.await(-1); });
    // The pause lets the waiter block before the post. The unit is kept either way, so the test
    // does not depend on it.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    sem.sem_post();
    waiter.join();
    EXPECT_EQ(APR_SUCCESS, result.load());
    // The single posted unit was consumed, so a zero-timeout wait finds none.
    EXPECT_EQ(APR_TIMEUP, sem.await(0));
}

// Two waiters compete for 2000 posted units. The 20 ms timeouts let each waiter re-check the
// shared count and stop once every unit is taken.
TEST_F(CSemaphoreTest, EveryPostedUnitIsTakenExactlyOnce) {
    CSemaphore sem(pool_, 0);
    constexpr int kUnits = 2000;
    std::atomic<int> taken{0};
    std::vector<std::thread> waiters;
    for (int t = 0; t < 2; ++t) {
        waiters.emplace_back([&] {
            while (taken.load() < kUnits) {
                if (sem.await(20000) == APR_SUCCESS) ++taken;
            }
        });
    }
    for (int i = 0; i < kUnits; ++i) sem.sem_post();
    for (auto& w : waiters) w.join();
    // All units were taken, and none twice, because the final zero-timeout wait below finds the
    // semaphore empty.
    EXPECT_EQ(kUnits, taken.load());
    EXPECT_EQ(APR_TIMEUP, sem.await(0));
}

// Two threads each add 100,000 under MutexLockGuard; a total of 200,000 shows no increment was
// lost. Calling destroy twice must be harmless.
TEST(MutexLockTest, GuardExcludesAndDestroyIsIdempotent) {
    MutexLock mutex;
    long counter = 0;
    auto work = [&] {
        for (int i = 0; i < 100000; ++i) {
            MutexLockGuard guard(mutex);
            ++counter;
        }
    };
    std::thread a(work), b(work);
    a.join();
    b.join();
    EXPECT_EQ(200000, counter);
    mutex.destroy();
    mutex.destroy();
}
