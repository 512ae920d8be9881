// The simulated md front's market data: a seeded random walk of every configured instrument,
// turned into 1015 lines with the library's own market-data layout. Used by one thread at a
// time (the MdFront's feed thread or a test calling publishOnce).
#pragma once

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "sim/md/MdFrontConfig.h"
#include "talvo/TALVOApiStruct.h"

namespace talvo::sim {

class MdFeed {
public:
    explicit MdFeed(const MdFeedConfig& config);

    // One step of every instrument; each snapshot's 1015 line (without "\r\n") in out.
    void nextRound(const std::string& tradingDay, std::vector<std::string>& out);
    // The 1015 line of one snapshot whose UpdateTime holds "HH:MM:SS.mmm".
    static std::string snapshotLine(const TALVODepthMarketDataField& snapshot);

private:
    struct Book {
        std::string instrument;
        double last;
        long volume;
    };
    MdFeedConfig config_;
    std::mt19937 random_;
    std::vector<Book> books_;
    std::uint64_t step_ = 0;
};

}  // namespace talvo::sim
