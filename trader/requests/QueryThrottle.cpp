#include "trader/requests/QueryThrottle.h"

#include <sys/time.h>

#include "common/ErrorCatalogue.h"
#include "trader/errors/LocalErrors.h"

namespace TALVOAPI {

double NowMicros() {
    timeval tv;
    gettimeofday(&tv, nullptr);
    return static_cast<double>(tv.tv_sec) * 1e6 + static_cast<double>(tv.tv_usec);
}

bool IsQryLimit(CSessionHandle& session, QuerySlot& slot, int code, const char* account,
                long requestID, long localOrderID, long zphOrderID, const char* extra,
                int intervalMs) {
    double now = NowMicros();
    double last = slot.lastTime.load(std::memory_order_relaxed);
    if (last > 1 && static_cast<double>(intervalMs) * 1000.0 > now - last) {
        // The request number travels through this check as a 32-bit int.
        queueErrorA(session, code, static_cast<int>(requestID), account, FAST_RATE_QRY,
                    localOrderID, zphOrderID, extra);
        return true;
    }
    slot.lastTime.store(now, std::memory_order_relaxed);
    return false;
}

}  // namespace TALVOAPI
