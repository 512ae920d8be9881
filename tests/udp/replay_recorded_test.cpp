// A capture made by the md library itself replays: an instance in the broadcast mode records
// the simulator's feed, a second instance receives the replay of that file over TCP and sees
// the snapshots the first one raised, in the same order with the same prices.
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "UdpTestSupport.h"
#include "md/TempWorkingDir.h"
#include "sim/md/MdReplay.h"

namespace udptest {
namespace {

namespace fs = std::filesystem;

class ReplayRecordedTest : public UdpFixture {};

// Trace: the first instance records three broadcast rounds and keeps the snapshots it raised. The
// .tcap file is loaded into a replay served over TCP. A second instance must receive the same
// count and the same fields in the same order.
TEST_F(ReplayRecordedTest, ALibraryCaptureReplaysWhatTheLibraryRaised) {
    mdtest::TempWorkingDir dir("talvo_replay_rec");
    talvo::sim::MdFrontConfig feedConfig;
    // Port 0 lets the TCP listener pick its own port. The feed reaches the first instance only
    // through broadcast on 15621.
    feedConfig.listen.port = 0;
    feedConfig.udp.broadcastPort = 15621;
    talvo::sim::MdFront feed(feedConfig);
    // An empty udpError means the broadcast side of the feed started.
    ASSERT_EQ(feed.udpError(), "");

    ::setenv("TALVO_CAPTURE", dir.path().c_str(), 1);
    // TALVO_CAPTURE is set only around this init and unset afterwards, so the second instance
    // created later does not write a capture of its own.
    ASSERT_EQ(init("udpb://127.255.255.255:15621"), 0);
    ::unsetenv("TALVO_CAPTURE");
    ASSERT_TRUE(spi_.waitFor("connected", 1, 2s));
    change(true, {"*"});
    for (int round = 0; round < 3; ++round) feed.publishOnce();
    // The test expects one snapshot per configured instrument in each of the three rounds.
    const size_t sent = 3 * feedConfig.feed.instruments.size();
    ASSERT_TRUE(spi_.waitFor("md", sent, 3s));
    // The raised snapshots are copied before release so they can be compared after the first
    // instance is gone.
    const auto raised = spi_.of("md");
    release();  // writes the capture

    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(dir.path())) {
        // Only files with the .tcap extension count; exactly one must exist.
        if (entry.path().extension() == ".tcap") files.push_back(entry.path());
    }
    ASSERT_EQ(files.size(), 1u);
    auto replay = std::make_shared<talvo::sim::MdReplay>();
    std::string error;
    ASSERT_TRUE(replay->load(files[0].string(), error)) << error;
    // The file must hold every snapshot that was raised, no more and no fewer.
    ASSERT_EQ(replay->snapshots().size(), sent);

    talvo::sim::MdFrontConfig config;
    config.listen.port = 0;
    config.replay.replay = replay;
    config.replay.speed = 0;
    startFront(config);
    mdtest::RecordingSpi second;
    auto* api = TALVOZEPHRAMDAPI::TALVOMdApi::CreateTALVOMdApi();
    std::string address = url();
    // Init takes a non-const char*, hence the mutable copy of the front's URL.
    ASSERT_EQ(api->Init(&address[0], &second), 0);
    ASSERT_TRUE(second.waitFor("connected", 1, 2s));
    TALVOUserLoginField login{};
    login.lRequestID = 1;
    std::strcpy(login.accountID, "123");
    std::strcpy(login.passwd, "secret");
    ASSERT_EQ(api->ReqUserLogin(&login), 0);
    ASSERT_TRUE(second.waitFor("login", 1, 2s));
    char star[] = "*";
    char* ids[] = {star};
    ASSERT_EQ(api->SubscribeMarketData(ids, 1, 2), 0);
    ASSERT_TRUE(second.waitFor("sub", 1, 2s));
    // The replay starts only after the subscription is answered, so none of the snapshots can
    // arrive before "*" is in place.
    ASSERT_TRUE(front_->startReplay());
    EXPECT_TRUE(second.waitFor("md", sent, 3s));
    api->Release();

    const auto replayed = second.of("md");
    ASSERT_EQ(replayed.size(), raised.size());
    for (size_t i = 0; i < raised.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_STREQ(replayed[i].md.instrumentID, raised[i].md.instrumentID);
        EXPECT_STREQ(replayed[i].md.exchangeID, raised[i].md.exchangeID);
        EXPECT_DOUBLE_EQ(replayed[i].md.lastPrice, raised[i].md.lastPrice);
        EXPECT_DOUBLE_EQ(replayed[i].md.AskPrice1, raised[i].md.AskPrice1);
        EXPECT_EQ(replayed[i].md.Volume, raised[i].md.Volume);
        EXPECT_STREQ(replayed[i].md.UpdateTime, raised[i].md.UpdateTime);
        EXPECT_EQ(replayed[i].md.UpdateMillisec, raised[i].md.UpdateMillisec);
        // The trading day comes from the replaying front's configuration, not from the recording.
        EXPECT_STREQ(replayed[i].md.tradingDay, config.tradingDay.c_str());
    }
}

}  // namespace
}  // namespace udptest
