// Market data read back from a capture file (talvo/TALVOCapture.h) for the md front to replay:
// every snapshot an md instance recorded, whichever way it came (1015 lines received over TCP,
// 287-byte binary datagrams of the broadcast and multicast modes, 1015 lines inside unicast
// datagrams), in file order, each with its recorded time. Trader records, lines sent to the
// front, other lines and snapshots that do not decode are left out. Read once at start-up;
// then immutable and shared by any threads.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "talvo/TALVOApiStruct.h"

namespace talvo::sim {

struct MdReplaySnapshot {
    // Recorded time after the file's first snapshot; never goes back (a capture appended to
    // by a later process keeps the time where it was).
    std::uint64_t offsetNs = 0;
    // UpdateTime holds "HH:MM:SS.mmm" as the feed writes it; tradingDay may be empty (a binary
    // datagram carries none).
    TALVODepthMarketDataField snapshot;
};

// An instrument the replay carries: its recorded exchange and the price tick guessed from the
// recorded prices (the largest of 10, 5, 1, 0.5, 0.2, 0.1, 0.05, 0.01, 0.001 that divides every
// last, bid and ask price; 0.0001 otherwise).
struct MdReplayInstrument {
    std::string exchange;
    double tick = 0.0001;
};

class MdReplay {
  public:
    // Reads the file. False with a reason when it cannot be read or holds no snapshot.
    bool load(const std::string& path, std::string& error);

    const std::vector<MdReplaySnapshot>& snapshots() const { return snapshots_; }
    // instrument -> exchange and tick, the exchange as first recorded.
    const std::map<std::string, MdReplayInstrument>& instruments() const { return instruments_; }
    // Snapshot-like records left out because they did not decode or named no instrument or
    // exchange that a line can carry.
    size_t skipped() const { return skipped_; }

  private:
    void add(std::uint64_t monotonicNs, const TALVODepthMarketDataField& snapshot);
    void addLines(std::uint64_t monotonicNs, const char* data, size_t length);
    void guessTicks();

    std::vector<MdReplaySnapshot> snapshots_;
    std::map<std::string, MdReplayInstrument> instruments_;
    size_t skipped_ = 0;
    std::uint64_t lastNs_ = 0;
    std::uint64_t offsetNs_ = 0;
};

}  // namespace talvo::sim
