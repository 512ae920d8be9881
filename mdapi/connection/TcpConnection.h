// What the loss of the md front's TCP connection means to the md library: the reason given to
// OnFrontDisconnected and the 1008 line that carries it to the dispatch task, after the lines
// queued before it. The front link reads the connection on the dispatch task's thread and
// calls lost() there.
#pragma once

#include <apr_errno.h>

namespace TALVOAPI {

class TALVOGlobal;

// Reasons given to OnFrontDisconnected.
constexpr int kReasonReadFailed = 4096;
constexpr int kReasonReset = 4097;
constexpr int kReasonClosed = 4098;

class TcpConnection {
  public:
    // The reason for a receive that failed with rv.
    static int reason(apr_status_t rv);
    // A receive failed with rv; `current`: it was the connection in use and the instance is
    // not closing, so the program hears of it.
    static void lost(TALVOGlobal* global, apr_status_t rv, bool current);
};

}  // namespace TALVOAPI
