// Market data read back from a capture file (talvo/TALVOCapture.h) for the md front to replay:
// every snapshot an md instance recorded, whichever way it came (1015 lines received over TCP,
// 287-byte binary datagrams of the broadcast and multicast modes, 1015 lines inside unicast
// datagrams), in file order, each with its recorded time. Trader records, lines sent to the
// front, other lines and snapshots that do not decode are left out. load() reads the file once
// for what the fronts need before the replay (the count, the instruments, their ticks); the
// replay reads it again, snapshot by snapshot, so a capture of any size replays in little
// memory. Immutable after load(); shared by any threads.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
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
    // Reads the file through. False with a reason when it cannot be read or holds no snapshot.
    bool load(const std::string& path, std::string& error);

    // The snapshots load() found.
    size_t count() const { return count_; }
    // instrument -> exchange and tick, the exchange as first recorded.
    const std::map<std::string, MdReplayInstrument>& instruments() const { return instruments_; }
    // Snapshot-like records left out because they did not decode or named no instrument or
    // exchange that a line can carry.
    size_t skipped() const { return skipped_; }

    // Reads the file again from its start and hands each snapshot, in order, to visit, which
    // returns false to stop. False when the file could not be opened again.
    using Visit = std::function<bool(const MdReplaySnapshot&)>;
    bool forEach(const Visit& visit) const;
    // Every snapshot at once (tests, small files).
    std::vector<MdReplaySnapshot> snapshots() const;

  private:
    std::string path_;
    size_t count_ = 0;
    std::map<std::string, MdReplayInstrument> instruments_;
    size_t skipped_ = 0;
};

}  // namespace talvo::sim
