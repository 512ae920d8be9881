// Sending lines to the md front (see BufferSend.h).
#include "mdapi/connection/BufferSend.h"

#include "mdapi/global/TALVOGlobal.h"
#include "mdapi/log/MdLog.h"
#include "public/clock/SteadyClock.h"

namespace TALVOAPI {

// The default trace shows the line from its fifth character on, skipping its leading four
// characters; a line of four characters or fewer is traced as an empty string.
int BufferSend(TALVOGlobal* global, const char* data, size_t len) {
    return BufferSend(global, data, len, len > 4 ? data + 4 : "");
}

int BufferSend(TALVOGlobal* global, const char* data, size_t len, const char* trace) {
    const int64_t start = SteadyMicros();
    const FrontLink::Sent sent = global->link().send(data, len);
    // A line that never reached a connection returns before the log, so only real send attempts
    // are timed and logged.
    if (sent == FrontLink::Sent::kNotConnected) return -1;
    const int rv = sent == FrontLink::Sent::kSent ? 0 : -1;
    MD_LOG(global, 5, "BufferSend[%d]: send diff=%.0lf, len=%d, buff=%s", rv,
           static_cast<double>(SteadyMicros() - start), static_cast<int>(len), trace);
    return rv;
}

}  // namespace TALVOAPI
