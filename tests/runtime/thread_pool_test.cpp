// The task pool on real worker threads: task arguments, serial numbers, the stop protocol, a
// full ring, task disposal, and posts racing with idle workers.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

#include "log_capture.h"
#include "public/log/Log.h"
#include "public/threadpool/ThreadPool.h"

using namespace TALVOAPI;

namespace {

// Counts down to zero; waiters give up after a limit.
class Latch {
  public:
    explicit Latch(int n) : n_(n) {}
    void countDown() {
        std::lock_guard<std::mutex> lock(mu_);
        // Reaching zero or below wakes every waiter. Further countDowns change nothing for them.
        if (--n_ <= 0) cv_.notify_all();
    }
    bool wait(std::chrono::milliseconds limit = std::chrono::seconds(10)) {
        std::unique_lock<std::mutex> lock(mu_);
        // The predicate ignores spurious wake-ups. The result is false when the limit passes
        // before the count reaches zero.
        return cv_.wait_for(lock, limit, [this] { return n_ <= 0; });
    }

  private:
    std::mutex mu_;
    std::condition_variable cv_;
    int n_;
};

// Records the arguments it ran with, then holds its worker until every task of the batch has
// started, so that each task of a batch runs on a different worker.
struct RecordingTask : CAbstractTask {
    RecordingTask(Latch* started, Latch* done) : started_(started), done_(done) {}
    void run(void* arg) override {
        // arg points at the worker's TaskArgs. The fields are copied because the task outlives the
        // worker.
        args = *static_cast<TaskArgs*>(arg);
        started_->countDown();
        started_->wait();
        done_->countDown();
    }
    // Value-initialised, so any field the pool never fills reads as null.
    TaskArgs args{};
    Latch* started_;
    Latch* done_;
};

struct CountingTask : CAbstractTask {
    explicit CountingTask(std::atomic<int>* runs, std::atomic<int>* deleted = nullptr)
        : runs_(runs), deleted_(deleted) {}
    // The deleted counter shows whether the pool, rather than the test, destroyed the task.
    ~CountingTask() override {
        if (deleted_ != nullptr) ++*deleted_;
    }
    void run(void*) override { ++*runs_; }
    std::atomic<int>* runs_;
    std::atomic<int>* deleted_;
};

class ThreadPoolTest : public ::testing::Test {
  protected:
    void TearDown() override { set_log_out_func(0, nullptr); }
};

// Runs three recording tasks at once on a fresh three-worker pool and returns their arguments.
std::vector<TaskArgs> runBatchOfThree(ThreadPool& pool) {
    Latch started(3), done(3);
    std::vector<RecordingTask*> tasks;
    for (int i = 0; i < 3; ++i) {
        tasks.push_back(new RecordingTask(&started, &done));
        // With auto-delete off the pool leaves the tasks alive, so their args can be read after
        // join.
        tasks.back()->setAutoDelete(false);
    }
    pool.start_thread_pool(3);
    // post_job returns 0 for an accepted task.
    for (auto* t : tasks) EXPECT_EQ(0, pool.post_job(t, 0));
    // The pool is stopped and joined only after all three tasks finish, so every worker's TaskArgs
    // has been copied.
    EXPECT_TRUE(done.wait());
    pool.stop_thread_pool();
    pool.join();
    std::vector<TaskArgs> out;
    for (auto* t : tasks) {
        out.push_back(t->args);
        delete t;
    }
    return out;
}

// With a = 7 and a non-null b this returns 71, the value checked in arg1.
long infoHook(long a, void* b) { return a * 10 + (b != nullptr ? 1 : 0); }
void* objHook(int which) { return reinterpret_cast<void*>(static_cast<intptr_t>(which)); }

std::atomic<int> g_exitHookCalls{0};
std::atomic<unsigned long> g_exitHookArg{0};
// The hook counts its calls and keeps the last argument. It returns true on every call.
bool exitHook(void* arg) {
    ++g_exitHookCalls;
    g_exitHookArg = reinterpret_cast<unsigned long>(arg);
    return true;
}

}  // namespace

TEST_F(ThreadPoolTest, TasksGetSerialAndEmptyHookValuesAndSerialsContinueAcrossPools) {
    // The serial counter is global and other tests advance it, so the expected serials are taken
    // relative to its current value.
    const int first = nthr_serial_num.load();
    std::vector<TaskArgs> a, b;
    {
        ThreadPool pool("A");
        a = runBatchOfThree(pool);
    }
    {
        ThreadPool pool("B");
        b = runBatchOfThree(pool);
    }
    std::set<int> serialsA, serialsB;
    for (const TaskArgs& args : a) {
        serialsA.insert(args.thrNum);
        EXPECT_EQ(nullptr, args.arg1);
        EXPECT_EQ(nullptr, args.arg2);
        EXPECT_EQ(nullptr, args.arg3);
    }
    for (const TaskArgs& args : b) serialsB.insert(args.thrNum);
    EXPECT_EQ((std::set<int>{first, first + 1, first + 2}), serialsA);
    // Pool B's serials follow A's with no reset: first + 3 to first + 5.
    EXPECT_EQ((std::set<int>{first + 3, first + 4, first + 5}), serialsB);
}

TEST_F(ThreadPoolTest, HooksFeedTaskArgsAndTheExitHookGetsTheThreadId) {
    g_exitHookCalls = 0;
    int marker = 0;
    ThreadPool pool("hooks");
    pool.setMemTrdFunc(&infoHook, 7, &marker);
    pool.setGetObjFunc(&objHook, 0);
    pool.setCbFunc(&exitHook, nullptr);
    for (const TaskArgs& args : runBatchOfThree(pool)) {
        // 71 is infoHook(7, &marker): 7 × 10 + 1 for the non-null pointer.
        EXPECT_EQ(reinterpret_cast<void*>(71), args.arg1);
        EXPECT_EQ(reinterpret_cast<void*>(1021), args.arg2);
        EXPECT_EQ(reinterpret_cast<void*>(1022), args.arg3);
    }
    // One exit-hook call per worker of the three-worker pool.
    EXPECT_EQ(3, g_exitHookCalls.load());
    EXPECT_NE(0u, g_exitHookArg.load());
}

TEST_F(ThreadPoolTest, StopPostsTwoSpareMarkersAndEveryWorkerTakesOne) {
    LogCapture::clear();
    set_log_out_func(0, &LogCapture::out);
    ThreadPool pool("stopper");
    EXPECT_EQ("stopper", pool.getName());
    EXPECT_EQ(3, pool.start_thread_pool(3));
    EXPECT_EQ(0, pool.is_quit());
    EXPECT_EQ(0, pool.stop_thread_pool());
    EXPECT_EQ(1, pool.is_quit());
    pool.join();
    // After every worker has exited, two entries remain queued. getQueNumber and queuedInRing
    // agree on 2.
    EXPECT_EQ(2, pool.getQueNumber());
    EXPECT_EQ(2u, pool.queuedInRing());
    EXPECT_EQ(3u, LogCapture::countContaining("->stopper] get null task and break"));
    EXPECT_EQ(3u, LogCapture::countContaining("->stopper] exit"));
    // Each of the three workers logs a line containing "running", one taking the null task and one
    // exiting.
    EXPECT_EQ(3u, LogCapture::countContaining("running"));
}

TEST_F(ThreadPoolTest, TaskPostedAfterStopIsNeverRunAndIsDeletedWithThePool) {
    std::atomic<int> runs{0}, deleted{0};
    {
        ThreadPool pool("late");
        pool.start_thread_pool(2);
        pool.stop_thread_pool();
        // Posting after stop still returns 0. The task is kept until the pool is destroyed, then
        // deleted there without being run.
        EXPECT_EQ(0, pool.post_job(new CountingTask(&runs, &deleted), 0));
        pool.join();
        EXPECT_EQ(0, runs.load());
        EXPECT_EQ(0, deleted.load());
    }
    EXPECT_EQ(0, runs.load());
    EXPECT_EQ(1, deleted.load());
}

TEST_F(ThreadPoolTest, FullRingRefusesThe16384thPostWithAFailLine) {
    LogCapture::clear();
    set_log_out_func(0, &LogCapture::out);
    std::atomic<int> runs{0};
    // The task lives on the stack with auto-delete off. One object is posted 16383 times and is
    // never deleted by the pool.
    CountingTask task(&runs);
    task.setAutoDelete(false);
    {
        ThreadPool pool("full");  // no workers: nothing is taken
        for (int i = 0; i < 16383; ++i) ASSERT_EQ(0, pool.post_job(&task, 0)) << i;
        // The 16384th post finds the 16383 usable entries taken. It returns -1 and logs exactly
        // one line with the pool name and the count.
        EXPECT_EQ(-1, pool.post_job(&task, 0));
        EXPECT_EQ(16383, pool.getQueNumber());
        auto lines = LogCapture::snapshot();
        ASSERT_EQ(1u, lines.size());
        EXPECT_NE(std::string::npos, lines[0].find("ThreadPool::post_job - FAIL [full]["));
        EXPECT_NE(std::string::npos, lines[0].find("][16383]"));
    }
    EXPECT_EQ(0, runs.load());  // the pool's end discards, never runs
}

TEST_F(ThreadPoolTest, AutoDeleteTasksAreDeletedAndKeptTasksAreLeftToTheirOwner) {
    std::atomic<int> runs{0}, deleted{0};
    Latch ran(1);
    struct OwnedTask : CAbstractTask {
        explicit OwnedTask(Latch* l) : latch(l) { setAutoDelete(false); }
        void run(void*) override { latch->countDown(); }
        Latch* latch;
    };
    ThreadPool pool("dispose");
    pool.start_thread_pool(2);
    // These ten tasks keep auto-delete on, so each must be deleted by the pool once it has run.
    for (int i = 0; i < 10; ++i) pool.post_job(new CountingTask(&runs, &deleted), 0);
    OwnedTask* owned = new OwnedTask(&ran);
    pool.post_job(owned, 0);
    ASSERT_TRUE(ran.wait());
    // The owner may delete its task as soon as run() has signalled; the worker no longer looks.
    delete owned;
    pool.stop_thread_pool();
    pool.join();
    EXPECT_EQ(10, runs.load());
    // The owned task is missing from both counts because it is a different type and its owner
    // deleted it.
    EXPECT_EQ(10, deleted.load());
}

TEST_F(ThreadPoolTest, DestroyingARunningPoolStopsAndJoinsIt) {
    std::atomic<int> runs{0};
    {
        ThreadPool pool("implicit");
        pool.start_thread_pool(3);
        for (int i = 0; i < 100; ++i) pool.post_job(new CountingTask(&runs), 0);
        while (runs.load() < 100) std::this_thread::yield();
    }
    EXPECT_EQ(100, runs.load());
}

TEST_F(ThreadPoolTest, LongRunningTasksEndOnTheQuitFlag) {
    struct LoopTask : CAbstractTask {
        LoopTask(ThreadPool* p, std::atomic<int>* e) : pool(p), ended(e) {}
        void run(void*) override {
            while (!pool->is_quit()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
            ++*ended;
        }
        ThreadPool* pool;
        std::atomic<int>* ended;
    };
    std::atomic<int> ended{0};
    ThreadPool pool("");
    pool.start_thread_pool(3);
    for (int i = 0; i < 3; ++i) pool.post_job(new LoopTask(&pool, &ended), 0);
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(3, pool.getQueNumber());
    // set_quit ends the three loops so the workers are free again when stop_thread_pool runs.
    pool.set_quit();
    pool.stop_thread_pool();
    pool.join();
    EXPECT_EQ(3, ended.load());
}

// One task at a time: every worker goes idle between posts, so each post races with a worker
// that has just found the ring empty and is about to sleep. A lost wake-up stalls a round.
TEST_F(ThreadPoolTest, PostsRacingIdleWorkersAreNeverLostOneAtATime) {
    ThreadPool pool("pingpong");
    pool.start_thread_pool(3);
    std::atomic<int> runs{0};
    // Each round allows five seconds. A post whose wake-up is lost shows as a round that times
    // out.
    for (int round = 1; round <= 3000; ++round) {
        pool.post_job(new CountingTask(&runs), 0);
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (runs.load() < round && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::yield();
        }
        ASSERT_EQ(round, runs.load()) << "task of round " << round << " never ran";
    }
}

TEST_F(ThreadPoolTest, PostsFromManyThreadsAllRun) {
    constexpr int kProducers = 4;
    constexpr int kPerProducer = 5000;
    ThreadPool pool("burst");
    pool.start_thread_pool(3);
    std::atomic<int> runs{0};
    std::vector<std::thread> producers;
    for (int p = 0; p < kProducers; ++p) {
        producers.emplace_back([&, p] {
            for (int i = 0; i < kPerProducer; ++i) {
                CountingTask* task = new CountingTask(&runs);
                while (pool.post_job(task, 0) != 0) std::this_thread::yield();
                // Let the workers drain now and then so they keep going idle.
                if ((i + p) % 64 == 0) std::this_thread::sleep_for(std::chrono::microseconds(50));
            }
        });
    }
    for (auto& t : producers) t.join();
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    // Up to 20 seconds are allowed for all 4 × 5000 = 20000 tasks to run after the producers
    // finish.
    while (runs.load() < kProducers * kPerProducer && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_EQ(kProducers * kPerProducer, runs.load());
}
