// The simulated trade front: a LineServer that answers the trade protocol through a
// code-to-handler table filled in one place (TradeHandlers.cpp). Per-session state lives in
// FrontSession, state shared by sessions in VenueState. Tests may change the answers while it
// runs (updateConfig, setVersionCheckReply) and put their own handler in front of a built-in
// one (setHandler). Any thread may call the public methods.
#pragma once

#include <functional>
#include <mutex>

#include "sim/net/LineDispatcher.h"
#include "sim/net/LineServer.h"
#include "sim/trade/AccountServices.h"
#include "sim/trade/ExchangeStatusBoard.h"
#include "sim/trade/TradeFrontConfig.h"
#include "sim/trade/TransferDesk.h"
#include "sim/trade/VenueState.h"

namespace talvo::sim {

class TradeFront : public LineServer {
  public:
    explicit TradeFront(TradeFrontConfig config = {});
    ~TradeFront() override;

    TradeFrontConfig config() const;
    // Changes the answers from now on (the listen settings are fixed once constructed).
    void updateConfig(const std::function<void(TradeFrontConfig&)>& change);
    void setVersionCheckReply(VersionCheckReply reply);

    VenueState& venue() { return venue_; }
    // The exchanges' trading status; a change is pushed (1006) to every session.
    ExchangeStatusBoard& exchangeStatus() { return statusBoard_; }
    TransferDesk& transfers() { return transfers_; }
    AccountServices& services() { return services_; }
    // Sends each delivery to its session, in order (sessions gone meanwhile are skipped).
    void deliver(const Deliveries& deliveries);
    // A replayed snapshot (through the venue link): the venue follows its prices and the
    // returns of the trades it causes go out. Runs on the io thread, so they keep their order
    // with the answers of the sessions' own requests; returns once done.
    void followMarket(const TALVODepthMarketDataField& snapshot);

    // A test's handler for a code, used instead of the built-in one; an empty handler makes the
    // code unanswered. clearHandler() gives the code back to the built-in handler.
    void setHandler(int code, LineHandler handler);
    void clearHandler(int code);

  protected:
    void onLine(FrontSession& session, const LineFields& fields) override;
    void onSessionOpened(FrontSession& session) override;
    void onSessionClosed(FrontSession& session) override;

  private:
    mutable std::mutex configMutex_;
    TradeFrontConfig config_;
    VenueState venue_;
    TransferDesk transfers_;
    AccountServices services_;
    LineDispatcher builtIn_;                    // filled at construction, then read-only
    LineDispatcher overrides_;                  // io thread
    std::unordered_map<int, bool> overridden_;  // io thread: code -> has a test's handler
    ExchangeStatusBoard statusBoard_;           // runs the configured status schedule
    const std::shared_ptr<VenueLink> link_;     // the configuration's, attached while alive
};

}  // namespace talvo::sim
