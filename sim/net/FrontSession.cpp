// One client connection as handlers and tests see it (see FrontSession.h).
#include "sim/net/FrontSession.h"

#include "sim/net/LineFields.h"
#include "sim/net/SessionConnection.h"

namespace talvo::sim {
namespace {

// Runs fn on the connection's io thread; false when the connection is gone.
template <class Fn>
bool postTo(const std::weak_ptr<SessionConnection>& weak, Fn&& fn) {
    // The posted task holds a shared_ptr, so the connection lives until fn has run; true means
    // only that the task was queued, not that fn ran or a write succeeded.
    auto connection = weak.lock();
    if (!connection) return false;
    asio::post(connection->executor(),
               [connection, fn = std::forward<Fn>(fn)]() mutable { fn(*connection); });
    return true;
}

}  // namespace

// Only a weak_ptr is kept, so a session object does not keep its connection alive.
FrontSession::FrontSession(SessionId id, std::string peer,
                           std::weak_ptr<SessionConnection> connection)
    : id_(id), peer_(std::move(peer)), connection_(std::move(connection)) {}

bool FrontSession::isOpen() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return open_;
}

// The open flag is checked first so a closed session posts nothing; a connection already gone also
// yields false through postTo. Bytes are queued with a zero gap.
bool FrontSession::send(std::string bytes) {
    if (!isOpen()) return false;
    return postTo(connection_, [bytes = std::move(bytes)](SessionConnection& c) mutable {
        c.write(std::move(bytes), std::chrono::milliseconds(0));
    });
}

bool FrontSession::sendLine(std::string_view line) {
    std::string bytes;
    bytes.reserve(line.size() + 2);
    bytes.append(line.data(), line.size());
    bytes.append("\r\n");
    return send(std::move(bytes));
}

// All pieces are written by one posted task, in order; the first gets a zero gap and each later
// piece gets gap, so three pieces with 5 ms get 0, 5 and 5.
bool FrontSession::sendSplit(std::vector<std::string> pieces, std::chrono::milliseconds gap) {
    if (!isOpen()) return false;
    return postTo(connection_, [pieces = std::move(pieces), gap](SessionConnection& c) mutable {
        bool first = true;
        for (auto& piece : pieces) {
            c.write(std::move(piece), first ? std::chrono::milliseconds(0) : gap);
            first = false;
        }
    });
}

// close, reset and startHeartbeat all return false without posting once markClosed has run or the
// connection is gone.
bool FrontSession::close() {
    if (!isOpen()) return false;
    return postTo(connection_, [](SessionConnection& c) { c.closeAfterWrites(); });
}

bool FrontSession::reset() {
    if (!isOpen()) return false;
    return postTo(connection_, [](SessionConnection& c) { c.reset(); });
}

bool FrontSession::startHeartbeat(std::chrono::milliseconds period) {
    if (!isOpen()) return false;
    return postTo(connection_, [period](SessionConnection& c) { c.startHeartbeat(period); });
}

long FrontSession::sessionNumber() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return sessionNumber_;
}

void FrontSession::setSessionNumber(long number) {
    std::lock_guard<std::mutex> lock(mutex_);
    sessionNumber_ = number;
}

// Getters return copies taken under the mutex, so a caller on another thread never reads a string
// while a setter is changing it.
std::string FrontSession::account() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return account_;
}

void FrontSession::setAccount(std::string account) {
    std::lock_guard<std::mutex> lock(mutex_);
    account_ = std::move(account);
}

ClientHello FrontSession::hello() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return hello_;
}

void FrontSession::setHello(ClientHello hello) {
    std::lock_guard<std::mutex> lock(mutex_);
    hello_ = std::move(hello);
}

std::string FrontSession::cipherKey() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return cipherKey_;
}

void FrontSession::setCipherKey(std::string key) {
    std::lock_guard<std::mutex> lock(mutex_);
    cipherKey_ = std::move(key);
}

// Every field is copied under one lock, so the returned info agrees with itself, for example open
// and closeReason always match.
SessionInfo FrontSession::info() const {
    std::lock_guard<std::mutex> lock(mutex_);
    SessionInfo info;
    info.id = id_;
    info.peer = peer_;
    info.open = open_;
    info.closeReason = closeReason_;
    info.sessionNumber = sessionNumber_;
    info.account = account_;
    info.linesReceived = linesReceived_;
    info.droppedLines = droppedLines_;
    info.hello = hello_;
    return info;
}

void FrontSession::noteLine() {
    std::lock_guard<std::mutex> lock(mutex_);
    ++linesReceived_;
}

// Stores the connection's running total instead of adding to it, so repeated calls with the same
// total leave the count unchanged.
void FrontSession::noteDropped(std::uint64_t droppedLinesSoFar) {
    std::lock_guard<std::mutex> lock(mutex_);
    droppedLines_ = droppedLinesSoFar;
}

// From here on send, sendLine, sendSplit, close, reset and startHeartbeat return false without
// posting.
void FrontSession::markClosed(std::string reason) {
    std::lock_guard<std::mutex> lock(mutex_);
    open_ = false;
    closeReason_ = std::move(reason);
}

// Reads a check line's fields 1 to 4 as API version, language, client kind and session number,
// with -1 as the fallback when field 4 is missing.
ClientHello clientHelloFrom(const LineFields& check) {
    ClientHello hello;
    hello.received = true;
    hello.apiVersion = check.text(1);
    hello.language = static_cast<int>(check.number(2));
    hello.clientKind = check.text(3);
    hello.sessionNumber = check.number(4, -1);
    return hello;
}

}  // namespace talvo::sim
