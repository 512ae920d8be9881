// What the simulated venue's account ledger starts from: the starting balance of every
// account and, per instrument, the contract multiplier and the simple margin and fee rates
// that capital and positions are computed with. Plain data and its defaults.
#pragma once

#include <map>
#include <string>

namespace talvo::sim {

struct InstrumentRates {
    double multiplier = 1.0;  // money per price point and lot
    double marginRate = 0.1;  // margin: open price x multiplier x lots x rate
    double feeRate = 0.0001;  // fee of a trade: price x multiplier x lots x rate
};

struct AccountConfig {
    double startingCash = 1000000.0;               // every account's balance at start
    std::map<std::string, InstrumentRates> rates;  // by instrument ID; others: defaults
    std::string currency = "CNY";

    const InstrumentRates& ratesOf(const std::string& instrument) const {
        static const InstrumentRates kDefault;
        auto it = rates.find(instrument);
        return it != rates.end() ? it->second : kDefault;
    }
};

// Rates of the built-in instruments (IF2612, cu2601, m2605, SR605).
AccountConfig defaultAccountConfig();

}  // namespace talvo::sim
