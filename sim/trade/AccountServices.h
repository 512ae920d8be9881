// The simulated venue's bill, notice and account-maintenance state: the settlement bill text,
// bill confirmations per account, the trading notices, the equity computation mode and the
// confirmed client products. Any thread; one mutex.
#pragma once

#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "sim/trade/AccountServiceConfig.h"

namespace talvo::sim {

class AccountServices {
  public:
    explicit AccountServices(const AccountServiceConfig& config);

    // The account's settlement bill of a date (empty: the trading day), at most 1,023
    // characters, without "|", CR or LF.
    std::string bill(const std::string& account, const std::string& date) const;
    void setBillText(std::string text);

    struct Confirmation {
        std::string date;
        std::string time;  // HH:MM:SS
        int flag = 0;
    };
    Confirmation confirmBill(const std::string& account, const std::string& date, int flag);
    std::optional<Confirmation> confirmation(const std::string& account) const;

    std::vector<SimNotice> notices() const;
    void addNotice(const SimNotice& notice);

    int equityMode() const;
    void confirmProduct(const std::string& productID, const std::string& vendorID);
    std::vector<std::pair<std::string, std::string>> products() const;

  private:
    mutable std::mutex mutex_;
    std::string billText_;
    std::vector<std::pair<std::string, Confirmation>> confirmations_;
    std::vector<SimNotice> notices_;
    int equityMode_;
    std::vector<std::pair<std::string, std::string>> products_;
};

// Caller text made safe for a line field: "|", CR and LF become blanks, and it is cut to max.
std::string lineSafeText(std::string text, size_t max);

}  // namespace talvo::sim
