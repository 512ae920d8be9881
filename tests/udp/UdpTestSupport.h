// Test support for the md library's UDP modes: an md fixture (md/MdTestSupport.h) with a
// sender of raw datagrams to loopback, the broadcast address of lo and multicast groups
// through lo. The suite runs in a private network namespace (tests/run-in-netns).
#pragma once

#include <arpa/inet.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "md/MdTestSupport.h"
#include "public/protocol/UdpSnapshotLayout.h"

namespace udptest {

using namespace std::chrono_literals;

// A snapshot of instrument on the exchange with the two-letter code, last price `last`.
inline std::string snapshot(const char* code, const char* instrument, double last,
                            int32_t time = 93001500) {
    TALVODepthMarketDataField md{};
    std::snprintf(md.instrumentID, sizeof md.instrumentID, "%s", instrument);
    md.lastPrice = last;
    md.Volume = 42;
    md.BidPrice1 = last - 1;
    md.AskPrice1 = last + 1;
    md.BidVolume1 = 3;
    md.AskVolume1 = 4;
    char bytes[TALVOAPI::kSnapshotSize];
    TALVOAPI::EncodeUdpSnapshot(md, code, time, bytes);
    return std::string(bytes, sizeof bytes);
}

// Sends datagrams to host:port; broadcast allowed, multicast out through 127.0.0.1.
class DatagramSender {
  public:
    DatagramSender() {
        fd_ = ::socket(AF_INET, SOCK_DGRAM, 0);
        const int on = 1;
        ::setsockopt(fd_, SOL_SOCKET, SO_BROADCAST, &on, sizeof on);
        in_addr lo{};
        inet_pton(AF_INET, "127.0.0.1", &lo);
        ::setsockopt(fd_, IPPROTO_IP, IP_MULTICAST_IF, &lo, sizeof lo);
    }
    ~DatagramSender() { ::close(fd_); }
    DatagramSender(const DatagramSender&) = delete;
    DatagramSender& operator=(const DatagramSender&) = delete;

    bool send(const char* host, int port, const std::string& bytes) {
        sockaddr_in to{};
        to.sin_family = AF_INET;
        to.sin_port = htons(static_cast<uint16_t>(port));
        inet_pton(AF_INET, host, &to.sin_addr);
        return ::sendto(fd_, bytes.data(), bytes.size(), 0, reinterpret_cast<sockaddr*>(&to),
                        sizeof to) == static_cast<ssize_t>(bytes.size());
    }

  private:
    int fd_ = -1;
};

class UdpFixture : public mdtest::MdFixture {
  protected:
    // Applies a local (UDP mode) subscription change and waits for its local answers.
    void change(bool subscribe, std::vector<const char*> ids) {
        auto** array = const_cast<char**>(ids.data());
        const int count = static_cast<int>(ids.size());
        const char* kind = subscribe ? "sub" : "unsub";
        const size_t before = spi_.count(kind);
        ASSERT_EQ(subscribe ? api()->SubscribeMarketData(array, count, 4)
                            : api()->UnSubscribeMarketData(array, count, 4),
                  0);
        ASSERT_TRUE(spi_.waitFor(kind, before + ids.size(), 2s));
    }
    // The instruments of the snapshots raised so far, in order.
    std::vector<std::string> raised() const {
        std::vector<std::string> out;
        for (const mdtest::Event& e : spi_.of("md")) out.push_back(e.md.instrumentID);
        return out;
    }
    // Sends a snapshot that passes (instrument "mark", subscribed by the caller) and waits for
    // it: everything sent before it has been judged.
    void sync(const char* host, int port) {
        const size_t before = marks();
        ASSERT_TRUE(sender_.send(host, port, snapshot("DL", "mark", 1)));
        const auto until = std::chrono::steady_clock::now() + 2s;
        while (marks() == before && std::chrono::steady_clock::now() < until) {
            std::this_thread::sleep_for(1ms);
        }
        ASSERT_GT(marks(), before);
    }
    size_t marks() const {
        size_t n = 0;
        for (const std::string& id : raised()) n += id == "mark" ? 1 : 0;
        return n;
    }

    DatagramSender sender_;
};

}  // namespace udptest
