// Socket side of one accepted connection (see SessionConnection.h). io thread only.
#include "sim/net/SessionConnection.h"

#include "public/protocol/MessageCodes.h"
#include "sim/net/FrontSession.h"
#include "sim/net/SimLog.h"

namespace talvo::sim {
namespace {
// After our FIN, how long we keep reading while the client closes its side.
constexpr std::chrono::seconds kCloseLinger{2};
}  // namespace

SessionConnection::SessionConnection(asio::ip::tcp::socket socket, ConnectionOwner& owner,
                                     size_t maxLineBytes)
    : socket_(std::move(socket)),
      owner_(owner),
      reader_(maxLineBytes),
      delayTimer_(socket_.get_executor()),
      lingerTimer_(socket_.get_executor()),
      heartbeatTimer_(socket_.get_executor()) {
    asio::error_code ignored;
    socket_.set_option(asio::ip::tcp::no_delay(true), ignored);  // split writes stay split
}

void SessionConnection::start() { readMore(); }

// Each read completion holds a shared_ptr copy, so the connection outlives its pending read. After
// each chunk it re-arms itself, so reading goes on through Closing until the peer's EOF, an error
// or finish(). An EOF seen while Closing means the client answered our FIN, so it is reported as
// "closed by front".
void SessionConnection::readMore() {
    auto self = shared_from_this();
    socket_.async_read_some(asio::buffer(buffer_), [self](asio::error_code ec, size_t n) {
        // finish() closes the socket, so a read that completes afterwards lands here and is
        // ignored instead of ending the connection twice.
        if (self->state_ == State::Closed) return;
        if (ec) {
            if (ec == asio::error::eof) {
                self->finish(self->state_ == State::Closing ? "closed by front"
                                                            : "closed by client");
            } else if (ec == asio::error::connection_reset) {
                self->finish("reset by client");
            } else {
                self->finish("read failed");
            }
            return;
        }
        // The reader counts dropped lines in total. Comparing the count before and after feed()
        // shows whether this chunk made it discard an over-long line. The session gets the running
        // total.
        const auto droppedBefore = self->reader_.droppedLines();
        self->reader_.feed(self->buffer_.data(), n, [&](std::string_view line, bool crlf) {
            self->session_->noteLine();
            self->owner_.connectionLine(*self->session_, line, crlf);
        });
        if (self->reader_.droppedLines() != droppedBefore) {
            self->session_->noteDropped(self->reader_.droppedLines());
            simLog("session %llu: dropped an over-long line",
                   static_cast<unsigned long long>(self->session_->id()));
        }
        // Handling a line can end the connection, so no further read is armed once state_ is
        // Closed.
        if (self->state_ != State::Closed) self->readMore();
    });
}

// Writes are dropped once closing has begun. Otherwise they queue in order behind earlier writes
// and any pending delay.
void SessionConnection::write(std::string bytes, std::chrono::milliseconds delayBefore) {
    if (state_ != State::Open) return;
    output_.push_back(Output{std::move(bytes), delayBefore, false});
    pump();
}

// The marker goes through the queue like a write, so bytes queued before it are sent first.
// Anything queued after it is cleared when pump() reaches it.
void SessionConnection::closeAfterWrites() {
    if (state_ != State::Open) return;
    output_.push_back(Output{{}, std::chrono::milliseconds(0), true});
    pump();
}

// Only one timer wait or async_write is in flight at a time, guarded by writing_. Each completion
// clears writing_ and calls pump() again for the next entry.
void SessionConnection::pump() {
    if (writing_ || output_.empty() || state_ != State::Open) return;
    Output& next = output_.front();
    auto self = shared_from_this();
    if (next.closeMarker) {
        output_.clear();
        beginClose();
        return;
    }
    if (next.delayBefore.count() > 0) {
        writing_ = true;
        delayTimer_.expires_after(next.delayBefore);
        // The delay is consumed before waiting, so the pump() after the timer writes this entry at
        // once. If finish() cancels the timer, pump() returns because state_ is no longer Open.
        next.delayBefore = std::chrono::milliseconds(0);
        delayTimer_.async_wait([self](asio::error_code) {
            self->writing_ = false;
            self->pump();
        });
        return;
    }
    writing_ = true;
    // The buffer points into the front entry, which stays queued until this completes. A deque
    // push_back keeps references to existing elements valid, so later write() calls do not move
    // these bytes.
    asio::async_write(socket_, asio::buffer(next.bytes), [self](asio::error_code ec, size_t) {
        self->writing_ = false;
        // Once closing or closed, the entry is not popped and the queue stops.
        if (self->state_ != State::Open) return;
        if (ec) {
            self->finish("write failed");
            return;
        }
        self->output_.pop_front();
        self->pump();
    });
}

// Closing stops write() and pump() but not reading. The client's EOF, or else the linger timer
// after 2 s, calls finish(). If finish() runs first, it cancels the timer, and the error code
// keeps this handler from calling it again.
void SessionConnection::beginClose() {
    // FIN first and keep reading: closing with unread input would send RST instead.
    state_ = State::Closing;
    heartbeatTimer_.cancel();
    asio::error_code ignored;
    socket_.shutdown(asio::ip::tcp::socket::shutdown_send, ignored);
    auto self = shared_from_this();
    lingerTimer_.expires_after(kCloseLinger);
    lingerTimer_.async_wait([self](asio::error_code ec) {
        if (!ec) self->finish("closed by front");
    });
}

void SessionConnection::reset() {
    if (state_ == State::Closed) return;
    asio::error_code ignored;
    // A zero linger timeout makes the close in finish() send RST instead of FIN.
    socket_.set_option(asio::socket_base::linger(true, 0), ignored);
    finish("reset by front");
}

void SessionConnection::abort(const char* reason) { finish(reason); }

void SessionConnection::startHeartbeat(std::chrono::milliseconds period) {
    // A zero or negative period starts no heartbeat.
    if (state_ != State::Open || period.count() <= 0) return;
    armHeartbeat(period);
}

void SessionConnection::armHeartbeat(std::chrono::milliseconds period) {
    auto self = shared_from_this();
    heartbeatTimer_.expires_after(period);
    heartbeatTimer_.async_wait([self, period](asio::error_code ec) {
        if (ec || self->state_ != State::Open) return;
        // The heartbeat goes through write(), so it queues behind pending and delayed output
        // instead of cutting in.
        self->write(TALVOAPI::kHeartbeatLine, std::chrono::milliseconds(0));
        self->armHeartbeat(period);
    });
}

// finish() can be called many times; only the first call acts. session_ is dereferenced here and
// in reads, so attach() must come before start().
void SessionConnection::finish(const char* reason) {
    if (state_ == State::Closed) return;
    state_ = State::Closed;
    // connectionClosed may drop the owner's last reference. This copy keeps the object alive until
    // the function returns.
    auto self = shared_from_this();  // the owner drops its reference below
    delayTimer_.cancel();
    lingerTimer_.cancel();
    heartbeatTimer_.cancel();
    output_.clear();
    asio::error_code ignored;
    socket_.close(ignored);
    simLog("session %llu (%s) ended: %s", static_cast<unsigned long long>(session_->id()),
           session_->peer().c_str(), reason);
    session_->markClosed(reason);
    owner_.connectionClosed(self);
}

}  // namespace talvo::sim
