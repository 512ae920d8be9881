// ReqQuoteInsert (1121) and ReqQuoteCancel (1122): a market maker's two-sided quote and its
// cancellation. Checks, order rate and send on the caller's thread; the answers and the
// quote returns arrive on the callback thread (QuoteHandlers.cpp).
#include <cstring>

#include "common/ErrorCatalogue.h"
#include "public/protocol/MessageCodes.h"
#include "public/protocol/OrderLayouts.h"
#include "public/protocol/QuoteLayouts.h"
#include "public/rate_control/CRateControl.h"
#include "talvo/TALVOTraderApiEx.h"
#include "trader/conditions/BoundedLineEncoder.h"
#include "trader/connection/SendOrder.h"
#include "trader/errors/LocalErrors.h"
#include "trader/log/StructFormater.h"
#include "trader/orders/OrderErrorLines.h"
#include "trader/session/CSessionHandle.h"

using namespace TALVOAPI;

namespace {

constexpr int kQuoteInsertCode = trade_code::kQuoteInsert;
constexpr int kQuoteCancelCode = trade_code::kQuoteCancel;
constexpr int kAccountWidth = 13;
constexpr int kTooLong = -2;
constexpr size_t kLineCapacity = 512;

template <size_t W>
bool tooLong(const char (&text)[W]) {
    return ::strnlen(text, W) >= W;
}

bool loggedIn(const CSessionHandle& s) { return s.logins().any(); }

// The first checked text member holding '|', CR or LF, or null. customCategory is checked
// as well: the front reads it as a field like any other.
const char* firstBarredMember(const TALVOQuoteInsertField& r) {
    if (HasBar(r.accountID)) return "accountID";
    if (HasBar(r.instrumentID)) return "instrumentID";
    if (HasBar(r.quoteID)) return "quoteID";
    if (HasBar(r.customCategory)) return "customCategory";
    return nullptr;
}

}  // namespace

int CTALVOTraderApiEx::ReqQuoteInsert(TALVOQuoteInsertField* req) {
    if (req == nullptr) return UNKNOWN_ERR.code;
    CSessionHandle& s = *session_;
    const size_t instrumentWidth = sizeof req->instrumentID;

    if (!s.rateRule().RateCtrlOrd()) {
        queueOrderError(s, kQuoteInsertCode, req->lRequestID, -1, req->accountID, FAST_RATE_ORD,
                        req->localOrderID, -1, req->instrumentID, instrumentWidth, true);
        return FAST_RATE_ORD.code;
    }
    if (!AccountDisposs2(s, req->accountID, kAccountWidth, req->lRequestID, kQuoteInsertCode)) {
        return LONG_ACCNTID.code;
    }
    if (tooLong(req->instrumentID) || tooLong(req->quoteID) || tooLong(req->customCategory)) {
        return kTooLong;
    }
    if (const char* member = firstBarredMember(*req)) {
        // The instrument is echoed only once it is known to be clean.
        const bool echoInstrument =
            std::strcmp(member, "accountID") != 0 && std::strcmp(member, "instrumentID") != 0;
        DoErrorRsp(s, kQuoteInsertCode, req->localOrderID, req->lRequestID, member, req->accountID,
                   echoInstrument ? req->instrumentID : "");
        return INVAL_FEILD.code;
    }
    if (!loggedIn(s)) {
        queueOrderError(s, kQuoteInsertCode, req->lRequestID, s.sessionID(), req->accountID,
                        NOT_LOGIN, req->localOrderID, -1, req->instrumentID, instrumentWidth, true);
        return NOT_LOGIN.code;
    }

    char line[kLineCapacity] = {};
    const int len =
        EncodeBoundedLine(kQuoteInsertLayout, kQuoteInsertCode, *req, line, sizeof line);
    const int rv = len > 0 ? send_order(s, line, static_cast<size_t>(len)) : -1;
    if (s.dumpsEnabled()) {
        StructFormater()
            .Format("TALVOQuoteInsertField", kQuoteInsertLayout, *req, "rv", rv)
            .writeTo(s);
    }
    return rv;
}

int CTALVOTraderApiEx::ReqQuoteCancel(TALVOCancelOrderField* req) {
    if (req == nullptr) return UNKNOWN_ERR.code;
    CSessionHandle& s = *session_;
    const size_t instrumentWidth = sizeof req->instrumentID;

    if (!s.rateRule().RateCtrlOrd()) {
        queueOrderError(s, kQuoteCancelCode, req->lRequestID, -1, req->accountID, FAST_RATE_ORD,
                        req->localOrderID, req->zphOrderID, req->instrumentID, instrumentWidth,
                        true);
        return FAST_RATE_ORD.code;
    }
    if (!AccountDisposs2(s, req->accountID, kAccountWidth, req->lRequestID, kQuoteCancelCode)) {
        return LONG_ACCNTID.code;
    }
    if (tooLong(req->instrumentID)) return kTooLong;
    // exchangeID and OrderSysID travel too: a '|' there would shift the fields the front
    // reads, as in an order cancellation.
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
        DoErrorRsp(s, kQuoteCancelCode, req->localOrderID, req->lRequestID, barred, req->accountID,
                   "");
        return INVAL_FEILD.code;
    }
    if (!loggedIn(s)) {
        queueOrderError(s, kQuoteCancelCode, req->lRequestID, s.sessionID(), req->accountID,
                        NOT_LOGIN, req->localOrderID, req->zphOrderID, req->instrumentID,
                        instrumentWidth, true);
        return NOT_LOGIN.code;
    }
    // A local number of 0 names a quote; only a negative one without a counter number does not.
    if (req->localOrderID < 0 && req->zphOrderID <= 0) {
        queueOrderError(s, kQuoteCancelCode, req->lRequestID, s.sessionID(), req->accountID,
                        NO_ORDID_TO_CONT, req->localOrderID, req->zphOrderID, req->instrumentID,
                        instrumentWidth, false);
        return NO_ORDID_TO_CONT.code;
    }

    char line[kLineCapacity] = {};
    const int len =
        EncodeBoundedLine(kCancelOrderLayout, kQuoteCancelCode, *req, line, sizeof line);
    const int rv = len > 0 ? send_order(s, line, static_cast<size_t>(len)) : -1;
    if (s.dumpsEnabled()) {
        StructFormater()
            .Format("TALVOCancelOrderField", kCancelOrderLayout, *req, "rv", rv)
            .writeTo(s);
    }
    return rv;
}
