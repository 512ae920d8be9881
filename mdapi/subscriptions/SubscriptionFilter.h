// The subscription filter of the UDP broadcast and multicast modes, kept in TALVOGlobal
// (subscribedExchanges, subscribedInstruments): changed by the subscription operations on
// program threads, read by the datagram receiver for every snapshot. The spin lock guards the
// instrument set; the exchange bits are an atomic int.
#pragma once

namespace TALVOAPI {

class TALVOGlobal;

// Entries longer than this are answered but never enter the filter.
constexpr unsigned kFilterEntryMaxChars = 60;

// Applies one entry (non-null, non-empty, at most 60 characters) to the filter: "*" sets or
// clears everything, an exchange name its bit, an "ASP " entry nothing (combined instruments
// are not filtered here), anything else adds or removes the instrument. Returns true for "*":
// the caller looks at no further entry.
bool ApplyFilterEntry(TALVOGlobal* global, const char* entry, bool subscribe);

// True when a snapshot of this exchange and instrument is subscribed: everything, its
// exchange, or the instrument itself. Before any subscription nothing passes.
bool SubscriptionFilterPasses(TALVOGlobal* global, const char* exchangeID,
                              const char* instrumentID);

// Empties the filter (a local logout).
void ClearSubscriptionFilter(TALVOGlobal* global);

}  // namespace TALVOAPI
