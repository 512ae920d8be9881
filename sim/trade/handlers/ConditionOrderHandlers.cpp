// Price-triggered condition orders: 1321 places one (answer 1329 with its number, then the
// return 131 to the account's sessions), 1340 lists the account's condition orders (one 1350
// per order, the last flagged; an account without any gets "1350|account"), 1342 cancels a
// waiting one (answer 1342, then 131). Refusals are error lines of 1329, 1350 or 1342.
// The venue's values of compareFlag, priceReference and breakDownTimes: TriggerDesk.h.
#include "common/ErrorCatalogue.h"
#include "public/protocol/ConditionLayouts.h"
#include "public/protocol/MessageCodes.h"
#include "sim/net/LineDispatcher.h"
#include "sim/trade/TradeFront.h"
#include "sim/trade/TradeHandlers.h"
#include "sim/trade/handlers/HandlerSupport.h"

namespace talvo::sim {
namespace {

constexpr int kPricesTrigger = TALVOAPI::trade_code::kPricesTrigger;
constexpr int kExtInsertAnswer = TALVOAPI::trade_code::kExtInsertAnswer;
constexpr int kQryExtOrder = TALVOAPI::trade_code::kQryExtOrder;
constexpr int kCancelExtOrder = TALVOAPI::trade_code::kCancelExtOrder;
constexpr int kQryAnswer = TALVOAPI::trade_code::kQryExtOrderAnswer;
// The condition-order kind these handlers report in their answers: the venue holds only
// price-triggered orders.
constexpr int kPriceTriggerKind = 1;

// The query answer code of a kind: 2, 3 and 4 have codes of their own.
int queryAnswerCode(int kind) {
    // For example, kind 3 maps to kQryProfitLossAnswer. Kinds 1, 0 and any other value fall back
    // to kQryAnswer.
    switch (kind) {
        case 2:
            return TALVOAPI::trade_code::kQryMatchTriggerAnswer;
        case 3:
            return TALVOAPI::trade_code::kQryProfitLossAnswer;
        case 4:
            return TALVOAPI::trade_code::kQryArbitrageAnswer;
    }
    return kQryAnswer;
}

}  // namespace

void registerConditionOrderHandlers(LineDispatcher& table, TradeFront& front) {
    table.set(kPricesTrigger, [&front](FrontSession& session, const LineFields& f) {
        TALVOPricesTriggerField request = decodeRequest(TALVOAPI::kPricesTriggerLayout, f);
        // Every refusal of a placement is a kExtInsertAnswer error line that echoes localOrderID
        // and the instrument, with -1 as the order number.
        auto refuse = [&](const TALVOAPI::CodeMsgPair& entry, const std::string& arg) {
            session.send(refusalLine(kExtInsertAnswer, session, request.lRequestID,
                                     request.accountID, entry, arg, request.localOrderID, -1,
                                     request.instrumentID));
        };
        auto account = normaliseAccountId(request.accountID);
        if (!account || session.account() != *account) return refuse(TALVOAPI::NOT_LOGIN, "");
        // The normalised account is written back before insertTrigger, so the venue stores that
        // form and not the client's text.
        copyText(request.accountID, *account);
        auto outcome = front.venue().insertTrigger(request, session.sessionNumber());
        if (outcome.refusal) return refuse(*outcome.refusal.entry, outcome.refusal.arg);
        // The answer is sent before deliver, so this session sees the placement answer ahead of
        // the return that delivery sends.
        session.send(extOrderAnswerLine(kExtInsertAnswer, request.localOrderID, 0,
                                        outcome.trigger.number, outcome.trigger.status,
                                        request.lRequestID, kPriceTriggerKind, *account));
        front.deliver(outcome.returns);
    });

    table.set(kQryExtOrder, [&front](FrontSession& session, const LineFields& f) {
        TALVOQryExtOrderField request = decodeRequest(TALVOAPI::kQryExtOrderLayout, f);
        // The answer code is chosen before the login check, so even a NOT_LOGIN refusal carries
        // the code of the asked kind.
        const int code = queryAnswerCode(request.extOrderType);
        auto account = normaliseAccountId(request.accountID);
        if (!account || session.account() != *account) {
            session.send(refusalLine(code, session, request.lRequestID, request.accountID,
                                     TALVOAPI::NOT_LOGIN, "", -1, -1, ""));
            return;
        }
        // The venue holds price-triggered orders only.
        std::vector<VenueTrigger> list;
        // Only kinds that map to kQryAnswer query the venue, filtered by extZphOrderID. Kinds 2 to
        // 4 always get the bare reply.
        if (code == kQryAnswer) list = front.venue().triggersOf(*account, request.extZphOrderID);
        if (list.empty()) {
            // The bare reply is just the code and the account, for example "1350|" followed by the
            // account and CRLF.
            session.send(std::to_string(code) + "|" + *account + "\r\n");
            return;
        }
        std::string lines;
        for (size_t i = 0; i < list.size(); ++i) {
            // Only the last entry is flagged; with three triggers, only i = 2 gives true.
            lines += triggerQueryLine(list[i], i + 1 == list.size());
        }
        // All query lines go out in a single send.
        session.send(lines);
    });

    table.set(kCancelExtOrder, [&front](FrontSession& session, const LineFields& f) {
        TALVOCancelExtOrderField request = decodeRequest(TALVOAPI::kCancelExtOrderLayout, f);
        auto refuse = [&](const TALVOAPI::CodeMsgPair& entry) {
            session.send(refusalLine(kCancelExtOrder, session, request.lRequestID,
                                     request.accountID, entry, "", request.localOrderID,
                                     request.extZphOrderID, ""));
        };
        auto account = normaliseAccountId(request.accountID);
        if (!account || session.account() != *account) return refuse(TALVOAPI::NOT_LOGIN);
        // The trigger is looked up by extZphOrderID, localOrderID and this session's number.
        auto outcome = front.venue().cancelTrigger(*account, request.extZphOrderID,
                                                   request.localOrderID, session.sessionNumber());
        // Every failed cancellation, whatever its cause, is refused with NO_ORD_TO_CONDID.
        if (!outcome.cancelled) return refuse(TALVOAPI::NO_ORD_TO_CONDID);
        const VenueTrigger& t = *outcome.trigger;
        // The answer carries the trigger's own localOrderID and fired order, not the request's.
        session.send(extOrderAnswerLine(kCancelExtOrder, t.request.localOrderID, t.firedOrder,
                                        t.number, t.status, request.lRequestID, kPriceTriggerKind,
                                        *account));
        front.deliver(outcome.returns);
    });
}

}  // namespace talvo::sim
