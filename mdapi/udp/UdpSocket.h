// A plain POSIX IPv4 datagram socket for the md library's UDP receiver: bind (with a large
// receive buffer), multicast membership, receive, close. Owned by one UdpRecvTh; its thread
// receives while the owner's thread may call shutdownBoth() to wake it, and closes it only
// after that thread ended.
#pragma once

#include <netinet/in.h>

#include <cstddef>

namespace TALVOAPI {

class UdpSocket {
  public:
    static constexpr int kMemberState = 2;
    static constexpr int kReceiveBufferBytes = 524288;

    UdpSocket();
    ~UdpSocket();
    UdpSocket(const UdpSocket&) = delete;
    UdpSocket& operator=(const UdpSocket&) = delete;

    // Creates the socket: 0, or 1 when that fails (the descriptor stays -1).
    int initSocket();
    // Address reuse on (unless `shared` is false), a 512 KiB receive buffer, bound to
    // address:port (null or empty: any local address). 0 on success, -1 otherwise (also
    // without a descriptor). A unicast port must not be shared: a datagram to a shared port
    // reaches only one of the sockets.
    int bindTo(const char* address, unsigned short port, bool shared = true);
    // Joins `group` on the interface `localInterface` (null or empty: the kernel's choice).
    // 0 (the state becomes 2) or a negative value.
    int joinMulticastGroup(const char* group, const char* localInterface);
    void leaveMulticastGroup();
    // One datagram of at most `size` bytes (a longer one is cut): its length, or a negative
    // value (also 0 after shutdownBoth(), which a datagram of length 0 cannot be told from).
    long recvData(char* buffer, size_t size);
    // Wakes a thread blocked in recvData: its receive returns at once.
    void shutdownBoth();
    // Leaves the group when a member, shuts down both ways and closes; a second close does
    // nothing.
    void closeSocket();

    int descriptor() const { return fd_; }
    int state() const { return state_; }
    unsigned short boundPort() const { return ntohs(local_.sin_port); }

  private:
    int fd_ = -1;
    sockaddr_in peer_{};  // not used for receiving
    int state_ = 0;
    [[maybe_unused]] int ttl_ = 1;  // not used for receiving
    sockaddr_in local_{};
    ip_mreq membership_{};
};

}  // namespace TALVOAPI
