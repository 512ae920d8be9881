// One account's flow file: a 6-byte record {1, 0, topic ID as int32} kept in
// "<flow dir>/DTRADE_<account>.dat", memory-mapped while the entry is open.
// The entry is owned by TALVOTopicMaster; these functions are called only under
// its mutex (never concurrently on one entry).
#pragma once

#include <apr_file_io.h>
#include <apr_mmap.h>
#include <apr_pools.h>

namespace TALVOAPI {

// Kind of topic position; only the private topic is kept, and the kind does not
// change how the record is read or written.
enum ETopicType { PRIVATE_TOPIC = 0 };

constexpr int kFlowRecordSize = 6;
constexpr int kFlowAccountLen = 12;
constexpr int kFlowPathLen = 280;

struct stTopicInfo {
    char accountID[kFlowAccountLen + 1];
    char filePath[kFlowPathLen + 1];
    apr_file_t* file;  // null while the file is not open
    apr_mmap_t* mmap;  // null when the file could not be mapped
    apr_pool_t* pool;  // owns file and mmap
    unsigned char record[kFlowRecordSize];
};

// Fills `entry` with zeros and the account ID (at most 12 characters kept).
void InitTopicInfo(stTopicInfo& entry, const char* accountID);

// False for an account that could leave the flow directory once put in a file
// name: empty, containing '/', equal to "." or containing "..".
bool IsSafeFlowAccount(const char* accountID);

// Makes sure `dir` exists (one level, mode 0775). 0 on success, -1 otherwise.
int MakeDirIf(const char* dir);

// Makes sure `path` holds a valid record, writing {1,0,0,0,0,0} into a missing,
// short or unmarked file. 0 on success, -1 when the file cannot be written.
int CheckFlowFile(const char* path);

// Opens (and maps) the entry's file under `flowDir`; failures are printed and
// leave entry.file null.
void OpenFlowFile(stTopicInfo& entry, const char* flowDir);

// Reads the stored topic ID into `out`: 1 when a value was read, else 0
// (`out` unchanged).
int ReadTopic(stTopicInfo& entry, const char* flowDir, ETopicType kind, int& out);

// Stores `value`: 1 when written, 0 when the file could not be opened or written.
int WriteTopic(stTopicInfo& entry, const char* flowDir, ETopicType kind, int value);

// Closes the entry's file and mapping (and frees its pool when asked); keeps
// the account ID.
void CloseFlowFile(stTopicInfo& entry, bool destroyPool);

}  // namespace TALVOAPI
