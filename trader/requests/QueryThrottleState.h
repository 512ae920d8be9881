// Per-instance state of the query interval check: for each throttled query kind
// the steady-clock time of the last accepted query (µs) and, for some, the key it carried.
// Request threads of any number share a slot: its mutex guards the time and the
// key together, so a key test, the interval test and the store are one step.
#pragma once

#include <map>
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

// The slots of one instance, found by the message code of the query that owns each; queries
// that share a slot (positions and position details, ...) name the owner's code. A slot is
// made on the first query of its kind and lives as long as the instance, so a new throttled
// query needs no entry here. Any request thread.
struct CQueryThrottleState {
  public:
    using Slot = KeyedQuerySlot<64>;  // wide enough for every key a query stores

    Slot& slot(int ownerCode) {
        std::lock_guard<std::mutex> lock(mutex_);
        return slots_[ownerCode];  // std::map: a slot never moves once made
    }

  private:
    std::mutex mutex_;
    std::map<int, Slot> slots_;  // guarded by mutex_
};

}  // namespace TALVOAPI
