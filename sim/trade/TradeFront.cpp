// The simulated trade front (see TradeFront.h).
#include "sim/trade/TradeFront.h"

#include "sim/link/VenueLink.h"
#include "sim/net/FrontSession.h"
#include "sim/net/LineFields.h"
#include "sim/net/SimLog.h"
#include "sim/trade/TradeHandlers.h"

namespace talvo::sim {

// The transfer desk's cash mover forwards each move to the venue's account ledger, so a bank
// transfer changes the same cash the venue trades with. venue_ is declared before transfers_, so
// it is built before the desk that refers to it.
TradeFront::TradeFront(TradeFrontConfig config)
    : LineServer("trade", config.listen),
      config_(config),
      venue_(config),
      // Transfers move the account's cash in the venue's ledger.
      transfers_(config.services.bankLinks, config.services.startingCash,
                 [this](const std::string& account, double delta) {
                     return venue_.accounts().moveCash(account, delta);
                 }),
      services_(config.services),
      statusBoard_(config.reference.initialStatus),
      link_(config.link) {
    // The built-in table is filled once here, after every member exists, and is only read
    // afterwards, so onLine can consult it from the io thread without a lock.
    registerTradeHandlers(builtIn_, *this);
    if (link_) link_->attachTrade(this);
    // The schedule gets *this so that its status changes can be pushed to the sessions. An empty
    // schedule leaves the initial status fixed.
    if (!config.reference.statusSchedule.empty()) {
        statusBoard_.startSchedule(*this, config.reference.statusSchedule);
    }
}

TradeFront::~TradeFront() {
    // Before stop(): a replayed snapshot on its way waits for the io thread, still running.
    if (link_) link_->detachTrade(this);
    // The schedule is stopped before stop() so that no scheduled status change is pushed to a
    // server that is shutting down.
    statusBoard_.stopSchedule();
    stop();
}

TradeFrontConfig TradeFront::config() const {
    std::lock_guard<std::mutex> lock(configMutex_);
    return config_;
}

// The mutex stays held while change runs, so change must not call config() or updateConfig(),
// because std::mutex is not recursive and the call would deadlock.
void TradeFront::updateConfig(const std::function<void(TradeFrontConfig&)>& change) {
    std::lock_guard<std::mutex> lock(configMutex_);
    ListenConfig listen = config_.listen;
    change(config_);
    // Any change to listen made by change is silently undone here, which keeps the listen settings
    // fixed after construction.
    config_.listen = listen;
}

void TradeFront::setVersionCheckReply(VersionCheckReply reply) {
    updateConfig([reply](TradeFrontConfig& c) { c.versionReply = reply; });
}

void TradeFront::deliver(const Deliveries& deliveries) {
    for (const Delivery& d : deliveries) send(d.session, d.bytes);
}

void TradeFront::followMarket(const TALVODepthMarketDataField& snapshot) {
    // The snapshot is captured by reference, which is sound only because runOnIoThread waits for
    // the task to finish before followMarket returns.
    runOnIoThread([this, &snapshot] { deliver(venue_.followMarket(snapshot).returns); });
}

void TradeFront::setHandler(int code, LineHandler handler) {
    // The handler is captured by reference, which relies on the same wait for the io-thread task
    // to finish.
    runOnIoThread([this, code, &handler] {
        overrides_.set(code, handler);
        // The code is marked even when the handler is empty, so onLine routes the code to
        // overrides_ and leaves the line unanswered instead of falling back to the built-in
        // handler.
        overridden_[code] = true;
    });
}

void TradeFront::clearHandler(int code) {
    runOnIoThread([this, code] {
        overrides_.set(code, nullptr);
        overridden_.erase(code);
    });
}

void TradeFront::onLine(FrontSession& session, const LineFields& fields) {
    auto code = fields.code();
    // A line without a code never reaches the overrides and goes straight to the built-in table.
    if (code && overridden_.count(*code) != 0) {
        overrides_.dispatch(session, fields);  // an empty override leaves the line unanswered
        return;
    }
    if (!builtIn_.dispatch(session, fields)) {
        std::string head(fields.line().substr(0, 64));
        simLog("trade session %llu: ignored line \"%s\"",
               static_cast<unsigned long long>(session.id()), head.c_str());
    }
}

void TradeFront::onSessionOpened(FrontSession& session) {
    // config() returns a copy taken under the lock. A period of 0 or less starts no heartbeat for
    // the session.
    auto period = config().frontHeartbeat;
    if (period.count() > 0) session.startHeartbeat(period);
}

// A closed connection no longer follows its account's private flow; its orders stay.
void TradeFront::onSessionClosed(FrontSession& session) { venue_.logout(session.id()); }

}  // namespace talvo::sim
