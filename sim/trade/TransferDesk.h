// The simulated venue's bank-futures transfer desk: the bank accounts linked to each futures
// account, the day's transfers with their serial numbers, and bank repeals. Money moves through
// an injected cash function (the venue's ledger), so a transfer changes the account's capital.
// Any thread; one mutex. Bank passwords never leave this object.
#pragma once

#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "sim/trade/AccountServiceConfig.h"

namespace talvo::sim {

class TransferDesk {
  public:
    // Moves delta into (or, negative, out of) the account's cash; false, nothing changed, when it
    // would take the cash below 0.
    using CashMover = std::function<bool(const std::string& account, double delta)>;

    enum class Status { Done = 0, Repealed = 1 };
    struct Record {
        int serial = 0;
        std::string account;
        std::string bankID;
        std::string bankAccount;
        std::string currency;
        int direction = 0;  // 1 bank to futures, 2 futures to bank
        double amount = 0;
        Status status = Status::Done;
        long requestID = 0;
        std::string time;  // HH:MM:SS
    };
    struct Order {
        std::string account;  // padded
        std::string bankID;
        std::string bankAccount;
        std::string bankPassword;
        std::string currency;
        int direction = 0;
        double amount = 0;
        long requestID = 0;
    };
    enum class Refusal { None, UnknownBank, WrongBankPassword, BadAmount, NoFunds, BadDirection };
    struct Outcome {
        Refusal refusal = Refusal::None;
        Record record;  // as done (refusal None)
    };

    // Without a cash mover each account starts with startingCash in a ledger of the desk's own.
    TransferDesk(std::vector<SimBankLink> links, double startingCash, CashMover mover = nullptr);

    void setCashMover(CashMover mover);
    void link(const SimBankLink& link);  // adds or replaces (account, bankID, bankAccount)

    // The account's links, only those of bankID when it is not empty (bank passwords blanked).
    std::vector<SimBankLink> banks(const std::string& account, const std::string& bankID) const;
    Outcome transfer(const Order& order);
    // The account's transfers, filtered by bankID and bankAccount when not empty, oldest first.
    std::vector<Record> serials(const std::string& account, const std::string& bankID,
                                const std::string& bankAccount) const;
    // The bank takes back a done futures-to-bank transfer: the money returns to the account.
    // nullopt for an unknown serial, a bank-to-futures transfer or one already repealed.
    std::optional<Record> repeal(int serial);
    // The desk's own ledger (without a cash mover): the account's cash.
    double ownCash(const std::string& account) const;

  private:
    bool moveLocked(const std::string& account, double delta);

    mutable std::mutex mutex_;
    std::vector<SimBankLink> links_;
    std::vector<Record> records_;
    int nextSerial_ = 1;
    double startingCash_;
    CashMover mover_;
    std::vector<std::pair<std::string, double>> ownCash_;
};

}  // namespace talvo::sim
