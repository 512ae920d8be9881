// The md instance log and Release's console lines (see MdLog.h).
#include "mdapi/log/MdLog.h"

#include <apr_time.h>

#include <cstdarg>
#include <cstdio>

#include "mdapi/global/TALVOGlobal.h"
#include "public/threadpool/ThreadId.h"

namespace TALVOAPI {

namespace {

// Fills the broken-down local time of now; as with struct tm, tm_year counts from 1900 and tm_mon
// from 0, which the callers correct.
apr_time_exp_t localNow() {
    apr_time_exp_t t;
    apr_time_exp_lt(&t, apr_time_now());
    return t;
}

}  // namespace

// Returns before va_start when there is no instance or the level is not shown, so a filtered call
// costs only this check; the formatting itself is left to the log's vwrite.
void MD_LOG(TALVOGlobal* global, int level, const char* format, ...) {
    if (global == nullptr || !global->link().log().shows(level)) return;
    va_list args;
    va_start(args, format);
    global->link().log().vwrite(level, format, args);
    va_end(args);
}

void OpenMdInstanceLog(TALVOGlobal* global) {
    const apr_time_exp_t t = localNow();
    char name[64];
    // tm_year plus 1900 and tm_mon plus 1 give the four-digit year and the 1-based month of the
    // name; snprintf keeps it within the 64-byte buffer.
    std::snprintf(name, sizeof name, "md_api_v%d_%04d%02d%02d.log", kMdApiVersion, t.tm_year + 1900,
                  t.tm_mon + 1, t.tm_mday);
    // When the file cannot be opened the banner is skipped too.
    if (!global->link().log().open(name)) return;
    MD_LOG(global, 9, "\n====================================");
    MD_LOG(global, 9, "md api log created at [%u] %04d-%02d-%02d %02d:%02d:%02d",
           static_cast<unsigned>(GetCurThrID()), t.tm_year + 1900, t.tm_mon + 1, t.tm_mday,
           t.tm_hour, t.tm_min, t.tm_sec);
}

void CloseMdInstanceLog(TALVOGlobal* global) {
    // Only an open log gets the closing line, so a second call, or one on a log never opened, does
    // nothing.
    if (!global->link().log().isOpen()) return;
    MD_LOG(global, 6, "==================MdApi Log End=================\n");
    global->link().log().close();
}

void PrintTimed(const char* text) {
    const apr_time_exp_t t = localNow();
    // tm_usec holds microseconds; dividing by 1000 prints milliseconds, e.g. 123456 becomes 123.
    // The flush makes the line appear at once even when stdout is buffered.
    std::printf("%.2d:%.2d:%.2d.%.3d %s", t.tm_hour, t.tm_min, t.tm_sec, t.tm_usec / 1000, text);
    std::fflush(stdout);
}

}  // namespace TALVOAPI
