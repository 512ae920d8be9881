// The UDP modes' subscription filter (see SubscriptionFilter.h).
#include "mdapi/subscriptions/SubscriptionFilter.h"

#include <cstring>

#include "mdapi/subscriptions/SubscriptionNames.h"

namespace TALVOAPI {

bool SubscriptionFilter::apply(const char* entry, bool subscribe) {
    // The whole method holds the lock, so a "*" clears the bits and the instrument set together
    // with respect to other apply and passes calls.
    SpinLockGuard guard(lock_);
    if (std::strcmp(entry, "*") == 0) {
        // Subscribing "*" leaves only bit 1 set, dropping any exchange bits; unsubscribing clears
        // every bit; the instrument set is emptied either way.
        exchanges_.store(subscribe ? kSubscribeEverything : 0);
        instruments_.clear();
        return true;
    }
    // An exchange name returns false, so the caller goes on to its next entry.
    if (const int bit = APIJysToSubFlag(entry)) {
        if (subscribe) {
            exchanges_.fetch_or(bit);
        } else {
            exchanges_.fetch_and(~bit);
        }
        return false;
    }
    if (std::strstr(entry, "ASP ") != nullptr) return false;  // combined: not a datagram's ID
    if (subscribe) {
        instruments_.insert(BYTEARRAYEx<256>(entry));
    } else {
        instruments_.erase(BYTEARRAYEx<256>(entry));
    }
    return false;
}

bool SubscriptionFilter::passes(const char* exchangeID, const char* instrumentID) {
    // Bit 1 ("*") passes everything, also when exchange bits were added after it.
    const int exchanges = exchanges_.load(std::memory_order_relaxed);
    // The exchange bits are read without the lock; only the instrument lookup below takes it. E.g.
    // with bits 6 (DCE and SHFE), an SHFE snapshot gives bit 4 and 6 & 4 passes.
    if ((exchanges & kSubscribeEverything) != 0) return true;
    const int bit = APIJysToSubFlag(exchangeID);
    if (bit != 0 && (exchanges & bit) != 0) return true;
    // A null instrument fails once no exchange bit matched.
    if (instrumentID == nullptr) return false;
    const BYTEARRAYEx<256> key(instrumentID);
    SpinLockGuard guard(lock_);
    return instruments_.count(key) != 0;
}

void SubscriptionFilter::clear() {
    SpinLockGuard guard(lock_);
    exchanges_.store(0);
    instruments_.clear();
}

// These three change only the exchange bits, so they take no lock and leave the instrument set as
// it is.
void SubscriptionFilter::subscribeEverything() { exchanges_.store(kSubscribeEverything); }
void SubscriptionFilter::dropEverything() { exchanges_.store(0); }
void SubscriptionFilter::dropExchange(const char* exchangeID) {
    // An unknown name gives bit 0, whose complement is all ones, leaving the bits unchanged.
    exchanges_.fetch_and(~APIJysToSubFlag(exchangeID));
}

}  // namespace TALVOAPI
