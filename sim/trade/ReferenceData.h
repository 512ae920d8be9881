// The simulated venue's reference data beyond its instruments: arbitrage (spread)
// instruments, currency exchange rates, the exchanges' trading status at start and a
// schedule of status changes. Plain data and its defaults.
#pragma once

#include <chrono>
#include <string>
#include <vector>

namespace talvo::sim {

struct SimArbitrageInstrument {
    std::string exchange;
    std::string instrument;  // e.g. "SP m2605&m2609"
    std::string name;
    double tick = 1.0;
};

struct SimExchangeRate {
    std::string from;  // at most 3 characters
    std::string to;
    double unit = 1.0;  // units of `from` the rate is quoted for
    double rate = 1.0;
};

// A status change the front pushes (1006) to every session, `after` the front starts.
struct SimStatusChange {
    std::chrono::milliseconds after{0};
    std::string exchange;
    int status = 0;
    std::string instrument;  // empty: the whole exchange
};

struct ReferenceData {
    std::vector<SimArbitrageInstrument> arbitrage;
    std::vector<SimExchangeRate> rates;
    int initialStatus = 2;  // every exchange's status at start (2: continuous trading)
    std::vector<SimStatusChange> statusSchedule;
};

// One DCE spread and the rates USD/CNY, HKD/CNY and CNY/USD.
ReferenceData defaultReferenceData();

}  // namespace talvo::sim
