// Flow-file operations of one account entry. Called under the topic master's
// mutex; problems go to standard output with the "@talvo" prefix, because the
// master has no instance log of its own.
#include "trader/flow/TopicFlowFile.h"

#include <apr_strings.h>
#include <dirent.h>
#include <errno.h>
#include <sys/stat.h>

#include <cstdio>
#include <cstring>

#include "public/threadpool/AprInit.h"

namespace TALVOAPI {

namespace {

// The record written into a new or invalid file. Byte 0 holds the marker 1, byte 1 is zero, and
// bytes 2-5 hold topic ID 0.
const unsigned char kFreshRecord[kFlowRecordSize] = {1, 0, 0, 0, 0, 0};

// Writes a fresh record into a truncated file; -1 when that fails.
int RecreateFlowFile(const char* path) {
    // "w+" creates a missing file or truncates an existing one, so a short or unmarked file is
    // replaced whole by the six-byte record.
    FILE* fp = std::fopen(path, "w+");
    if (fp == nullptr) return -1;
    size_t written = std::fwrite(kFreshRecord, 1, kFlowRecordSize, fp);
    int closed = std::fclose(fp);
    // The fclose result counts because buffered bytes are written out at close. A failure there
    // means the record may not be in the file even though fwrite reported six bytes.
    return (written == kFlowRecordSize && closed == 0) ? 0 : -1;
}

// The topic ID starts at offset 2, which is not aligned for an int, so it is copied out with
// memcpy. The value is read in the machine's native byte order.
int RecordTopic(const unsigned char* record) {
    int value;
    std::memcpy(&value, record + 2, sizeof(value));
    return value;
}

}  // namespace

// Zeroing sets file, mmap and pool to null, so the later open and close functions see an entry
// that was never opened. snprintf keeps at most 12 characters: "ABCDEFGHIJKLMN" becomes
// "ABCDEFGHIJKL".
void InitTopicInfo(stTopicInfo& entry, const char* accountID) {
    std::memset(&entry, 0, sizeof(entry));
    std::snprintf(entry.accountID, sizeof(entry.accountID), "%s", accountID);
}

bool IsSafeFlowAccount(const char* accountID) {
    if (accountID == nullptr || accountID[0] == '\0') return false;
    if (std::strchr(accountID, '/') != nullptr) return false;
    if (std::strcmp(accountID, ".") == 0) return false;
    // strstr finds ".." anywhere in the name, so "a..b" is rejected as well as "..".
    return std::strstr(accountID, "..") == nullptr;
}

// A directory that opendir can open counts as existing. Otherwise mkdir creates only the last path
// level, so a missing parent gives -1.
int MakeDirIf(const char* dir) {
    DIR* d = opendir(dir);
    if (d != nullptr) {
        closedir(d);
        return 0;
    }
    return mkdir(dir, 0775) == 0 ? 0 : -1;
}

// A file that cannot be opened for reading is treated as missing and recreated. A file that starts
// with at least six bytes and the marker 1 is kept as it is, even if it is longer.
int CheckFlowFile(const char* path) {
    FILE* fp = std::fopen(path, "rb");
    if (fp == nullptr) return RecreateFlowFile(path);
    unsigned char head[kFlowRecordSize] = {0};
    size_t got = std::fread(head, 1, kFlowRecordSize, fp);
    std::fclose(fp);
    if (got != kFlowRecordSize || head[0] != 1) return RecreateFlowFile(path);
    return 0;
}

// The steps run in this order: directory, path, file check, pool, open, map. Each failure before
// the mapping leaves entry.file null. A mapping failure leaves the file open with mmap null, so
// reads and writes go through seek, read and write instead.
void OpenFlowFile(stTopicInfo& entry, const char* flowDir) {
    if (MakeDirIf(flowDir) != 0) {
        std::printf("@talvo create flow file dir failed: %s\n", flowDir);
        return;
    }
    // filePath holds 280 characters. A longer path is cut without notice, and the cut path is the
    // one checked and opened.
    std::snprintf(entry.filePath, sizeof(entry.filePath), "%s/DTRADE_%s.dat", flowDir,
                  entry.accountID);
    // WriteTopic copies the whole cached record into the file. Setting the marker here keeps byte
    // 0 valid even when nothing has been read yet.
    entry.record[0] = 1;
    if (CheckFlowFile(entry.filePath) != 0) {
        std::printf("@talvo check file [%s] failed\n", entry.filePath);
        return;
    }
    // A pool kept by CloseFlowFile(entry, false) is reused here rather than created again.
    if (entry.pool == nullptr) {
        if (!EnsureAprInitialized() || apr_pool_create(&entry.pool, nullptr) != APR_SUCCESS) {
            entry.pool = nullptr;
            std::printf("@talvo open file [%s][%s] failed\n", entry.filePath, "no memory pool");
            return;
        }
    }
    char errText[256];
    apr_status_t rv = apr_file_open(&entry.file, entry.filePath, APR_FOPEN_READ | APR_FOPEN_WRITE,
                                    APR_FPROT_OS_DEFAULT, entry.pool);
    if (rv != APR_SUCCESS) {
        entry.file = nullptr;
        std::printf("@talvo open file [%s][%s] failed\n", entry.filePath,
                    apr_strerror(rv, errText, sizeof(errText)));
        return;
    }
    apr_finfo_t info;
    rv = apr_file_info_get(&info, APR_FINFO_SIZE, entry.file);
    if (rv == APR_SUCCESS) {
        // A shared writable mapping: stores land in the file without further calls.
        rv = apr_mmap_create(&entry.mmap, entry.file, 0, static_cast<apr_size_t>(info.size),
                             APR_MMAP_READ | APR_MMAP_WRITE, entry.pool);
    }
    if (rv != APR_SUCCESS) {
        entry.mmap = nullptr;
        std::printf("@talvo map file [%s][%s]\n", entry.filePath,
                    apr_strerror(rv, errText, sizeof(errText)));
    }
}

// The file is opened lazily on first use. If the open fails, the function returns 0 and out is
// left unchanged.
int ReadTopic(stTopicInfo& entry, const char* flowDir, ETopicType /*kind*/, int& out) {
    if (entry.file == nullptr) OpenFlowFile(entry, flowDir);
    if (entry.file == nullptr) return 0;
    if (entry.mmap != nullptr) {
        std::memcpy(entry.record, entry.mmap->mm, kFlowRecordSize);
    } else {
        // Read from the start: an earlier read or write has left the position at the
        // end of the record, and a short read must not count as a value.
        apr_off_t start = 0;
        apr_size_t want = kFlowRecordSize;
        unsigned char buf[kFlowRecordSize];
        if (apr_file_seek(entry.file, APR_SET, &start) != APR_SUCCESS) return 0;
        if (apr_file_read_full(entry.file, buf, want, nullptr) != APR_SUCCESS) return 0;
        std::memcpy(entry.record, buf, kFlowRecordSize);
    }
    out = RecordTopic(entry.record);
    return 1;
}

// Only bytes 2-5 of the cached record change. Byte 0 keeps the marker set by OpenFlowFile or read
// from the file.
int WriteTopic(stTopicInfo& entry, const char* flowDir, ETopicType /*kind*/, int value) {
    if (entry.file == nullptr) OpenFlowFile(entry, flowDir);
    if (entry.file == nullptr) {
        std::printf("@talvo open write file failed: %d,%s\n", errno, entry.filePath);
        return 0;
    }
    std::memcpy(entry.record + 2, &value, sizeof(value));
    if (entry.mmap != nullptr) {
        std::memcpy(entry.mmap->mm, entry.record, kFlowRecordSize);
    } else {
        apr_off_t start = 0;
        if (apr_file_seek(entry.file, APR_SET, &start) != APR_SUCCESS ||
            apr_file_write_full(entry.file, entry.record, kFlowRecordSize, nullptr) !=
                APR_SUCCESS ||
            apr_file_flush(entry.file) != APR_SUCCESS) {
            return 0;
        }
    }
    return 1;
}

// The mapping is deleted before its file is closed. filePath is cleared so the next open builds it
// again. When destroyPool is false, the pool is kept for the next OpenFlowFile.
void CloseFlowFile(stTopicInfo& entry, bool destroyPool) {
    if (entry.file != nullptr) {
        if (entry.mmap != nullptr) apr_mmap_delete(entry.mmap);
        apr_file_close(entry.file);
        entry.file = nullptr;
        entry.mmap = nullptr;
        entry.filePath[0] = '\0';
    }
    // The pool may exist without an open file (the open failed); free it too.
    if (destroyPool && entry.pool != nullptr) {
        apr_pool_destroy(entry.pool);
        entry.pool = nullptr;
    }
}

}  // namespace TALVOAPI
