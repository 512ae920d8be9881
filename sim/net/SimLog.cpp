// Diagnostic output of the front simulator (see SimLog.h).
#include "sim/net/SimLog.h"

#include <atomic>
#include <cstdarg>
#include <cstdio>

namespace talvo::sim {
namespace {
std::atomic<bool> g_enabled{false};
}

void setSimLogEnabled(bool enabled) { g_enabled.store(enabled); }
bool simLogEnabled() { return g_enabled.load(); }

// The prefix and the message are built in one 1024-byte stack buffer, so a whole line goes out in
// a single fwrite. Messages that are too long are cut off.
void simLog(const char* format, ...) {
    if (!g_enabled.load()) return;
    char line[1024];
    int n = std::snprintf(line, sizeof line, "[front-sim] ");
    va_list args;
    va_start(args, format);
    int m = std::vsnprintf(line + n, sizeof line - static_cast<size_t>(n) - 1, format, args);
    va_end(args);
    size_t len = static_cast<size_t>(n) + (m < 0 ? 0 : static_cast<size_t>(m));
    // vsnprintf returns the untruncated length. Capping len at 1022 keeps the newline inside the
    // buffer: for a 2000-character message, len is 2012, which is capped to 1022, and 1023 bytes
    // are written.
    if (len > sizeof line - 2) len = sizeof line - 2;
    line[len++] = '\n';
    std::fwrite(line, 1, len, stderr);
}

}  // namespace talvo::sim
