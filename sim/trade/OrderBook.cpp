// Price-time priority book of one instrument (see OrderBook.h).
#include "sim/trade/OrderBook.h"

#include <algorithm>

namespace talvo::sim {
namespace {

// The level is looked up by price, and the order is then found by a linear search of that level's
// queue. When the queue becomes empty, the level is erased. This keeps the first level of the map
// always holding orders, which bestCrossing needs because it reads front() of that level. The
// function returns false when the price has no level, or when the order is not at that price.
template <class Levels>
bool removeFrom(Levels& levels, long priceTicks, long orderNumber) {
    auto level = levels.find(priceTicks);
    if (level == levels.end()) return false;
    auto& queue = level->second;
    auto it = std::find(queue.begin(), queue.end(), orderNumber);
    if (it == queue.end()) return false;
    queue.erase(it);
    if (queue.empty()) levels.erase(level);
    return true;
}

// Adds up the queue sizes over all levels, so the cost grows with the number of levels.
template <class Levels>
size_t countOf(const Levels& levels) {
    size_t n = 0;
    for (const auto& level : levels) n += level.second.size();
    return n;
}

}  // namespace

// operator[] creates the level if it is missing. push_back puts the order behind the orders
// already at that price, which gives time priority.
void OrderBook::add(Side side, long priceTicks, long orderNumber) {
    if (side == Side::Buy) {
        bids_[priceTicks].push_back(orderNumber);
    } else {
        asks_[priceTicks].push_back(orderNumber);
    }
}

bool OrderBook::remove(Side side, long priceTicks, long orderNumber) {
    return side == Side::Buy ? removeFrom(bids_, priceTicks, orderNumber)
                             : removeFrom(asks_, priceTicks, orderNumber);
}

// Each map's first level is its best price. For example, with asks at 100 and 101, a buy limited
// at 100 gets the first order at 100, and a buy limited at 99 gets nullopt. An equal price counts
// as crossing.
std::optional<long> OrderBook::bestCrossing(Side side, long limitTicks) const {
    if (side == Side::Buy) {
        if (asks_.empty() || asks_.begin()->first > limitTicks) return std::nullopt;
        return asks_.begin()->second.front();
    }
    if (bids_.empty() || bids_.begin()->first < limitTicks) return std::nullopt;
    return bids_.begin()->second.front();
}

size_t OrderBook::orderCount(Side side) const {
    return side == Side::Buy ? countOf(bids_) : countOf(asks_);
}

// Copies the order numbers out, so changes to the book afterwards do not touch the result. An n of
// 0 gives an empty vector.
std::vector<std::pair<long, std::vector<long>>> OrderBook::levels(Side side, size_t n) const {
    std::vector<std::pair<long, std::vector<long>>> out;
    auto take = [&](const auto& book) {
        for (const auto& [ticks, orders] : book) {
            if (out.size() == n) break;
            out.emplace_back(ticks, std::vector<long>(orders.begin(), orders.end()));
        }
    };
    if (side == Side::Buy) {
        take(bids_);
    } else {
        take(asks_);
    }
    return out;
}

}  // namespace talvo::sim
