// The asynchronous logger's front: filtering, filling items and the stop protocol.
// Appends from any thread; Configure and Stop from the owner.
#include "public/log/AsyncLogging.h"

#include <apr_time.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <thread>

namespace TALVOAPI {

// The level starts at 5, so lines at levels 5 and below are dropped until SetLogLevel changes it.
AsyncLogging::AsyncLogging(int initFreeQueSize)
    : logLevel_(5), logImpl_(nullptr), initFreeQueSize_(initFreeQueSize), activeAppends_(0) {}

AsyncLogging::~AsyncLogging() { Stop(); }

void AsyncLogging::Configure() {
    // A second Configure keeps the running implementation and starts nothing new.
    if (logImpl_.load(std::memory_order_acquire) != nullptr) return;
    AsyncLogImpl* impl = new AsyncLogImpl(initFreeQueSize_);
    // The implementation is published only after its writer has started, so an append that finds
    // it can queue at once.
    if (!impl->start()) {
        delete impl;  // stays unconfigured: appends are dropped
        return;
    }
    logImpl_.store(impl, std::memory_order_release);
}

// The counter is raised before the pointer is read, both sequentially consistent. Stop clears the
// pointer before it waits for the counter, so either Stop waits for this append or this append
// reads null. A null read gives its count back at once, and the caller must not call leave again.
AsyncLogImpl* AsyncLogging::enter() {
    activeAppends_.fetch_add(1, std::memory_order_seq_cst);
    AsyncLogImpl* impl = logImpl_.load(std::memory_order_seq_cst);
    if (impl == nullptr) leave();
    return impl;
}

// When 16384 lines already wait, the line is reported on the synchronous channel at level 8 and
// its item goes back to the free ring, so the line is lost.
void AsyncLogging::queue(AsyncLogImpl* impl, LogItem* item, const char* text) {
    if (impl->pushBusy(item)) return;
    LOG(8, "LogMessage: push failed - %d,%s", item->len, text);
    impl->giveBack(item);
}

void AsyncLogging::Append(int level, const char* line, int len) {
    if (level <= logLevel_.load(std::memory_order_relaxed) || line == nullptr || len < 0) return;
    AsyncLogImpl* impl = enter();
    if (impl == nullptr) return;
    const apr_time_t now = apr_time_now();
    LogItem* item = impl->GetFreeLogItem();
    if (item != nullptr) {
        // Overlong lines are cut: a len of 5000 keeps 4077 bytes, which leaves the two bytes an
        // output appends and the terminator.
        const int n = std::min(len, static_cast<int>(LogItem::kMaxTextLen));
        memcpy(item->buf, line, static_cast<size_t>(n));
        // A line shorter than the stamp still ends after it.
        if (n < kLogStampLen) memset(item->buf + n, ' ', static_cast<size_t>(kLogStampLen - n));
        // The terminator goes after whichever ends later, the text or the stamp area: n = 10 puts
        // it at 27, and n = 4077 puts it at 4077.
        item->buf[std::max(n, kLogStampLen)] = '\0';
        item->len = n;
        item->level = static_cast<short>(level);
        item->logTime = now;
        queue(impl, item, item->buf);
    }
    leave();
}

void AsyncLogging::Append2(int level, const char* format, va_list args) {
    if (level <= logLevel_.load(std::memory_order_relaxed) || format == nullptr) return;
    AsyncLogImpl* impl = enter();
    if (impl == nullptr) return;
    LogItem* item = impl->GetFreeLogItem();
    if (item != nullptr) {
        // room is 4077 - 27 = 4050. vsnprintf gets 4051 bytes, so the message ends by index 4077
        // at the latest.
        const int room = LogItem::kMaxTextLen - kLogStampLen;  // message characters that fit
        memset(item->buf, ' ', kLogStampLen);
        const int n =
            vsnprintf(item->buf + kLogStampLen, static_cast<size_t>(room) + 1, format, args);
        item->buf[LogItem::kTextSize - 1] = '\0';
        // vsnprintf returns the length it wanted, or a negative value on error, so the length is
        // clamped to 0..4050. Here len counts only the message, while Append counts the stamp area
        // too.
        item->len = std::max(0, std::min(n, room));
        item->level = static_cast<short>(level);
        item->logTime = apr_time_now();
        queue(impl, item, item->buf + kLogStampLen);
    }
    leave();
}

void AsyncLogging::AppendFormat(int level, const char* format, ...) {
    va_list args;
    va_start(args, format);
    Append2(level, format, args);
    va_end(args);
}

void AsyncLogging::Stop() {
    // The exchange lets only one Stop detach the implementation; any later call finds null and
    // returns.
    AsyncLogImpl* impl = logImpl_.exchange(nullptr, std::memory_order_seq_cst);
    if (impl == nullptr) return;
    // Appends that saw the implementation before it was detached finish first.
    while (activeAppends_.load(std::memory_order_seq_cst) != 0) std::this_thread::yield();
    // The writer is joined before the implementation and its items are freed.
    impl->stop();
    delete impl;
}

}  // namespace TALVOAPI
