// The one log file of output 2. out2_create/out2_destroy (include/talvo/TALVOApiLog.h) open
// and close it; out2 writes to it. All three may be called from any thread: a mutex keeps a
// line from being written while the file is being closed or replaced.
#pragma once

#include <cstdio>

namespace TALVOAPI {

constexpr int kOut2Open = 0xF0;

typedef struct {
    char log_path[512];
    FILE* pf;
    int create_flag;  // kOut2Open while a file is open
} OUT2_HANDLE;

// The backup name for an existing log file at path: path without its last four characters
// (when longer than four) plus "-YYYYMMDD_hhmmss.log" for the given local time in
// microseconds. Returns false if it does not fit in size bytes.
bool Out2BackupName(const char* path, long long usec, char* out, size_t size);

}  // namespace TALVOAPI
