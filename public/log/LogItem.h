// One line buffer of the asynchronous logger, 4096 bytes in all. Owned by whichever queue or
// thread holds its pointer: the free ring, an appending thread, the busy queue or the writer.
#pragma once

#include <apr_time.h>

#include <cstring>

#include "public/log/Log.h"

namespace TALVOAPI {

struct LogItem {
    static constexpr int kTextSize = 4080;
    // Longest text: leaves room for the "\r\n" an output appends in place and the terminator.
    static constexpr int kMaxTextLen = kTextSize - 3;

    LogItem() : len(0), level(9), isFromPool(1), logTime(0) { memset(buf, 0, sizeof buf); }

    // Characters 0-26 receive the time stamp and its blank when the line is written; the
    // message starts at kLogStampLen. The text always ends at or after kLogStampLen.
    char buf[kTextSize];
    int len;
    short level;
    short isFromPool;    // 1: back to the free ring after writing; 0: freed
    apr_time_t logTime;  // when the line was appended, microseconds since the epoch
};

static_assert(sizeof(LogItem) == 4096, "a log item is one 4096-byte block");

}  // namespace TALVOAPI
