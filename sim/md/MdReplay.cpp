// A capture's market data for the md front's replay (see MdReplay.h).
#include "sim/md/MdReplay.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <utility>
#include <vector>

#include "public/capture/CapturedSnapshots.h"
#include "talvo/TALVOCapture.h"

namespace talvo::sim {
namespace {

namespace capture = talvo::capture;

// Text that goes back into a 1015 line (and an instrument listing) must not break it apart.
bool lineSafe(const char* text) {
    if (*text == '\0') return false;
    for (const char* c = text; *c != '\0'; ++c) {
        if (*c == '|' || static_cast<unsigned char>(*c) < 0x20 || *c == 0x7f) return false;
    }
    return true;
}

// The decoders leave "HH:MM:SS" and the milliseconds apart; the feed's snapshots keep them
// together in UpdateTime, as the line carries them.
void joinMilliseconds(TALVODepthMarketDataField& s) {
    const int ms = std::clamp(s.UpdateMillisec, 0, 999);
    char time[sizeof s.UpdateTime];
    std::snprintf(time, sizeof time, "%.8s.%03d", s.UpdateTime, ms);
    std::memcpy(s.UpdateTime, time, sizeof time);
    s.UpdateMillisec = 0;
}

bool multipleOf(double price, double tick) {
    const double ticks = std::round(price / tick);
    return std::fabs(ticks * tick - price) <= std::max(tick * 1e-6, 1e-9);
}

// One walk through a capture: decodes its snapshots in file order and hands each, with its
// time after the first, to a visitor; counts what it leaves out.
class SnapshotWalk {
  public:
    explicit SnapshotWalk(MdReplay::Visit visit) : visit_(std::move(visit)) {}

    bool run(const std::string& path, std::string* error) {
        capture::Reader reader;
        if (!reader.open(path.c_str())) {
            if (error != nullptr) *error = reader.error();
            return false;
        }
        capture::Record r;
        TALVODepthMarketDataField batch[kBatch];
        std::vector<TALVODepthMarketDataField> more;  // a datagram of more lines than a batch
        while (!stopped_ && reader.next(&r)) {
            size_t undecodable = 0;
            const size_t count = TALVOAPI::DecodeCapturedSnapshots(r, batch, kBatch, &undecodable);
            skipped_ += undecodable;
            const TALVODepthMarketDataField* snapshots = batch;
            if (count > kBatch) {
                more.resize(count);
                TALVOAPI::DecodeCapturedSnapshots(r, more.data(), count);
                snapshots = more.data();
            }
            for (size_t i = 0; i < count && !stopped_; ++i) add(r.monotonicNs, snapshots[i]);
        }
        return true;
    }
    size_t skipped() const { return skipped_; }

  private:
    static constexpr size_t kBatch = 64;

    void add(std::uint64_t monotonicNs, const TALVODepthMarketDataField& decoded) {
        if (!lineSafe(decoded.instrumentID) || !lineSafe(decoded.exchangeID) ||
            (decoded.tradingDay[0] != '\0' && !lineSafe(decoded.tradingDay))) {
            ++skipped_;
            return;
        }
        if (any_ && monotonicNs > lastNs_) offsetNs_ += monotonicNs - lastNs_;
        any_ = true;
        lastNs_ = monotonicNs;
        MdReplaySnapshot replayed{offsetNs_, decoded};
        joinMilliseconds(replayed.snapshot);
        if (!visit_(replayed)) stopped_ = true;
    }

    const MdReplay::Visit visit_;
    size_t skipped_ = 0;
    bool any_ = false;
    bool stopped_ = false;
    std::uint64_t lastNs_ = 0;
    std::uint64_t offsetNs_ = 0;
};

constexpr double kTicks[] = {10, 5, 1, 0.5, 0.2, 0.1, 0.05, 0.01, 0.001, 0.0001};
constexpr size_t kTickCount = sizeof kTicks / sizeof kTicks[0];

}  // namespace

bool MdReplay::load(const std::string& path, std::string& error) {
    path_ = path;
    count_ = 0;
    instruments_.clear();
    // Each instrument's tick candidate only gets finer, down to the last (0.0001).
    std::map<std::string, size_t> candidate;
    SnapshotWalk walk([&](const MdReplaySnapshot& r) {
        ++count_;
        instruments_.emplace(r.snapshot.instrumentID, MdReplayInstrument{r.snapshot.exchangeID});
        size_t& at = candidate[r.snapshot.instrumentID];
        for (double p : {r.snapshot.lastPrice, r.snapshot.BidPrice1, r.snapshot.AskPrice1}) {
            if (!std::isfinite(p) || p <= 0) continue;
            while (at + 1 < kTickCount && !multipleOf(p, kTicks[at])) ++at;
        }
        return true;
    });
    if (!walk.run(path, &error)) return false;
    skipped_ = walk.skipped();
    if (count_ == 0) {
        error = "holds no md market-data snapshot";
        return false;
    }
    for (auto& [instrument, listed] : instruments_) listed.tick = kTicks[candidate[instrument]];
    return true;
}

bool MdReplay::forEach(const Visit& visit) const { return SnapshotWalk(visit).run(path_, nullptr); }

std::vector<MdReplaySnapshot> MdReplay::snapshots() const {
    std::vector<MdReplaySnapshot> all;
    all.reserve(count_);
    forEach([&all](const MdReplaySnapshot& r) {
        all.push_back(r);
        return true;
    });
    return all;
}

}  // namespace talvo::sim
