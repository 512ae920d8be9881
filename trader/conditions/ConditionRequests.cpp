// ReqPricesTrigger (1321), ReqQryExtOrder (1340) and ReqCancelExtOrder (1342): the
// price-triggered condition order, the query and the cancellation of an account's condition
// orders. Any program thread; answers arrive on the callback thread (ConditionHandlers.cpp).
#include <cstring>

#include "common/ErrorCatalogue.h"
#include "public/protocol/ConditionLayouts.h"
#include "public/protocol/MessageCodes.h"
#include "public/rate_control/CRateControl.h"
#include "talvo/TALVOTraderApiEx.h"
#include "trader/conditions/BoundedLineEncoder.h"
#include "trader/connection/SendOrder.h"
#include "trader/errors/LocalErrors.h"
#include "trader/orders/OrderErrorLines.h"
#include "trader/requests/QueryThrottle.h"
#include "trader/session/CSessionHandle.h"

using namespace TALVOAPI;

namespace {

constexpr int kPricesTriggerCode = trade_code::kPricesTrigger;
constexpr int kExtInsertAnswerCode = trade_code::kExtInsertAnswer;
constexpr int kQryExtOrderCode = trade_code::kQryExtOrder;
constexpr int kCancelExtOrderCode = trade_code::kCancelExtOrder;
// Prices-trigger queries, and queries of any extOrderType other than 2, 3 or 4, are answered under
// the generic condition-order query answer code.
constexpr int kQryPricesTriggerAnswer = trade_code::kQryExtOrderAnswer;
constexpr int kQryMatchTriggerAnswer = trade_code::kQryMatchTriggerAnswer;
constexpr int kQryProfitLossAnswer = trade_code::kQryProfitLossAnswer;
constexpr int kQryArbitrageAnswer = trade_code::kQryArbitrageAnswer;
// AccountDisposs2 takes this as the array width, so each accepted account becomes exactly 12
// characters.
constexpr int kAccountWidth = 13;
// Returned for a text with no terminator inside its array; nothing is queued, so the caller learns
// of it only from the return value.
constexpr int kTooLong = -2;
constexpr size_t kLineCapacity = 512;

bool loggedIn(const CSessionHandle& s) { return s.logins().any(); }

// The answer code of a query by the kind it asks for; refusals are pushed with it, so those
// of the kinds whose answers are discarded reach the caller only as the returned code.
int queryAnswerCode(int extOrderType) {
    switch (extOrderType) {
        case 2:
            return kQryMatchTriggerAnswer;
        case 3:
            return kQryProfitLossAnswer;
        case 4:
            return kQryArbitrageAnswer;
        default:
            return kQryPricesTriggerAnswer;
    }
}

// An encoded length of zero or below sends nothing and returns -1.
int sendLine(CSessionHandle& s, const char* line, int len) {
    return len > 0 ? send_order(s, line, static_cast<size_t>(len)) : -1;
}

}  // namespace

// Checks run in a fixed order (order rate, account, text lengths, separators) and the first
// failure returns; AccountDisposs2 rewrites req->accountID in place, so the caller's record keeps
// the zero-padded account.
int CTALVOTraderApiEx::ReqPricesTrigger(TALVOPricesTriggerField* req) {
    if (req == nullptr) return UNKNOWN_ERR.code;
    CSessionHandle& s = *session_;

    // The rate refusal echoes the local order ID and the instrument, so the caller can match it to
    // its order.
    if (!s.rateRule().RateCtrlOrd()) {
        queueOrderError(s, kExtInsertAnswerCode, req->lRequestID, -1, req->accountID, FAST_RATE_ORD,
                        req->localOrderID, -1, req->instrumentID, sizeof req->instrumentID, true);
        return FAST_RATE_ORD.code;
    }
    if (!AccountDisposs2(s, req->accountID, kAccountWidth, req->lRequestID, kExtInsertAnswerCode)) {
        return LONG_ACCNTID.code;
    }
    // A strnlen equal to the array size means the member holds no terminator.
    if (::strnlen(req->instrumentID, sizeof req->instrumentID) >= sizeof req->instrumentID ||
        ::strnlen(req->validate, sizeof req->validate) >= sizeof req->validate) {
        return kTooLong;
    }
    // Only the first barred field, taken in the order account, instrument, validate, is named in
    // the refusal.
    const char* barred = HasBar(req->accountID)      ? "accountID"
                         : HasBar(req->instrumentID) ? "instrumentID"
                         : HasBar(req->validate)     ? "validate"
                                                     : nullptr;
    if (barred != nullptr) {
        // With no callback set, DoErrorRsp queues nothing, yet INVAL_FEILD is still returned.
        DoErrorRsp(s, kExtInsertAnswerCode, -1, req->lRequestID, barred, req->accountID, "");
        return INVAL_FEILD.code;
    }
    // No login check: the front answers a session that is not logged in itself.
    char line[kLineCapacity] = {};
    // The line starts zero-filled and holds at most kLineCapacity bytes; EncodeBoundedLine is
    // given that size.
    return sendLine(
        s, line,
        EncodeBoundedLine(kPricesTriggerLayout, kPricesTriggerCode, *req, line, sizeof line));
}

int CTALVOTraderApiEx::ReqQryExtOrder(TALVOQryExtOrderField* req) {
    if (req == nullptr) return UNKNOWN_ERR.code;
    CSessionHandle& s = *session_;
    // Worked out first so that every refusal below, the rate one included, is answered under the
    // code of the kind asked for; for example, type 3 gives the profit/loss answer.
    const int code = queryAnswerCode(req->extOrderType);

    if (!s.rateRule().RateCtrlQry()) {
        queueOrderError(s, code, req->lRequestID, -1, req->accountID, FAST_RATE_QRY, -1, -1, "", 0,
                        true);
        return FAST_RATE_QRY.code;
    }
    if (!AccountDisposs2(s, req->accountID, kAccountWidth, req->lRequestID, code)) {
        return LONG_ACCNTID.code;
    }
    if (HasBar(req->accountID)) {
        DoErrorRsp(s, code, -1, req->lRequestID, "accountID", req->accountID, "");
        return INVAL_FEILD.code;
    }
    // The login check follows the field checks, so a session that is not logged in still gets
    // LONG_ACCNTID or INVAL_FEILD first; this refusal echoes the session ID.
    if (!loggedIn(s)) {
        queueOrderError(s, code, req->lRequestID, s.sessionID(), req->accountID, NOT_LOGIN, -1, -1,
                        "", 0, true);
        return NOT_LOGIN.code;
    }
    // Only a query for all condition orders is held to the minimum interval.
    if (req->extZphOrderID <= 0 &&
        IsQryLimit(s, throttle_->slot(trade_code::kQryExtOrder), code, req->accountID,
                   req->lRequestID, -1, -1, "", s.queryInterval())) {
        return FAST_RATE_QRY.code;
    }
    char line[kLineCapacity] = {};
    return sendLine(
        s, line, EncodeBoundedLine(kQryExtOrderLayout, kQryExtOrderCode, *req, line, sizeof line));
}

// Runs the same checks as the query, but under the order rate and the cancel answer code; only the
// account is checked for separators.
int CTALVOTraderApiEx::ReqCancelExtOrder(TALVOCancelExtOrderField* req) {
    if (req == nullptr) return UNKNOWN_ERR.code;
    CSessionHandle& s = *session_;

    if (!s.rateRule().RateCtrlOrd()) {
        queueOrderError(s, kCancelExtOrderCode, req->lRequestID, -1, req->accountID, FAST_RATE_ORD,
                        req->localOrderID, -1, "", 0, true);
        return FAST_RATE_ORD.code;
    }
    if (!AccountDisposs2(s, req->accountID, kAccountWidth, req->lRequestID, kCancelExtOrderCode)) {
        return LONG_ACCNTID.code;
    }
    if (HasBar(req->accountID)) {
        DoErrorRsp(s, kCancelExtOrderCode, -1, req->lRequestID, "accountID", req->accountID, "");
        return INVAL_FEILD.code;
    }
    if (!loggedIn(s)) {
        queueOrderError(s, kCancelExtOrderCode, req->lRequestID, s.sessionID(), req->accountID,
                        NOT_LOGIN, -1, -1, "", 0, true);
        return NOT_LOGIN.code;
    }
    char line[kLineCapacity] = {};
    return sendLine(
        s, line,
        EncodeBoundedLine(kCancelExtOrderLayout, kCancelExtOrderCode, *req, line, sizeof line));
}
