// Builds the subscription lines of one request: a header "code|requestID", then "|entry" per
// entry; a line that grows past its threshold is sent at once and a new one begins with the
// header. One builder per request, on the calling program's thread.
#pragma once

#include <cstddef>
#include <string>

namespace TALVOAPI {

class TALVOGlobal;

class SubscriptionLine {
  public:
    SubscriptionLine(TALVOGlobal* global, int code, int requestID, size_t sendAbove);

    // Appends the entry; sends the line when it is now longer than the threshold.
    // 0, or -1 when that send failed.
    int add(const char* entry);
    // True when entries wait to be sent.
    bool pending() const { return line_.size() > headerLength_; }
    // Sends what is pending: the send result.
    int flush();

  private:
    TALVOGlobal* global_;
    std::string line_;
    size_t headerLength_;
    size_t sendAbove_;
};

}  // namespace TALVOAPI
