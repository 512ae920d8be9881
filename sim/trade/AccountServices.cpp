// The venue's bill, notice and account-maintenance state (see AccountServices.h).
#include "sim/trade/AccountServices.h"

#include "sim/trade/VenueConfig.h"

namespace talvo::sim {

namespace {

// The cap for both a configured bill and a generated one.
constexpr size_t kBillMax = 1023;

// A bill of about 1,000 characters: long enough that its answer line spans two receive reads.
std::string generatedBill(const std::string& account, const std::string& date) {
    // The header names the account and date. The section texts are fixed, so two accounts' bills
    // differ only in the header.
    std::string text = "Settlement bill of account " + account + " for " + date + ".";
    static const char* const kSections[] = {
        " Capital: balance brought forward, deposits and withdrawals of the day, realised and"
        " floating profit and loss, fees, margin in use and cash available.",
        " Trades: every fill of the day with instrument, side, open or close, price, quantity,"
        " turnover and fee.",
        " Positions: open long and short positions per instrument with their settlement price"
        " and margin.",
        " Transfers: bank-futures transfers of the day with serial number, direction and"
        " amount.",
        " Please check this bill and confirm it before the next trading day; questions go to"
        " the broker's settlement desk.",
    };
    // One pass appends all five sections and so adds several hundred characters. The text
    // therefore overshoots 950, and substr cuts it to kBillMax.
    while (text.size() < 950) {
        for (const char* section : kSections) text += section;
    }
    return text.substr(0, kBillMax);
}

}  // namespace

// Separators are replaced before the cut, so the result never holds "|", CR or LF. A max of 0
// gives an empty string.
std::string lineSafeText(std::string text, size_t max) {
    for (char& c : text) {
        if (c == '|' || c == '\r' || c == '\n') c = ' ';
    }
    if (text.size() > max) text.resize(max);
    return text;
}

// A configured bill is cleaned once here. An empty one stays empty, which makes bill() generate a
// text on each call.
AccountServices::AccountServices(const AccountServiceConfig& config)
    : billText_(lineSafeText(config.billText, kBillMax)),
      notices_(config.notices),
      equityMode_(config.equityMode) {}

// Configured text wins over both arguments, so every account and date gets the same bill. Only a
// generated bill carries the account and the date.
std::string AccountServices::bill(const std::string& account, const std::string& date) const {
    std::lock_guard<std::mutex> lock(mutex_);
    if (!billText_.empty()) return billText_;
    return generatedBill(account, date.empty() ? localDateText() : date);
}

void AccountServices::setBillText(std::string text) {
    std::lock_guard<std::mutex> lock(mutex_);
    billText_ = lineSafeText(std::move(text), kBillMax);
}

// The date and time are taken before the lock. Each account keeps one entry: a later confirmation
// replaces the earlier one in place, found by a linear search.
AccountServices::Confirmation AccountServices::confirmBill(const std::string& account,
                                                           const std::string& date, int flag) {
    Confirmation c{date.empty() ? localDateText() : date, localTimeText(), flag};
    std::lock_guard<std::mutex> lock(mutex_);
    for (auto& entry : confirmations_) {
        if (entry.first == account) {
            entry.second = c;
            return c;
        }
    }
    confirmations_.emplace_back(account, c);
    return c;
}

std::optional<AccountServices::Confirmation> AccountServices::confirmation(
    const std::string& account) const {
    std::lock_guard<std::mutex> lock(mutex_);
    for (const auto& entry : confirmations_) {
        if (entry.first == account) return entry.second;
    }
    return std::nullopt;
}

// A copy, taken under the lock, so callers can iterate it while notices are being added.
std::vector<SimNotice> AccountServices::notices() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return notices_;
}

void AccountServices::addNotice(const SimNotice& notice) {
    std::lock_guard<std::mutex> lock(mutex_);
    notices_.push_back(notice);
}

int AccountServices::equityMode() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return equityMode_;
}

// Duplicates are kept, in the order of confirmation.
void AccountServices::confirmProduct(const std::string& productID, const std::string& vendorID) {
    std::lock_guard<std::mutex> lock(mutex_);
    products_.emplace_back(productID, vendorID);
}

std::vector<std::pair<std::string, std::string>> AccountServices::products() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return products_;
}

}  // namespace talvo::sim
