// The simulated md front (see MdFront.h).
#include "sim/md/MdFront.h"

#include "public/protocol/MessageCodes.h"
#include "public/protocol/QuoteRequestLayouts.h"
#include "public/wire/LayoutCodec.h"
#include "sim/link/VenueLink.h"
#include "sim/md/MdHandlers.h"
#include "sim/md/MdReplay.h"
#include "sim/net/FrontSession.h"
#include "sim/net/LineFields.h"
#include "sim/net/SimLog.h"

namespace talvo::sim {
namespace {

// The feed's instruments and, with a replay, the replayed ones (on their recorded exchange).
std::map<std::string, std::string> listingsOf(const MdFeed& feed, const MdReplayConfig& replay) {
    // Feed instruments go in first and emplace never overwrites, so an instrument both fed and
    // replayed keeps the feed's exchange.
    std::map<std::string, std::string> out = feed.listings();
    if (replay.replay) {
        for (const auto& [instrument, listed] : replay.replay->instruments()) {
            out.emplace(instrument, listed.exchange);
        }
    }
    return out;
}

}  // namespace

// subscriptions_ is built from feed_, which works only because feed_ is declared before it. The
// feed thread starts only with a positive period and no replay, so a replaying front never walks.
MdFront::MdFront(MdFrontConfig config)
    : LineServer("md", config.listen),
      config_(config),
      feed_(config.feed),
      subscriptions_(listingsOf(feed_, config.replay)),
      link_(config.link),
      udp_(config.udp) {
    // The table is filled before any line can arrive and stays read-only after this.
    registerMdHandlers(builtIn_, *this);
    if (link_) link_->attachMd(this);
    const auto period = config.feed.period;
    if (period.count() > 0 && !config.replay.replay) {
        feedThread_ = std::thread([this, period] { feedLoop(period); });
    }
}

// Detaching the link first stops trades and quote requests from arriving mid-teardown. stopping_
// is set under feedMutex_, so the feed and replay waits and startReplay all see it. Both threads
// are joined before the server stops.
MdFront::~MdFront() {
    if (link_) link_->detachMd(this);
    {
        std::lock_guard<std::mutex> lock(feedMutex_);
        stopping_ = true;
    }
    feedStop_.notify_all();
    if (feedThread_.joinable()) feedThread_.join();
    if (replayThread_.joinable()) replayThread_.join();
    stop();
}

MdFrontConfig MdFront::config() const {
    std::lock_guard<std::mutex> lock(configMutex_);
    return config_;
}

// The fixed parts are saved, the change is applied, then they are put back; from udp only
// refusedPorts is kept. Example: a change setting feed.tick=2 and udp.refusedPorts={9000} leaves
// tick as it was and refuses 9000.
void MdFront::updateConfig(const std::function<void(MdFrontConfig&)>& change) {
    std::lock_guard<std::mutex> lock(configMutex_);
    const ListenConfig listen = config_.listen;
    const MdFeedConfig feed = config_.feed;
    const std::shared_ptr<VenueLink> link = config_.link;
    const MdReplayConfig replay = config_.replay;
    MdUdpConfig udp = config_.udp;
    change(config_);
    config_.listen = listen;
    config_.feed = feed;
    config_.link = link;
    config_.replay = replay;
    udp.refusedPorts = config_.udp.refusedPorts;
    config_.udp = udp;
}

// overrides_ and overridden_ belong to the io thread, so changes run there. An empty handler still
// marks the code overridden, which leaves it unanswered.
void MdFront::setHandler(int code, LineHandler handler) {
    runOnIoThread([this, code, &handler] {
        overrides_.set(code, handler);
        overridden_[code] = true;
    });
}

void MdFront::clearHandler(int code) {
    runOnIoThread([this, code] {
        overrides_.set(code, nullptr);
        overridden_.erase(code);
    });
}

// An overridden code never falls back to the built-in handler. A line no table answers is only
// logged, by its first 64 characters.
void MdFront::onLine(FrontSession& session, const LineFields& fields) {
    auto code = fields.code();
    if (code && overridden_.count(*code) != 0) {
        overrides_.dispatch(session, fields);
        return;
    }
    if (!builtIn_.dispatch(session, fields)) {
        std::string head(fields.line().substr(0, 64));
        simLog("md session %llu: ignored line \"%s\"",
               static_cast<unsigned long long>(session.id()), head.c_str());
    }
}

// feedMutex_ is held only for the walk. Publishing happens outside it, so noteTrade and the feed
// thread's stop check are not held up by sends.
size_t MdFront::publishOnce() {
    std::vector<MdFeedLine> lines;
    {
        std::lock_guard<std::mutex> lock(feedMutex_);
        feed_.nextRound(config().tradingDay, lines);
    }
    return publishLines(lines);
}

// The UDP outputs are counted first. Sessions with no account are skipped. A session with an
// announced port gets datagrams at its peer's host, and the others get TCP lines. Only successful
// sends count; leg quotes are sent afterwards and are not counted.
size_t MdFront::publishLines(const std::vector<MdFeedLine>& lines) {
    size_t sent = udp_.publishSnapshots(lines);
    for (const SessionInfo& info : sessions()) {
        if (info.account.empty()) continue;  // only logged-in sessions get market data
        const int port = unicastPort(info.id);
        const std::string host = info.peer.substr(0, info.peer.rfind(':'));
        for (const MdFeedLine& line : lines) {
            if (!subscriptions_.wants(info.id, MdTopic::MarketData, line.instrument,
                                      line.exchange)) {
                continue;
            }
            const bool ok =
                port > 0 ? udp_.sendLine(host, port, line.line) : sendLine(info.id, line.line);
            sent += ok ? 1 : 0;
        }
    }
    publishLegQuotes(lines);
    return sent;
}

// This line keeps all len characters, unlike snapshotLine, and goes out through send(). An
// encoding under two characters sends nothing.
size_t MdFront::publishQuoteRequest(const TALVOQuoteSubscribeRtnField& notice) {
    char buffer[512];
    const int len =
        TALVOAPI::EncodeLine(TALVOAPI::kQuoteSubscribeLayout,
                             TALVOAPI::md_code::kQuoteRequestNotice, notice, buffer, sizeof buffer);
    if (len < 2) return 0;
    const std::string line(buffer, static_cast<size_t>(len));
    size_t sent = 0;
    for (SessionId id : subscriptions_.sessionsWanting(MdTopic::QuoteRequests, notice.instrumentID,
                                                       notice.exchangeID)) {
        auto info = session(id);
        // A subscription can outlive a login, so closed or logged-out sessions are checked here.
        if (!info || !info->open || info->account.empty()) continue;
        sent += send(id, line) ? 1 : 0;
    }
    return sent;
}

void MdFront::noteTrade(const std::string& instrument, double price, long volume) {
    std::lock_guard<std::mutex> lock(feedMutex_);
    // The feed's false for an unknown instrument is dropped.
    feed_.noteTrade(instrument, price, volume);
}

void MdFront::setUnicastPort(SessionId id, int port) {
    std::lock_guard<std::mutex> lock(unicastMutex_);
    // Zero or negative removes the port, and the session goes back to TCP lines.
    if (port > 0) {
        unicastPorts_[id] = port;
    } else {
        unicastPorts_.erase(id);
    }
}

int MdFront::unicastPort(SessionId id) const {
    std::lock_guard<std::mutex> lock(unicastMutex_);
    auto it = unicastPorts_.find(id);
    return it == unicastPorts_.end() ? 0 : it->second;
}

// A closed connection takes its subscriptions, combinations and UDP port with it.
void MdFront::onSessionClosed(FrontSession& session) {
    subscriptions_.forget(session.id());
    combinations_.forget(session.id());
    setUnicastPort(session.id(), 0);
}

void MdFront::feedLoop(std::chrono::milliseconds period) {
    std::unique_lock<std::mutex> lock(feedMutex_);
    // The predicate returns true once stopping_ is set, which ends the loop. The lock is released
    // while publishing because publishOnce takes feedMutex_ itself. The period counts from the end
    // of each round, so publishing time adds to the interval.
    while (!feedStop_.wait_for(lock, period, [this] { return stopping_; })) {
        lock.unlock();
        publishOnce();
        lock.lock();
    }
}

}  // namespace talvo::sim
