// The library-wide diagnostic channel: LOG formats one time-stamped line and hands it to the
// configured output function. Silent until the calling program configures an output through
// include/talvo/TALVOApiLog.h. Any thread may call LOG; the line lives on the caller's stack.
#pragma once

#include <atomic>

#include "talvo/TALVOApiLog.h"

namespace TALVOAPI {

// An output function. The line it gets always has room for two more characters ("\r\n").
typedef void (*__PRINT)(char*);

// Size of one formatted line including "\r\n" and the terminator.
constexpr int kLogLineSize = 4096;
// Length of the time stamp "YYYY/MM/DD hh:mm:ss:uuuuuu" plus its blank.
constexpr int kLogStampLen = 27;

struct LOG_CONF_ITEM {
    std::atomic<__PRINT> out_func{nullptr};
    std::atomic<int> min_level{0};  // a line is written only if its level is greater
};

// One per library (hidden symbol): each shared library has its own channel.
extern LOG_CONF_ITEM g_log_conf;

// Writes one line if level > g_log_conf.min_level and an output is set. Levels 5-9; larger is
// more serious.
void LOG(int level, const char* f, ...) __attribute__((format(printf, 2, 3)));

// Writes "YYYY/MM/DD hh:mm:ss:uuuuuu" (26 characters) for a time in microseconds since the
// epoch, local time, into out (at least 27 bytes), terminated.
void FormatLogStamp(long long usec, char* out);

// Output functions; each takes the line in place.
void out0(char* line);  // prints the line and "\r\n" to standard output
void out1(char* line);  // appends "\r\n" in place, writes nothing
void out2(char* line);  // appends "\r\n" and writes to the out2 file, if one is open
void out3(char* line);  // does nothing
void outx(char* line);  // out2 then out3

}  // namespace TALVOAPI
