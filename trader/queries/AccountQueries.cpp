// The account queries: capital (1030), positions (1031) and position details
// (1041). Any program thread; the answers arrive on the callback thread
// (AccountAnswerHandlers.cpp).
#include "public/protocol/AccountQueryLayouts.h"
#include "talvo/TALVOTraderApiEx.h"
#include "trader/queries/QueryCodes.h"
#include "trader/queries/QueryRequestSupport.h"
#include "trader/requests/QueryThrottle.h"

using namespace TALVOAPI;
using namespace TALVOAPI::query;

int CTALVOTraderApiEx::ReqQryCustomerCapital(TALVOCapitalField* req) {
    if (req == nullptr) return UNKNOWN_ERR.code;
    CSessionHandle& s = *session_;
    constexpr int code = query_code::kCapital;

    if (!s.rateRule->RateCtrlQry()) {
        return RefuseRate(s, code, req->lRequestID, req->accountID, -1, -1, "", 0);
    }
    if (!AccountDisposs2(s, req->accountID, kAccountWidth, req->lRequestID, code)) {
        return LONG_ACCNTID.code;
    }
    // The currency is sent up to its terminator: it must have one within the member.
    if (Unterminated(req->currencyID)) return kTooLong;
    if (Barred(req->accountID)) {
        DoErrorRsp(s, code, -1, -1, "accountID", req->accountID, "");
        return INVAL_FEILD.code;
    }
    // The currency is the last field: a separator or line break in it would add fields
    // or start a second request.
    if (Barred(req->currencyID)) {
        DoErrorRsp(s, code, -1, req->lRequestID, "currencyID", req->accountID, "");
        return INVAL_FEILD.code;
    }
    if (!IsLogined(s, req->accountID, req->lRequestID, -1, -1, "", code)) return NOT_LOGIN.code;

    const char* account = req->accountID;
    if (IsKeyedQryLimit(
            s, throttle_->capital, IntervalMs(s, 4), {code, account, req->lRequestID, -1, -1, ""},
            [account](const auto& slot) { return SameText(slot.lastKey, account, 13); },
            [account](auto& slot) { StoreKey(slot.lastKey, account); })) {
        return FAST_RATE_QRY.code;
    }
    return SendQuery(s, kQryCapitalLayout, code, *req);
}

int CTALVOTraderApiEx::ReqQryPosition(TALVOPositionField* req) {
    if (req == nullptr) return UNKNOWN_ERR.code;
    CSessionHandle& s = *session_;
    constexpr int code = query_code::kPosition;

    if (!s.rateRule->RateCtrlQry()) {
        return RefuseRate(s, code, req->lRequestID, req->accountID, -1, -1, req->instrumentID,
                          sizeof req->instrumentID);
    }
    if (!AccountDisposs2(s, req->accountID, kAccountWidth, req->lRequestID, code)) {
        return LONG_ACCNTID.code;
    }
    if (Unterminated(req->instrumentID)) return kTooLong;
    if (const char* member = Barred(req->accountID)      ? "accountID"
                             : Barred(req->instrumentID) ? "instrumentID"
                                                         : nullptr) {
        DoErrorRsp(s, code, -1, req->lRequestID, member, req->accountID, "");
        return INVAL_FEILD.code;
    }
    if (!IsLogined(s, req->accountID, req->lRequestID, 0, 0, req->instrumentID, code)) {
        return NOT_LOGIN.code;
    }

    // A query naming an instrument other than the last one is never timed.
    const char* instrument = req->instrumentID;
    if (IsKeyedQryLimit(
            s, throttle_->position, IntervalMs(s, 4),
            {code, req->accountID, req->lRequestID, -1, -1, instrument},
            [instrument](const auto& slot) {
                return instrument[0] == '\0' || SameText(slot.lastKey, instrument, 64);
            },
            [instrument](auto& slot) { StoreKey(slot.lastKey, instrument); })) {
        return FAST_RATE_QRY.code;
    }
    return SendQuery(s, kQryPositionLayout, code, *req);
}

int CTALVOTraderApiEx::ReqQryPositionDetail(TALVOPositionDetailField* req) {
    if (req == nullptr) return UNKNOWN_ERR.code;
    CSessionHandle& s = *session_;
    constexpr int code = query_code::kPositionDetail;

    // Only a query for all instruments counts against the query window.
    if (IsEmpty(req->instrumentID) && !s.rateRule->RateCtrlQry()) {
        return RefuseRate(s, code, req->lRequestID, req->accountID, -1, -1, req->instrumentID,
                          sizeof req->instrumentID);
    }
    if (!AccountDisposs2(s, req->accountID, kAccountWidth, req->lRequestID, code)) {
        return LONG_ACCNTID.code;
    }
    if (Unterminated(req->instrumentID)) return kTooLong;
    if (const char* member = Barred(req->accountID)      ? "accountID"
                             : Barred(req->instrumentID) ? "instrumentID"
                                                         : nullptr) {
        DoErrorRsp(s, code, -1, req->lRequestID, member, req->accountID, "");
        return INVAL_FEILD.code;
    }
    if (!IsLogined(s, req->accountID, req->lRequestID, -1, -1, req->instrumentID, code)) {
        return NOT_LOGIN.code;
    }

    // Unlike the position query, the test looks at the stored instrument: after a query
    // for another instrument this one goes out untimed.
    const char* instrument = req->instrumentID;
    if (IsKeyedQryLimit(
            s, throttle_->position, IntervalMs(s, 2),
            {code, req->accountID, req->lRequestID, -1, -1, instrument},
            [instrument](const auto& slot) {
                return slot.lastKey[0] == '\0' || SameText(slot.lastKey, instrument, 64);
            },
            [instrument](auto& slot) { StoreKey(slot.lastKey, instrument); })) {
        return FAST_RATE_QRY.code;
    }
    return SendQuery(s, kQryPositionDetailLayout, code, *req);
}
