// The minimum interval between two queries of one kind. A rejected query is
// answered locally with FAST_RATE_QRY through its own callback. Any request thread.
#pragma once

#include "trader/requests/QueryThrottleState.h"

namespace TALVOAPI {

class CSessionHandle;

// True when the query comes too soon after the slot's last accepted one (a
// FAST_RATE_QRY line has then been queued); otherwise records now and returns false.
bool IsQryLimit(CSessionHandle& session, QuerySlot& slot, int code, const char* account,
                long requestID, long localOrderID, long zphOrderID, const char* extra,
                int intervalMs);

// Microseconds since the epoch, as the throttles count them.
double NowMicros();

}  // namespace TALVOAPI
