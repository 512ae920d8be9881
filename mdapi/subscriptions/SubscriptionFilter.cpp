// The UDP modes' subscription filter (see SubscriptionFilter.h).
#include "mdapi/subscriptions/SubscriptionFilter.h"

#include <cstring>

#include "mdapi/global/TALVOGlobal.h"
#include "mdapi/subscriptions/SubscriptionNames.h"

namespace TALVOAPI {

bool ApplyFilterEntry(TALVOGlobal* global, const char* entry, bool subscribe) {
    SpinLockGuard guard(global->subscriptionLock);
    if (std::strcmp(entry, "*") == 0) {
        global->subscribedExchanges.store(subscribe ? kSubscribeEverything : 0);
        global->subscribedInstruments.clear();
        return true;
    }
    if (const int bit = APIJysToSubFlag(entry)) {
        if (subscribe) {
            global->subscribedExchanges.fetch_or(bit);
        } else {
            global->subscribedExchanges.fetch_and(~bit);
        }
        return false;
    }
    if (std::strstr(entry, "ASP ") != nullptr) return false;  // combined: not a datagram's ID
    if (subscribe) {
        global->subscribedInstruments.insert(BYTEARRAYEx<256>(entry));
    } else {
        global->subscribedInstruments.erase(BYTEARRAYEx<256>(entry));
    }
    return false;
}

bool SubscriptionFilterPasses(TALVOGlobal* global, const char* exchangeID,
                              const char* instrumentID) {
    // Bit 1 ("*") passes everything, also when exchange bits were added after it.
    const int exchanges = global->subscribedExchanges.load(std::memory_order_relaxed);
    if ((exchanges & kSubscribeEverything) != 0) return true;
    const int bit = APIJysToSubFlag(exchangeID);
    if (bit != 0 && (exchanges & bit) != 0) return true;
    if (instrumentID == nullptr) return false;
    const BYTEARRAYEx<256> key(instrumentID);
    SpinLockGuard guard(global->subscriptionLock);
    return global->subscribedInstruments.count(key) != 0;
}

void ClearSubscriptionFilter(TALVOGlobal* global) {
    SpinLockGuard guard(global->subscriptionLock);
    global->subscribedExchanges.store(0);
    global->subscribedInstruments.clear();
}

}  // namespace TALVOAPI
