// The simulated md front's market data: a seeded random walk of every configured instrument,
// turned into 1015 lines with the library's own market-data layout; trades of the venue move
// an instrument's last price. Used by one thread at a time (the MdFront's feed mutex).
#pragma once

#include <cstdint>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "sim/md/MdFrontConfig.h"
#include "talvo/TALVOApiStruct.h"

namespace talvo::sim {

// One snapshot of a round: its instrument, exchange, 1015 line (without "\r\n") and record.
struct MdFeedLine {
    std::string instrument;
    std::string exchange;
    std::string line;
    TALVODepthMarketDataField snapshot;
};

class MdFeed {
  public:
    explicit MdFeed(const MdFeedConfig& config);

    // One step of every instrument; each snapshot in out.
    void nextRound(const std::string& tradingDay, std::vector<MdFeedLine>& out);
    // A trade of the venue: the instrument's next snapshot starts from this price and adds the
    // volume. False for an instrument the feed does not carry.
    bool noteTrade(const std::string& instrument, double price, long volume);
    // instrument -> exchange of every instrument the feed carries.
    std::map<std::string, std::string> listings() const;
    // The 1015 line of one snapshot whose UpdateTime holds "HH:MM:SS.mmm".
    static std::string snapshotLine(const TALVODepthMarketDataField& snapshot);

  private:
    struct Book {
        std::string instrument;
        std::string exchange;
        double last;
        long volume;
        bool traded;  // the last price came from a trade: do not walk it this round
    };
    MdFeedConfig config_;
    std::mt19937 random_;
    std::vector<Book> books_;
    std::uint64_t step_ = 0;
};

}  // namespace talvo::sim
