// Per-instance state of the query interval check: for each throttled query kind
// the steady-clock time of the last accepted query (µs) and, for some, the key it carried.
// Request threads of any number share a slot: its mutex guards the time and the
// key together, so a key test, the interval test and the store are one step.
#pragma once

#include <mutex>

namespace TALVOAPI {

struct QuerySlot {
    std::mutex mutex;
    double lastTime = 0.0;  // guarded by mutex
};

template <unsigned W>
struct KeyedQuerySlot : QuerySlot {
    char lastKey[W] = {};  // guarded by mutex
    int lastType = 0;      // guarded by mutex; the orders' and trades' instrumentType
};

// The exchange-rate query's slot: one for the whole library, with the last pair.
struct CurrencyPairSlot : QuerySlot {
    char lastFrom[32] = {};  // guarded by mutex
    char lastTo[32] = {};    // guarded by mutex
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
