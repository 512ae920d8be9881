// talvo-capture stats: the lines per direction and code, the datagrams, the time span, the
// connections and each reconnection, the lost lines and where, and the gaps: silences
// between two records received on the same connection, the count of those above the
// threshold and the largest five with their times.
#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <map>
#include <utility>
#include <vector>

#include "CaptureInput.h"
#include "Commands.h"
#include "ToolOutput.h"

namespace talvo_capture_tool {

namespace {

using talvo::capture::Direction;
using talvo::capture::Kind;
using talvo::capture::Record;

// Only this many gaps are kept in largest_, and so only this many are printed.
constexpr size_t kLargestGaps = 5;
// Only the first 20 lost places are printed. The lost total and the place count still cover all of
// them.
constexpr size_t kLostPlacesShown = 20;

// ns is measured on the monotonic clock. The two wall times are kept only for printing.
struct Gap {
    uint64_t ns;
    uint32_t connection;
    uint64_t fromWallNs;
    uint64_t toWallNs;
};

struct LastReceived {
    uint64_t monotonicNs;
    uint64_t wallNs;
};

// Keeps the last received time of each connection separately, so a gap is measured only between
// two records of the same connection.
class GapCounter {
  public:
    explicit GapCounter(uint64_t thresholdNs) : thresholdNs_(thresholdNs) {}

    void received(const Record& r) {
        // try_emplace inserts only for a connection not seen before. That first record only sets
        // the starting point and adds no gap.
        auto [it, first] = last_.try_emplace(r.connection, LastReceived{r.monotonicNs, r.wallNs});
        LastReceived& last = it->second;
        // A clock that went back (another process appending to the file) starts afresh.
        if (!first && r.monotonicNs >= last.monotonicNs) {
            add({r.monotonicNs - last.monotonicNs, r.connection, last.wallNs, r.wallNs});
        }
        // Updated even when the clock went back, so the next gap is measured from this record.
        last = {r.monotonicNs, r.wallNs};
    }

    void print() const {
        // The threshold is printed in whole milliseconds. over_ counts only gaps strictly above
        // it, so a gap equal to the threshold is not counted.
        std::printf("gaps over %" PRIu64 " ms %" PRIu64 "\n", thresholdNs_ / 1000000, over_);
        for (const Gap& g : largest_) {
            // Prints seconds with microseconds. For example, ns 2500123456 gives 2500123456 / 1e9
            // = 2, then 500123456 / 1000 = 500123, printed as "2.500123 s".
            std::printf("gap %" PRIu64 ".%06" PRIu64 " s #%u from %s to %s\n", g.ns / 1000000000,
                        g.ns % 1000000000 / 1000, g.connection, utcTime(g.fromWallNs).c_str(),
                        utcTime(g.toWallNs).c_str());
        }
    }

  private:
    void add(const Gap& gap) {
        if (gap.ns > thresholdNs_) ++over_;
        // Finds the first kept gap smaller than the new one. An equal gap is not smaller, so equal
        // gaps stay in arrival order.
        auto at = std::find_if(largest_.begin(), largest_.end(),
                               [&](const Gap& g) { return g.ns < gap.ns; });
        // When the list is full and the new gap is no larger than any kept gap, it is dropped.
        if (at == largest_.end() && largest_.size() >= kLargestGaps) return;
        largest_.insert(at, gap);
        // For example, with 9,7,5,3,1 kept, a new 4 goes in before 3, and the 1 is popped so five
        // gaps remain.
        if (largest_.size() > kLargestGaps) largest_.pop_back();
    }

    uint64_t thresholdNs_;
    uint64_t over_ = 0;
    std::map<uint32_t, LastReceived> last_;
    std::vector<Gap> largest_;  // largest first
};

}  // namespace

// Returns 1 when the file does not open. Otherwise it returns input.finish() after printing.
int statsCommand(const char* file, uint64_t gapMs) {
    CaptureInput input;
    if (!input.open(file)) return 1;
    std::map<std::pair<int, long>, uint64_t> perCode;        // (direction, code) -> lines
    std::vector<std::pair<uint32_t, uint64_t>> connections;  // in order seen, with first time
    std::vector<std::pair<uint64_t, uint64_t>> lostPlaces;   // (wall time, lines)
    GapCounter gaps(gapMs * 1000000);
    uint64_t lines = 0, datagrams = 0, lost = 0, records = 0;
    uint64_t firstNs = 0, lastNs = 0;
    Record r;
    while (input.next(&r)) {
        // The span runs from the first record in file order to the last one, lost markers
        // included. It is not a minimum and maximum.
        if (records++ == 0) firstNs = r.wallNs;
        lastNs = r.wallNs;
        // Lost markers add to the lost totals only. They never count as a connection, a gap or a
        // line.
        if (r.kind == Kind::kLost) {
            lost += r.lost;
            lostPlaces.emplace_back(r.wallNs, r.lost);
            continue;
        }
        // A linear search keeps connections in the order they first appeared. The first one is the
        // initial connection and each later one is reported as a reconnection.
        const bool known = std::any_of(connections.begin(), connections.end(),
                                       [&](const auto& c) { return c.first == r.connection; });
        if (!known) connections.emplace_back(r.connection, r.wallNs);
        // Only incoming records feed the gap counter, datagrams included, because this comes
        // before the datagram check.
        if (r.direction == Direction::kIn) gaps.received(r);
        if (r.kind == Kind::kDatagram) {
            ++datagrams;
            continue;
        }
        ++lines;
        // The map orders the output by direction, then by code.
        ++perCode[{static_cast<int>(r.direction), r.code()}];
    }
    std::printf("lines %" PRIu64 "\n", lines);
    std::printf("datagrams %" PRIu64 "\n", datagrams);
    if (records > 0) {
        std::printf("from %s\nto   %s\n", utcTime(firstNs).c_str(), utcTime(lastNs).c_str());
    }
    std::printf("connections %zu\n", connections.size());
    // Without the empty check, size() - 1 would wrap around for a file with no connections.
    std::printf("reconnections %zu\n", connections.empty() ? 0 : connections.size() - 1);
    for (size_t i = 1; i < connections.size(); ++i) {
        std::printf("reconnection #%u at %s\n", connections[i].first,
                    utcTime(connections[i].second).c_str());
    }
    std::printf("lost %" PRIu64 " lines at %zu places\n", lost, lostPlaces.size());
    for (size_t i = 0; i < lostPlaces.size() && i < kLostPlacesShown; ++i) {
        std::printf("lost %" PRIu64 " at %s\n", lostPlaces[i].second,
                    utcTime(lostPlaces[i].first).c_str());
    }
    gaps.print();
    for (const auto& [key, count] : perCode) {
        std::printf("%-3s %6ld %" PRIu64 "\n", directionName(static_cast<Direction>(key.first)),
                    key.second, count);
    }
    std::fflush(stdout);
    return input.finish();
}

}  // namespace talvo_capture_tool
