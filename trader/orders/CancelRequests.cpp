// ReqCancelOrder (1022) and ReqCancelAllOrder (1222): checks, order rate and
// send. Any program thread; the answers arrive on the callback thread
// (OrderAnswerHandlers.cpp).
#include <cstring>

#include "common/ErrorCatalogue.h"
#include "public/protocol/OrderLayouts.h"
#include "public/rate_control/CRateControl.h"
#include "talvo/TALVOTraderApiEx.h"
#include "trader/connection/SendOrder.h"
#include "trader/errors/LocalErrors.h"
#include "trader/log/StructFormater.h"
#include "trader/orders/OrderErrorLines.h"
#include "trader/orders/OrderLineEncoders.h"
#include "trader/session/CSessionHandle.h"

using namespace TALVOAPI;

namespace {

// The account width, counting its terminator, passed to AccountDisposs2.
constexpr int kAccountWidth = 13;
// Returned for a field with no terminator inside its array. No error answer is queued in that
// case.
constexpr int kTooLong = -2;
// Capacity of the stack buffer for the encoded line. An encoder result of 0 or less turns into rv
// -1, and nothing is sent.
constexpr size_t kCancelLineCapacity = 512;

// True while the login counter raised by the login handler is non-zero.
bool loggedIn(const CSessionHandle& s) { return s.logins().any(); }

}  // namespace

// The checks run in this order: rate, account, instrument terminator, '|' in fields, login, then
// an order key. Every rejection except kTooLong also produces an error answer on the cancel-answer
// code.
int CTALVOTraderApiEx::ReqCancelOrder(TALVOCancelOrderField* req) {
    if (req == nullptr) return UNKNOWN_ERR.code;
    CSessionHandle& s = *session_;
    const size_t instrumentWidth = sizeof req->instrumentID;

    // The rate rejection passes session ID -1, while the later rejections pass the current session
    // ID.
    if (!s.rateRule().RateCtrlOrd()) {
        queueOrderError(s, trade_code::kCancelAnswer, req->lRequestID, -1, req->accountID,
                        FAST_RATE_ORD, req->localOrderID, req->zphOrderID, req->instrumentID,
                        instrumentWidth, true);
        return FAST_RATE_ORD.code;
    }
    if (!AccountDisposs2(s, req->accountID, kAccountWidth, req->lRequestID,
                         trade_code::kCancelAnswer)) {
        return LONG_ACCNTID.code;
    }
    // The instrument needs a '\0' inside its array. A full-width instrument with no terminator
    // returns -2.
    if (::strnlen(req->instrumentID, instrumentWidth) >= instrumentWidth) return kTooLong;
    // exchangeID and OrderSysID are checked too: a '|' there would shift the
    // fields the front reads and could name another order.
    const char* barred = nullptr;
    if (HasBar(req->accountID)) {
        barred = "accountID";
    } else if (HasBar(req->instrumentID)) {
        barred = "instrumentID";
    } else if (HasBarWithin(req->exchangeID, sizeof req->exchangeID)) {
        barred = "exchangeID";
    } else if (HasBarWithin(req->OrderSysID, sizeof req->OrderSysID)) {
        barred = "OrderSysID";
    }
    if (barred != nullptr) {
        DoErrorRsp(s, trade_code::kCancelAnswer, req->localOrderID, req->lRequestID, barred,
                   req->accountID, "");
        return INVAL_FEILD.code;
    }
    if (!loggedIn(s)) {
        queueOrderError(s, trade_code::kCancelAnswer, req->lRequestID, s.sessionID(),
                        req->accountID, NOT_LOGIN, req->localOrderID, req->zphOrderID,
                        req->instrumentID, instrumentWidth, true);
        return NOT_LOGIN.code;
    }
    // At least one key is needed: localOrderID above 0, zphOrderID above 0, or a non-empty
    // OrderSysID. For example, 0, 0 and "" is rejected.
    if (req->localOrderID <= 0 && req->zphOrderID <= 0 && req->OrderSysID[0] == '\0') {
        queueOrderError(s, trade_code::kCancelAnswer, req->lRequestID, s.sessionID(),
                        req->accountID, NO_ORDID_TO_CONT, req->localOrderID, req->zphOrderID,
                        req->instrumentID, instrumentWidth, false);
        return NO_ORDID_TO_CONT.code;
    }

    char line[kCancelLineCapacity];
    const int len = EncodeCancelOrderLine(*req, line, sizeof line);
    // A failed encode returns -1 without sending. Otherwise rv is whatever send_order returned.
    const int rv = len > 0 ? send_order(s, line, static_cast<size_t>(len)) : -1;
    if (s.dumpsEnabled()) {
        StructFormater()
            .Format("TALVOCancelOrderField", kCancelOrderLayout, *req, "rv", rv)
            .writeTo(s);
    }
    return rv;
}

// This follows the same order as ReqCancelOrder, but without the instrument and order-key checks.
// Error answers carry -1 as the order IDs and an empty instrument.
int CTALVOTraderApiEx::ReqCancelAllOrder(TALVOCancelAllOrderField* req) {
    if (req == nullptr) return UNKNOWN_ERR.code;
    CSessionHandle& s = *session_;

    if (!s.rateRule().RateCtrlOrd()) {
        queueOrderError(s, trade_code::kCancelAll, req->lRequestID, -1, req->accountID,
                        FAST_RATE_ORD, -1, -1, "", 0, true);
        return FAST_RATE_ORD.code;
    }
    if (!AccountDisposs2(s, req->accountID, kAccountWidth, req->lRequestID,
                         trade_code::kCancelAll)) {
        return LONG_ACCNTID.code;
    }
    // exchangeID must be terminated inside its array, otherwise -2 is returned with no error
    // answer.
    if (::strnlen(req->exchangeID, sizeof req->exchangeID) >= sizeof req->exchangeID) {
        return kTooLong;
    }
    const char* barred = HasBar(req->accountID)    ? "accountID"
                         : HasBar(req->exchangeID) ? "exchangeID"
                                                   : nullptr;
    if (barred != nullptr) {
        DoErrorRsp(s, trade_code::kCancelAll, -1, req->lRequestID, barred, req->accountID, "");
        return INVAL_FEILD.code;
    }
    if (!loggedIn(s)) {
        queueOrderError(s, trade_code::kCancelAll, req->lRequestID, s.sessionID(), req->accountID,
                        NOT_LOGIN, -1, -1, "", 0, true);
        return NOT_LOGIN.code;
    }

    char line[kCancelLineCapacity];
    const int len = EncodeCancelAllLine(*req, line, sizeof line);
    const int rv = len > 0 ? send_order(s, line, static_cast<size_t>(len)) : -1;
    if (s.dumpsEnabled()) {
        StructFormater f;
        std::ostream& os = f.stream();
        // The dump lists request ID, account, exchange and rv by hand, with 4 passed to both
        // DumpBegin and DumpEnd.
        DumpBegin(os, "TALVOCancelAllOrderField", 4);
        DumpValue(os, "val", req->lRequestID);
        DumpText(os, "val", req->accountID, sizeof req->accountID);
        DumpText(os, "val", req->exchangeID, sizeof req->exchangeID);
        DumpValue(os, "val", rv);
        DumpEnd(os, "TALVOCancelAllOrderField", 4);
        f.writeTo(s);
    }
    return rv;
}
