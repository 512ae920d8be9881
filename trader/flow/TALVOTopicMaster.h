// Remembers, per account, the last private topic ID received from the front, in
// one small flow file per account under the flow directory. Owned by the session
// (exists only when the factory got a flow path). GetPriTopicID is called on the
// program thread that logs in, SetPriTopicID on the callback thread; one mutex
// serialises both.
#pragma once

#include <vector>

#include "public/threadpool/MutexLock.h"
#include "trader/flow/TopicFlowFile.h"

namespace TALVOAPI {

class TALVOTopicMaster {
  public:
    // `flowDir` must not be null; "" means "./"; at most 255 characters are kept.
    // No file is touched here.
    explicit TALVOTopicMaster(const char* flowDir);
    // Closes every flow file.
    ~TALVOTopicMaster();

    TALVOTopicMaster(const TALVOTopicMaster&) = delete;
    TALVOTopicMaster& operator=(const TALVOTopicMaster&) = delete;

    // Reads the stored topic ID of `accountID` into `topicID`; 1 when a value was
    // read, 0 otherwise (`topicID` unchanged). Creates the file when missing.
    int GetPriTopicID(int& topicID, const char* accountID);
    // Stores `topicID` for `accountID`; the last value stored wins.
    void SetPriTopicID(int topicID, const char* accountID);

  private:
    // The entry of `account` (already cut to 12 characters), or null. Needs mutex_.
    stTopicInfo* FindEntry(const char* account);

    MutexLock mutex_;
    std::vector<stTopicInfo> entries_;
    char flowDir_[256];
};

}  // namespace TALVOAPI
