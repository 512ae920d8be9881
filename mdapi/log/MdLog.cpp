// The md instance log and Release's console lines (see MdLog.h).
#include "mdapi/log/MdLog.h"

#include <apr_time.h>

#include <cstdarg>
#include <cstdio>
#include <mutex>

#include "mdapi/global/TALVOGlobal.h"
#include "public/threadpool/ThreadId.h"

namespace TALVOAPI {

namespace {

constexpr size_t kLineSize = 4096;

apr_time_exp_t localNow() {
    apr_time_exp_t t;
    apr_time_exp_lt(&t, apr_time_now());
    return t;
}

}  // namespace

void MD_LOG(TALVOGlobal* global, int level, const char* format, ...) {
    if (global == nullptr || level <= global->logLevel || global->logFile == nullptr) return;
    char line[kLineSize];
    const apr_time_exp_t t = localNow();
    int n = std::snprintf(line, sizeof line, "%02d:%02d:%02d.%06d ", t.tm_hour, t.tm_min, t.tm_sec,
                          t.tm_usec);
    va_list args;
    va_start(args, format);
    const int m = std::vsnprintf(line + n, sizeof line - static_cast<size_t>(n), format, args);
    va_end(args);
    // A message too long for the line is cut so that "\r\n" still fits.
    size_t len = static_cast<size_t>(n) + (m < 0 ? 0 : static_cast<size_t>(m));
    if (len > kLineSize - 3) len = kLineSize - 3;
    line[len++] = '\r';
    line[len++] = '\n';
    line[len] = '\0';
    std::lock_guard<std::mutex> lock(global->logMutex);
    if (global->logFile == nullptr) return;
    std::fwrite(line, 1, len, global->logFile);
    std::fflush(global->logFile);
}

void OpenMdInstanceLog(TALVOGlobal* global) {
    const apr_time_exp_t t = localNow();
    char name[64];
    std::snprintf(name, sizeof name, "md_api_v%d_%04d%02d%02d.log", kMdApiVersion, t.tm_year + 1900,
                  t.tm_mon + 1, t.tm_mday);
    FILE* file = std::fopen(name, "a+");
    if (file == nullptr) return;
    {
        std::lock_guard<std::mutex> lock(global->logMutex);
        global->logFile = file;
    }
    MD_LOG(global, 9, "\n====================================");
    MD_LOG(global, 9, "md api log created at [%u] %04d-%02d-%02d %02d:%02d:%02d",
           static_cast<unsigned>(GetCurThrID()), t.tm_year + 1900, t.tm_mon + 1, t.tm_mday,
           t.tm_hour, t.tm_min, t.tm_sec);
}

void CloseMdInstanceLog(TALVOGlobal* global) {
    if (global->logFile == nullptr) return;
    MD_LOG(global, 6, "==================MdApi Log End=================\n");
    std::lock_guard<std::mutex> lock(global->logMutex);
    std::fclose(global->logFile);
    global->logFile = nullptr;
}

void PrintTimed(const char* text) {
    const apr_time_exp_t t = localNow();
    std::printf("%.2d:%.2d:%.2d.%.3d %s", t.tm_hour, t.tm_min, t.tm_sec, t.tm_usec / 1000, text);
    std::fflush(stdout);
}

}  // namespace TALVOAPI
