// Session end (1009|session number||): the client is leaving; the front closes the connection
// quietly, without an answer.
#include "public/protocol/MessageCodes.h"
#include "sim/net/FrontSession.h"
#include "sim/net/LineDispatcher.h"
#include "sim/net/LineFields.h"
#include "sim/net/SimLog.h"
#include "sim/trade/TradeFront.h"
#include "sim/trade/TradeHandlers.h"

namespace talvo::sim {

namespace trade_code = TALVOAPI::trade_code;

void registerSessionEndHandler(LineDispatcher& table, TradeFront& /*front*/) {
    table.set(trade_code::kSessionEnd, [](FrontSession& session, const LineFields& f) {
        simLog("trade session %llu: session end for session number %ld",
               static_cast<unsigned long long>(session.id()), f.number(1, -1));
        session.close();
    });
}

}  // namespace talvo::sim
