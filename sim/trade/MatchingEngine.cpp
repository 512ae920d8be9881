// Orders, matching and cancellation of the simulated venue (see MatchingEngine.h).
#include "sim/trade/MatchingEngine.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "common/ErrorCatalogue.h"

namespace talvo::sim {
namespace {

// The price in whole ticks; nullopt when it is not positive or not a multiple of the tick.
std::optional<long> priceInTicks(double price, double tick) {
    // The negated comparisons also reject NaN.
    if (!(price > 0.0) || !(tick > 0.0) || !std::isfinite(price)) return std::nullopt;
    // Example with a tick of 0.2: 3500.2 gives 17501 ticks, and 17501 x 0.2 is within 2e-7 of the
    // price, so it is accepted. 3500.3 rounds to 17502 ticks, or 3500.4, which is 0.1 away, so it
    // is refused.
    double ticks = std::round(price / tick);
    if (ticks < 1.0 || ticks > 1e15) return std::nullopt;
    // Prices travel with four decimals; allow for the rounding of a decimal tick like 0.2.
    if (std::fabs(ticks * tick - price) > std::max(tick * 1e-6, 1e-9)) return std::nullopt;
    return static_cast<long>(ticks);
}

short statusAfterFill(const VenueOrder& order) {
    return order.remaining() == 0 ? order_status::kFilled : order_status::kPartlyFilled;
}

}  // namespace

// Order numbers start at firstOrderNumber, or at 1 when it is not positive, so 0 is never given
// out. A repeated instrument ID keeps the later instrument.
MatchingEngine::MatchingEngine(const std::vector<SimInstrument>& instruments, long firstOrderNumber)
    : nextOrderNumber_(firstOrderNumber > 0 ? firstOrderNumber : 1) {
    for (const SimInstrument& instrument : instruments) {
        listings_[instrument.instrument].instrument = instrument;
    }
}

// The order of the checks decides which refusal is reported when several apply. IDs are read up to
// 64 and 13 characters without needing a terminator. Only positive local IDs are checked for
// duplicates, per account and session.
Refusal MatchingEngine::check(const TALVOInsertOrderField& request, long sessionNumber) const {
    std::string instrumentID(request.instrumentID, strnlen(request.instrumentID, 64));
    auto listing = listings_.find(instrumentID);
    if (listing == listings_.end()) return {&TALVOAPI::INVAL_CONTRACT, ""};
    if (request.orderAmount <= 0) return {&TALVOAPI::INVAL_INSERT_AMOUNT, ""};
    if (!priceInTicks(request.insertPrice, listing->second.instrument.tick)) {
        return {&TALVOAPI::INVAL_PRICE, "insertPrice"};
    }
    if (request.buySellType != 1 && request.buySellType != 2) {
        return {&TALVOAPI::INVAL_BS_FLAG, ""};
    }
    std::string account(request.accountID, strnlen(request.accountID, 13));
    if (request.localOrderID > 0 &&
        byLocalID_.count(LocalKey{account, sessionNumber, request.localOrderID}) != 0) {
        return {&TALVOAPI::DUP_LOCAL_ID, ""};
    }
    return {};
}

// The local ID is registered before matching, so a repeat is refused even once this order is
// filled. The first Status event and result.order carry the order as it was before any fill.
MatchingEngine::InsertResult MatchingEngine::insert(const TALVOInsertOrderField& request,
                                                    long sessionNumber, long extZphOrderID) {
    InsertResult result;
    result.refusal = check(request, sessionNumber);
    if (result.refusal) return result;
    auto listing =
        listings_.find(std::string(request.instrumentID, strnlen(request.instrumentID, 64)));
    auto ticks = priceInTicks(request.insertPrice, listing->second.instrument.tick);
    std::string account(request.accountID, strnlen(request.accountID, 13));
    LocalKey localKey{account, sessionNumber, request.localOrderID};

    VenueOrder order;
    order.request = request;
    order.zphOrderID = nextOrderNumber_++;
    order.sessionNumber = sessionNumber;
    order.exchangeID = listing->second.instrument.exchange;
    order.priceTicks = *ticks;
    order.insertTime = localTimeText();
    order.extZphOrderID = extZphOrderID;
    if (request.localOrderID > 0) {
        byLocalID_[localKey] = order.zphOrderID;
        long& highest = highestLocalID_[account];
        highest = std::max(highest, request.localOrderID);
    }
    result.order = order;
    result.events.push_back({VenueEventKind::Status, order, {}});

    // The order enters orders_ and the book only after matching, so it can never be found as its
    // own resting counterpart.
    match(order, listing->second, result.events);
    if (order.remaining() > 0)
        listing->second.book.add(order.side(), order.priceTicks, order.zphOrderID);
    orders_[order.zphOrderID] = order;
    return result;
}

// In each round, the market side is taken when no resting order crosses or when its price is
// better by more than the slack; otherwise the resting order trades. Example: a buy at 3502 with a
// resting ask at 3501 and a market ask at 3500 fills from the market first. Each market fill
// lowers the recorded volume, so the market stops qualifying once its volume is used up.
void MatchingEngine::match(VenueOrder& incoming, Listing& listing,
                           std::vector<VenueEvent>& events) {
    OrderBook& book = listing.book;
    while (incoming.remaining() > 0) {
        auto restingNumber = book.bestCrossing(incoming.side(), incoming.priceTicks);
        const MarketSide market = marketSideFor(listing, incoming);
        if (market.volume != nullptr &&
            (!restingNumber ||
             marketFirst(market.price, orders_.at(*restingNumber).request.insertPrice,
                         incoming.side(), listing.instrument.tick))) {
            fillFromMarket(incoming, market.price, *market.volume, events);
            continue;
        }
        if (!restingNumber) return;
        VenueOrder& resting = orders_.at(*restingNumber);
        VenueTrade trade;
        trade.matchID = std::to_string(nextMatchNumber_++);
        // The trade is at the resting order's price, so an incoming order priced through the book
        // gets the better price.
        trade.price = resting.request.insertPrice;
        trade.amount = std::min(incoming.remaining(), resting.remaining());
        trade.time = localTimeText();

        resting.filled += trade.amount;
        resting.status = statusAfterFill(resting);
        if (resting.remaining() == 0)
            book.remove(resting.side(), resting.priceTicks, resting.zphOrderID);
        incoming.filled += trade.amount;
        incoming.status = statusAfterFill(incoming);

        // The resting side first: its trade happened against a book the market could see.
        events.push_back({VenueEventKind::Trade, resting, trade});
        events.push_back({VenueEventKind::Status, resting, {}});
        events.push_back({VenueEventKind::Trade, incoming, trade});
        events.push_back({VenueEventKind::Status, incoming, {}});
    }
}

// cancelled records what was still open, so filled plus cancelled equals the order amount.
void MatchingEngine::cancelWorking(VenueOrder& order, std::vector<VenueEvent>& events) {
    auto listing = listings_.find(order.request.instrumentID);
    if (listing != listings_.end()) {
        listing->second.book.remove(order.side(), order.priceTicks, order.zphOrderID);
    }
    order.cancelled = order.remaining();
    order.status = order_status::kCancelled;
    events.push_back({VenueEventKind::Cancelled, order, {}});
}

// The keys are tried in order: venue number, then system ID, then local ID. A system ID with any
// non-digit becomes 0, which was never given out, so the lookup finds nothing.
VenueOrder* MatchingEngine::find(const CancelKey& key) {
    long number = 0;
    if (key.zphOrderID > 0) {
        number = key.zphOrderID;
    } else if (!key.orderSysID.empty()) {
        char* end = nullptr;
        number = std::strtol(key.orderSysID.c_str(), &end, 10);
        if (end == nullptr || *end != '\0') number = 0;
    } else if (key.localOrderID > 0) {
        auto it = byLocalID_.find(LocalKey{key.account, key.sessionNumber, key.localOrderID});
        if (it != byLocalID_.end()) number = it->second;
    }
    auto it = orders_.find(number);
    // Another account's order is as unknown as a number never given out.
    if (it == orders_.end() || key.account != it->second.request.accountID) return nullptr;
    return &it->second;
}

// An unknown order gives an empty result. A known order that is no longer working is returned with
// cancelled false and no events.
MatchingEngine::CancelResult MatchingEngine::cancel(const CancelKey& key) {
    CancelResult result;
    VenueOrder* order = find(key);
    if (order == nullptr) return result;
    if (order->working()) {
        cancelWorking(*order, result.events);
        result.cancelled = true;
    }
    result.order = *order;
    return result;
}

// The numbers are collected before anything is cancelled, so the orders are not changed during the
// scan. Sorting by number cancels them in order of entry. An empty exchange cancels every
// exchange.
std::vector<VenueEvent> MatchingEngine::cancelAll(const std::string& account,
                                                  const std::string& exchange) {
    std::vector<long> numbers;
    for (const auto& [number, order] : orders_) {
        if (order.working() && account == order.request.accountID &&
            (exchange.empty() || exchange == order.exchangeID)) {
            numbers.push_back(number);
        }
    }
    std::sort(numbers.begin(), numbers.end());  // oldest first
    std::vector<VenueEvent> events;
    for (long number : numbers) cancelWorking(orders_.at(number), events);
    return events;
}

bool MatchingEngine::knowsExchange(const std::string& exchange) const {
    return std::any_of(listings_.begin(), listings_.end(),
                       [&](const auto& l) { return l.second.instrument.exchange == exchange; });
}

// The count spans all sessions of the account, so the suggestion is one above the highest local ID
// it has used anywhere.
long MatchingEngine::nextLocalOrderID(const std::string& account) const {
    auto it = highestLocalID_.find(account);
    return it == highestLocalID_.end() ? 1 : it->second + 1;
}

std::optional<VenueOrder> MatchingEngine::order(long zphOrderID) const {
    auto it = orders_.find(zphOrderID);
    if (it == orders_.end()) return std::nullopt;
    return it->second;
}

// Each level's price is its tick count times the tick. Its volume is the sum of the remaining
// volumes of the orders queued there.
std::optional<MatchingEngine::Depth> MatchingEngine::depth(const std::string& instrument,
                                                           size_t levels) const {
    auto it = listings_.find(instrument);
    if (it == listings_.end()) return std::nullopt;
    const double tick = it->second.instrument.tick;
    Depth out;
    for (Side side : {Side::Buy, Side::Sell}) {
        auto& list = side == Side::Buy ? out.bids : out.asks;
        for (const auto& [ticks, numbers] : it->second.book.levels(side, levels)) {
            DepthLevel level{static_cast<double>(ticks) * tick, 0};
            for (long n : numbers) {
                auto o = orders_.find(n);
                if (o != orders_.end()) level.volume += o->second.remaining();
            }
            list.push_back(level);
        }
    }
    return out;
}

}  // namespace talvo::sim
