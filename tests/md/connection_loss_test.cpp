// Losing the md front: the disconnection reasons, automatic reconnection by the heartbeat
// task, heartbeats after silence, and Release stopping every callback.
#include <thread>

#include "MdTestSupport.h"
#include "mdapi/global/TALVOGlobal.h"

namespace mdtest {
namespace {

class MdConnectionLossTest : public MdFixture {};

TEST_F(MdConnectionLossTest, FrontClosingGives4098AndTheLibraryReconnects) {
    startFront();
    connect();
    front_->closeAll();
    ASSERT_TRUE(spi_.waitFor("disconnected", 1, 2s));
    EXPECT_EQ(spi_.of("disconnected")[0].code, 4098);
    EXPECT_FALSE(TALVOAPI::GlobalForTest(api())->isConnected());
    // The heartbeat task re-runs Init about 3 s later.
    ASSERT_TRUE(spi_.waitFor("connected", 2, 6s));
    EXPECT_EQ(front_->acceptedCount(), 2u);
    EXPECT_TRUE(TALVOAPI::GlobalForTest(api())->isConnected());
}

TEST_F(MdConnectionLossTest, FrontResettingGives4097) {
    startFront();
    connect();
    front_->resetAll();
    ASSERT_TRUE(spi_.waitFor("disconnected", 1, 2s));
    EXPECT_EQ(spi_.of("disconnected")[0].code, 4097);
}

TEST_F(MdConnectionLossTest, ReconnectsOnceTheFrontListensAgain) {
    startFront();
    shortenHeartbeat(10000, 100);
    connect();
    ASSERT_EQ(front_->stopListening(true), 0);
    ASSERT_TRUE(spi_.waitFor("disconnected", 1, 2s));
    std::this_thread::sleep_for(350ms);  // a few reconnection attempts fail
    EXPECT_EQ(spi_.count("connected"), 1u);
    ASSERT_EQ(front_->resumeListening(), 0);
    ASSERT_TRUE(spi_.waitFor("connected", 2, 3s));
}

TEST_F(MdConnectionLossTest, HeartbeatOnlyAfterTheIntervalOfSilence) {
    talvo::sim::MdFrontConfig config;
    config.answerHeartbeat = false;
    startFront(config);
    shortenHeartbeat(600, 3000);
    const auto mark = front_->received().mark();
    const auto start = std::chrono::steady_clock::now();
    connect();
    // The connect probe is the only "1000" until the heartbeat task's interval ran out.
    auto probe = front_->received().waitForCode(1000, 1s, mark);
    ASSERT_TRUE(probe);
    EXPECT_TRUE(front_->received().waitForCode(1000, 3s, probe->seq + 1));
    EXPECT_GE(std::chrono::steady_clock::now() - start, 600ms);
}

TEST_F(MdConnectionLossTest, FrontHeartbeatsKeepTheLibraryFromSendingItsOwn) {
    talvo::sim::MdFrontConfig config;
    config.answerHeartbeat = false;
    startFront(config);
    shortenHeartbeat(60000, 3000);  // no heartbeat of the library's while connecting
    const auto mark = front_->received().mark();
    connect();
    auto probe = front_->received().waitForCode(1000, 1s, mark);
    ASSERT_TRUE(probe);
    auto session = front_->sessionHandle(probe->session);
    ASSERT_TRUE(session);
    ASSERT_TRUE(session->startHeartbeat(100ms));
    // The front's first heartbeat ends the long wait; from then on each wait is 400 ms.
    shortenHeartbeat(400, 3000);
    EXPECT_FALSE(front_->received().waitForCode(1000, 1200ms, probe->seq + 1));
}

TEST_F(MdConnectionLossTest, ReleaseStopsEveryCallback) {
    talvo::sim::MdFrontConfig config;
    config.feed.period = 2ms;
    startFront(config);
    connectAndLogin();
    subscribeEverything();
    ASSERT_TRUE(spi_.waitFor("md", 30, 3s));
    release();
    const size_t after = spi_.total();
    std::this_thread::sleep_for(200ms);
    EXPECT_EQ(spi_.total(), after);
    EXPECT_TRUE(front_->waitForNoSessions(2s));
}

TEST_F(MdConnectionLossTest, ReleaseWithoutInitIsPrompt) {
    const auto start = std::chrono::steady_clock::now();
    TALVOMdApi::CreateTALVOMdApi()->Release();
    EXPECT_LT(std::chrono::steady_clock::now() - start, 1s);
}

TEST_F(MdConnectionLossTest, ReleaseWhileReconnectingIsPrompt) {
    startFront();
    shortenHeartbeat(10000, 100);
    connect();
    ASSERT_EQ(front_->stopListening(true), 0);
    ASSERT_TRUE(spi_.waitFor("disconnected", 1, 2s));
    std::this_thread::sleep_for(350ms);
    const auto start = std::chrono::steady_clock::now();
    release();
    EXPECT_LT(std::chrono::steady_clock::now() - start, 2s);
}

}  // namespace
}  // namespace mdtest
