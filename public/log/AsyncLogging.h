// An asynchronous logger: callers queue lines in memory and a writer thread of its own writes
// them through the diagnostic channel's output function. Append/Append2 may be called from any
// thread; Configure and Stop by the owner only, never at the same time.
#pragma once

#include <atomic>
#include <cstdarg>

#include "public/log/AsyncLogImpl.h"

namespace TALVOAPI {

class AsyncLogging {
  public:
    explicit AsyncLogging(int initFreeQueSize);
    // Stops the logger; lines not yet written are lost.
    ~AsyncLogging();

    AsyncLogging(const AsyncLogging&) = delete;
    AsyncLogging& operator=(const AsyncLogging&) = delete;

    // Prepares the line buffers and starts the writer. Once per logger.
    void Configure();
    // Queues len bytes of line if level > the logger's level. The first 27 characters of line
    // are overwritten with the time stamp and a blank when the line is written.
    void Append(int level, const char* line, int len);
    // Queues a formatted message (the time stamp is put before it).
    void Append2(int level, const char* format, va_list args);
    void AppendFormat(int level, const char* format, ...) __attribute__((format(printf, 3, 4)));
    // Ends the writer and frees every buffer; queued lines are not written. Harmless twice.
    void Stop();
    void SetLogLevel(int level) { logLevel_.store(level, std::memory_order_relaxed); }

    // For checks: the working half, null before Configure and after Stop.
    AsyncLogImpl* TEST_impl() const { return logImpl_.load(std::memory_order_acquire); }

  private:
    // Holds off Stop from freeing the implementation while an append is using it.
    AsyncLogImpl* enter();
    void leave() { activeAppends_.fetch_sub(1, std::memory_order_seq_cst); }
    void queue(AsyncLogImpl* impl, LogItem* item, const char* text);

    std::atomic<int> logLevel_;
    std::atomic<AsyncLogImpl*> logImpl_;
    int initFreeQueSize_;
    std::atomic<int> activeAppends_;
};

}  // namespace TALVOAPI

// Queue a formatted line; nothing when logger is null.
#define LOG_ASYNC(logger, level, ...)                                          \
    do {                                                                       \
        if ((logger) != nullptr) (logger)->AppendFormat((level), __VA_ARGS__); \
    } while (0)

// Queue a prepared line whose first 27 characters are left free; nothing when logger is null.
#define LOG_ASYNC2(logger, level, line, len)                               \
    do {                                                                   \
        if ((logger) != nullptr) (logger)->Append((level), (line), (len)); \
    } while (0)
