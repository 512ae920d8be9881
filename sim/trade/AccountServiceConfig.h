// Settings of the simulated venue's account services: the bank accounts linked to each
// futures account, the settlement bill, the trading notices, the equity computation mode and
// the cash of a transfer desk that has no ledger wired in. Plain data and pure helpers.
#pragma once

#include <string>
#include <vector>

namespace talvo::sim {

struct SimBankLink {
    std::string account;       // futures account, twelve characters after normaliseAccountId
    std::string bankID;        // at most 7 characters
    std::string bankAccount;   // at most 40 characters
    std::string bankPassword;  // clear text: kept in memory only, never logged
    std::string currency = "CNY";
};

struct SimNotice {
    short type = 1;
    std::string title;    // at most 255 characters, no "|", CR or LF
    std::string message;  // at most 500 characters are shown, no "|", CR or LF
};

struct AccountServiceConfig {
    std::vector<SimBankLink> bankLinks = defaultBankLinks();
    // The settlement bill of every account; empty: a generated bill of about 1,000 characters.
    std::string billText;
    std::vector<SimNotice> notices = defaultNotices();
    int equityMode = 1;               // the answer to 1081
    double startingCash = 1000000.0;  // per account, for transfers when no ledger is wired in

    static std::vector<SimBankLink> defaultBankLinks();
    static std::vector<SimNotice> defaultNotices();
};

// Account 000000000123 linked to bank "B01", bank account "6222000000000001", bank password
// "654321", currency CNY.
inline std::vector<SimBankLink> AccountServiceConfig::defaultBankLinks() {
    return {SimBankLink{"000000000123", "B01", "6222000000000001", "654321", "CNY"}};
}

inline std::vector<SimNotice> AccountServiceConfig::defaultNotices() {
    return {SimNotice{1, "Trading hours", "The venue trades from 09:00 to 15:00 local time."}};
}

}  // namespace talvo::sim
