// The monitor's heartbeat: sent after three silent waits, never while the front
// keeps the monitor awake. The waits are shortened through the session's hooks.
#include <chrono>

#include "TraderFixture.h"
#include "public/link/FrontLink.h"
#include "trader/session/CSessionHandle.h"

using namespace std::chrono_literals;
using talvo::test::TraderFixture;

namespace {

class HeartbeatTest : public TraderFixture {
  protected:
    // Three silent waits of 150000 add up to at least the 400 ms checked below. The reconnect wait
    // is shortened so reconnection happens within the test's timeouts.
    void shortenWaits() {
        TALVOAPI::TimingsForTest(api_).heartbeatWait = 150000;
        TALVOAPI::TimingsForTest(api_).reconnectWait = 100000;
    }
};

TEST_F(HeartbeatTest, SilentFrontGetsAHeartbeatAtTheThirdTimeout) {
    shortenWaits();
    auto mark = front_->received().mark();
    auto start = std::chrono::steady_clock::now();
    connect();
    auto beat = front_->received().waitForCode(1000, 2s, mark);
    ASSERT_TRUE(beat);
    EXPECT_EQ(beat->text, "1000");
    EXPECT_GE(std::chrono::steady_clock::now() - start, 400ms);
}

class BeatingFrontTest : public HeartbeatTest {
  protected:
    // The front beats every 50 ms, well inside the monitor's shortened wait, so the monitor never
    // reaches three silent waits.
    talvo::sim::TradeFrontConfig frontConfig() override {
        talvo::sim::TradeFrontConfig c;
        c.frontHeartbeat = 50ms;
        return c;
    }
};

TEST_F(BeatingFrontTest, FrontHeartbeatsKeepTheMonitorFromSending) {
    shortenWaits();
    auto mark = front_->received().mark();
    connect();
    EXPECT_FALSE(front_->received().waitForCode(1000, 1s, mark));
}

TEST_F(HeartbeatTest, FrontThatStopsListeningIsReconnectedWhenItComesBack) {
    shortenWaits();
    connect();
    size_t from = spi_.count();
    // The front stops accepting and the client sees disconnection reason 4097. The pause lets
    // several reconnection attempts fail before the front listens again.
    front_->stopListening(true);
    ASSERT_TRUE(spi_.waitFor("OnFrontDisconnected 4097", 2s, from));
    std::this_thread::sleep_for(300ms);  // a few failed reconnections
    ASSERT_EQ(front_->resumeListening(), 0);
    EXPECT_TRUE(spi_.waitFor("OnFrontConnected", 3s, from));
}

}  // namespace
