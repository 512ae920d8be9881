// Heartbeat (1000): answered with "1000" unless the front is told to stay silent.
#include "public/protocol/MessageCodes.h"
#include "sim/net/FrontSession.h"
#include "sim/net/LineDispatcher.h"
#include "sim/trade/TradeFront.h"
#include "sim/trade/TradeHandlers.h"

namespace talvo::sim {

namespace trade_code = TALVOAPI::trade_code;

void registerHeartbeatHandler(LineDispatcher& table, TradeFront& front) {
    table.set(trade_code::kHeartbeat, [&front](FrontSession& session, const LineFields&) {
        if (front.config().answerHeartbeat) session.sendLine("1000");
    });
}

}  // namespace talvo::sim
