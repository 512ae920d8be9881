// Per-instance state of the query interval check: for each throttled query kind
// the time of the last accepted query (µs) and, for some, the key it carried.
// Written by request threads without a lock, as the front's limits are only
// approximate under concurrent queries; atomics keep each value whole.
#pragma once

#include <atomic>

namespace TALVOAPI {

struct QuerySlot {
    std::atomic<double> lastTime{0.0};
};

template <unsigned W>
struct KeyedQuerySlot : QuerySlot {
    char lastKey[W] = {};
};

struct CQueryThrottleState {
    KeyedQuerySlot<64> orderInfo;
    KeyedQuerySlot<64> matchInfo;
    KeyedQuerySlot<64> position;  // shared by positions and position details
    KeyedQuerySlot<13> capital;
    KeyedQuerySlot<16> exchangeInstrument;  // shared with arbitrage instruments
    KeyedQuerySlot<64> specifyInstrument;
    KeyedQuerySlot<13> bill;  // bill confirmation, trade codes and bills
    QuerySlot quoteQueries;   // quote requests, quote notices and quote orders
    QuerySlot transferQueries;
    QuerySlot extOrder;
};

}  // namespace TALVOAPI
