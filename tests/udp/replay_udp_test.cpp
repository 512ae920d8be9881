// The md library in each UDP mode against a front replaying a capture: unicast datagrams to
// the announced port, broadcast and multicast binary snapshots; every mode receives the
// recorded snapshots in recorded order with the recorded prices (inside the suite's network
// namespace).
#include <memory>
#include <string>
#include <vector>

#include "UdpTestSupport.h"
#include "sim/md/MdReplay.h"
#include "support/ReplayCapture.h"

namespace udptest {
namespace {

using talvo::test::replaySnapshot;

std::vector<TALVODepthMarketDataField> recorded() {
    return {
        replaySnapshot("cu2601", "SHFE", 70010, 70000, 70020, 3, "10:00:00.250"),
        replaySnapshot("m2605", "DCE", 3001, 3000, 3002, 4, "10:00:00.500"),
        replaySnapshot("cu2601", "SHFE", 70030, 70020, 70040, 5, "10:00:01.000"),
        replaySnapshot("IF2612", "CFFEX", 4000.2, 4000.0, 4000.4, 6, "10:00:01.500"),
    };
}

// The replay reads its file while it runs: the capture stays for the whole program.
std::shared_ptr<const talvo::sim::MdReplay> loadReplay() {
    static talvo::test::ReplayCapture capture;
    static const std::string path = [] {
        for (const auto& s : recorded()) capture.received(s);
        return capture.finish();
    }();
    auto replay = std::make_shared<talvo::sim::MdReplay>();
    std::string error;
    EXPECT_TRUE(replay->load(path, error)) << error;
    return replay;
}

struct Mode {
    const char* name;
    const char* address;  // "": udp:// to the front's own port
    int broadcastPort;
    const char* group;
    int groupPort;
};

void PrintTo(const Mode& mode, std::ostream* out) { *out << mode.name; }

class ReplayUdpTest : public UdpFixture, public ::testing::WithParamInterface<Mode> {
  protected:
    void expectRecorded() {
        const auto want = recorded();
        ASSERT_TRUE(spi_.waitFor("md", want.size(), 3s));
        std::this_thread::sleep_for(100ms);  // nothing more comes
        const auto got = spi_.of("md");
        ASSERT_EQ(got.size(), want.size());
        for (size_t i = 0; i < want.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_STREQ(got[i].md.instrumentID, want[i].instrumentID);
            EXPECT_STREQ(got[i].md.exchangeID, want[i].exchangeID);
            EXPECT_DOUBLE_EQ(got[i].md.lastPrice, want[i].lastPrice);
            EXPECT_DOUBLE_EQ(got[i].md.BidPrice1, want[i].BidPrice1);
            EXPECT_DOUBLE_EQ(got[i].md.AskPrice1, want[i].AskPrice1);
            EXPECT_EQ(got[i].md.BidVolume1, want[i].BidVolume1);
            EXPECT_EQ(std::string(got[i].md.UpdateTime), std::string(want[i].UpdateTime, 8));
            EXPECT_EQ(got[i].md.UpdateMillisec, std::atoi(want[i].UpdateTime + 9));
        }
    }
};

TEST_P(ReplayUdpTest, ReceivesTheRecordedSnapshotsInOrder) {
    const Mode& mode = GetParam();
    talvo::sim::MdFrontConfig config;
    config.listen.port = 0;
    config.replay.replay = loadReplay();
    config.replay.speed = 0;
    config.udp.broadcastPort = mode.broadcastPort;
    config.udp.group = mode.group;
    config.udp.groupPort = mode.groupPort;
    startFront(config);
    ASSERT_EQ(front_->udpError(), "");
    const bool unicast = *mode.address == '\0';
    const std::string address = unicast ? "udp://" + url().substr(6) : mode.address;
    ASSERT_EQ(init(address), 0);
    ASSERT_TRUE(spi_.waitFor("connected", 1, 2s));
    ASSERT_EQ(login("123", 1), 0);
    ASSERT_TRUE(spi_.waitFor("login", 1, 2s));
    change(true, {"*"});
    if (unicast) {
        // The announced port is in place: the market data goes there, not over TCP.
        const auto sessions = front_->sessions();
        ASSERT_EQ(sessions.size(), 1u);
        EXPECT_GT(front_->unicastPort(sessions[0].id), 0);
    }
    ASSERT_TRUE(front_->startReplay());
    expectRecorded();
}

INSTANTIATE_TEST_SUITE_P(
    Modes, ReplayUdpTest,
    ::testing::Values(Mode{"Unicast", "", 0, "", 0},
                      Mode{"Broadcast", "udpb://127.255.255.255:15611", 15611, "", 0},
                      Mode{"Multicast", "udpm://239.1.6.11:15612,127.0.0.1", 0, "239.1.6.11",
                           15612}),
    [](const ::testing::TestParamInfo<Mode>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace udptest
