// The minimum interval between two queries of one kind. A rejected query is
// answered locally with FAST_RATE_QRY through its own callback. Any request
// thread; each slot is locked for the whole test-and-store.
#pragma once

#include "trader/requests/QueryThrottleState.h"

namespace TALVOAPI {

class CSessionHandle;

// What the FAST_RATE_QRY line of a limited query carries.
struct QryLimitLine {
    int code;
    const char* account;
    long requestID;
    long localOrderID;
    long zphOrderID;
    const char* extra;
};

// True when the query comes too soon after the slot's last accepted one (a
// FAST_RATE_QRY line has then been queued); otherwise records now and returns false.
bool IsQryLimit(CSessionHandle& session, QuerySlot& slot, int code, const char* account,
                long requestID, long localOrderID, long zphOrderID, const char* extra,
                int intervalMs);

// With the slot's mutex held: false when the interval since the last accepted
// query has not passed; otherwise stores now and returns true.
bool IntervalPassedLocked(QuerySlot& slot, int intervalMs);

// Queues the FAST_RATE_QRY line of a limited query.
void QueueQryLimit(CSessionHandle& session, const QryLimitLine& line);

// A keyed throttle as one step under the slot's lock: `timed(slot)` says whether
// this query is subject to the interval (by the stored key); a query that is not
// limited then `store(slot)`s its key. True when limited (the line is queued).
template <class Slot, class Timed, class Store>
bool IsKeyedQryLimit(CSessionHandle& session, Slot& slot, int intervalMs, const QryLimitLine& line,
                     Timed timed, Store store) {
    bool limited = false;
    {
        std::lock_guard<std::mutex> lock(slot.mutex);
        limited = timed(static_cast<const Slot&>(slot)) && !IntervalPassedLocked(slot, intervalMs);
        if (!limited) store(slot);
    }
    if (limited) QueueQryLimit(session, line);
    return limited;
}

// The library-wide slot of the exchange-rate query.
CurrencyPairSlot& ExchangeRateSlot();

// The steady clock in microseconds, as the throttles count them: a wall clock stepped back
// must not hold every query kind back until it catches up.
double NowMicros();

}  // namespace TALVOAPI
