// Trading day (1003|request): answered "1003|request|YYYYMMDD" with the configured day, or
// today's local date when none is configured. No login needed.
#include "public/protocol/LoginLayouts.h"
#include "public/protocol/MessageCodes.h"
#include "sim/net/LineDispatcher.h"
#include "sim/trade/TradeFront.h"
#include "sim/trade/TradeHandlers.h"
#include "sim/trade/handlers/HandlerSupport.h"

namespace talvo::sim {

namespace trade_code = TALVOAPI::trade_code;

void registerTradingDayHandler(LineDispatcher& table, TradeFront& front) {
    table.set(trade_code::kTradingDay, [&front](FrontSession& session, const LineFields& f) {
        std::string day = front.config().tradingDay;
        TALVOTradingDayRtnField answer{};
        answer.lRequestID = decodeRequest(TALVOAPI::kTradingDayRequestLayout, f).lRequestID;
        copyText(answer.date, day.empty() ? localDateText() : day);
        session.send(encodeTradeLine(TALVOAPI::kTradingDayLayout, trade_code::kTradingDay, answer));
    });
}

}  // namespace talvo::sim
