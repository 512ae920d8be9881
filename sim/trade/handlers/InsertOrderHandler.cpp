// Order insertion (1021): a session logged in with the order's account places it in the
// venue. The answer 1023 (accepted, orderStatus 1) goes to the session first, then the
// private returns the order caused (25 accepted, and for each trade 26 and 25 for both
// sides) to every session of the accounts concerned. A refusal is a 1023 error line.
#include "common/ErrorCatalogue.h"
#include "public/protocol/MessageCodes.h"
#include "public/protocol/OrderLayouts.h"
#include "sim/link/VenueLink.h"
#include "sim/net/LineDispatcher.h"
#include "sim/trade/TradeFront.h"
#include "sim/trade/TradeHandlers.h"
#include "sim/trade/handlers/HandlerSupport.h"

namespace talvo::sim {

namespace trade_code = TALVOAPI::trade_code;

void registerInsertOrderHandler(LineDispatcher& table, TradeFront& front) {
    table.set(trade_code::kInsertOrder, [&front](FrontSession& session, const LineFields& f) {
        TALVOInsertOrderField request = decodeRequest(TALVOAPI::kInsertOrderLayout, f);
        auto account = normaliseAccountId(request.accountID);
        auto refuse = [&](const TALVOAPI::CodeMsgPair& entry, const std::string& arg) {
            session.send(refusalLine(trade_code::kInsertAnswer, session, request.lRequestID,
                                     request.accountID, entry, arg, request.localOrderID, -1,
                                     request.instrumentID));
        };
        if (!account || session.account() != *account) return refuse(TALVOAPI::NOT_LOGIN, "");
        copyText(request.accountID, *account);

        auto outcome = front.venue().insertOrder(request, session.sessionNumber());
        if (outcome.refusal) return refuse(*outcome.refusal.entry, outcome.refusal.arg);
        session.send(insertAnswerLine(outcome.order, request.lRequestID));
        front.deliver(outcome.returns);
        // The md front of the same process shows the trades in its next snapshot.
        if (auto link = front.config().link) {
            for (const VenueTrade& t : outcome.trades) {
                link->trade(request.instrumentID, t.price, t.amount);
            }
        }
    });
}

}  // namespace talvo::sim
