// The simulated venue's account ledger: each account's cash (starting balance, transfers,
// realised profit and fees), its open lots and positions marked at the last trade price,
// and its orders and trades of the day, all following the venue's events. Owned by
// VenueState, which feeds it every event; readers (query handlers, bank transfers) may call
// from any thread: one mutex of its own.
#pragma once

#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "sim/trade/AccountConfig.h"
#include "sim/trade/VenueOrder.h"
#include "talvo/TALVOApiStruct.h"

namespace talvo::sim {

class AccountBook {
  public:
    explicit AccountBook(AccountConfig config);

    // Opens the account with the starting balance; an open account stays as it is.
    void openAccount(const std::string& account);
    bool knows(const std::string& account) const;

    // Available cash: equity (balance plus floating profit) less margin. 0 when unknown.
    double cash(const std::string& account) const;
    // Adds delta to the balance (a deposit above 0, a withdrawal below). False, nothing
    // changed, for an unknown account or when available cash would fall below 0.
    bool moveCash(const std::string& account, double delta);

    // Follows a venue event: orders keep their latest state, trades open and close lots.
    void apply(const VenueEvent& event);

    // Views, as the front reports them (request numbers left 0 for the caller).
    TALVOCapitalInfoRtnField capital(const std::string& account) const;
    // One record per instrument and direction with open lots; empty filter: all.
    std::vector<TALVOPositionInfoRtnField> positions(const std::string& account,
                                                     const std::string& instrument) const;
    // One record per open lot, oldest first.
    std::vector<TALVOPositionDetailRtnField> positionDetails(const std::string& account,
                                                             const std::string& instrument) const;

    struct Fill {
        VenueOrder order;  // as it was right after the fill
        VenueTrade trade;
        double fee = 0.0;
    };
    std::vector<VenueOrder> orders(const std::string& account) const;  // by order number
    std::vector<Fill> fills(const std::string& account) const;         // in trade order
    const AccountConfig& config() const { return config_; }
    // Price of the instrument's last trade; 0 before any.
    double lastPrice(const std::string& instrument) const;
    // A last price from outside the venue (a replayed snapshot): open lots are marked at it
    // until the next trade.
    void noteLastPrice(const std::string& instrument, double price);

  private:
    struct Lot {
        std::string exchange;
        std::string instrument;
        Side side = Side::Buy;  // Buy: long lot, Sell: short lot
        double price = 0.0;
        long volume = 0;
        std::string matchID;
        long zphOrderID = 0;
        std::string openDate;
    };
    struct Ledger {
        double balance = 0.0;  // starting balance, transfers, realised profit, less fees
        double fundIn = 0.0;
        double fundOut = 0.0;
        double closeProfit = 0.0;
        double fees = 0.0;
        std::vector<Lot> lots;                        // open lots, oldest first
        std::map<std::string, double> closeProfitBy;  // by instrument and side key
        std::map<long, VenueOrder> orders;
        std::vector<Fill> fills;
    };

    void applyTrade(Ledger& ledger, const VenueEvent& event);
    double floatingLocked(const Ledger& ledger) const;
    double marginLocked(const Ledger& ledger) const;
    double lotFloating(const Lot& lot) const;
    double lotMargin(const Lot& lot) const;
    double availableLocked(const Ledger& ledger) const;

    mutable std::mutex mutex_;
    AccountConfig config_;
    std::map<std::string, Ledger> ledgers_;     // by padded account ID
    std::map<std::string, double> lastPrices_;  // by instrument ID
};

}  // namespace talvo::sim
