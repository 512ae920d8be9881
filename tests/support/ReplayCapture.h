// Capture files for the simulator's replay tests, written by the libraries' own capture writer
// into a temporary directory that goes away with the object, and the snapshots to put in
// them: market-data lines, binary datagrams and unicast datagrams as an md instance records
// them. Records get their real capture times, so a test that wants gaps waits between them.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>

#include "public/capture/Capture.h"
#include "public/protocol/MarketDataLayout.h"
#include "public/protocol/UdpSnapshotLayout.h"
#include "talvo/TALVOApiStruct.h"
#include "talvo/TALVOCapture.h"

namespace talvo::test {

// A snapshot as the feed writes it: UpdateTime "HH:MM:SS.mmm", one bid and one ask level.
inline TALVODepthMarketDataField replaySnapshot(const char* instrument, const char* exchange,
                                                double last, double bid, double ask, int volume,
                                                const char* time) {
    TALVODepthMarketDataField s;
    std::memset(&s, 0, sizeof s);
    std::snprintf(s.instrumentID, sizeof s.instrumentID, "%s", instrument);
    std::snprintf(s.exchangeID, sizeof s.exchangeID, "%s", exchange);
    std::snprintf(s.tradingDay, sizeof s.tradingDay, "20261214");
    std::snprintf(s.UpdateTime, sizeof s.UpdateTime, "%s", time);
    s.lastPrice = last;
    s.BidPrice1 = bid;
    s.AskPrice1 = ask;
    s.BidVolume1 = volume;
    s.AskVolume1 = volume;
    s.Volume = 100;
    return s;
}

// The 1015 line of a snapshot, without "\r\n".
inline std::string marketDataLine(const TALVODepthMarketDataField& s) {
    char line[1024];
    const int n = TALVOAPI::EncodeMarketDataLine(s, line, sizeof line);
    return n < 2 ? std::string() : std::string(line, static_cast<size_t>(n) - 2);
}

// The 287-byte datagram of the broadcast and multicast modes (time HHMMSSmmm).
inline std::string snapshotDatagram(const TALVODepthMarketDataField& s, int32_t time) {
    char bytes[TALVOAPI::kSnapshotSize];
    TALVOAPI::EncodeUdpSnapshot(s, TALVOAPI::SnapshotExchangeCode(s.exchangeID), time, bytes);
    return std::string(bytes, sizeof bytes);
}

class ReplayCapture {
  public:
    explicit ReplayCapture(talvo::capture::Library library = talvo::capture::Library::kMd) {
        char pattern[] = "/tmp/talvo-replay-XXXXXX";
        if (::mkdtemp(pattern) == nullptr) {
            ADD_FAILURE() << "mkdtemp";
            return;
        }
        dir_ = pattern;
        capture_ = std::make_unique<TALVOAPI::Capture>(dir_, library);
        EXPECT_TRUE(capture_->ok()) << capture_->error();
        path_ = capture_->path();
    }
    ~ReplayCapture() {
        capture_.reset();
        std::error_code ignored;
        if (!dir_.empty()) std::filesystem::remove_all(dir_, ignored);
    }
    ReplayCapture(const ReplayCapture&) = delete;
    ReplayCapture& operator=(const ReplayCapture&) = delete;

    void received(const std::string& line) { capture_->received(1, line.data(), line.size()); }
    void received(const TALVODepthMarketDataField& s) { received(marketDataLine(s)); }
    void sent(const std::string& line) { capture_->sent(1, line.data(), line.size()); }
    void datagram(const std::string& bytes) { capture_->datagram(1, bytes.data(), bytes.size()); }

    // Writes what the writer holds and closes the file; its path.
    const std::string& finish() {
        capture_.reset();
        return path_;
    }
    const std::string& dir() const { return dir_; }

  private:
    std::string dir_;
    std::string path_;
    std::unique_ptr<TALVOAPI::Capture> capture_;
};

}  // namespace talvo::test
