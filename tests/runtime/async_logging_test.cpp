// The asynchronous logger with its real writer thread: item preparation, filtering, line
// format, the busy-queue limit and what Stop leaves unwritten.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "log_capture.h"
#include "public/log/AsyncLogging.h"
#include "public/log/Log.h"

using namespace TALVOAPI;

namespace {

// A prepared line: 27 characters left free for the stamp, then the message.
std::string prepared(const std::string& message) {
    // The tests read each message back with substr(kLogStampLen), so this placeholder must be
    // exactly that long for the comparisons to line up.
    return std::string(kLogStampLen, '#') + message;
}

// SetUp routes output channel 0 into LogCapture after clearing it. TearDown unhooks the channel
// again so no later test writes into this test's capture.
class AsyncLoggingTest : public ::testing::Test {
  protected:
    void SetUp() override {
        LogCapture::clear();
        set_log_out_func(0, &LogCapture::out);
    }
    void TearDown() override { set_log_out_func(0, nullptr); }
};

// Holds the writer thread inside the output function until released; lines from any other
// thread (the synchronous channel) are captured at once.
struct WriterGate {
    // Any thread whose id differs from mainThread is treated as the writer. It sets entered, wakes
    // waitEntered, then blocks until release sets open. mainThread must be set before this
    // function is installed: a default thread id equals no running thread, so otherwise the main
    // thread would block too.
    static void out(char* line) {
        if (std::this_thread::get_id() != mainThread()) {
            std::unique_lock<std::mutex> lock(mu());
            entered() = true;
            cv().notify_all();
            cv().wait(lock, [] { return open(); });
        }
        LogCapture::out(line);
    }
    static void waitEntered() {
        std::unique_lock<std::mutex> lock(mu());
        cv().wait(lock, [] { return entered(); });
    }
    static void release() {
        std::lock_guard<std::mutex> lock(mu());
        open() = true;
        cv().notify_all();
    }
    // Function-local statics give these static members shared state without definitions outside
    // the class. open and entered start false and nothing resets them, so the gate works once per
    // process.
    static std::thread::id& mainThread() {
        static std::thread::id id;
        return id;
    }
    static std::mutex& mu() {
        static std::mutex m;
        return m;
    }
    static std::condition_variable& cv() {
        static std::condition_variable c;
        return c;
    }
    static bool& open() {
        static bool o = false;
        return o;
    }
    static bool& entered() {
        static bool e = false;
        return e;
    }
};

}  // namespace

// Traced cases: asking 10 prepares 9, asking 4096 or 100000 prepares 4095, and asking 0 prepares
// 0. The implementation is null before Configure and again after Stop, and right after Configure
// every prepared item is free.
TEST_F(AsyncLoggingTest, PreparesOneItemLessThanAskedUpTo4095) {
    struct Case {
        int asked;
        int prepared;
    };
    for (const Case& c : {Case{10, 9}, Case{100000, 4095}, Case{4096, 4095}, Case{0, 0}}) {
        AsyncLogging logger(c.asked);
        EXPECT_EQ(nullptr, logger.TEST_impl());
        logger.Configure();
        ASSERT_NE(nullptr, logger.TEST_impl());
        EXPECT_EQ(c.prepared, logger.TEST_impl()->numLogItems()) << c.asked;
        EXPECT_EQ(static_cast<uint32_t>(c.prepared), logger.TEST_impl()->freeItems()) << c.asked;
        logger.Stop();
        EXPECT_EQ(nullptr, logger.TEST_impl());
    }
}

// Only a level above the current one is written. Level 5 is dropped and level 6 passes; after
// SetLogLevel(8), level 8 is dropped and level 9 passes. A null logger writes nothing through
// either macro, so exactly three lines arrive, in call order.
TEST_F(AsyncLoggingTest, WritesStampedLinesAboveItsLevelOnly) {
    AsyncLogging logger(16);
    logger.Configure();
    const std::string line = prepared("first");
    logger.Append(5, line.c_str(), static_cast<int>(line.size()));  // equal to the level: dropped
    logger.Append(6, line.c_str(), static_cast<int>(line.size()));
    LOG_ASYNC(&logger, 9, "second %d", 2);
    AsyncLogging* none = nullptr;
    LOG_ASYNC(none, 9, "never %d", 3);
    LOG_ASYNC2(none, 9, line.c_str(), 5);
    logger.SetLogLevel(8);
    LOG_ASYNC(&logger, 8, "filtered %d", 4);
    LOG_ASYNC2(&logger, 9, line.c_str(), static_cast<int>(line.size()));
    // The test waits for the lines before Stop because Stop leaves queued lines unwritten, as the
    // busy-queue test shows.
    ASSERT_TRUE(LogCapture::waitFor(3));
    logger.Stop();
    auto lines = LogCapture::snapshot();
    ASSERT_EQ(3u, lines.size());
    const char* messages[] = {"first", "second 2", "first"};
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_TRUE(StartsWithStamp(lines[i])) << lines[i];
        EXPECT_EQ(messages[i], lines[i].substr(kLogStampLen));
    }
}

// Five appends give three lines. "short" is padded out to exactly kLogStampLen characters, the
// null pointer and the negative length write nothing, and the 9000-character text is cut to
// LogItem::kMaxTextLen by both Append and AppendFormat.
TEST_F(AsyncLoggingTest, OddInputIsCutOrPaddedNeverOverrun) {
    AsyncLogging logger(4);
    logger.Configure();
    logger.Append(9, "short", 5);  // shorter than the stamp
    logger.Append(9, nullptr, 5);
    logger.Append(9, "x", -1);
    const std::string huge = prepared(std::string(9000, 'z'));
    logger.Append(9, huge.c_str(), static_cast<int>(huge.size()));
    logger.AppendFormat(9, "%s", huge.c_str());
    ASSERT_TRUE(LogCapture::waitFor(3));
    logger.Stop();
    auto lines = LogCapture::snapshot();
    ASSERT_EQ(3u, lines.size());
    EXPECT_EQ(static_cast<size_t>(kLogStampLen), lines[0].size());
    EXPECT_EQ(static_cast<size_t>(LogItem::kMaxTextLen), lines[1].size());
    EXPECT_EQ(static_cast<size_t>(LogItem::kMaxTextLen), lines[2].size());
}

// 8000 lines pass through 63 prepared items. The line count and the set of distinct messages must
// both equal 8000, which shows no line was lost and none was written twice.
TEST_F(AsyncLoggingTest, AppendsFromManyThreadsAreAllWrittenOnce) {
    AsyncLogging logger(64);  // few pooled items, so items are recycled and allocated
    logger.Configure();
    constexpr int kThreads = 4, kPerThread = 2000;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&logger, t] {
            for (int i = 0; i < kPerThread; ++i) LOG_ASYNC(&logger, 9, "t%d-%d", t, i);
        });
    }
    for (auto& th : threads) th.join();
    ASSERT_TRUE(LogCapture::waitFor(kThreads * kPerThread));
    logger.Stop();
    auto lines = LogCapture::snapshot();
    std::set<std::string> messages;
    for (const std::string& l : lines) messages.insert(l.substr(kLogStampLen));
    EXPECT_EQ(static_cast<size_t>(kThreads * kPerThread), lines.size());
    EXPECT_EQ(static_cast<size_t>(kThreads * kPerThread), messages.size());
}

// The writer has already taken "held" off the queue and is stuck in WriterGate::out, so
// kBusyEntries further lines fill the queue. The next one is refused and reported on the calling
// thread; that report is the only line captured so far, since the writer is still held.
TEST_F(AsyncLoggingTest, BusyQueueRefusesThe16385thLineWhileTheWriterIsHeld) {
    WriterGate::mainThread() = std::this_thread::get_id();
    set_log_out_func(0, &WriterGate::out);
    AsyncLogging logger(4096);
    logger.Configure();
    LOG_ASYNC(&logger, 9, "held");
    WriterGate::waitEntered();  // the writer has taken "held" and is stuck writing it
    for (int i = 0; i < AsyncLogImpl::kBusyEntries; ++i) LOG_ASYNC(&logger, 9, "queued %d", i);
    EXPECT_EQ(0u, LogCapture::countContaining("push failed"));
    LOG_ASYNC(&logger, 9, "one too many");
    auto lines = LogCapture::snapshot();
    ASSERT_EQ(1u, lines.size());
    EXPECT_NE(std::string::npos, lines[0].find("LogMessage: push failed - 12,one too many"));

    // Stop while the writer is held: once it lets go it must not write the queued lines.
    AsyncLogImpl* impl = logger.TEST_impl();
    // Stop runs on its own thread so the main thread can release the gate once isRunning turns
    // false. The freed writer then adds only "held", leaving every queued line unwritten.
    std::thread stopper([&logger] { logger.Stop(); });
    while (impl->isRunning()) std::this_thread::yield();
    WriterGate::release();
    stopper.join();
    lines = LogCapture::snapshot();
    ASSERT_EQ(2u, lines.size());
    EXPECT_EQ("held", lines[1].substr(kLogStampLen));
}

// Stop on an unconfigured logger and a second Stop do nothing. Appends made before Configure or
// after Stop are dropped, which the test checks by finding no captured line after 20 ms.
TEST_F(AsyncLoggingTest, StopIsHarmlessUnconfiguredAndTwiceAndDropsLaterAppends) {
    AsyncLogging idle(8);
    idle.Stop();
    idle.Append(9, "x", 1);
    AsyncLogging logger(8);
    logger.Configure();
    logger.Stop();
    logger.Stop();
    LOG_ASYNC(&logger, 9, "after stop");
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_TRUE(LogCapture::snapshot().empty());
}
