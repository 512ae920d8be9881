// The single registration point of the trade front's handlers (see TradeHandlers.h).
#include "sim/trade/TradeHandlers.h"

namespace talvo::sim {

// This is called once, from the TradeFront constructor, with the front's built-in table. A handler
// group that is not registered here leaves its codes unanswered: onLine only logs them as ignored,
// unless a test installs its own handler with setHandler.
void registerTradeHandlers(LineDispatcher& table, TradeFront& front) {
    registerHeartbeatHandler(table, front);
    registerVersionCheckHandler(table, front);
    registerSessionEndHandler(table, front);
    registerTradingDayHandler(table, front);
    registerLoginHandler(table, front);
    registerLogoutHandler(table, front);
    registerInsertOrderHandler(table, front);
    registerCancelOrderHandler(table, front);
    registerCancelAllHandler(table, front);
    registerForQuoteHandler(table, front);
    registerQuoteHandlers(table, front);
    registerConditionOrderHandlers(table, front);
    registerExtendedConditionHandlers(table, front);
    registerAccountQueryHandlers(table, front);
    registerOrderQueryHandlers(table, front);
    registerInstrumentQueryHandlers(table, front);
    registerTransferHandlers(table, front);
    registerAccountServiceHandlers(table, front);
}

}  // namespace talvo::sim
