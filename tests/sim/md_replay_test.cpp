// Reading a capture back for the md front's replay: every kind of recorded snapshot in file
// order with its recorded prices and times, everything else left out, and the files refused.
#include <cmath>
#include <fstream>

#include "sim/md/MdReplay.h"
#include "support/ReplayCapture.h"

namespace talvo::sim {
namespace {

using talvo::test::ReplayCapture;
using talvo::test::replaySnapshot;
using talvo::test::snapshotDatagram;

TEST(MdReplay, TakesEverySnapshotKindInFileOrder) {
    const auto a = replaySnapshot("IF2612", "CFFEX", 4000.2, 4000.0, 4000.4, 3, "09:30:00.500");
    const auto b = replaySnapshot("cu2601", "SHFE", 70010, 70000, 70020, 5, "09:30:01.000");
    const auto c = replaySnapshot("IF2612", "CFFEX", 4000.6, 4000.4, 4000.8, 7, "09:30:02.250");
    const auto d = replaySnapshot("zz9", "DCE", 12.5, 12.0, 13.0, 1, "09:30:03.000");
    ReplayCapture capture;
    capture.received(a);
    capture.received("1011|7|*||0|0");            // an answer, not market data
    capture.sent("1015|not|a|snapshot|we|sent");  // the instance's own line
    capture.received("1015|1|truncated");         // ends before field 26: left out, counted
    capture.datagram(snapshotDatagram(b, 93001000));
    std::string badExchange = snapshotDatagram(b, 93001000);
    badExchange[9] = 'Q';  // no exchange this code names: left out, counted
    capture.datagram(badExchange);
    // One unicast datagram with two snapshots and a line that is not one.
    capture.datagram(talvo::test::marketDataLine(c) + "\r\n1000\r\n" +
                     talvo::test::marketDataLine(d) + "\r\n");
    MdReplay replay;
    std::string error;
    ASSERT_TRUE(replay.load(capture.finish(), error)) << error;

    const auto& got = replay.snapshots();
    ASSERT_EQ(got.size(), 4u);
    const TALVODepthMarketDataField* want[] = {&a, &b, &c, &d};
    for (size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        const TALVODepthMarketDataField& s = got[i].snapshot;
        EXPECT_STREQ(s.instrumentID, want[i]->instrumentID);
        EXPECT_STREQ(s.exchangeID, want[i]->exchangeID);
        EXPECT_DOUBLE_EQ(s.lastPrice, want[i]->lastPrice);
        EXPECT_DOUBLE_EQ(s.BidPrice1, want[i]->BidPrice1);
        EXPECT_DOUBLE_EQ(s.AskPrice1, want[i]->AskPrice1);
        EXPECT_EQ(s.AskVolume1, want[i]->AskVolume1);
        EXPECT_STREQ(s.UpdateTime, want[i]->UpdateTime);  // milliseconds joined back
        if (i > 0) {
            EXPECT_GE(got[i].offsetNs, got[i - 1].offsetNs);
        }
    }
    EXPECT_EQ(got[0].offsetNs, 0u);
    EXPECT_STREQ(got[0].snapshot.tradingDay, "20261214");
    EXPECT_STREQ(got[1].snapshot.tradingDay, "");  // a datagram carries none
    EXPECT_EQ(replay.skipped(), 2u);

    // Each instrument once, on its recorded exchange, with the tick its prices allow.
    const auto& listed = replay.instruments();
    ASSERT_EQ(listed.size(), 3u);
    EXPECT_EQ(listed.at("IF2612").exchange, "CFFEX");
    EXPECT_DOUBLE_EQ(listed.at("IF2612").tick, 0.2);
    EXPECT_DOUBLE_EQ(listed.at("cu2601").tick, 10);
    EXPECT_DOUBLE_EQ(listed.at("zz9").tick, 0.5);
}

TEST(MdReplay, KeepsTheRecordedGaps) {
    ReplayCapture capture;
    capture.received(replaySnapshot("x1", "SHFE", 1, 1, 2, 1, "09:00:00.000"));
    std::this_thread::sleep_for(std::chrono::milliseconds(60));
    capture.received(replaySnapshot("x1", "SHFE", 2, 1, 2, 1, "09:00:00.060"));
    MdReplay replay;
    std::string error;
    ASSERT_TRUE(replay.load(capture.finish(), error)) << error;
    ASSERT_EQ(replay.snapshots().size(), 2u);
    const double gapMs = static_cast<double>(replay.snapshots()[1].offsetNs) / 1e6;
    EXPECT_GE(gapMs, 60.0);
    EXPECT_LT(gapMs, 2000.0);
}

TEST(MdReplay, RefusesFilesWithoutSnapshots) {
    ReplayCapture trader(talvo::capture::Library::kTrader);
    trader.received("1015|looks|like|market|data");
    trader.sent("1021|000000000123|1|IF2612");
    ReplayCapture noData;
    noData.received("1011|7|*||0|0");
    const std::string text = noData.dir() + "/text.tcap";
    std::ofstream(text) << "not a capture\n";

    struct Case {
        std::string path;
        const char* reason;
    };
    const Case cases[] = {
        {trader.finish(), "holds no md market-data snapshot"},
        {noData.finish(), "holds no md market-data snapshot"},
        {text, "not a capture file"},
        {noData.dir() + "/missing.tcap", "cannot open the file"},
    };
    for (const Case& c : cases) {
        MdReplay replay;
        std::string error;
        EXPECT_FALSE(replay.load(c.path, error)) << c.path;
        EXPECT_EQ(error, c.reason) << c.path;
    }
}

}  // namespace
}  // namespace talvo::sim
