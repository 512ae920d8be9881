// One client connection as a front's handlers and tests see it: its output (send, close,
// reset) and its protocol state (the client's version-check details, the cipher key it was
// given, the session number the front gave it, the logged-in account). Output calls may come
// from any thread and are queued to the front's io thread in call order; they return false
// once the connection is closed.
// State accessors lock, so tests may read what the io thread writes.
#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "sim/net/ReceivedLog.h"

namespace talvo::sim {

class SessionConnection;
class LineFields;

// What the client announced in its version check.
struct ClientHello {
    bool received = false;
    std::string apiVersion;  // e.g. "15.15.4"
    int language = 0;
    std::string clientKind;   // e.g. "cpp"
    long sessionNumber = -1;  // the client's session number at the time of the check
};

// What a version check "1002|API version|language|client kind|session number|..."
// announces; both fronts' check handlers read it the same way.
ClientHello clientHelloFrom(const LineFields& check);

// A snapshot of one session for tests.
struct SessionInfo {
    SessionId id = 0;
    std::string peer;  // "127.0.0.1:54321"
    bool open = false;
    std::string closeReason;  // empty while open
    long sessionNumber = -1;  // given by the front at login; -1 before
    std::string account;      // the logged-in account; empty when not logged in
    std::uint64_t linesReceived = 0;
    std::uint64_t droppedLines = 0;  // over-long lines thrown away
    ClientHello hello;
};

class FrontSession {
  public:
    FrontSession(SessionId id, std::string peer, std::weak_ptr<SessionConnection> connection);
    FrontSession(const FrontSession&) = delete;
    FrontSession& operator=(const FrontSession&) = delete;

    SessionId id() const { return id_; }
    const std::string& peer() const { return peer_; }
    bool isOpen() const;

    // Output, any thread, in call order.
    bool send(std::string bytes);          // raw bytes as given
    bool sendLine(std::string_view line);  // the line plus "\r\n"
    // Each piece is a separate write; pieces after the first wait `gap` before going out.
    bool sendSplit(std::vector<std::string> pieces, std::chrono::milliseconds gap);
    bool close();  // after queued output: FIN to the client, then the socket closes
    bool reset();  // at once, dropping queued output: RST to the client
    // Sends "1000" every period until the session ends.
    bool startHeartbeat(std::chrono::milliseconds period);

    // Protocol state, any thread.
    long sessionNumber() const;
    void setSessionNumber(long number);
    std::string account() const;
    void setAccount(std::string account);  // empty: logged out
    ClientHello hello() const;
    void setHello(ClientHello hello);
    // The cipher key text this session's version-check answer handed out (before padding).
    std::string cipherKey() const;
    void setCipherKey(std::string key);
    SessionInfo info() const;

    // Kept up by the connection (io thread).
    void noteLine();
    void noteDropped(std::uint64_t droppedLinesSoFar);
    void markClosed(std::string reason);

  private:
    const SessionId id_;
    const std::string peer_;
    const std::weak_ptr<SessionConnection> connection_;
    mutable std::mutex mutex_;
    bool open_ = true;
    std::string closeReason_;
    long sessionNumber_ = -1;
    std::string account_;
    ClientHello hello_;
    std::string cipherKey_;
    std::uint64_t linesReceived_ = 0;
    std::uint64_t droppedLines_ = 0;
};

}  // namespace talvo::sim
