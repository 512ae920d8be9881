// Exchange statuses of the simulated venue (see ExchangeStatusBoard.h).
#include "sim/trade/ExchangeStatusBoard.h"

#include <algorithm>

#include "public/protocol/InstrumentQueryLayouts.h"
#include "public/protocol/MessageCodes.h"
#include "sim/trade/TradeFront.h"
#include "sim/trade/TradeLines.h"

namespace talvo::sim {

// One arbitrage pair and three currency rates, each rate given for one unit of the first currency.
ReferenceData defaultReferenceData() {
    ReferenceData d;
    d.arbitrage.push_back({"DCE", "SP m2605&m2609", "m2605-m2609 spread", 1.0});
    d.rates.push_back({"USD", "CNY", 1.0, 7.1});
    d.rates.push_back({"HKD", "CNY", 1.0, 0.91});
    d.rates.push_back({"CNY", "USD", 1.0, 0.14});
    return d;
}

// enterReason is always 1, and enterTime is the moment the line is built, not the scheduled time.
std::string exchangeStatusLine(const SimStatusChange& change) {
    TALVOExchangeStatusRtnField r{};
    copyText(r.exchangeID, change.exchange);
    copyText(r.instrumentID, change.instrument);
    r.exchangeStatus = change.status;
    copyText(r.enterTime, localTimeText());
    r.enterReason = 1;
    return encodeTradeLine(TALVOAPI::kExchangeStatusReturnLayout,
                           TALVOAPI::trade_code::kExchangeStatusReturn, r);
}

// An exchange that no exchange-wide change has named reports the status given at construction.
int ExchangeStatusBoard::status(const std::string& exchange) const {
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = statuses_.find(exchange);
    return it != statuses_.end() ? it->second : initial_;
}

// Only an exchange-wide change (empty instrument) is recorded. An instrument's change is broadcast
// but leaves status() unchanged. The lock is released before the broadcast.
void ExchangeStatusBoard::change(TradeFront& front, const SimStatusChange& change) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (change.instrument.empty()) statuses_[change.exchange] = change.status;
    }
    std::string line = exchangeStatusLine(change);
    if (line.size() >= 2) line.resize(line.size() - 2);  // broadcastLine adds "\r\n"
    front.broadcastLine(line);
}

// The previous timer thread is joined first, so only one schedule runs. stable_sort keeps changes
// with equal times in their given order. The thread holds front by reference, so the front must
// outlive the schedule.
void ExchangeStatusBoard::startSchedule(TradeFront& front, std::vector<SimStatusChange> schedule) {
    stopSchedule();
    std::stable_sort(schedule.begin(), schedule.end(),
                     [](const auto& a, const auto& b) { return a.after < b.after; });
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = false;
    }
    timer_ = std::thread([this, &front, schedule] {
        const auto start = std::chrono::steady_clock::now();
        for (const SimStatusChange& c : schedule) {
            std::unique_lock<std::mutex> lock(mutex_);
            // Times count from one start, not from the previous change. The wait returns true only
            // when stopping_ is set, and the thread then ends. At the deadline the lock is dropped
            // before change(), which takes the same mutex.
            if (stop_.wait_until(lock, start + c.after, [this] { return stopping_; })) return;
            lock.unlock();
            change(front, c);
        }
    });
}

// Also run by the destructor. joinable() makes a second call, or a call with no schedule,
// harmless.
void ExchangeStatusBoard::stopSchedule() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
    }
    stop_.notify_all();
    if (timer_.joinable()) timer_.join();
}

}  // namespace talvo::sim
