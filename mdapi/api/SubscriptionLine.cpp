// Subscription line building and sending (see SubscriptionLine.h).
// Not a layout: a subscription line is a variable-length list of entries, split into several
// lines when it grows long, which no fixed record describes.
#include "mdapi/api/SubscriptionLine.h"

#include "mdapi/connection/BufferSend.h"

namespace TALVOAPI {

SubscriptionLine::SubscriptionLine(TALVOGlobal* global, int code, int requestID, size_t sendAbove)
    : global_(global),
      line_(std::to_string(code) + "|" + std::to_string(requestID)),
      headerLength_(line_.size()),
      sendAbove_(sendAbove) {}

int SubscriptionLine::add(const char* entry) {
    line_ += '|';
    line_ += entry;
    return line_.size() > sendAbove_ ? flush() : 0;
}

int SubscriptionLine::flush() {
    line_ += "\r\n";
    const int rv = BufferSend(global_, line_.data(), line_.size());
    line_.resize(headerLength_);
    return rv;
}

}  // namespace TALVOAPI
