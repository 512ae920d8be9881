// The trade front's message handlers. registerTradeHandlers() is the one place that fills the
// front's table; each handler lives in its own file under handlers/ and registers itself
// through one function here. Handlers run on the front's io thread.
#pragma once

#include <string>

#include "sim/trade/TradeFrontConfig.h"

namespace talvo::sim {

class LineDispatcher;
class TradeFront;

void registerTradeHandlers(LineDispatcher& table, TradeFront& front);

void registerVersionCheckHandler(LineDispatcher& table, TradeFront& front);
void registerHeartbeatHandler(LineDispatcher& table, TradeFront& front);
void registerSessionEndHandler(LineDispatcher& table, TradeFront& front);
void registerTradingDayHandler(LineDispatcher& table, TradeFront& front);
void registerLoginHandler(LineDispatcher& table, TradeFront& front);
void registerLogoutHandler(LineDispatcher& table, TradeFront& front);
void registerInsertOrderHandler(LineDispatcher& table, TradeFront& front);
void registerCancelOrderHandler(LineDispatcher& table, TradeFront& front);
void registerCancelAllHandler(LineDispatcher& table, TradeFront& front);
void registerForQuoteHandler(LineDispatcher& table, TradeFront& front);
void registerQuoteHandlers(LineDispatcher& table, TradeFront& front);
void registerConditionOrderHandlers(LineDispatcher& table, TradeFront& front);
void registerExtendedConditionHandlers(LineDispatcher& table, TradeFront& front);
void registerAccountQueryHandlers(LineDispatcher& table, TradeFront& front);
void registerOrderQueryHandlers(LineDispatcher& table, TradeFront& front);
void registerInstrumentQueryHandlers(LineDispatcher& table, TradeFront& front);
void registerTransferHandlers(LineDispatcher& table, TradeFront& front);
void registerAccountServiceHandlers(LineDispatcher& table, TradeFront& front);

// The version-check answer line (without "\r\n") for a reply; empty for NoAnswer.
std::string versionCheckAnswerLine(const VersionCheckAnswer& answer, VersionCheckReply reply);

}  // namespace talvo::sim
