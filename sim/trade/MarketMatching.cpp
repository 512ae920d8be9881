// The replayed market of the venue's instruments (see MatchingEngine.h): the best bid and ask
// of the last replayed snapshot stand for the market outside the venue. An order that reaches
// them trades at the recorded price, up to the recorded volume; a snapshot that reaches a
// resting order trades it at the order's own price. Only the venue's order is reported: the
// market has no account.
#include <algorithm>
#include <cmath>

#include "sim/trade/MatchingEngine.h"

namespace talvo::sim {
namespace {

bool present(double price, long volume) { return std::isfinite(price) && price > 0 && volume > 0; }

// Recorded prices need not be multiples of the venue's tick; compare with the slack that
// priceInTicks allows.
double slack(double tick) { return std::max(tick * 1e-6, 1e-9); }

long clampedTicks(double ticks) { return static_cast<long>(std::clamp(ticks, -1e15, 1e15)); }

}  // namespace

MatchingEngine::MarketSide MatchingEngine::marketSideFor(Listing& listing,
                                                         const VenueOrder& order) {
    MarketQuote& m = listing.market;
    const double price = order.request.insertPrice;
    const double eps = slack(listing.instrument.tick);
    if (order.side() == Side::Buy) {
        if (present(m.ask, m.askVolume) && price >= m.ask - eps) return {m.ask, &m.askVolume};
    } else if (present(m.bid, m.bidVolume) && price <= m.bid + eps) {
        return {m.bid, &m.bidVolume};
    }
    return {};
}

bool MatchingEngine::marketFirst(double marketPrice, double restingPrice, Side side, double tick) {
    return side == Side::Buy ? marketPrice < restingPrice - slack(tick)
                             : marketPrice > restingPrice + slack(tick);
}

void MatchingEngine::fillFromMarket(VenueOrder& order, double price, long& volume,
                                    std::vector<VenueEvent>& events) {
    VenueTrade trade;
    trade.matchID = std::to_string(nextMatchNumber_++);
    trade.price = price;
    trade.amount = std::min(order.remaining(), volume);
    trade.time = localTimeText();
    volume -= trade.amount;
    order.filled += trade.amount;
    order.status = order.remaining() == 0 ? order_status::kFilled : order_status::kPartlyFilled;
    events.push_back({VenueEventKind::Trade, order, trade});
    events.push_back({VenueEventKind::Status, order, {}});
}

void MatchingEngine::sweep(Listing& listing, Side incomingSide, long limitTicks, long& volume,
                           std::vector<VenueEvent>& events) {
    while (volume > 0) {
        auto number = listing.book.bestCrossing(incomingSide, limitTicks);
        if (!number) return;
        VenueOrder& resting = orders_.at(*number);
        fillFromMarket(resting, resting.request.insertPrice, volume, events);
        if (resting.remaining() == 0) {
            listing.book.remove(resting.side(), resting.priceTicks, resting.zphOrderID);
        }
    }
}

std::vector<VenueEvent> MatchingEngine::followMarket(const std::string& instrument,
                                                     const MarketQuote& quote) {
    std::vector<VenueEvent> events;
    auto it = listings_.find(instrument);
    if (it == listings_.end()) return events;
    Listing& listing = it->second;
    listing.market = quote;
    MarketQuote& m = listing.market;
    const double tick = listing.instrument.tick;
    // The ask meets the bids at or above it as a sell limited at the ask would; the bid, the
    // asks at or below it.
    if (present(m.ask, m.askVolume)) {
        sweep(listing, Side::Sell, clampedTicks(std::ceil(m.ask / tick - 1e-6)), m.askVolume,
              events);
    }
    if (present(m.bid, m.bidVolume)) {
        sweep(listing, Side::Buy, clampedTicks(std::floor(m.bid / tick + 1e-6)), m.bidVolume,
              events);
    }
    return events;
}

}  // namespace talvo::sim
