// The "udp" mode: after login the library announces a local UDP port (1014), moves to the
// next port when the front refuses one, and reads the market-data lines that arrive there as
// datagrams through the dispatch task.
#include <string>
#include <vector>

#include "UdpTestSupport.h"
#include "mdapi/udp/UdpRecvTh.h"
#include "sim/md/MdFeed.h"

namespace udptest {
namespace {

using talvo::sim::MdFrontConfig;

std::string line1015(const char* instrument, double last) {
    TALVODepthMarketDataField md{};
    std::snprintf(md.instrumentID, sizeof md.instrumentID, "%s", instrument);
    std::snprintf(md.exchangeID, sizeof md.exchangeID, "SHFE");
    std::snprintf(md.UpdateTime, sizeof md.UpdateTime, "09:30:01.500");
    md.lastPrice = last;
    return talvo::sim::MdFeed::snapshotLine(md);
}

class UnicastTest : public UdpFixture {
  protected:
    // A front that refuses the port the next negotiation tries first; logged in over "udp".
    void startAndLogin() {
        first_ = TALVOAPI::g_nUdpPort.load();
        MdFrontConfig config;
        config.udp.refusedPorts = {first_};
        startFront(config);
        std::string address = "udp" + url().substr(3);
        ASSERT_EQ(init(address), 0);
        ASSERT_TRUE(spi_.waitFor("connected", 1, 2s));
        const uint64_t mark = front_->received().mark();
        ASSERT_EQ(login("123", 1), 0);
        ASSERT_TRUE(spi_.waitFor("login", 1, 2s));
        port_ = first_ + 1;
        // The refused port first, then the next one, which the front keeps.
        std::vector<std::string> announced;
        const auto until = std::chrono::steady_clock::now() + 2s;
        while (announced.size() < 2 && std::chrono::steady_clock::now() < until) {
            std::this_thread::sleep_for(1ms);
            announced.clear();
            for (const auto& l : front_->received().matching(
                     [](const talvo::sim::ReceivedLine& l) { return l.code == 1014; }, mark)) {
                announced.push_back(l.text);
            }
        }
        ASSERT_EQ(announced, (std::vector<std::string>{"1014|" + std::to_string(first_),
                                                       "1014|" + std::to_string(port_)}));
        const auto session = front_->newestSession();
        ASSERT_TRUE(session);
        while (front_->unicastPort(*session) != port_ && std::chrono::steady_clock::now() < until) {
            std::this_thread::sleep_for(1ms);
        }
        ASSERT_EQ(front_->unicastPort(*session), port_);
    }

    int first_ = 0;
    int port_ = 0;
};

TEST_F(UnicastTest, RefusedPortMovesToTheNextAndTheFeedArrivesThere) {
    startAndLogin();
    subscribeEverything();
    EXPECT_TRUE(front_->received().waitForCode(1013, 2s));  // the "udp" mode's subscription
    // Published rounds until the receiver thread (started by the front's answer) has them.
    const auto until = std::chrono::steady_clock::now() + 2s;
    while (spi_.count("md") < 3 && std::chrono::steady_clock::now() < until) {
        front_->publishOnce();
        std::this_thread::sleep_for(10ms);
    }
    ASSERT_GE(spi_.count("md"), 3u);
    const auto md = spi_.of("md")[0].md;
    EXPECT_STREQ(md.exchangeID, "SHFE");
    EXPECT_GT(md.lastPrice, 0);
}

TEST_F(UnicastTest, DatagramsAreCutIntoLinesAndTailsForgotten) {
    startAndLogin();
    ASSERT_TRUE(sender_.send("127.0.0.1", port_, line1015("warmup", 1) + "\r\n"));
    ASSERT_TRUE(spi_.waitFor("md", 1, 2s));
    // No line end: discarded. Two lines: both. A line and a tail: the line; the tail is not
    // joined to the next datagram.
    ASSERT_TRUE(sender_.send("127.0.0.1", port_, line1015("noend", 2)));
    ASSERT_TRUE(sender_.send("127.0.0.1", port_,
                             line1015("two_a", 3) + "\r\n" + line1015("two_b", 4) + "\r\n"));
    ASSERT_TRUE(sender_.send("127.0.0.1", port_, line1015("head", 5) + "\r\n1015|tail"));
    ASSERT_TRUE(sender_.send("127.0.0.1", port_, line1015("last", 6) + "\r\n"));
    ASSERT_TRUE(spi_.waitFor("md", 5, 2s));
    std::this_thread::sleep_for(50ms);
    EXPECT_EQ(raised(), (std::vector<std::string>{"warmup", "two_a", "two_b", "head", "last"}));
    EXPECT_EQ(spi_.of("md")[4].md.UpdateMillisec, 500);
}

TEST_F(UnicastTest, LogoutStopsTheReceiverAndTheNextLoginNegotiatesAgain) {
    startAndLogin();
    TALVOUserLogoutField logout{};
    logout.lRequestID = 2;
    std::strcpy(logout.accountID, "123");
    ASSERT_EQ(api()->ReqUserLogout(&logout), 0);
    ASSERT_TRUE(spi_.waitFor("logout", 1, 2s));
    ASSERT_TRUE(sender_.send("127.0.0.1", port_, line1015("after_logout", 1) + "\r\n"));

    const uint64_t mark = front_->received().mark();
    ASSERT_EQ(login("123", 3), 0);
    auto again = front_->received().waitForCode(1014, 2s, mark);
    ASSERT_TRUE(again);
    EXPECT_EQ(again->text, "1014|" + std::to_string(port_ + 1));
    const auto until = std::chrono::steady_clock::now() + 2s;
    while (spi_.count("md") == 0 && std::chrono::steady_clock::now() < until) {
        sender_.send("127.0.0.1", port_ + 1, line1015("again", 2) + "\r\n");
        std::this_thread::sleep_for(10ms);
    }
    ASSERT_GE(spi_.count("md"), 1u);
    EXPECT_EQ(raised()[0], "again");
}

}  // namespace
}  // namespace udptest
