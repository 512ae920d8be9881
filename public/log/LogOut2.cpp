// Output 2: one log file, replaced by out2_create, written by out2 from any thread.
#include "public/log/LogOut2.h"

#include <apr_time.h>

#include <cstring>
#include <mutex>

#include "public/log/Log.h"

namespace TALVOAPI {

namespace {

// A zeroed state means no file is open, because create_flag is 0 and not kOut2Open.
OUT2_HANDLE g_out2_mode = {{0}, nullptr, 0};
std::mutex g_out2_mutex;

// The caller holds g_out2_mutex. Only an open file is closed, and the state is cleared with it.
void closeLocked() {
    if (g_out2_mode.create_flag == kOut2Open && g_out2_mode.pf != nullptr) {
        fclose(g_out2_mode.pf);
        memset(&g_out2_mode, 0, sizeof g_out2_mode);
    }
}

}  // namespace

bool Out2BackupName(const char* path, long long usec, char* out, size_t size) {
    size_t keep = strlen(path);
    // "run.log" keeps "run" and gets "run-YYYYMMDD_hhmmss.log". A path of four characters or fewer
    // is kept whole.
    if (keep > 4) keep -= 4;
    apr_time_exp_t t;
    apr_time_exp_lt(&t, static_cast<apr_time_t>(usec));
    int n = snprintf(out, size, "%.*s-%.4d%.2d%.2d_%.2d%.2d%.2d.log", static_cast<int>(keep), path,
                     t.tm_year + 1900, t.tm_mon + 1, t.tm_mday, t.tm_hour, t.tm_min, t.tm_sec);
    return n > 0 && static_cast<size_t>(n) < size;
}

void out2(char* line) {
    std::lock_guard<std::mutex> lock(g_out2_mutex);
    if (g_out2_mode.create_flag != kOut2Open || g_out2_mode.pf == nullptr) return;
    // This relies on every output's line having two spare bytes for "\r\n".
    strcat(line, "\r\n");
    fputs(line, g_out2_mode.pf);
    // The stream is flushed after each line, so the file is current even if the process ends
    // abruptly.
    fflush(g_out2_mode.pf);
}

bool out2_create(const char* path) {
    std::lock_guard<std::mutex> lock(g_out2_mutex);
    closeLocked();
    memset(&g_out2_mode, 0, sizeof g_out2_mode);
    // The path must fit log_path's 512 bytes with its terminator, because strcpy copies it there.
    if (path == nullptr || path[0] == '\0' || strlen(path) >= sizeof g_out2_mode.log_path) {
        return false;
    }
    FILE* existing = fopen(path, "r");
    if (existing != nullptr) {
        fclose(existing);
        char backup[sizeof g_out2_mode.log_path + 32];
        // If the backup name does not fit or the rename fails, the "w+" open below truncates the
        // old file.
        if (Out2BackupName(path, apr_time_now(), backup, sizeof backup)) rename(path, backup);
    }
    strcpy(g_out2_mode.log_path, path);
    g_out2_mode.pf = fopen(path, "w+");
    if (g_out2_mode.pf == nullptr) {
        memset(&g_out2_mode, 0, sizeof g_out2_mode);
        return false;
    }
    // The flag is set only once pf is valid, so out2 writes only to a file that opened.
    g_out2_mode.create_flag = kOut2Open;
    return true;
}

void out2_destroy() {
    std::lock_guard<std::mutex> lock(g_out2_mutex);
    closeLocked();
}

}  // namespace TALVOAPI
