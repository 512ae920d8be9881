// The simulated md front's UDP output (see MdUdpPublisher.h).
#include "sim/md/MdUdpPublisher.h"

#include <arpa/inet.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>

#include "public/protocol/UdpSnapshotLayout.h"

namespace talvo::sim {

namespace {

// IPv4 dotted addresses only: inet_pton does no name lookup, so a host such as "localhost" makes
// this return false.
bool toAddress(const std::string& host, int port, sockaddr_in* out) {
    std::memset(out, 0, sizeof *out);
    out->sin_family = AF_INET;
    out->sin_port = htons(static_cast<uint16_t>(port));
    return inet_pton(AF_INET, host.c_str(), &out->sin_addr) == 1;
}

}  // namespace

// Broadcast and multicast open only for a port above 0; the unicast socket is always opened, and
// if it fails unicastFd_ stays -1, every sendLine returns false, and error_ is left untouched.
MdUdpPublisher::MdUdpPublisher(const MdUdpConfig& config) {
    if (config.broadcastPort > 0) openBroadcast(config);
    if (config.groupPort > 0) openMulticast(config);
    unicastFd_ = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
}

MdUdpPublisher::~MdUdpPublisher() {
    for (int fd : {broadcastFd_, multicastFd_, unicastFd_}) {
        if (fd >= 0) ::close(fd);
    }
}

void MdUdpPublisher::openBroadcast(const MdUdpConfig& config) {
    if (!toAddress(config.broadcastHost, config.broadcastPort, &broadcastTo_)) {
        error_ = "bad broadcast address " + config.broadcastHost;
        return;
    }
    broadcastFd_ = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    const int on = 1;
    if (broadcastFd_ < 0 ||
        ::setsockopt(broadcastFd_, SOL_SOCKET, SO_BROADCAST, &on, sizeof on) != 0) {
        error_ = std::string("broadcast socket: ") + std::strerror(errno);
    }
}

void MdUdpPublisher::openMulticast(const MdUdpConfig& config) {
    in_addr interface {};
    if (!toAddress(config.group, config.groupPort, &multicastTo_) ||
        inet_pton(AF_INET, config.groupInterface.c_str(), &interface) != 1) {
        error_ = "bad multicast group or interface";
        return;
    }
    multicastFd_ = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    const unsigned char loop = 1;
    const unsigned char ttl = 1;
    // IP_MULTICAST_IF sends from the configured interface, loop 1 lets receivers on this host get
    // the datagrams, and TTL 1 keeps them on the local network.
    if (multicastFd_ < 0 ||
        ::setsockopt(multicastFd_, IPPROTO_IP, IP_MULTICAST_IF, &interface, sizeof interface) !=
            0 ||
        ::setsockopt(multicastFd_, IPPROTO_IP, IP_MULTICAST_LOOP, &loop, sizeof loop) != 0 ||
        ::setsockopt(multicastFd_, IPPROTO_IP, IP_MULTICAST_TTL, &ttl, sizeof ttl) != 0) {
        error_ = std::string("multicast socket: ") + std::strerror(errno);
    }
}

std::int32_t MdUdpPublisher::clockValue(const char* t) {
    // "HH:MM:SS.mmm" -> HHMMSSmmm
    if (std::strlen(t) < 8) return 0;
    // Fields are read at fixed offsets because atoi stops at each ':' or '.': "09:30:15.250" gives
    // 9, 30, 15 and 250, so ((9*100+30)*100+15)*1000+250 = 93015250. A time under 8 characters
    // gives 0; one of 8 or 9 characters has 0 milliseconds.
    const int h = std::atoi(t), m = std::atoi(t + 3), s = std::atoi(t + 6);
    const int ms = std::strlen(t) > 9 ? std::atoi(t + 9) : 0;
    return ((h * 100 + m) * 100 + s) * 1000 + ms;
}

size_t MdUdpPublisher::publishSnapshots(const std::vector<MdFeedLine>& lines) {
    size_t sent = 0;
    char datagram[TALVOAPI::kSnapshotSize];
    for (const MdFeedLine& line : lines) {
        const char* code = TALVOAPI::SnapshotExchangeCode(line.exchange.c_str());
        // Each line is encoded once and the same datagram goes to every open output; the count is
        // of datagrams sent whole, so with both outputs open three lines can count up to 6.
        TALVOAPI::EncodeUdpSnapshot(line.snapshot, code, clockValue(line.snapshot.UpdateTime),
                                    datagram);
        for (auto [fd, to] :
             {std::pair{broadcastFd_, &broadcastTo_}, std::pair{multicastFd_, &multicastTo_}}) {
            if (fd < 0) continue;
            if (::sendto(fd, datagram, sizeof datagram, 0, reinterpret_cast<sockaddr*>(to),
                         sizeof *to) == static_cast<ssize_t>(sizeof datagram)) {
                ++sent;
            }
        }
    }
    return sent;
}

bool MdUdpPublisher::sendLine(const std::string& host, int port, const std::string& line) {
    sockaddr_in to;
    if (unicastFd_ < 0 || !toAddress(host, port, &to)) return false;
    // The address is parsed on every call, and a short send counts as not sent.
    const std::string datagram = line + "\r\n";
    return ::sendto(unicastFd_, datagram.data(), datagram.size(), 0,
                    reinterpret_cast<sockaddr*>(&to),
                    sizeof to) == static_cast<ssize_t>(datagram.size());
}

}  // namespace talvo::sim
