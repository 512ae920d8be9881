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
#include "sim/trade/TradeFrontConfig.h"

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

    // A private return of the account built by `encode` from its topic ID (tests publish
    // their own returns through this).
    Deliveries publish(const std::string& account,
                       const std::function<std::string(int topic)>& encode);
    int lastTopic(const std::string& account) const;
    std::optional<VenueOrder> order(long zphOrderID) const;

    // The accounts' cash, positions, orders and trades; follows every order event.
    AccountBook& accounts() { return accounts_; }
    const AccountBook& accounts() const { return accounts_; }

  private:
    Deliveries publishLocked(const std::vector<VenueEvent>& events);

    mutable std::mutex mutex_;
    long nextSessionNumber_;
    std::map<std::string, std::string> passwords_;  // by padded account ID
    PrivateFlow flow_;
    MatchingEngine engine_;
    AccountBook accounts_;
};

}  // namespace talvo::sim
