// The listening half shared by the simulated fronts: one TCP listener on a loopback address,
// its own io thread, the set of connected sessions, the log of received lines, and the
// controls tests use to misbehave on purpose (split lines, garbage, close, reset, stop and
// resume listening). A front derives from it and answers lines in onLine().
// Public methods may be called from any thread, including from inside handlers; hooks run on
// the io thread. A derived front must call stop() in its own destructor.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "sim/net/FrontSession.h"
#include "sim/net/ListenConfig.h"
#include "sim/net/ReceivedLog.h"

namespace talvo::sim {

class LineFields;

class LineServer {
  public:
    using Millis = std::chrono::milliseconds;

    // kind names the front in logs and in url(): "trade", "md".
    LineServer(std::string kind, ListenConfig config);
    virtual ~LineServer();
    LineServer(const LineServer&) = delete;
    LineServer& operator=(const LineServer&) = delete;

    // Binds, listens and starts the io thread. 0 on success; -1 with lastError() otherwise
    // (non-loopback host not allowed, bad address, port in use, already started).
    int start();
    // Closes every session and the listener and joins the io thread. Idempotent.
    void stop();
    bool running() const;
    const std::string& kind() const;
    std::string lastError() const;
    std::uint16_t port() const;  // the bound port (also after stopListening)
    std::string url() const;     // "tcp://127.0.0.1:PORT"

    // Listener control; sessions stay up unless closeSessions. 0 on success, -1 otherwise.
    int stopListening(bool closeSessions = false);
    int resumeListening();  // binds the same port again
    bool listening() const;

    // Sessions.
    std::vector<SessionInfo> sessions() const;               // open ones, oldest first
    std::optional<SessionInfo> session(SessionId id) const;  // open or closed
    std::shared_ptr<FrontSession> sessionHandle(SessionId id) const;
    std::optional<SessionId> newestSession() const;                   // the last accepted open one
    std::uint64_t acceptedCount() const;                              // connections accepted so far
    bool waitForSessions(size_t openCount, Millis timeout) const;     // at least this many open
    bool waitForAccepted(std::uint64_t total, Millis timeout) const;  // at least this many ever
    bool waitForClosed(SessionId id, Millis timeout) const;
    bool waitForNoSessions(Millis timeout) const;

    // Output to one session; false when it is not open.
    bool send(SessionId id, std::string bytes);
    bool sendLine(SessionId id, std::string_view line);
    bool sendSplit(SessionId id, std::vector<std::string> pieces, Millis gap);
    size_t broadcastLine(std::string_view line);  // to every open session; returns how many
    bool close(SessionId id);                     // graceful: FIN after queued output
    bool reset(SessionId id);                     // RST at once
    void closeAll();
    void resetAll();

    // What the clients sent.
    ReceivedLog& received();
    const ReceivedLog& received() const;
    // Called on the io thread for every received line, before the front answers it and before
    // the line shows in received() (so a test that waited for a line knows it was observed).
    void setLineObserver(std::function<void(const ReceivedLine&)> observer);

  protected:
    // io thread hooks.
    virtual void onLine(FrontSession& session, const LineFields& fields) = 0;
    virtual void onSessionOpened(FrontSession& /*session*/) {}
    virtual void onSessionClosed(FrontSession& /*session*/) {}
    // Runs fn on the io thread and waits for it (runs it directly when called there, or when
    // the io thread is not running).
    void runOnIoThread(const std::function<void()>& fn);

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace talvo::sim
