// A tiny blocking TCP client for tests: connects to a front on loopback, writes raw bytes or
// lines, reads "\r\n"-terminated lines with a timeout, and tells a clean close (EOF) from a
// reset (ECONNRESET). One thread uses one client.
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace talvo::sim::testing {

enum class ReadResult { Line, Timeout, Eof, Reset, Error };
const char* toString(ReadResult result);

class LineClient {
  public:
    using Millis = std::chrono::milliseconds;

    LineClient() = default;
    explicit LineClient(std::uint16_t port) { connect(port); }
    ~LineClient();
    LineClient(const LineClient&) = delete;
    LineClient& operator=(const LineClient&) = delete;

    bool connect(std::uint16_t port, const char* host = "127.0.0.1");
    bool connected() const { return fd_ >= 0; }
    int fd() const { return fd_; }
    int lastErrno() const { return lastErrno_; }

    bool sendRaw(std::string_view bytes);
    bool sendLine(std::string_view line);  // appends "\r\n"

    // The next line without its "\r\n" (a bare "\n" does not end a line).
    ReadResult readLine(std::string& line, Millis timeout);
    std::optional<std::string> readLine(Millis timeout);
    // Reads the next lines until one starts with prefix (skipping others, e.g. heartbeats).
    std::optional<std::string> readLineStartingWith(std::string_view prefix, Millis timeout);
    // Reads and discards until the peer closes (Eof), resets (Reset) or the timeout.
    ReadResult waitClosed(Millis timeout);

    void close();  // FIN
    void reset();  // RST (SO_LINGER 0)

  private:
    ReadResult fill(Millis timeout);

    int fd_ = -1;
    int lastErrno_ = 0;
    std::string buffer_;
};

}  // namespace talvo::sim::testing
