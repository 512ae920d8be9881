// Order cancellation (1022): the order is named by zphOrderID, else OrderSysID, else
// localOrderID with the session number of the request (or of this session when the request
// gives none). A working order of the session's account is cancelled: the answer 1024
// (orderStatus 4, cancelAmount) goes to the session, then the cancel return 27 to the
// account's sessions. An unknown order, another account's or a finished one gets a
// failed-cancellation return 29 on this session instead.
#include "common/ErrorCatalogue.h"
#include "public/protocol/MessageCodes.h"
#include "public/protocol/OrderLayouts.h"
#include "sim/net/LineDispatcher.h"
#include "sim/trade/TradeFront.h"
#include "sim/trade/TradeHandlers.h"
#include "sim/trade/handlers/HandlerSupport.h"

namespace talvo::sim {

namespace trade_code = TALVOAPI::trade_code;
namespace {

TALVOErrCancelOrderRtnField failedCancel(const TALVOCancelOrderField& request,
                                         const std::optional<VenueOrder>& order) {
    TALVOErrCancelOrderRtnField r{};
    copyText(r.accountID, request.accountID);
    r.zphOrderID = request.zphOrderID;
    r.localOrderID = request.localOrderID;
    copyText(r.instrumentID, request.instrumentID);
    copyText(r.exchangeID, request.exchangeID);
    if (order) {
        const TALVOInsertOrderField& o = order->request;
        r.zphOrderID = order->zphOrderID;
        r.localOrderID = o.localOrderID;
        copyText(r.instrumentID, o.instrumentID);
        r.insertPrice = o.insertPrice;
        r.orderAmount = o.orderAmount;
        r.buySellType = o.buySellType;
        r.openCloseType = o.openCloseType;
        r.speculator = o.speculator;
        r.insertType = o.insertType;
        r.orderType = o.orderType;
        r.orderProperty = o.orderProperty;
        r.instrumentType = o.instrumentType;
        copyText(r.customCategory, o.customCategory);
        r.profitLossPrice = o.profitLossPrice;
        copyText(r.exchangeID, order->exchangeID);
    }
    r.reservedInt1 = TALVOAPI::INVAL_ORD_ID.code;
    copyText(r.reservedText1, !order                                   ? "unknown order"
                              : order->status == order_status::kFilled ? "order already filled"
                                                                       : "order already cancelled");
    return r;
}

}  // namespace

void registerCancelOrderHandler(LineDispatcher& table, TradeFront& front) {
    table.set(trade_code::kCancelOrder, [&front](FrontSession& session, const LineFields& f) {
        TALVOCancelOrderField request = decodeRequest(TALVOAPI::kCancelOrderLayout, f);
        auto account = normaliseAccountId(request.accountID);
        if (!account || session.account() != *account) {
            session.send(refusalLine(trade_code::kCancelAnswer, session, request.lRequestID,
                                     request.accountID, TALVOAPI::NOT_LOGIN, "",
                                     request.localOrderID, request.zphOrderID,
                                     request.instrumentID));
            return;
        }
        copyText(request.accountID, *account);
        CancelKey key;
        key.account = *account;
        key.zphOrderID = request.zphOrderID;
        key.orderSysID = request.OrderSysID;
        key.localOrderID = request.localOrderID;
        key.sessionNumber = request.sessionID > 0 ? request.sessionID : session.sessionNumber();

        auto outcome = front.venue().cancelOrder(key);
        if (!outcome.cancelled) {
            session.send(errCancelLine(failedCancel(request, outcome.order)));
            return;
        }
        session.send(cancelAnswerLine(*outcome.order, request.lRequestID));
        front.deliver(outcome.returns);
    });
}

}  // namespace talvo::sim
