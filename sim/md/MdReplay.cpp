// A capture's market data for the md front's replay (see MdReplay.h).
#include "sim/md/MdReplay.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string_view>

#include "public/protocol/MarketDataLayout.h"
#include "public/protocol/MessageCodes.h"
#include "public/protocol/SnapshotDecode.h"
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

bool isMarketDataLine(std::string_view line) {
    const std::string code = std::to_string(TALVOAPI::md_code::kMarketData) + "|";
    return line.compare(0, code.size(), code) == 0;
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

}  // namespace

bool MdReplay::load(const std::string& path, std::string& error) {
    capture::Reader reader;
    if (!reader.open(path.c_str())) {
        error = std::string(reader.error());
        return false;
    }
    capture::Record r;
    while (reader.next(&r)) {
        if (r.library != capture::Library::kMd || r.direction != capture::Direction::kIn) {
            continue;
        }
        if (r.kind == capture::Kind::kLine) {
            if (r.code() == TALVOAPI::md_code::kMarketData)
                addLines(r.monotonicNs, r.data, r.length);
        } else if (r.kind == capture::Kind::kDatagram) {
            TALVODepthMarketDataField s;
            if (TALVOAPI::SnapshotAcceptable(r.data, r.length)) {
                TALVOAPI::DecodeUdpSnapshot(r.data, r.length, nullptr, &s);
                add(r.monotonicNs, s);
            } else {
                addLines(r.monotonicNs, r.data, r.length);  // the unicast mode's text lines
            }
        }
    }
    if (snapshots_.empty()) {
        error = "holds no md market-data snapshot";
        return false;
    }
    guessTicks();
    return true;
}

void MdReplay::addLines(std::uint64_t monotonicNs, const char* data, size_t length) {
    std::string_view rest(data, length);
    while (!rest.empty()) {
        const size_t end = rest.find("\r\n");
        const std::string line(rest.substr(0, end));  // NUL-ended for the decoder
        rest.remove_prefix(end == std::string_view::npos ? rest.size() : end + 2);
        if (!isMarketDataLine(line)) continue;
        TALVODepthMarketDataField s;
        if (TALVOAPI::DecodeMarketDataLine(line.c_str(), line.size(), &s)) {
            add(monotonicNs, s);
        } else {
            ++skipped_;
        }
    }
}

void MdReplay::add(std::uint64_t monotonicNs, const TALVODepthMarketDataField& decoded) {
    if (!lineSafe(decoded.instrumentID) || !lineSafe(decoded.exchangeID) ||
        (decoded.tradingDay[0] != '\0' && !lineSafe(decoded.tradingDay))) {
        ++skipped_;
        return;
    }
    if (!snapshots_.empty() && monotonicNs > lastNs_) offsetNs_ += monotonicNs - lastNs_;
    lastNs_ = monotonicNs;
    MdReplaySnapshot replayed{offsetNs_, decoded};
    joinMilliseconds(replayed.snapshot);
    snapshots_.push_back(replayed);
    instruments_.emplace(decoded.instrumentID, MdReplayInstrument{decoded.exchangeID});
}

void MdReplay::guessTicks() {
    static constexpr double kTicks[] = {10, 5, 1, 0.5, 0.2, 0.1, 0.05, 0.01, 0.001, 0.0001};
    constexpr size_t kCount = sizeof kTicks / sizeof kTicks[0];
    // One pass: each instrument's candidate only gets finer, down to the last (0.0001).
    std::map<std::string, size_t> candidate;
    for (const MdReplaySnapshot& r : snapshots_) {
        size_t& at = candidate[r.snapshot.instrumentID];
        for (double p : {r.snapshot.lastPrice, r.snapshot.BidPrice1, r.snapshot.AskPrice1}) {
            if (!std::isfinite(p) || p <= 0) continue;
            while (at + 1 < kCount && !multipleOf(p, kTicks[at])) ++at;
        }
    }
    for (auto& [instrument, listed] : instruments_) listed.tick = kTicks[candidate[instrument]];
}

}  // namespace talvo::sim
