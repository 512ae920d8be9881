// The subscription filter of the UDP broadcast and multicast modes: changed by the subscription
// operations on program threads (and, in the other modes, by the subscription answers), read by
// the datagram receiver for every snapshot. The spin lock guards the instrument set; the
// exchange bits are an atomic int, read without it.
#pragma once

#include <atomic>
#include <set>

#include "mdapi/global/ByteArrayEx.h"
#include "mdapi/global/SpinLock.h"

namespace TALVOAPI {

// Entries longer than this are answered but never enter the filter.
constexpr unsigned kFilterEntryMaxChars = 60;

class SubscriptionFilter {
  public:
    SubscriptionFilter() = default;
    SubscriptionFilter(const SubscriptionFilter&) = delete;
    SubscriptionFilter& operator=(const SubscriptionFilter&) = delete;

    // Applies one entry (non-null, non-empty, at most 60 characters): "*" sets or clears
    // everything, an exchange name its bit, an "ASP " entry nothing (combined instruments are
    // not filtered here), anything else adds or removes the instrument. Returns true for "*":
    // the caller looks at no further entry.
    bool apply(const char* entry, bool subscribe);
    // True when a snapshot of this exchange and instrument is subscribed: everything, its
    // exchange, or the instrument itself. Before any subscription nothing passes.
    bool passes(const char* exchangeID, const char* instrumentID);
    // Empties the filter (a local logout).
    void clear();

    // The answers' changes: everything subscribed, nothing, one exchange less.
    void subscribeEverything();
    void dropEverything();
    void dropExchange(const char* exchangeID);

  private:
    std::atomic<int> exchanges_{0};           // exchange bits; 1: everything
    std::set<BYTEARRAYEx<256>> instruments_;  // lock_
    SpinLock lock_;
};

}  // namespace TALVOAPI
