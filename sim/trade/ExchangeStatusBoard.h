// The trading status of each exchange of the simulated venue: what the status query (1005)
// answers and what a change pushes (1006) to every session. Changes come from the
// command line's schedule (a timer thread of its own) or from a control command. Any
// thread; one mutex.
#pragma once

#include <condition_variable>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "sim/trade/ReferenceData.h"

namespace talvo::sim {

class TradeFront;

class ExchangeStatusBoard {
  public:
    explicit ExchangeStatusBoard(int initialStatus) : initial_(initialStatus) {}
    ~ExchangeStatusBoard() { stopSchedule(); }

    int status(const std::string& exchange) const;
    // Records the change and pushes its 1006 line to every open session of the front.
    void change(TradeFront& front, const SimStatusChange& change);
    // Runs the schedule's changes at their times from now (a previous schedule ends first).
    void startSchedule(TradeFront& front, std::vector<SimStatusChange> schedule);
    void stopSchedule();

  private:
    int initial_;
    mutable std::mutex mutex_;
    std::map<std::string, int> statuses_;
    std::condition_variable stop_;
    bool stopping_ = false;
    std::thread timer_;
};

// The 1006 line of a change (with "\r\n"); enterTime is the local time.
std::string exchangeStatusLine(const SimStatusChange& change);

}  // namespace talvo::sim
