/*
 * Supplies the front link's monitor loop with its actions: run() hands this object to monitor(),
 * which calls sendHeartbeat(), reconnect() and monitorNote(). HeartBeat() sends only while the
 * check result is zero and a socket is present.
 */
#include "trader/tasks/CMonitorTask.h"

#include <string>

#include "public/link/FrontLink.h"
#include "public/protocol/MessageCodes.h"
#include "public/threadpool/ThreadId.h"
#include "talvo/TALVOTraderApiEx.h"
#include "trader/connection/SendOrder.h"
#include "trader/session/CSessionHandle.h"

namespace TALVOAPI {

void CMonitorTask::run(void*) { session_->link().monitor(*this); }

int CMonitorTask::HeartBeat(const char* line, int length) {
    CSessionHandle& s = *session_;
    if (s.checkResult() != 0) return 0;  // a failed check: neither beat nor reconnect
    // With no socket, the beat is reported as a failed send.
    if (s.link().currentSocket() == nullptr) return -1;
    int rv = send_order(s, line, static_cast<size_t>(length));
    if (rv != 0) ignoreSigpipe(147);
    return rv;
}

int CMonitorTask::sendHeartbeat() {
    // sizeof counts the terminating NUL, hence the minus one; this holds only while kHeartbeatLine
    // is an array.
    return HeartBeat(kHeartbeatLine, static_cast<int>(sizeof kHeartbeatLine - 1));
}

int CMonitorTask::reconnect() {
    CSessionHandle& s = *session_;
    TALVOZEPHRAAPI::TALVOTraderSpi* spi = s.callback();
    // Without a callback object or an api, Init cannot run, so the attempt counts as failed.
    if (spi == nullptr || s.api() == nullptr) return -1;
    std::string list = s.link().storedList();
    return s.api()->Init(list.data(), spi);
}

void CMonitorTask::monitorNote(Note note) {
    CSessionHandle& s = *session_;
    switch (note) {
        case Note::kStarted:
            s.TD_LOG(5, "CMonitorTask: [%u] running %p.", static_cast<unsigned>(GetCurThrID()),
                     static_cast<void*>(s.link().currentSocket()));
            break;
        case Note::kHeartbeatFailed:
            s.TD_LOG(5, "CMonitorTask: send heart beat failed and ready to reconnect");
            break;
        // Reconnection is not logged.
        case Note::kReconnected:
            break;
        case Note::kEnded:
            s.TD_LOG(5, "CMonitorTask: [%u] exit %p", static_cast<unsigned>(GetCurThrID()),
                     static_cast<void*>(s.link().currentSocket()));
            break;
    }
}

}  // namespace TALVOAPI
