// The md front's replay of captured market data (see MdFront.h, MdReplay.h): one thread reads
// the recorded snapshots from the file in order, waits until each one's recorded offset (divided by
// the speed) has passed since the pass began, tells the venue, then publishes it as a feed round of
// one snapshot. The deadlines are counted from the start of the pass, so slow publishing does not
// add up into drift.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "sim/link/VenueLink.h"
#include "sim/md/MdFront.h"
#include "sim/md/MdReplay.h"

namespace talvo::sim {
namespace {

using Clock = std::chrono::steady_clock;

// A looping pass lasts at least this long, so that a file of one instant never spins.
constexpr auto kShortestPass = std::chrono::milliseconds(1);

Clock::duration scaled(std::uint64_t offsetNs, double speed) {
    // Far beyond any run; keeps the conversion from overflowing.
    const double ns = std::min(static_cast<double>(offsetNs) / speed, 1e18);
    return std::chrono::duration_cast<Clock::duration>(
        std::chrono::nanoseconds(static_cast<long long>(ns)));
}

}  // namespace

bool MdFront::startReplay() {
    if (!config().replay.replay) return false;
    std::lock_guard<std::mutex> lock(feedMutex_);  // the destructor sets stopping_ under it
    if (replayThread_.joinable() || stopping_) return false;
    replayThread_ = std::thread([this] { replayLoop(); });
    return true;
}

bool MdFront::waitUntil(Clock::time_point due) {
    std::unique_lock<std::mutex> lock(feedMutex_);
    return !feedStop_.wait_until(lock, due, [this] { return stopping_; });
}

void MdFront::replayLoop() {
    const MdReplayConfig replay = config().replay;
    const std::string tradingDay = config().tradingDay;
    std::vector<MdFeedLine> round(1);
    MdFeedLine& line = round[0];
    do {
        const Clock::time_point start = Clock::now();
        bool stopped = false;
        const bool read = replay.replay->forEach([&](const MdReplaySnapshot& recorded) {
            const bool paced = replay.speed > 0;
            if (!waitUntil(paced ? start + scaled(recorded.offsetNs, replay.speed) : start)) {
                stopped = true;
                return false;
            }
            line.snapshot = recorded.snapshot;
            TALVODepthMarketDataField& s = line.snapshot;
            // A datagram carries no trading day: the front's own fills it in.
            if (s.tradingDay[0] == '\0') {
                tradingDay.copy(s.tradingDay, sizeof s.tradingDay - 1);
                s.tradingDay[std::min(tradingDay.size(), sizeof s.tradingDay - 1)] = '\0';
            }
            line.instrument = s.instrumentID;
            line.exchange = s.exchangeID;
            line.line = MdFeed::snapshotLine(s);
            // The venue first: an order sent on seeing the snapshot meets its prices.
            if (link_) link_->marketSnapshot(s);
            publishLines(round);
            replayed_.fetch_add(1);
            return true;
        });
        if (stopped) return;
        if (!read) {
            std::fprintf(stderr,
                         "talvo-front-sim: the replay's capture file can no longer be read\n");
            break;
        }
        if (replay.loop && !waitUntil(start + kShortestPass)) return;
    } while (replay.loop);
    replayEnded_.store(true);
}

}  // namespace talvo::sim
