// Cancel-all (1222|request|account|exchange): cancels the working orders of the session's
// account on the exchange, or on every exchange when it is empty. The answer is
// "1222|request|account|count" (reservedShort1: how many orders were cancelled), then one
// cancel return 27 per order, oldest first. An exchange the venue does not list, or a session
// not logged in with the account, gets a 1222 error line.
#include <algorithm>

#include "common/ErrorCatalogue.h"
#include "public/protocol/MessageCodes.h"
#include "public/protocol/OrderLayouts.h"
#include "sim/net/LineDispatcher.h"
#include "sim/trade/TradeFront.h"
#include "sim/trade/TradeHandlers.h"
#include "sim/trade/handlers/HandlerSupport.h"

namespace talvo::sim {

namespace trade_code = TALVOAPI::trade_code;

void registerCancelAllHandler(LineDispatcher& table, TradeFront& front) {
    table.set(trade_code::kCancelAll, [&front](FrontSession& session, const LineFields& f) {
        TALVOCancelAllOrderField request = decodeRequest(TALVOAPI::kCancelAllOrderLayout, f);
        auto account = normaliseAccountId(request.accountID);
        auto refuse = [&](const TALVOAPI::CodeMsgPair& entry) {
            session.send(refusalLine(trade_code::kCancelAll, session, request.lRequestID,
                                     request.accountID, entry, "", -1, -1, ""));
        };
        if (!account || session.account() != *account) return refuse(TALVOAPI::NOT_LOGIN);

        auto outcome = front.venue().cancelAll(*account, request.exchangeID);
        if (outcome.refusal) return refuse(*outcome.refusal.entry);
        TALVOCancelAllOrderRspField answer{};
        answer.lRequestID = request.lRequestID;
        copyText(answer.accountID, *account);
        answer.reservedShort1 = static_cast<short>(std::min(outcome.cancelledCount, 32767));
        session.send(
            encodeTradeLine(TALVOAPI::kCancelAllAnswerLayout, trade_code::kCancelAll, answer));
        front.deliver(outcome.returns);
    });
}

}  // namespace talvo::sim
