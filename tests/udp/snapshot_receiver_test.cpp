// The broadcast and multicast modes end to end on loopback: snapshots raised on the receiver
// thread, ignored datagrams, the subscription filter, multicast with a local interface, and
// Release while snapshots stream in.
#include <atomic>
#include <chrono>
#include <thread>

#include "UdpTestSupport.h"

namespace udptest {
namespace {

constexpr const char* kBroadcast = "127.255.255.255";

TEST_F(UdpFixture, BroadcastSnapshotsAreRaisedAndBadDatagramsIgnored) {
    ASSERT_EQ(init("udpb://127.255.255.255:15301"), 0);
    ASSERT_TRUE(spi_.waitFor("connected", 1, 2s));
    change(true, {"*"});

    std::string shortOne = snapshot("SQ", "short", 1).substr(0, 286);
    std::string zeroFlag = snapshot("SQ", "flag", 1);
    zeroFlag[4] = 0;
    std::string badLength = snapshot("SQ", "length", 1);
    badLength[0] = 30;
    for (const std::string& bad : {shortOne, zeroFlag, badLength}) {
        ASSERT_TRUE(sender_.send(kBroadcast, 15301, bad));
    }
    ASSERT_TRUE(sender_.send(kBroadcast, 15301, snapshot("SQ", "cu2601", 5001.5, 93001500)));
    ASSERT_TRUE(spi_.waitFor("md", 1, 2s));
    std::this_thread::sleep_for(50ms);
    ASSERT_EQ(raised(), std::vector<std::string>{"cu2601"});
    const TALVODepthMarketDataField md = spi_.of("md")[0].md;
    EXPECT_STREQ(md.exchangeID, "SHFE");
    EXPECT_EQ(md.lastPrice, 5001.5);
    EXPECT_STREQ(md.UpdateTime, "09:30:01");
    EXPECT_EQ(md.UpdateMillisec, 500);
    EXPECT_EQ(md.Volume, 42);
    EXPECT_EQ(md.BidVolume1, 3);
}

TEST_F(UdpFixture, FilterByExchangeInstrumentAndEverything) {
    ASSERT_EQ(init("udpb://0.0.0.0:15302"), 0);
    ASSERT_TRUE(spi_.waitFor("connected", 1, 2s));
    const char* host = "127.0.0.1";
    const int port = 15302;
    change(true, {"mark"});

    // Before any other subscription only "mark" passes.
    ASSERT_TRUE(sender_.send(host, port, snapshot("SQ", "cu1", 1)));
    sync(host, port);

    // A whole exchange: DCE passes, SHFE does not unless its instrument was subscribed.
    change(true, {"DCE"});
    ASSERT_TRUE(sender_.send(host, port, snapshot("DL", "m1", 1)));
    ASSERT_TRUE(sender_.send(host, port, snapshot("SQ", "cu1", 1)));
    change(true, {"cu2"});
    ASSERT_TRUE(sender_.send(host, port, snapshot("SQ", "cu2", 1)));
    sync(host, port);

    // Everything, also unknown exchange codes, until "*" is unsubscribed.
    change(true, {"*"});
    ASSERT_TRUE(sender_.send(host, port, snapshot("ZZ", "SR1", 1)));
    ASSERT_TRUE(sender_.send(host, port, snapshot("QQ", "odd1", 1)));
    sync(host, port);
    change(false, {"*"});
    ASSERT_TRUE(sender_.send(host, port, snapshot("DL", "m1", 1)));
    ASSERT_TRUE(sender_.send(host, port, snapshot("SQ", "cu2", 1)));
    change(true, {"mark"});
    sync(host, port);

    const std::vector<std::string> want{"mark", "m1", "cu2", "mark", "SR1", "odd1", "mark", "mark"};
    EXPECT_EQ(raised(), want);
}

// A snapshot with an unknown exchange code must not carry the exchange of the one before.
TEST_F(UdpFixture, UnknownExchangeCodeGivesNoExchange) {
    ASSERT_EQ(init("udpb://127.0.0.1:15303"), 0);
    ASSERT_TRUE(spi_.waitFor("connected", 1, 2s));
    change(true, {"*"});
    ASSERT_TRUE(sender_.send("127.0.0.1", 15303, snapshot("SQ", "cu1", 1)));
    ASSERT_TRUE(sender_.send("127.0.0.1", 15303, snapshot("XY", "odd1", 1)));
    ASSERT_TRUE(spi_.waitFor("md", 2, 2s));
    const auto events = spi_.of("md");
    EXPECT_STREQ(events[0].md.exchangeID, "SHFE");
    EXPECT_STREQ(events[1].md.instrumentID, "odd1");
    EXPECT_STREQ(events[1].md.exchangeID, "");
}

// The group joined on a named local interface still delivers the group's datagrams (a socket
// bound to the interface's address would receive none of them).
TEST_F(UdpFixture, MulticastWithAndWithoutLocalInterface) {
    struct Case {
        const char* address;
        const char* group;
        int port;
    };
    for (const Case& c : {Case{"udpm://239.1.2.3:15304,127.0.0.1", "239.1.2.3", 15304},
                          Case{"udpm://239.1.2.4,127.0.0.1:15305", "239.1.2.4", 15305},
                          Case{"udpm://239.1.2.5:15306", "239.1.2.5", 15306}}) {
        SCOPED_TRACE(c.address);
        release();
        ASSERT_EQ(init(c.address), 0);
        change(true, {"*"});
        const size_t before = spi_.count("md");
        ASSERT_TRUE(sender_.send(c.group, c.port, snapshot("ZJ", "IF2612", 4000)));
        ASSERT_TRUE(spi_.waitFor("md", before + 1, 2s));
        EXPECT_STREQ(spi_.of("md").back().md.exchangeID, "CFFEX");
    }
}

TEST_F(UdpFixture, LocalLogoutStopsTheSnapshots) {
    ASSERT_EQ(init("udpb://127.0.0.1:15307"), 0);
    change(true, {"*"});
    sync("127.0.0.1", 15307);
    TALVOUserLogoutField logout{};
    logout.lRequestID = 5;
    std::strcpy(logout.accountID, "123");
    ASSERT_EQ(api()->ReqUserLogout(&logout), 0);
    ASSERT_TRUE(spi_.waitFor("logout", 1, 2s));
    change(true, {"*"});
    ASSERT_TRUE(sender_.send("127.0.0.1", 15307, snapshot("DL", "m1", 1)));
    std::this_thread::sleep_for(100ms);
    EXPECT_EQ(spi_.count("md"), 1u);
}

// Release while a sender streams snapshots: it returns promptly and nothing is raised after.
TEST_F(UdpFixture, ReleaseWhileStreamingIsPromptAndFinal) {
    ASSERT_EQ(init("udpb://127.255.255.255:15308"), 0);
    change(true, {"*"});
    std::atomic<bool> sending{true};
    std::thread streamer([&] {
        DatagramSender sender;
        const std::string bytes = snapshot("DL", "m2605", 3000);
        while (sending.load()) {
            sender.send(kBroadcast, 15308, bytes);
            std::this_thread::sleep_for(20us);
        }
    });
    ASSERT_TRUE(spi_.waitFor("md", 200, 3s));
    const auto start = std::chrono::steady_clock::now();
    release();
    const auto took = std::chrono::steady_clock::now() - start;
    const size_t after = spi_.count("md");
    std::this_thread::sleep_for(100ms);
    sending = false;
    streamer.join();
    EXPECT_LT(took, 500ms);
    EXPECT_EQ(spi_.count("md"), after);
}

}  // namespace
}  // namespace udptest
