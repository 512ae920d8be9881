// What the simulated trade venue shares across sessions: session numbers, the accounts and
// their passwords, the private flows (numbered returns, replay) and the matching engine.
// Operations return the private returns they cause as Deliveries, already encoded; the
// caller sends them in order after its own answer. Any thread; one mutex. The front's io
// thread is the only caller in a running front, so returns leave in the order they happen.
#pragma once

#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>

#include "sim/trade/AccountBook.h"
#include "sim/trade/MatchingEngine.h"
#include "sim/trade/PrivateFlow.h"
#include "sim/trade/QuoteDesk.h"
#include "sim/trade/TradeFrontConfig.h"
#include "sim/trade/TriggerDesk.h"

namespace talvo::sim {

class VenueState {
  public:
    explicit VenueState(const TradeFrontConfig& config);

    // A fresh session number for a login; never repeats within the venue's life.
    long takeSessionNumber();

    // Accounts. IDs are compared after normaliseAccountId.
    enum class PasswordCheck { Ok, UnknownAccount, WrongPassword };
    PasswordCheck checkPassword(const std::string& account, const std::string& password) const;
    void setAccount(const SimAccount& account);  // adds or changes one

    // Login bookkeeping: the session follows the account's private flow and gets the kept
    // returns after topicID (0: all, below 0: none) in `replay`.
    struct LoginGrant {
        long sessionNumber = -1;
        long initLocalOrderID = 1;
        Deliveries replay;
    };
    LoginGrant login(SessionId session, const std::string& account, int topicID);
    void logout(SessionId session);  // also when the connection ends

    // Orders. request.accountID must be padded.
    struct InsertOutcome {
        Refusal refusal;
        VenueOrder order;  // as accepted
        Deliveries returns;
        std::vector<VenueTrade> trades;  // the trades it caused, in order (one per match)
    };
    InsertOutcome insertOrder(const TALVOInsertOrderField& request, long sessionNumber);
    struct CancelOutcome {
        std::optional<VenueOrder> order;  // found (working or finished)
        bool cancelled = false;
        Deliveries returns;
    };
    CancelOutcome cancelOrder(const CancelKey& key);
    struct CancelAllOutcome {
        Refusal refusal;  // INVAL_EXCHG for an exchange the venue does not list
        int cancelledCount = 0;
        Deliveries returns;
    };
    CancelAllOutcome cancelAll(const std::string& account, const std::string& exchange);

    // A replayed snapshot of an instrument: its best bid and ask (with their volumes) become
    // the market outside the venue that orders meet (MatchingEngine::followMarket), its last
    // price the instrument's last price; the returns and trades of the resting orders it
    // reaches. Condition orders count the trades.
    struct MarketOutcome {
        Deliveries returns;
        std::vector<VenueTrade> trades;
    };
    MarketOutcome followMarket(const TALVODepthMarketDataField& snapshot);

    // Market-maker quotes (VenueQuotes.cpp). request.accountID must be padded. A quote rests
    // as a bid and an ask; its legs trade like orders and are reported as 121/122/123.
    struct QuoteOutcome {
        Refusal refusal;
        VenueQuote quote;
        Deliveries returns;
        std::vector<VenueTrade> trades;
    };
    QuoteOutcome insertQuote(const TALVOQuoteInsertField& request, long sessionNumber);
    struct QuoteCancelOutcome {
        std::optional<VenueQuote> quote;  // found
        bool cancelled = false;           // a leg was working and is now cancelled
        Deliveries returns;
    };
    QuoteCancelOutcome cancelQuote(const CancelKey& key);
    // The account's quotes, oldest first.
    std::vector<VenueQuote> quotesOf(const std::string& account) const;

    // Price-triggered condition orders (VenueTriggers.cpp); see TriggerDesk.h for the values.
    struct TriggerOutcome {
        Refusal refusal;
        VenueTrigger trigger;
        Deliveries returns;  // the 131 of the accepted condition order
    };
    TriggerOutcome insertTrigger(const TALVOPricesTriggerField& request, long sessionNumber);
    struct TriggerCancelOutcome {
        std::optional<VenueTrigger> trigger;  // found
        bool cancelled = false;               // it was waiting and is now cancelled
        Deliveries returns;
    };
    TriggerCancelOutcome cancelTrigger(const std::string& account, long number, long localOrderID,
                                       long sessionNumber);
    std::vector<VenueTrigger> triggersOf(const std::string& account, long number) const;
    long takeConditionNumber();

    // A private return of the account built by `encode` from its topic ID (tests publish
    // their own returns through this).
    Deliveries publish(const std::string& account,
                       const std::function<std::string(int topic)>& encode);
    int lastTopic(const std::string& account) const;
    std::optional<VenueOrder> order(long zphOrderID) const;

    // The instrument's book, up to `levels` prices a side (nullopt: not listed).
    std::optional<MatchingEngine::Depth> depth(const std::string& instrument, size_t levels) const;

    // The accounts' cash, positions, orders and trades; follows every order event.
    AccountBook& accounts() { return accounts_; }
    const AccountBook& accounts() const { return accounts_; }

  private:
    Deliveries publishLocked(const std::vector<VenueEvent>& events);
    // Counts each trade (trades[i] on instrument) against the waiting condition orders and
    // places those it fires, adding their returns to out and their trades to trades.
    void fireTriggersLocked(const std::string& instrument, std::vector<VenueTrade>& trades,
                            Deliveries& out);

    mutable std::mutex mutex_;
    long nextSessionNumber_;
    std::map<std::string, std::string> passwords_;  // by padded account ID
    PrivateFlow flow_;
    MatchingEngine engine_;
    AccountBook accounts_;
    QuoteDesk quotes_;
    TriggerDesk triggers_;
};

}  // namespace talvo::sim
