// The listening half shared by the simulated fronts (see LineServer.h).
// The acceptor, the connection table and every SessionConnection belong to the io thread;
// the session table, counters and the observer are guarded by `mutex` for test threads.
#include "sim/net/LineServer.h"

#include <asio.hpp>
#include <atomic>
#include <condition_variable>
#include <future>
#include <map>
#include <mutex>
#include <thread>
#include <unordered_map>

#include "sim/net/FrontAddress.h"
#include "sim/net/LineFields.h"
#include "sim/net/SessionConnection.h"
#include "sim/net/SimLog.h"

namespace talvo::sim {
namespace {
using tcp = asio::ip::tcp;
// Closed sessions stay queryable; beyond this many the oldest closed ones are forgotten.
constexpr size_t kClosedSessionsKept = 1000;
}  // namespace

// Implements LineServer behind its pointer and is the ConnectionOwner each SessionConnection
// reports lines and closing to; it forwards them to the owning server's virtual hooks on the io
// thread.
struct LineServer::Impl final : ConnectionOwner {
    // Members are built in declaration order: log reads config, and acceptor and retryTimer take
    // io, all declared before them.
    Impl(LineServer& owner, std::string kindName, ListenConfig listenConfig)
        : self(owner),
          kind(std::move(kindName)),
          config(std::move(listenConfig)),
          log(config.receivedLogCapacity),
          acceptor(io),
          retryTimer(io) {}

    LineServer& self;
    const std::string kind;
    const ListenConfig config;
    ReceivedLog log;
    asio::io_context io;
    tcp::acceptor acceptor;  // io thread
    asio::steady_timer retryTimer;
    tcp::endpoint endpoint;  // the bound address, kept for resumeListening
    // Keeps io.run() from returning while no handler is pending; stop() resets it so the thread
    // ends once the last handlers have run.
    std::optional<asio::executor_work_guard<asio::io_context::executor_type>> work;
    std::thread thread;
    std::unordered_map<SessionId, std::shared_ptr<SessionConnection>> connections;  // io thread

    mutable std::mutex mutex;
    mutable std::condition_variable changed;
    // Ordered by id, which grows by one per accept, so iteration follows accept order; sessions()
    // and newestSession() depend on that.
    std::map<SessionId, std::shared_ptr<FrontSession>> sessions;  // open and recently closed
    std::uint64_t accepted = 0;
    SessionId nextId = 1;
    bool started = false;
    bool stopped = false;
    std::string error;
    std::function<void(const ReceivedLine&)> observer;
    // Tells runOnIoThread whether posting would reach a running loop or fn must run inline.
    std::atomic<bool> ioAlive{false};  // the io thread exists and has not been joined
    std::atomic<bool> listening{false};
    std::atomic<std::uint16_t> port{0};

    void setError(std::string text) {
        std::lock_guard<std::mutex> lock(mutex);
        error = std::move(text);
    }

    // Each step runs only if the previous one succeeded; on failure the partly set up acceptor is
    // closed so a later attempt starts fresh. With port 0 the system picks a free port, which
    // endpoint keeps so resumeListening rebinds that number.
    bool openAcceptor(const tcp::endpoint& at) {
        asio::error_code ec;
        acceptor.open(at.protocol(), ec);
        if (!ec) acceptor.set_option(tcp::acceptor::reuse_address(true), ec);
        if (!ec) acceptor.bind(at, ec);
        if (!ec) acceptor.listen(asio::socket_base::max_listen_connections, ec);
        if (ec) {
            asio::error_code ignored;
            acceptor.close(ignored);
            setError("listen on " + formatFrontAddress(at.address().to_string(), at.port()) + ": " +
                     ec.message());
            return false;
        }
        endpoint = acceptor.local_endpoint(ec);
        port.store(endpoint.port());
        listening.store(true);
        return true;
    }

    void closeAcceptor() {
        asio::error_code ignored;
        acceptor.close(ignored);
        retryTimer.cancel();
        listening.store(false);
    }

    void acceptNext() {
        acceptor.async_accept([this](asio::error_code ec, tcp::socket socket) {
            // Closing the acceptor completes the pending accept with operation_aborted; either
            // check ends the loop so a closed listener is not re-armed.
            if (ec == asio::error::operation_aborted || !acceptor.is_open()) return;
            if (ec) {
                // Out of descriptors and the like: try again shortly instead of spinning.
                simLog("%s accept failed: %s", kind.c_str(), ec.message().c_str());
                // A failed accept is retried after 50 ms instead of at once, so a lasting error
                // does not busy-loop the io thread.
                retryTimer.expires_after(std::chrono::milliseconds(50));
                retryTimer.async_wait([this](asio::error_code waitEc) {
                    // closeAcceptor cancels this timer, so a close during the wait arrives as an
                    // error and no accept is queued.
                    if (!waitEc && acceptor.is_open()) acceptNext();
                });
                return;
            }
            onAccepted(std::move(socket));
            acceptNext();
        });
    }

    // Runs on the io thread. The session is registered and counted under the mutex before the
    // connection starts reading, so waiting tests and onSessionOpened see it before its first line
    // can be dispatched.
    void onAccepted(tcp::socket socket) {
        asio::error_code ec;
        auto remote = socket.remote_endpoint(ec);
        // remote_endpoint fails when the peer is already gone; the session then shows "?" as its
        // peer.
        std::string peer = ec ? std::string("?")
                              : remote.address().to_string() + ":" + std::to_string(remote.port());
        auto connection =
            std::make_shared<SessionConnection>(std::move(socket), *this, config.maxLineBytes);
        std::shared_ptr<FrontSession> session;
        {
            std::lock_guard<std::mutex> lock(mutex);
            // Ids start at 1, so 0 never names a session; ReceivedLog waits use 0 to mean any
            // session.
            session = std::make_shared<FrontSession>(nextId++, peer, connection);
            sessions[session->id()] = session;
            ++accepted;
        }
        connection->attach(session);
        connections[session->id()] = connection;
        simLog("%s session %llu accepted from %s", kind.c_str(),
               static_cast<unsigned long long>(session->id()), peer.c_str());
        changed.notify_all();
        self.onSessionOpened(*session);
        connection->start();
    }

    // The observer is copied under the mutex and called without it, so setLineObserver on another
    // thread replaces the stored copy, not the one being called, and the observer may call locking
    // LineServer methods. Logging precedes onLine, so the line is recorded before the front
    // answers.
    void connectionLine(FrontSession& session, std::string_view line, bool crlf) override {
        std::function<void(const ReceivedLine&)> watch;
        {
            std::lock_guard<std::mutex> lock(mutex);
            watch = observer;
        }
        log.add(session.id(), line, crlf, watch);
        LineFields fields(line);
        self.onLine(session, fields);
    }

    void connectionClosed(const std::shared_ptr<SessionConnection>& connection) override {
        // Drops the io thread's owning pointer; the FrontSession stays in sessions, closed, so
        // tests can still query it until trimming removes it.
        connections.erase(connection->session()->id());
        self.onSessionClosed(*connection->session());
        {
            std::lock_guard<std::mutex> lock(mutex);
            forgetOldClosedLocked();
        }
        changed.notify_all();
    }

    // Counts closed sessions, then erases closed ones from the lowest id up, skipping open ones,
    // until kClosedSessionsKept remain; with 1003 closed, the three oldest closed go.
    void forgetOldClosedLocked() {
        size_t closed = 0;
        for (const auto& entry : sessions) closed += entry.second->isOpen() ? 0 : 1;
        for (auto it = sessions.begin(); it != sessions.end() && closed > kClosedSessionsKept;) {
            if (!it->second->isOpen()) {
                it = sessions.erase(it);
                --closed;
            } else {
                ++it;
            }
        }
    }

    size_t openCountLocked() const {
        size_t open = 0;
        for (const auto& entry : sessions) open += entry.second->isOpen() ? 1 : 0;
        return open;
    }

    template <class Predicate>
    bool waitUntil(std::chrono::milliseconds timeout, Predicate predicate) const {
        std::unique_lock<std::mutex> lock(mutex);
        // The predicate is checked with mutex held, so it may read sessions and accepted directly;
        // the result is its value at wake or at timeout.
        return changed.wait_for(lock, timeout, predicate);
    }
};

LineServer::LineServer(std::string kind, ListenConfig config)
    : impl_(std::make_unique<Impl>(*this, std::move(kind), std::move(config))) {}

// By the time this runs the derived part is destroyed, so a derived front stops the server in its
// own destructor; when it has, this stop() returns at once.
LineServer::~LineServer() { stop(); }

int LineServer::start() {
    Impl& d = *impl_;
    {
        std::lock_guard<std::mutex> lock(d.mutex);
        // started is never cleared, so a stopped server cannot be started again.
        if (d.started) {
            d.error = "already started";
            return -1;
        }
    }
    std::string host = d.config.host == "localhost" ? "127.0.0.1" : d.config.host;
    if (!d.config.allowNonLoopback && !isLoopbackHost(host)) {
        d.setError("refusing to listen on non-loopback address " + d.config.host);
        return -1;
    }
    asio::error_code ec;
    auto address = asio::ip::make_address(host, ec);
    if (ec) {
        d.setError("bad listen address " + d.config.host);
        return -1;
    }
    if (!d.openAcceptor(tcp::endpoint(address, d.config.port))) return -1;
    // The first accept is queued before run() begins; no handler can run until the thread below
    // calls run().
    d.acceptNext();
    d.work.emplace(d.io.get_executor());
    {
        std::lock_guard<std::mutex> lock(d.mutex);
        d.started = true;
    }
    d.ioAlive.store(true);
    d.thread = std::thread([&d] { d.io.run(); });
    simLog("listening %s %s", d.kind.c_str(), url().c_str());
    return 0;
}

void LineServer::stop() {
    Impl& d = *impl_;
    {
        std::lock_guard<std::mutex> lock(d.mutex);
        // Only the first call posts the shutdown; later or concurrent calls return at once, a
        // concurrent one possibly before the join completes.
        if (!d.started || d.stopped) return;
        d.stopped = true;
    }
    // Runs on the io thread, which owns the acceptor and connections. Once work is reset, run()
    // returns after the remaining handlers drain, and the join below completes.
    asio::post(d.io, [&d] {
        d.closeAcceptor();
        auto connections = d.connections;  // abort() erases from the table
        for (auto& entry : connections) entry.second->abort("front stopped");
        d.work.reset();
    });
    if (d.thread.joinable()) d.thread.join();
    d.ioAlive.store(false);
}

bool LineServer::running() const {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    return impl_->started && !impl_->stopped;
}

const std::string& LineServer::kind() const { return impl_->kind; }

std::string LineServer::lastError() const {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    return impl_->error;
}

std::uint16_t LineServer::port() const { return impl_->port.load(); }

std::string LineServer::url() const {
    std::string host = impl_->config.host == "localhost" ? "127.0.0.1" : impl_->config.host;
    return formatFrontAddress(host, port());
}

int LineServer::stopListening(bool closeSessions) {
    Impl& d = *impl_;
    runOnIoThread([&d, closeSessions] {
        d.closeAcceptor();
        if (closeSessions) {
            for (auto& entry : d.connections) entry.second->closeAfterWrites();
        }
    });
    // Returns 0 whether or not the listener was open.
    return 0;
}

int LineServer::resumeListening() {
    Impl& d = *impl_;
    if (!running()) return -1;
    int rc = 0;
    runOnIoThread([&d, &rc] {
        // An already open acceptor counts as success; a failed rebind, for example with the port
        // now taken, gives -1 with lastError().
        if (d.acceptor.is_open()) return;
        if (!d.openAcceptor(d.endpoint)) {
            rc = -1;
            return;
        }
        d.acceptNext();
    });
    return rc;
}

bool LineServer::listening() const { return impl_->listening.load(); }

// Each info() call locks the session's own mutex while the server mutex is held.
std::vector<SessionInfo> LineServer::sessions() const {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    std::vector<SessionInfo> out;
    for (const auto& entry : impl_->sessions) {
        SessionInfo info = entry.second->info();
        if (info.open) out.push_back(std::move(info));
    }
    return out;
}

std::optional<SessionInfo> LineServer::session(SessionId id) const {
    auto handle = sessionHandle(id);
    if (!handle) return std::nullopt;
    return handle->info();
}

std::shared_ptr<FrontSession> LineServer::sessionHandle(SessionId id) const {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    auto it = impl_->sessions.find(id);
    // The returned shared_ptr keeps the session usable after trimming removes it from the table.
    return it == impl_->sessions.end() ? nullptr : it->second;
}

std::optional<SessionId> LineServer::newestSession() const {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    // Reverse map order puts the highest id first, so the first open entry is the latest accepted
    // that is still open.
    for (auto it = impl_->sessions.rbegin(); it != impl_->sessions.rend(); ++it) {
        if (it->second->isOpen()) return it->first;
    }
    return std::nullopt;
}

std::uint64_t LineServer::acceptedCount() const {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    return impl_->accepted;
}

bool LineServer::waitForSessions(size_t openCount, Millis timeout) const {
    const Impl& d = *impl_;
    return d.waitUntil(timeout, [&d, openCount] { return d.openCountLocked() >= openCount; });
}

bool LineServer::waitForAccepted(std::uint64_t total, Millis timeout) const {
    const Impl& d = *impl_;
    return d.waitUntil(timeout, [&d, total] { return d.accepted >= total; });
}

bool LineServer::waitForClosed(SessionId id, Millis timeout) const {
    const Impl& d = *impl_;
    return d.waitUntil(timeout, [&d, id] {
        auto it = d.sessions.find(id);
        return it == d.sessions.end() || !it->second->isOpen();
    });
}

bool LineServer::waitForNoSessions(Millis timeout) const {
    const Impl& d = *impl_;
    return d.waitUntil(timeout, [&d] { return d.openCountLocked() == 0; });
}

bool LineServer::send(SessionId id, std::string bytes) {
    auto handle = sessionHandle(id);
    // An unknown or forgotten id gives false without touching any session.
    return handle && handle->send(std::move(bytes));
}

bool LineServer::sendLine(SessionId id, std::string_view line) {
    auto handle = sessionHandle(id);
    return handle && handle->sendLine(line);
}

bool LineServer::sendSplit(SessionId id, std::vector<std::string> pieces, Millis gap) {
    auto handle = sessionHandle(id);
    return handle && handle->sendSplit(std::move(pieces), gap);
}

size_t LineServer::broadcastLine(std::string_view line) {
    size_t sent = 0;
    // Works from a snapshot of open sessions; one that closes before its send is not counted.
    for (const auto& info : sessions()) sent += sendLine(info.id, line) ? 1 : 0;
    return sent;
}

bool LineServer::close(SessionId id) {
    auto handle = sessionHandle(id);
    return handle && handle->close();
}

bool LineServer::reset(SessionId id) {
    auto handle = sessionHandle(id);
    return handle && handle->reset();
}

void LineServer::closeAll() {
    for (const auto& info : sessions()) close(info.id);
}

void LineServer::resetAll() {
    for (const auto& info : sessions()) reset(info.id);
}

ReceivedLog& LineServer::received() { return impl_->log; }
const ReceivedLog& LineServer::received() const { return impl_->log; }

void LineServer::setLineObserver(std::function<void(const ReceivedLine&)> observer) {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    impl_->observer = std::move(observer);
}

void LineServer::runOnIoThread(const std::function<void()>& fn) {
    Impl& d = *impl_;
    // Running inline when already on the io thread avoids posting and then waiting on itself,
    // which would never finish.
    if (!d.ioAlive.load() || d.io.get_executor().running_in_this_thread()) {
        fn();
        return;
    }
    // The promise is shared with the posted task, and fn copied into it, so both stay alive if
    // this call returns first.
    auto done = std::make_shared<std::promise<void>>();
    auto result = done->get_future();
    asio::post(d.io, [fn, done] {
        fn();
        done->set_value();
    });
    // The io thread may be ending under a concurrent stop(); then fn never runs.
    while (result.wait_for(std::chrono::milliseconds(20)) == std::future_status::timeout) {
        // stopped() turns true once run() has returned, after which the posted task will not run.
        if (d.io.stopped()) return;
    }
}

}  // namespace talvo::sim
