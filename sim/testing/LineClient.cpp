// Blocking line client for tests (see LineClient.h).
#include "sim/testing/LineClient.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>

namespace talvo::sim::testing {

const char* toString(ReadResult result) {
    switch (result) {
        case ReadResult::Line:
            return "Line";
        case ReadResult::Timeout:
            return "Timeout";
        case ReadResult::Eof:
            return "Eof";
        case ReadResult::Reset:
            return "Reset";
        case ReadResult::Error:
            return "Error";
    }
    // Reached only for a value outside the enum's five names.
    return "?";
}

LineClient::~LineClient() { close(); }

// Any earlier socket and its buffered bytes are discarded first, so nothing from a previous
// connection leaks into reads. host must be a numeric IPv4 address; an unparsable one sets
// lastErrno_ to EINVAL.
bool LineClient::connect(std::uint16_t port, const char* host) {
    close();
    buffer_.clear();
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(port);
    if (inet_pton(AF_INET, host, &addr.sin_addr) != 1) {
        lastErrno_ = EINVAL;
        return false;
    }
    fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd_ < 0) {
        lastErrno_ = errno;
        return false;
    }
    int one = 1;
    ::setsockopt(fd_, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    if (::connect(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
        lastErrno_ = errno;
        ::close(fd_);
        fd_ = -1;
        return false;
    }
    return true;
}

// send may write only part of the data, so it loops until everything is out. MSG_NOSIGNAL turns a
// write to a closed peer into an error return instead of SIGPIPE. Empty input returns whether the
// client is connected.
bool LineClient::sendRaw(std::string_view bytes) {
    size_t sent = 0;
    while (fd_ >= 0 && sent < bytes.size()) {
        ssize_t n = ::send(fd_, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (n < 0) {
            if (errno == EINTR) continue;
            lastErrno_ = errno;
            return false;
        }
        sent += static_cast<size_t>(n);
    }
    return fd_ >= 0;
}

bool LineClient::sendLine(std::string_view line) {
    std::string bytes(line);
    bytes += "\r\n";
    return sendRaw(bytes);
}

// Does one poll and at most one recv. Line here only means some bytes were appended; the callers
// loop. An interrupted poll reports Timeout.
ReadResult LineClient::fill(Millis timeout) {
    if (fd_ < 0) return ReadResult::Error;
    pollfd p{fd_, POLLIN, 0};
    int ready = ::poll(&p, 1, static_cast<int>(timeout.count()));
    if (ready == 0) return ReadResult::Timeout;
    if (ready < 0) {
        lastErrno_ = errno;
        return errno == EINTR ? ReadResult::Timeout : ReadResult::Error;
    }
    char chunk[4096];
    ssize_t n = ::recv(fd_, chunk, sizeof chunk, 0);
    if (n == 0) return ReadResult::Eof;
    if (n < 0) {
        lastErrno_ = errno;
        return errno == ECONNRESET ? ReadResult::Reset : ReadResult::Error;
    }
    buffer_.append(chunk, static_cast<size_t>(n));
    return ReadResult::Line;  // "some bytes arrived"
}

// Lines already buffered are returned without touching the socket: for a buffer of "A\r\nB", the
// first call returns "A" and leaves "B" to wait for more bytes. The deadline is fixed once, so a
// trickle of partial chunks cannot stretch the wait.
ReadResult LineClient::readLine(std::string& line, Millis timeout) {
    auto deadline = std::chrono::steady_clock::now() + timeout;
    while (true) {
        size_t end = buffer_.find("\r\n");
        if (end != std::string::npos) {
            line = buffer_.substr(0, end);
            buffer_.erase(0, end + 2);
            return ReadResult::Line;
        }
        auto left = std::chrono::duration_cast<Millis>(deadline - std::chrono::steady_clock::now());
        // With exactly 0 ms left, fill still polls once without blocking.
        if (left.count() < 0) return ReadResult::Timeout;
        ReadResult r = fill(left);
        if (r != ReadResult::Line) return r;
    }
}

std::optional<std::string> LineClient::readLine(Millis timeout) {
    std::string line;
    if (readLine(line, timeout) != ReadResult::Line) return std::nullopt;
    return line;
}

// Lines that do not start with prefix are consumed and lost. An empty prefix matches the first
// line.
std::optional<std::string> LineClient::readLineStartingWith(std::string_view prefix,
                                                            Millis timeout) {
    auto deadline = std::chrono::steady_clock::now() + timeout;
    std::string line;
    while (true) {
        auto left = std::chrono::duration_cast<Millis>(deadline - std::chrono::steady_clock::now());
        if (left.count() < 0 || readLine(line, left) != ReadResult::Line) return std::nullopt;
        if (line.compare(0, prefix.size(), prefix) == 0) return line;
    }
}

// Incoming data is thrown away. Only Eof, Reset, Error or the deadline end the wait.
ReadResult LineClient::waitClosed(Millis timeout) {
    auto deadline = std::chrono::steady_clock::now() + timeout;
    while (true) {
        auto left = std::chrono::duration_cast<Millis>(deadline - std::chrono::steady_clock::now());
        if (left.count() < 0) return ReadResult::Timeout;
        ReadResult r = fill(left);
        if (r != ReadResult::Line) return r;
        buffer_.clear();
    }
}

void LineClient::close() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
}

void LineClient::reset() {
    if (fd_ < 0) return;
    // A linger timeout of zero makes close() abort the connection with RST and drop unsent data.
    linger l{1, 0};
    ::setsockopt(fd_, SOL_SOCKET, SO_LINGER, &l, sizeof l);
    close();
}

}  // namespace talvo::sim::testing
