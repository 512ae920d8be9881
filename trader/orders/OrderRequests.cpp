// ReqInsertOrder: checks an order record, counts it against the order rate and
// sends the 1021 line. Any program thread; the answer (1023) and the returns
// arrive on the callback thread (OrderAnswerHandlers.cpp, OrderReturnHandlers.cpp).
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

constexpr int kAccountWidth = 13;
constexpr int kTooLong = -2;
// The highest price the front takes.
constexpr double kMaxPrice = 99999999.99;

// Name of the first text member holding the field separator, or null.
const char* firstBarredMember(const TALVOInsertOrderField& r) {
    if (HasBar(r.accountID)) return "accountID";
    if (HasBar(r.instrumentID)) return "instrumentID";
    if (HasBar(r.customCategory)) return "customCategory";
    if (IsLineBreaking(r.orderProperty)) return "orderProperty";
    return nullptr;
}

// Name of the first price above the limit, or null. NaN and +inf count as
// above it: the line would otherwise carry them as a price of 0.
const char* firstBadPrice(const TALVOInsertOrderField& r) {
    if (!(r.insertPrice <= kMaxPrice)) return "insertPrice";
    if (!(r.profitLossPrice <= kMaxPrice)) return "profitLossPrice";
    return nullptr;
}

}  // namespace

int CTALVOTraderApiEx::ReqInsertOrder(TALVOInsertOrderField* req) {
    if (req == nullptr) return UNKNOWN_ERR.code;
    CSessionHandle& s = *session_;

    if (!s.rateRule().RateCtrlOrd()) {
        queueOrderError(s, trade_code::kInsertAnswer, req->lRequestID, -1, req->accountID,
                        FAST_RATE_ORD, req->localOrderID, -1, req->instrumentID,
                        sizeof req->instrumentID, true);
        return FAST_RATE_ORD.code;
    }
    if (!AccountDisposs2(s, req->accountID, kAccountWidth, req->lRequestID,
                         trade_code::kInsertAnswer)) {
        return LONG_ACCNTID.code;
    }
    if (::strnlen(req->instrumentID, sizeof req->instrumentID) >= sizeof req->instrumentID ||
        ::strnlen(req->customCategory, sizeof req->customCategory) >= sizeof req->customCategory) {
        return kTooLong;
    }
    if (const char* member = firstBarredMember(*req)) {
        // The instrument is echoed only once it is known to be clean.
        const bool echoInstrument =
            std::strcmp(member, "accountID") != 0 && std::strcmp(member, "instrumentID") != 0;
        DoErrorRsp(s, trade_code::kInsertAnswer, req->localOrderID, req->lRequestID, member,
                   req->accountID, echoInstrument ? req->instrumentID : "");
        return INVAL_FEILD.code;
    }
    if (req->orderProperty == '\0') req->orderProperty = '0';
    if (req->insertType == 0) req->insertType = 1;
    if (const char* member = firstBadPrice(*req)) {
        DoErrorRsp2(s, trade_code::kInsertAnswer, req->localOrderID, req->lRequestID, member,
                    req->accountID, req->instrumentID);
        return INVAL_PRICE.code;
    }
    if (!IsLogined(s, req->accountID, req->lRequestID, req->localOrderID, -1, req->instrumentID,
                   trade_code::kInsertAnswer)) {
        return NOT_LOGIN.code;
    }

    char line[FieldEncoder::kDefaultCapacity];
    const int len = EncodeInsertOrderLine(*req, line, sizeof line);
    const int rv = len > 0 ? send_order(s, line, static_cast<size_t>(len)) : -1;
    if (s.dumpsEnabled()) {
        StructFormater()
            .Format("TALVOInsertOrderField", kInsertOrderDump, *req, "rv", rv)
            .writeTo(s);
    }
    return rv;
}
