// The venue's orders and books: checks an order, matches it against the other side of its
// instrument's book (price-time priority, trades at the resting order's price, orders of all
// accounts meet, including an account's own), rests what is left, and cancels. During a
// replay an instrument also has a market outside the venue, the best bid and ask of the last
// replayed snapshot, that orders meet too (MarketMatching.cpp). Every change comes back as
// VenueEvents in the order they happened. Not thread-safe: VenueState's mutex guards it.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <tuple>
#include <unordered_map>
#include <vector>

#include "common/CodeMsgPair.h"
#include "sim/trade/OrderBook.h"
#include "sim/trade/VenueConfig.h"
#include "sim/trade/VenueOrder.h"

namespace talvo::sim {

// Why the venue refused something: a catalogue entry and the argument of its text (the
// member name for INVAL_PRICE). No entry: not refused.
struct Refusal {
    const TALVOAPI::CodeMsgPair* entry = nullptr;
    std::string arg;
    explicit operator bool() const { return entry != nullptr; }
};

// How a cancellation names its order: zphOrderID above 0, else OrderSysID, else
// localOrderID above 0 together with the session number it was placed under.
struct CancelKey {
    std::string account;
    long zphOrderID = 0;
    std::string orderSysID;
    long localOrderID = 0;
    long sessionNumber = -1;
};

// The best bid and ask of a replayed snapshot. A side whose price is not above 0 or whose
// volume is not above 0 is absent.
struct MarketQuote {
    double bid = 0.0;
    double ask = 0.0;
    long bidVolume = 0;
    long askVolume = 0;
};

class MatchingEngine {
  public:
    MatchingEngine(const std::vector<SimInstrument>& instruments, long firstOrderNumber);

    struct InsertResult {
        Refusal refusal;
        VenueOrder order;  // as accepted (before any trade); valid when not refused
        std::vector<VenueEvent> events;
    };
    // request.accountID must already be padded. Refuses an unknown instrument, a quantity
    // of 0 or less, a price of 0 or less or off the tick, a buySellType other than 1 or 2,
    // and a localOrderID (above 0) used before on the same account and session.
    // extZphOrderID: the condition order placing it (0: none), reported in its returns.
    InsertResult insert(const TALVOInsertOrderField& request, long sessionNumber,
                        long extZphOrderID = 0);
    // The refusal insert() would give the request, or none; nothing changes.
    Refusal check(const TALVOInsertOrderField& request, long sessionNumber) const;

    struct CancelResult {
        std::optional<VenueOrder> order;  // the order found (also a finished one)
        bool cancelled = false;           // it was working and is now cancelled
        std::vector<VenueEvent> events;
    };
    CancelResult cancel(const CancelKey& key);
    // Cancels the account's working orders on the exchange (every exchange when empty).
    std::vector<VenueEvent> cancelAll(const std::string& account, const std::string& exchange);

    // The instrument's market from now on (nothing for one the venue does not list). Resting
    // orders it crosses trade at once at their own price, best first, up to its volume: bids
    // at or above its ask, asks at or below its bid. Later orders meet what is left of its
    // volume at its price (see match()). The events of the trades.
    std::vector<VenueEvent> followMarket(const std::string& instrument, const MarketQuote& quote);

    bool knowsExchange(const std::string& exchange) const;
    // One more than the highest localOrderID the account has used (1 for a new account).
    long nextLocalOrderID(const std::string& account) const;
    std::optional<VenueOrder> order(long zphOrderID) const;

    // The instrument's book, up to `levels` prices a side, best first, with the volume left
    // there; nullopt for an instrument the venue does not list.
    struct DepthLevel {
        double price = 0.0;
        long volume = 0;
    };
    struct Depth {
        std::vector<DepthLevel> bids, asks;
    };
    std::optional<Depth> depth(const std::string& instrument, size_t levels) const;

  private:
    struct Listing {
        SimInstrument instrument;
        OrderBook book;
        MarketQuote market;  // the volumes are what is left of the snapshot's
    };
    // The market's side an order reaches: its price and the volume left there.
    struct MarketSide {
        double price = 0.0;
        long* volume = nullptr;  // null: the order does not reach the market
    };
    using LocalKey = std::tuple<std::string, long, long>;  // account, session, localOrderID

    // Meets the incoming order with the resting orders and the market, best price first; at
    // one price the resting orders go first.
    void match(VenueOrder& incoming, Listing& listing, std::vector<VenueEvent>& events);
    static MarketSide marketSideFor(Listing& listing, const VenueOrder& order);
    static bool marketFirst(double marketPrice, double restingPrice, Side side, double tick);
    // One trade of the order with the market at price, up to volume (which it takes).
    void fillFromMarket(VenueOrder& order, double price, long& volume,
                        std::vector<VenueEvent>& events);
    // Resting orders of the other side than incomingSide that an order of that side limited at
    // limitTicks would meet, best first, trade with the market's volume at their own price.
    void sweep(Listing& listing, Side incomingSide, long limitTicks, long& volume,
               std::vector<VenueEvent>& events);
    void cancelWorking(VenueOrder& order, std::vector<VenueEvent>& events);
    VenueOrder* find(const CancelKey& key);

    std::map<std::string, Listing> listings_;  // by instrument ID
    std::unordered_map<long, VenueOrder> orders_;
    std::map<LocalKey, long> byLocalID_;
    std::map<std::string, long> highestLocalID_;
    long nextOrderNumber_;
    long nextMatchNumber_ = 1;
};

}  // namespace talvo::sim
