/*
 * Limits each kind of query to one per interval, measured on the steady clock. IsQryLimit tests
 * and stores the time under the slot's lock, then queues the FAST_RATE_QRY answer after releasing
 * it.
 */
#include "trader/requests/QueryThrottle.h"

#include "common/ErrorCatalogue.h"
#include "public/clock/SteadyClock.h"
#include "trader/errors/LocalErrors.h"

namespace TALVOAPI {

double NowMicros() { return static_cast<double>(SteadyMicros()); }

bool IntervalPassedLocked(QuerySlot& slot, int intervalMs) {
    const double now = NowMicros();
    // A slot whose lastTime is still 0 always passes. With 985 ms, a last time of 1,000,000 µs and
    // a current time of 1,500,000 µs, 985,000 > 500,000, so the query is refused; a refused query
    // leaves lastTime unchanged.
    if (slot.lastTime > 1 && static_cast<double>(intervalMs) * 1000.0 > now - slot.lastTime) {
        return false;
    }
    slot.lastTime = now;
    return true;
}

void QueueQryLimit(CSessionHandle& session, const QryLimitLine& line) {
    // The request number travels through this check as a 32-bit int.
    queueErrorA(session, line.code, static_cast<int>(line.requestID), line.account, FAST_RATE_QRY,
                line.localOrderID, line.zphOrderID, line.extra);
}

bool IsQryLimit(CSessionHandle& session, QuerySlot& slot, int code, const char* account,
                long requestID, long localOrderID, long zphOrderID, const char* extra,
                int intervalMs) {
    bool passed;
    {
        std::lock_guard<std::mutex> lock(slot.mutex);
        passed = IntervalPassedLocked(slot, intervalMs);
    }
    if (!passed) {
        QueueQryLimit(session, {code, account, requestID, localOrderID, zphOrderID, extra});
    }
    return !passed;
}

CurrencyPairSlot& ExchangeRateSlot() {
    static CurrencyPairSlot slot;
    return slot;
}

}  // namespace TALVOAPI
