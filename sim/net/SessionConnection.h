// The socket side of one accepted connection: reads and cuts lines, queues writes (optionally
// delayed, for split-line tests), closes gracefully or resets. Created by LineServer; every
// method except executor() runs on the front's io thread. Keeps itself alive through its
// pending operations; reports lines and its end to its owner.
#pragma once

#include <array>
#include <asio.hpp>
#include <chrono>
#include <deque>
#include <memory>
#include <string>
#include <string_view>

#include "sim/net/LineReader.h"

namespace talvo::sim {

class FrontSession;
class SessionConnection;

class ConnectionOwner {
  public:
    virtual void connectionLine(FrontSession& session, std::string_view line, bool crlf) = 0;
    virtual void connectionClosed(const std::shared_ptr<SessionConnection>& connection) = 0;

  protected:
    ~ConnectionOwner() = default;
};

class SessionConnection : public std::enable_shared_from_this<SessionConnection> {
  public:
    SessionConnection(asio::ip::tcp::socket socket, ConnectionOwner& owner, size_t maxLineBytes);

    void attach(std::shared_ptr<FrontSession> session) { session_ = std::move(session); }
    const std::shared_ptr<FrontSession>& session() const { return session_; }
    asio::any_io_executor executor() { return socket_.get_executor(); }

    void start();
    void write(std::string bytes, std::chrono::milliseconds delayBefore);
    void closeAfterWrites();
    void reset();
    void abort(const char* reason);
    void startHeartbeat(std::chrono::milliseconds period);

  private:
    enum class State { Open, Closing, Closed };
    struct Output {
        std::string bytes;
        std::chrono::milliseconds delayBefore{0};
        bool closeMarker = false;
    };

    void readMore();
    void pump();
    void beginClose();
    void armHeartbeat(std::chrono::milliseconds period);
    void finish(const char* reason);

    asio::ip::tcp::socket socket_;
    ConnectionOwner& owner_;
    LineReader reader_;
    std::shared_ptr<FrontSession> session_;
    std::array<char, 4096> buffer_{};
    std::deque<Output> output_;
    bool writing_ = false;
    State state_ = State::Open;
    asio::steady_timer delayTimer_;
    asio::steady_timer lingerTimer_;
    asio::steady_timer heartbeatTimer_;
};

}  // namespace talvo::sim
