// The UDP receiver's socket (see UdpSocket.h).
#include "mdapi/udp/UdpSocket.h"

#include <arpa/inet.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>

namespace TALVOAPI {

namespace {

// An IPv4 address text into *out; null or empty is the any-address. False for a bad text.
bool parseAddress(const char* text, in_addr* out) {
    // Both null and "" mean INADDR_ANY, so bindTo(nullptr, port) listens on every local interface.
    if (text == nullptr || text[0] == '\0') {
        out->s_addr = htonl(INADDR_ANY);
        return true;
    }
    return inet_pton(AF_INET, text, out) == 1;
}

}  // namespace

UdpSocket::UdpSocket() {
    peer_.sin_family = AF_INET;
    local_.sin_family = AF_INET;
}

UdpSocket::~UdpSocket() { closeSocket(); }

int UdpSocket::initSocket() {
    // SOCK_CLOEXEC keeps the descriptor out of any program the process later executes.
    fd_ = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    return fd_ < 0 ? 1 : 0;
}

int UdpSocket::bindTo(const char* address, unsigned short port, bool shared) {
    if (fd_ < 0) return -1;
    // The setsockopt results are not checked, so a kernel that caps or refuses the buffer size
    // still lets the bind go ahead.
    const int on = shared ? 1 : 0;
    ::setsockopt(fd_, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    const int bytes = kReceiveBufferBytes;
    ::setsockopt(fd_, SOL_SOCKET, SO_RCVBUF, &bytes, sizeof bytes);
    sockaddr_in where{};
    where.sin_family = AF_INET;
    where.sin_port = htons(port);
    if (!parseAddress(address, &where.sin_addr)) return -1;
    if (::bind(fd_, reinterpret_cast<const sockaddr*>(&where), sizeof where) != 0) return -1;
    // local_ changes only on success, so boundPort keeps reporting the previous port, or 0, after
    // a failed bind.
    local_ = where;
    return 0;
}

int UdpSocket::joinMulticastGroup(const char* group, const char* localInterface) {
    if (fd_ < 0) return -1;
    ip_mreq request{};
    // The failures have distinct codes: -2 for a bad group text, -3 for a bad interface text, -4
    // when the kernel refuses the membership.
    if (group == nullptr || inet_pton(AF_INET, group, &request.imr_multiaddr) != 1) return -2;
    if (!parseAddress(localInterface, &request.imr_interface)) return -3;
    if (::setsockopt(fd_, IPPROTO_IP, IP_ADD_MEMBERSHIP, &request, sizeof request) != 0) {
        return -4;
    }
    // The request is kept so that leaveMulticastGroup drops exactly the membership that was
    // joined.
    membership_ = request;
    state_ = kMemberState;
    return 0;
}

void UdpSocket::leaveMulticastGroup() {
    if (fd_ < 0 || state_ != kMemberState) return;
    ::setsockopt(fd_, IPPROTO_IP, IP_DROP_MEMBERSHIP, &membership_, sizeof membership_);
    state_ = 0;
}

long UdpSocket::recvData(char* buffer, size_t size) {
    if (fd_ < 0) return -1;
    for (;;) {
        const ssize_t n = ::recv(fd_, buffer, size, 0);
        // A signal is retried, so it cannot look like a shutdown. Any other error, and the 0 after
        // shutdownBoth, is returned as it is.
        if (n < 0 && errno == EINTR) continue;
        return static_cast<long>(n);
    }
}

void UdpSocket::shutdownBoth() {
    // An unconnected datagram socket reports ENOTCONN, yet its blocked receive ends.
    if (fd_ >= 0) ::shutdown(fd_, SHUT_RDWR);
}

void UdpSocket::closeSocket() {
    if (fd_ < 0) return;
    // Leaving needs the descriptor, so it must come before close.
    leaveMulticastGroup();
    ::shutdown(fd_, SHUT_RDWR);
    ::close(fd_);
    // Setting the descriptor to -1 makes a second close, a later recvData and a later bind return
    // at once.
    fd_ = -1;
    state_ = 0;
}

}  // namespace TALVOAPI
