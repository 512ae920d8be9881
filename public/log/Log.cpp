// The synchronous diagnostic channel and its configuration. Any thread may call LOG; the
// configuration is atomic, so it may change while other threads log. Each set-up call is
// passed on to the other loaded talvo libraries (LogSetupChain.h).
#include "public/log/Log.h"

#include <apr_time.h>

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "public/log/LogSetupChain.h"

namespace TALVOAPI {

LOG_CONF_ITEM g_log_conf;

void FormatLogStamp(long long usec, char* out) {
    apr_time_exp_t t;
    apr_time_exp_lt(&t, static_cast<apr_time_t>(usec));
    char tmp[64];
    snprintf(tmp, sizeof tmp, "%04d/%02d/%02d %02d:%02d:%02d:%06d", t.tm_year + 1900, t.tm_mon + 1,
             t.tm_mday, t.tm_hour, t.tm_min, t.tm_sec, t.tm_usec);
    // Always exactly 26 characters, whatever the year.
    memcpy(out, tmp, kLogStampLen - 1);
    out[kLogStampLen - 1] = '\0';
}

void LOG(int level, const char* f, ...) {
    if (level <= g_log_conf.min_level.load(std::memory_order_relaxed)) return;
    __PRINT out = g_log_conf.out_func.load(std::memory_order_acquire);
    if (out == nullptr || f == nullptr) return;
    char buf[kLogLineSize];
    FormatLogStamp(apr_time_now(), buf);
    buf[kLogStampLen - 1] = ' ';
    // Leave room for the "\r\n" that out1 and out2 append in place, and the terminator.
    va_list ap;
    va_start(ap, f);
    vsnprintf(buf + kLogStampLen, kLogLineSize - kLogStampLen - 2, f, ap);
    va_end(ap);
    out(buf);
}

void out0(char* line) { fprintf(stdout, "%s\r\n", line); }

void out1(char* line) { strcat(line, "\r\n"); }

void out3(char* /*line*/) {}

void outx(char* line) {
    out2(line);
    out3(line);
}

bool set_log_out_conf(int min_level, int out_func) {
    static const __PRINT kOutputs[] = {out0, out1, out2, outx};
    bool known = out_func >= 0 && out_func <= 3;
    if (LogSetupForwarding()) return known;  // came back: this library has it already
    g_log_conf.min_level.store(min_level, std::memory_order_relaxed);
    if (!known) {
        ForwardLogSetup(set_log_out_conf, min_level, out_func);
        return false;
    }
    g_log_conf.out_func.store(kOutputs[out_func], std::memory_order_release);
    if (out_func >= 2) {
        // The other libraries write through this library's file output: one file, one
        // stream, one lock, opened by this library's out2_create.
        ForwardLogSetup(set_log_out_func, min_level, kOutputs[out_func]);
    } else {
        ForwardLogSetup(set_log_out_conf, min_level, out_func);
    }
    return true;
}

void set_log_out_func(int min_level, void (*func)(char*)) {
    if (LogSetupForwarding()) return;
    g_log_conf.min_level.store(min_level, std::memory_order_relaxed);
    g_log_conf.out_func.store(func, std::memory_order_release);
    ForwardLogSetup(set_log_out_func, min_level, func);
}

void set_log_level(int minLevel) {
    if (LogSetupForwarding()) return;
    g_log_conf.min_level.store(minLevel, std::memory_order_relaxed);
    ForwardLogSetup(set_log_level, minLevel);
}

namespace {

// When this library is unloaded while the other libraries write through its file output,
// they are switched off first, so that none calls into the unmapped code.
__attribute__((destructor)) void withdrawLentFileOutput() {
    __PRINT out = g_log_conf.out_func.load(std::memory_order_acquire);
    if (out != out2 && out != outx) return;
    __PRINT none = nullptr;
    ForwardLogSetup(set_log_out_func, g_log_conf.min_level.load(std::memory_order_relaxed), none);
}

}  // namespace

}  // namespace TALVOAPI
