// The extended condition orders (trade-triggered 1322, stop profit/loss 1323, arbitrage 1324)
// and the modifications 1331-1334: the venue acknowledges them with 1329 (orderStatus 1, a
// fresh condition-order number, or the modified one's) without holding them. A session not
// logged in with the account gets a 1329 error line.
#include "common/ErrorCatalogue.h"
#include "public/protocol/ConditionLayouts.h"
#include "public/protocol/MessageCodes.h"
#include "sim/net/LineDispatcher.h"
#include "sim/trade/TradeFront.h"
#include "sim/trade/TradeHandlers.h"
#include "sim/trade/handlers/HandlerSupport.h"

namespace talvo::sim {
namespace {

namespace code = TALVOAPI::trade_code;
constexpr int kExtInsertAnswer = code::kExtInsertAnswer;
// The orderStatus every acknowledgement reports; none of these orders is held by the venue.
constexpr short kAcknowledged = 1;

template <class R>
long modifiedNumber(const R& r) {
    if constexpr (std::is_same_v<R, TALVOMatchTriggerField> ||
                  std::is_same_v<R, TALVOProfitLossField> ||
                  std::is_same_v<R, TALVOArbitrageField>) {
        return 0;  // a new condition order
    } else {
        return r.extZphOrderID;
    }
}

template <class L>
void acknowledge(LineDispatcher& table, TradeFront& front, int code, const L& layout, int kind) {
    // `layout` is captured by reference, so the layout objects passed in must outlive the table.
    table.set(code, [&front, &layout, kind](FrontSession& session, const LineFields& f) {
        auto request = decodeRequest(layout, f);
        auto account = normaliseAccountId(request.accountID);
        if (!account || session.account() != *account) {
            session.send(refusalLine(kExtInsertAnswer, session, request.lRequestID,
                                     request.accountID, TALVOAPI::NOT_LOGIN, "",
                                     request.localOrderID, -1, ""));
            return;
        }
        long number = modifiedNumber(request);
        // A number of 0 or below takes a fresh one from the venue. This covers new orders and any
        // modification that names 0 or a negative number.
        if (number <= 0) number = front.venue().takeConditionNumber();
        // The fired-order field is always 0, since nothing is held or fired.
        session.send(extOrderAnswerLine(kExtInsertAnswer, request.localOrderID, 0, number,
                                        kAcknowledged, request.lRequestID, kind, *account));
    });
}

}  // namespace

void registerExtendedConditionHandlers(LineDispatcher& table, TradeFront& front) {
    // A modification of a price trigger is only acknowledged; this handler makes no call that
    // changes a trigger the venue holds.
    acknowledge(table, front, code::kPricesTriggerModify, TALVOAPI::kPricesTriggerModifyLayout, 1);
    acknowledge(table, front, code::kMatchTrigger, TALVOAPI::kMatchTriggerLayout, 2);
    acknowledge(table, front, code::kMatchTriggerModify, TALVOAPI::kMatchTriggerModifyLayout, 2);
    acknowledge(table, front, code::kProfitLoss, TALVOAPI::kProfitLossLayout, 3);
    acknowledge(table, front, code::kProfitLossModify, TALVOAPI::kProfitLossModifyLayout, 3);
    acknowledge(table, front, code::kArbitrage, TALVOAPI::kArbitrageLayout, 4);
    acknowledge(table, front, code::kArbitrageModify, TALVOAPI::kArbitrageModifyLayout, 4);
}

}  // namespace talvo::sim
