// Per-account private topic positions kept in flow files. All list and file
// access happens under mutex_: the login thread reads, the callback thread writes.
#include "trader/flow/TALVOTopicMaster.h"

#include <cstdio>
#include <cstring>

namespace TALVOAPI {

namespace {

// An account that could name a file outside the flow directory is never used.
bool AcceptAccount(const char* accountID) {
    if (accountID == nullptr || accountID[0] == '\0') return false;
    if (IsSafeFlowAccount(accountID)) return true;
    std::printf("@talvo invalid account for flow file\n");
    return false;
}

}  // namespace

TALVOTopicMaster::TALVOTopicMaster(const char* flowDir) {
    entries_.reserve(8);
    const char* dir = (flowDir == nullptr || flowDir[0] == '\0') ? "./" : flowDir;
    std::snprintf(flowDir_, sizeof(flowDir_), "%s", dir);
}

TALVOTopicMaster::~TALVOTopicMaster() {
    MutexLockGuard guard(mutex_);
    for (stTopicInfo& entry : entries_) CloseFlowFile(entry, true);
    entries_.clear();
}

stTopicInfo* TALVOTopicMaster::FindEntry(const char* account) {
    for (stTopicInfo& entry : entries_) {
        if (std::strcmp(entry.accountID, account) == 0) return &entry;
    }
    return nullptr;
}

int TALVOTopicMaster::GetPriTopicID(int& topicID, const char* accountID) {
    if (!AcceptAccount(accountID)) return 0;
    MutexLockGuard guard(mutex_);
    stTopicInfo fresh;
    // The key is the account as the entry keeps it (at most 12 characters), so an
    // overlong account still finds its entry instead of adding one per call.
    InitTopicInfo(fresh, accountID);
    if (stTopicInfo* entry = FindEntry(fresh.accountID)) {
        return ReadTopic(*entry, flowDir_, PRIVATE_TOPIC, topicID);
    }
    int result = ReadTopic(fresh, flowDir_, PRIVATE_TOPIC, topicID);
    if (fresh.file != nullptr) {
        entries_.push_back(fresh);
    } else {
        CloseFlowFile(fresh, true);
    }
    return result;
}

void TALVOTopicMaster::SetPriTopicID(int topicID, const char* accountID) {
    if (!AcceptAccount(accountID)) return;
    MutexLockGuard guard(mutex_);
    stTopicInfo fresh;
    InitTopicInfo(fresh, accountID);
    if (stTopicInfo* entry = FindEntry(fresh.accountID)) {
        WriteTopic(*entry, flowDir_, PRIVATE_TOPIC, topicID);
        return;
    }
    WriteTopic(fresh, flowDir_, PRIVATE_TOPIC, topicID);
    // Kept even when the file could not be opened: later writes retry the open.
    entries_.push_back(fresh);
}

}  // namespace TALVOAPI
