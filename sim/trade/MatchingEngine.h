// The venue's orders and books: checks an order, matches it against the other side of its
// instrument's book (price-time priority, trades at the resting order's price, orders of all
// accounts meet, including an account's own), rests what is left, and cancels. Every change
// comes back as VenueEvents in the order they happened. Not thread-safe: VenueState's mutex
// guards it.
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
    };
    using LocalKey = std::tuple<std::string, long, long>;  // account, session, localOrderID

    void match(VenueOrder& incoming, OrderBook& book, std::vector<VenueEvent>& events);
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
