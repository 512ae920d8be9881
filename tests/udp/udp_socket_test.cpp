// The receiver's socket and port search on loopback: where a multicast socket must be bound
// to receive its group, waking a blocked receive, and a taken port skipped.
#include <poll.h>

#include <thread>

#include "UdpTestSupport.h"
#include "mdapi/udp/UdpRecvTh.h"
#include "mdapi/udp/UdpSocket.h"

namespace udptest {
namespace {

using TALVOAPI::UdpSocket;

bool readable(const UdpSocket& socket, int ms) {
    pollfd p{socket.descriptor(), POLLIN, 0};
    return ::poll(&p, 1, ms) == 1;
}

// Why the receiver binds to the group: a socket bound to the interface's own address gets
// none of the group's datagrams, even though it joined the group on that interface.
TEST(UdpSocketTest, MulticastNeedsTheGroupsAddressNotTheInterfaces) {
    UdpSocket onInterface;
    ASSERT_EQ(onInterface.initSocket(), 0);
    ASSERT_EQ(onInterface.bindTo("127.0.0.1", 15601), 0);
    ASSERT_EQ(onInterface.joinMulticastGroup("239.1.6.1", "127.0.0.1"), 0);
    UdpSocket onGroup;
    ASSERT_EQ(onGroup.initSocket(), 0);
    ASSERT_EQ(onGroup.bindTo("239.1.6.1", 15601), 0);
    ASSERT_EQ(onGroup.joinMulticastGroup("239.1.6.1", "127.0.0.1"), 0);
    EXPECT_EQ(onGroup.state(), UdpSocket::kMemberState);

    DatagramSender sender;
    ASSERT_TRUE(sender.send("239.1.6.1", 15601, "hello"));
    ASSERT_TRUE(readable(onGroup, 1000));
    char buffer[16];
    EXPECT_EQ(onGroup.recvData(buffer, sizeof buffer), 5);
    EXPECT_FALSE(readable(onInterface, 100));
}

TEST(UdpSocketTest, FailuresAndRepeatedClose) {
    UdpSocket none;
    EXPECT_EQ(none.bindTo(nullptr, 15602), -1);  // no descriptor
    EXPECT_LT(none.recvData(nullptr, 0), 0);
    none.closeSocket();
    UdpSocket s;
    ASSERT_EQ(s.initSocket(), 0);
    EXPECT_EQ(s.bindTo("not an address", 15602), -1);
    ASSERT_EQ(s.bindTo("", 15602), 0);
    EXPECT_LT(s.joinMulticastGroup("10.0.0.1", nullptr), 0);  // not a group
    EXPECT_EQ(s.state(), 0);
    s.closeSocket();
    s.closeSocket();
    EXPECT_EQ(s.descriptor(), -1);
}

TEST(UdpSocketTest, ShutdownWakesABlockedReceive) {
    UdpSocket s;
    ASSERT_EQ(s.initSocket(), 0);
    ASSERT_EQ(s.bindTo("127.0.0.1", 15603), 0);
    long got = 99;
    std::thread reader([&] {
        char buffer[16];
        got = s.recvData(buffer, sizeof buffer);
    });
    std::this_thread::sleep_for(50ms);
    s.shutdownBoth();
    reader.join();
    EXPECT_LE(got, 0);
}

// Concurrent negotiations may try the same port; the bind decides and the search goes on. The
// unicast port is never shared, even with a socket that allows sharing.
TEST(UdpSocketTest, PortSearchSkipsATakenPort) {
    auto* api = static_cast<TALVOZEPHRAMDAPI::TALVOMdAPIEx*>(
        TALVOZEPHRAMDAPI::TALVOMdApi::CreateTALVOMdApi());
    TALVOAPI::TALVOGlobal* g = TALVOAPI::GlobalForTest(api);
    g->setLocalIP("127.0.0.1", 9);
    const int next = TALVOAPI::g_nUdpPort.load();
    UdpSocket taken;
    ASSERT_EQ(taken.initSocket(), 0);
    ASSERT_EQ(taken.bindTo("127.0.0.1", static_cast<unsigned short>(next)), 0);
    {
        TALVOAPI::UdpRecvTh receiver(g, TALVOAPI::kModeUdp);
        EXPECT_EQ(receiver.getunUsePort(), next + 1);
        EXPECT_EQ(receiver.boundPort(), next + 1);
        EXPECT_EQ(TALVOAPI::g_nUdpPort.load(), next + 2);
    }
    api->Release();
}

}  // namespace
}  // namespace udptest
