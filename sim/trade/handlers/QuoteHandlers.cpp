// Market-maker quotes: 1121 places a two-sided quote of the session's account (answer 1121,
// then the return 121 and the returns of any trades its legs make at once); 1122 cancels one
// (answer 1122, then 122 per leg still working) or reports a quote it cannot cancel with 124.
// Refusals are error lines of the request's code. The quote's quoteID (the number of the
// quote request it answers) is echoed in every answer and return.
#include "common/ErrorCatalogue.h"
#include "public/protocol/MessageCodes.h"
#include "public/protocol/OrderLayouts.h"
#include "public/protocol/QuoteLayouts.h"
#include "sim/link/VenueLink.h"
#include "sim/net/LineDispatcher.h"
#include "sim/trade/TradeFront.h"
#include "sim/trade/TradeHandlers.h"
#include "sim/trade/handlers/HandlerSupport.h"

namespace talvo::sim {
namespace {

constexpr int kQuoteInsert = TALVOAPI::trade_code::kQuoteInsert;
constexpr int kQuoteCancel = TALVOAPI::trade_code::kQuoteCancel;

}  // namespace

void registerQuoteHandlers(LineDispatcher& table, TradeFront& front) {
    table.set(kQuoteInsert, [&front](FrontSession& session, const LineFields& f) {
        TALVOQuoteInsertField request = decodeRequest(TALVOAPI::kQuoteInsertLayout, f);
        auto refuse = [&](const TALVOAPI::CodeMsgPair& entry, const std::string& arg) {
            session.send(refusalLine(kQuoteInsert, session, request.lRequestID, request.accountID,
                                     entry, arg, request.localOrderID, -1, request.instrumentID));
        };
        auto account = normaliseAccountId(request.accountID);
        if (!account || session.account() != *account) return refuse(TALVOAPI::NOT_LOGIN, "");
        copyText(request.accountID, *account);

        auto outcome = front.venue().insertQuote(request, session.sessionNumber());
        if (outcome.refusal) return refuse(*outcome.refusal.entry, outcome.refusal.arg);
        session.send(quoteInsertAnswerLine(outcome.quote, request.lRequestID));
        front.deliver(outcome.returns);
        if (auto link = front.config().link) {
            for (const VenueTrade& t : outcome.trades) {
                link->trade(request.instrumentID, t.price, t.amount);
            }
        }
    });

    table.set(kQuoteCancel, [&front](FrontSession& session, const LineFields& f) {
        TALVOCancelOrderField request = decodeRequest(TALVOAPI::kCancelOrderLayout, f);
        auto account = normaliseAccountId(request.accountID);
        if (!account || session.account() != *account) {
            session.send(refusalLine(kQuoteCancel, session, request.lRequestID, request.accountID,
                                     TALVOAPI::NOT_LOGIN, "", request.localOrderID,
                                     request.zphOrderID, request.instrumentID));
            return;
        }
        copyText(request.accountID, *account);
        CancelKey key;
        key.account = *account;
        key.zphOrderID = request.zphOrderID;
        key.orderSysID = request.OrderSysID;
        key.localOrderID = request.localOrderID;
        key.sessionNumber = request.sessionID > 0 ? request.sessionID : session.sessionNumber();

        auto outcome = front.venue().cancelQuote(key);
        if (!outcome.cancelled) {
            session.send(quoteCancelFailedLine(
                request, outcome.quote ? "quote already finished" : "unknown quote"));
            return;
        }
        session.send(quoteCancelAnswerLine(*outcome.quote, request.lRequestID));
        front.deliver(outcome.returns);
    });
}

}  // namespace talvo::sim
