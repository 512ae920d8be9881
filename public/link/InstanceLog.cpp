// The instance log (see InstanceLog.h).
#include "public/link/InstanceLog.h"

#include <apr_time.h>

namespace TALVOAPI {

namespace {

// The prefix "hh:mm:ss.uuuuuu " is 16 characters, so vwrite's message normally starts at offset
// 16; the return value is snprintf's count.
int timePrefix(char* out, size_t cap) {
    apr_time_exp_t t;
    apr_time_exp_lt(&t, apr_time_now());
    return std::snprintf(out, cap, "%02d:%02d:%02d.%06d ", t.tm_hour, t.tm_min, t.tm_sec,
                         t.tm_usec);
}

}  // namespace

// The file is opened before the lock is taken; the swap happens under the mutex, so a write
// holding the lock finishes with the old file before it is closed. Reopening replaces the current
// file.
bool InstanceLog::open(const char* path) {
    FILE* f = std::fopen(path, "a+");
    if (f == nullptr) return false;
    std::lock_guard<std::mutex> lock(mutex_);
    FILE* old = file_.exchange(f, std::memory_order_acq_rel);
    if (old != nullptr) std::fclose(old);
    return true;
}

void InstanceLog::close() {
    std::lock_guard<std::mutex> lock(mutex_);
    FILE* f = file_.exchange(nullptr, std::memory_order_acq_rel);
    if (f != nullptr) std::fclose(f);
}

// Testing shows() first skips va_start and all formatting when the line would not be written.
void InstanceLog::write(int level, const char* format, ...) {
    if (!shows(level)) return;
    va_list args;
    va_start(args, format);
    vwrite(level, format, args);
    va_end(args);
}

void InstanceLog::vwrite(int level, const char* format, va_list args) {
    if (!shows(level)) return;
    char line[kLineCap];
    const int n = timePrefix(line, sizeof line);
    const int m = std::vsnprintf(line + n, sizeof line - static_cast<size_t>(n) - 2, format, args);
    // A message too long for the line is cut so that "\r\n" and the NUL still fit.
    size_t len = static_cast<size_t>(n) + (m < 0 ? 0 : static_cast<size_t>(m));
    // Example: a 5000-character message gives m = 5000, so len is 16 + 5000 and is cut to 4093;
    // "\r\n" then fills 4093 and 4094, and the NUL goes at 4095. A negative m (formatting error)
    // leaves only the time.
    if (len > kLineCap - 3) len = kLineCap - 3;
    line[len++] = '\r';
    line[len++] = '\n';
    line[len] = '\0';
    // The line is built outside the lock; the file is loaded again under it because close() may
    // have run since shows().
    std::lock_guard<std::mutex> lock(mutex_);
    FILE* f = file_.load(std::memory_order_acquire);
    if (f == nullptr) return;
    std::fwrite(line, 1, len, f);
    std::fflush(f);
}

void InstanceLog::writeText(int level, const char* text) {
    if (!shows(level) || text == nullptr) return;
    char prefix[32];
    timePrefix(prefix, sizeof prefix);
    std::lock_guard<std::mutex> lock(mutex_);
    FILE* f = file_.load(std::memory_order_acquire);
    if (f == nullptr) return;
    // Both writes happen under one lock, so another thread's line cannot come between the prefix
    // and the text. No "\r\n" is added and the text is not cut.
    std::fputs(prefix, f);
    std::fputs(text, f);
    std::fflush(f);
}

}  // namespace TALVOAPI
