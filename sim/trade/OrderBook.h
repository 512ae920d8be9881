// One instrument's limit order book: price levels of order numbers, best price first and
// first come first served within a level. It holds numbers only; the matching engine keeps
// the orders. Not thread-safe: the venue's mutex guards it.
#pragma once

#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <utility>
#include <vector>

#include "sim/trade/VenueOrder.h"

namespace talvo::sim {

class OrderBook {
  public:
    void add(Side side, long priceTicks, long orderNumber);
    bool remove(Side side, long priceTicks, long orderNumber);
    // The first order of the best level on the other side that an incoming order of `side`
    // limited at limitTicks trades with (a buy crosses asks at or below its limit, a sell
    // bids at or above); nullopt when nothing crosses.
    std::optional<long> bestCrossing(Side side, long limitTicks) const;
    size_t orderCount(Side side) const;
    // Up to n levels of one side, best first: price in ticks and the order numbers there.
    std::vector<std::pair<long, std::vector<long>>> levels(Side side, size_t n) const;

  private:
    std::map<long, std::deque<long>, std::greater<long>> bids_;  // highest first
    std::map<long, std::deque<long>> asks_;                      // lowest first
};

}  // namespace talvo::sim
