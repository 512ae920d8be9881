#include "trader/tasks/CMonitorTask.h"

#include <apr_errno.h>

#include <cerrno>
#include <cstring>

#include "public/protocol/MessageCodes.h"
#include "public/threadpool/Thread.h"
#include "talvo/TALVOTraderApiEx.h"
#include "trader/connection/SendOrder.h"
#include "trader/session/CSessionHandle.h"

namespace TALVOAPI {

int CMonitorTask::HeartBeat(const char* line, int length) {
    CSessionHandle& s = *session_;
    if (s.checkResult.load() != 0) return 0;  // a failed check: neither beat nor reconnect
    if (s.socket.load() == nullptr) return -1;
    int rv = send_order(s, line, static_cast<size_t>(length));
    if (rv != 0) ignoreSigpipe(147);
    return rv;
}

void CMonitorTask::run(void*) {
    CSessionHandle& s = *session_;
    constexpr auto& kHeartBeat = kHeartbeatLine;
    s.TD_LOG(5, "CMonitorTask: [%u] running %p.", static_cast<unsigned>(GetCurThrID()),
             static_cast<void*>(s.socket.load()));
    long interval = s.monitorNormalWait.load();
    int countdown = kSilentPeriods;
    bool logged = false;
    while (!s.isStopping()) {
        int rv = s.heartbeatCond->await(interval);
        if (rv != ETIMEDOUT && rv != APR_TIMEUP) {
            if (s.connectState.load() == kNotConnected) interval = s.monitorShortWait.load();
            continue;
        }
        if (s.isStopping()) break;
        --countdown;
        if (countdown > 0 && s.connectState.load() == kConnected) continue;
        if (HeartBeat(kHeartBeat, 6) == 0) {
            countdown = kSilentPeriods;
            continue;
        }
        if (!logged) {
            s.TD_LOG(5, "CMonitorTask: send heart beat failed and ready to reconnect");
            logged = true;
        }
        countdown = kSilentPeriods;
        interval = s.monitorShortWait.load();
        char list[sizeof s.frontAddress];
        {
            MutexLockGuard guard(s.mutex);
            std::memcpy(list, s.frontAddress, sizeof list);
        }
        TALVOZEPHRAAPI::TALVOTraderSpi* spi = s.spi.load();
        if (spi != nullptr && s.api->Init(list, spi) == 0) {
            logged = false;
            interval = s.monitorNormalWait.load();
        }
        if (s.connectState.load() == kNotConnected) interval = s.monitorShortWait.load();
    }
    s.TD_LOG(5, "CMonitorTask: [%u] exit %p", static_cast<unsigned>(GetCurThrID()),
             static_cast<void*>(s.socket.load()));
}

}  // namespace TALVOAPI
