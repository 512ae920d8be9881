// The transfer desk (see TransferDesk.h).
#include "sim/trade/TransferDesk.h"

#include <cmath>

#include "sim/trade/VenueConfig.h"

namespace talvo::sim {

// Each configured link goes through link(), so account IDs are normalised and a repeated (account,
// bankID, bankAccount) keeps only its last entry.
TransferDesk::TransferDesk(std::vector<SimBankLink> links, double startingCash, CashMover mover)
    : startingCash_(startingCash), mover_(std::move(mover)) {
    for (const SimBankLink& l : links) link(l);
}

void TransferDesk::setCashMover(CashMover mover) {
    std::lock_guard<std::mutex> lock(mutex_);
    mover_ = std::move(mover);
}

// The account ID is replaced only when normalisation yields a value; otherwise it is kept as
// given. A matching link is overwritten in place, keeping its position in the list.
void TransferDesk::link(const SimBankLink& given) {
    SimBankLink l = given;
    if (auto id = normaliseAccountId(l.account)) l.account = *id;
    std::lock_guard<std::mutex> lock(mutex_);
    for (SimBankLink& old : links_) {
        if (old.account == l.account && old.bankID == l.bankID &&
            old.bankAccount == l.bankAccount) {
            old = l;
            return;
        }
    }
    links_.push_back(l);
}

std::vector<SimBankLink> TransferDesk::banks(const std::string& account,
                                             const std::string& bankID) const {
    std::lock_guard<std::mutex> lock(mutex_);
    std::vector<SimBankLink> out;
    for (const SimBankLink& l : links_) {
        if (l.account != account || (!bankID.empty() && l.bankID != bankID)) continue;
        out.push_back(l);
        // The password is blanked on the returned copy only; the stored link keeps it for
        // transfer() to check.
        out.back().bankPassword.clear();
    }
    return out;
}

// The caller must hold mutex_, and the injected mover runs under that lock. In the desk's own
// ledger, an account's first move creates its entry: with startingCash 1000, a delta of -300
// stores 700, while -1200 is refused and stores nothing.
bool TransferDesk::moveLocked(const std::string& account, double delta) {
    if (mover_) return mover_(account, delta);
    for (auto& entry : ownCash_) {
        if (entry.first != account) continue;
        if (entry.second + delta < 0) return false;
        entry.second += delta;
        return true;
    }
    if (startingCash_ + delta < 0) return false;
    ownCash_.emplace_back(account, startingCash_ + delta);
    return true;
}

double TransferDesk::ownCash(const std::string& account) const {
    std::lock_guard<std::mutex> lock(mutex_);
    for (const auto& entry : ownCash_) {
        if (entry.first == account) return entry.second;
    }
    return startingCash_;
}

TransferDesk::Outcome TransferDesk::transfer(const Order& order) {
    Outcome out;
    if (order.direction != 1 && order.direction != 2) {
        out.refusal = Refusal::BadDirection;
        return out;
    }
    // The test !(amount > 0) also rejects NaN, and isfinite rejects infinity. Both checks run
    // before the lock is taken.
    if (!(order.amount > 0) || !std::isfinite(order.amount)) {
        out.refusal = Refusal::BadAmount;
        return out;
    }
    std::lock_guard<std::mutex> lock(mutex_);
    const SimBankLink* found = nullptr;
    // The loop does not break, so if several links matched, the last one would be used.
    for (const SimBankLink& l : links_) {
        if (l.account == order.account && l.bankID == order.bankID &&
            l.bankAccount == order.bankAccount) {
            found = &l;
        }
    }
    if (found == nullptr) {
        out.refusal = Refusal::UnknownBank;
        return out;
    }
    if (found->bankPassword != order.bankPassword) {
        out.refusal = Refusal::WrongBankPassword;
        return out;
    }
    // Direction 1 credits the futures account, and direction 2 debits it.
    double delta = order.direction == 1 ? order.amount : -order.amount;
    if (!moveLocked(order.account, delta)) {
        out.refusal = Refusal::NoFunds;
        return out;
    }
    Record r;
    // A serial is drawn only after the cash has moved, so refused transfers use up no serial
    // numbers.
    r.serial = nextSerial_++;
    r.account = order.account;
    r.bankID = order.bankID;
    r.bankAccount = order.bankAccount;
    // An empty currency in the order falls back to the linked bank's currency.
    r.currency = order.currency.empty() ? found->currency : order.currency;
    r.direction = order.direction;
    r.amount = order.amount;
    r.requestID = order.requestID;
    r.time = localTimeText();
    records_.push_back(r);
    out.record = r;
    return out;
}

std::vector<TransferDesk::Record> TransferDesk::serials(const std::string& account,
                                                        const std::string& bankID,
                                                        const std::string& bankAccount) const {
    std::lock_guard<std::mutex> lock(mutex_);
    std::vector<Record> out;
    for (const Record& r : records_) {
        if (r.account != account) continue;
        if (!bankID.empty() && r.bankID != bankID) continue;
        if (!bankAccount.empty() && r.bankAccount != bankAccount) continue;
        out.push_back(r);
    }
    return out;
}

std::optional<TransferDesk::Record> TransferDesk::repeal(int serial) {
    std::lock_guard<std::mutex> lock(mutex_);
    for (Record& r : records_) {
        if (r.serial != serial) continue;
        // Only a futures-to-bank transfer that is still Done can be repealed. A second repeal of
        // the same serial finds Repealed and returns nullopt.
        if (r.direction != 2 || r.status != Status::Done) return std::nullopt;
        // If the cash mover refuses, the record stays Done and nothing changes.
        if (!moveLocked(r.account, r.amount)) return std::nullopt;
        r.status = Status::Repealed;
        return r;
    }
    return std::nullopt;
}

}  // namespace talvo::sim
