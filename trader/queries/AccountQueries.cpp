// A capital (1030), positions (1031) and position details (1041): the queries, sent from
// any program thread, and the handlers of their answers, on the callback thread (records
// live on its stack for the duration of the callback).
#include <cstring>

#include "public/protocol/AccountQueryLayouts.h"
#include "public/protocol/MessageCodes.h"
#include "talvo/TALVOTraderApi.h"
#include "talvo/TALVOTraderApiEx.h"
#include "trader/queries/QueryAnswerSupport.h"
#include "trader/queries/QueryRequestSupport.h"
#include "trader/requests/QueryThrottle.h"
#include "trader/tasks/CRecvTask.h"

using namespace TALVOAPI;
using namespace TALVOAPI::query;

int CTALVOTraderApiEx::ReqQryCustomerCapital(TALVOCapitalField* req) {
    if (req == nullptr) return UNKNOWN_ERR.code;
    CSessionHandle& s = *session_;
    constexpr int code = trade_code::kQryCapital;

    if (!s.rateRule().RateCtrlQry()) {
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
            s, throttle_->slot(code), IntervalMs(s, 4),
            {code, account, req->lRequestID, -1, -1, ""},
            [account](const auto& slot) { return SameText(slot.lastKey, account, 13); },
            [account](auto& slot) { StoreKey(slot.lastKey, account); })) {
        return FAST_RATE_QRY.code;
    }
    return SendQuery(s, kQryCapitalLayout, code, *req);
}

int CTALVOTraderApiEx::ReqQryPosition(TALVOPositionField* req) {
    if (req == nullptr) return UNKNOWN_ERR.code;
    CSessionHandle& s = *session_;
    constexpr int code = trade_code::kQryPosition;

    if (!s.rateRule().RateCtrlQry()) {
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
            s, throttle_->slot(trade_code::kQryPosition), IntervalMs(s, 4),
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
    constexpr int code = trade_code::kQryPositionDetail;

    // Only a query for all instruments counts against the query window.
    if (IsEmpty(req->instrumentID) && !s.rateRule().RateCtrlQry()) {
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
            s, throttle_->slot(trade_code::kQryPosition), IntervalMs(s, 2),
            {code, req->accountID, req->lRequestID, -1, -1, instrument},
            [instrument](const auto& slot) {
                return slot.lastKey[0] == '\0' || SameText(slot.lastKey, instrument, 64);
            },
            [instrument](auto& slot) { StoreKey(slot.lastKey, instrument); })) {
        return FAST_RATE_QRY.code;
    }
    return SendQuery(s, kQryPositionDetailLayout, code, *req);
}

// --- answers ---

namespace TALVOAPI {

using namespace query;

// One capital record per answer: always the last.
void CRecvTask::RspCustomerCapital(char* line, int len) {
    auto* spi = spi_;
    AnswerQuery(
        *session_, kCapitalAnswerLayout, kCapitalDump,
        {0, true, "TALVOCapitalInfoRtnField", false, "RspCustomerCapital"}, line, len,
        [](TALVOCapitalInfoRtnField&, const TALVOErrorRtnField&) {},
        [spi](TALVOCapitalInfoRtnField* r, TALVOErrorRtnField* e, bool) {
            spi->OnRspCustomerCapital(r, e, true);
        });
}

// Which of the profit members a position line fills depends on its instrumentType,
// read from the last field of the line before the rest is decoded.
void CRecvTask::RspQryPosition(char* line, int len) {
    CSessionHandle& s = *session_;
    TALVOPositionInfoRtnField rec;
    TALVOErrorRtnField err;
    std::memset(&err, 0, sizeof err);
    ResetRecord(kPositionAnswerLayout, &rec);
    if (CErrMsgRsp::SpiFromFront(&err, line, len, s.frontMajor())) {
        rec.lRequestID = err.requestID;
        CopyText(rec.accountID, err.accountID);
        CopyText(rec.instrumentID, err.instrumentID);
        spi_->OnRspQryPosition(&rec, &err, true);
        DumpError(s, err, "RspQryPosition");
        return;
    }
    const size_t length = static_cast<size_t>(len > 0 ? len : 0);
    const char* bar = static_cast<const char*>(memrchr(line, '|', length));
    if (bar != nullptr) {
        FieldView lastField{bar + 1, length - static_cast<size_t>(bar + 1 - line)};
        rec.instrumentType = FieldToInt(lastField);
    }
    const int typeOfLine = rec.instrumentType;
    FieldScanner scanner(line, length);
    if (scanner.Skip(1) == 1) DecodeFields(kPositionAnswerLayout, scanner, &rec);
    if (typeOfLine == 1) {
        rec.datePositionProfitLoss = 0;
        rec.dateCloseProfitLoss = 0;
    } else {
        rec.dPremium = 0;
    }
    const bool last = LastRecordFlag(line, len, kPositionFlagField, true);
    spi_->OnRspQryPosition(&rec, nullptr, last);
    if (s.dumpsEnabled()) {
        StructFormater()
            .Format("TALVOPositionInfoRtnField", kPositionDump, rec, "Flag", last)
            .writeTo(s);
    }
}

// Position details are not dumped.
void CRecvTask::ReqQryPositionDetail(char* line, int len) {
    auto* spi = spi_;
    AnswerQuery(
        *session_, kPositionDetailAnswerLayout, kPositionDetailAnswerLayout,
        {kPositionDetailFlagField, true, nullptr, false, nullptr}, line, len,
        [](TALVOPositionDetailRtnField& r, const TALVOErrorRtnField& e) {
            r.lRequestID = e.requestID;
            CopyText(r.accountID, e.accountID);
            CopyText(r.instrumentID, e.instrumentID);
            r.zphOrderID = e.zphOrderID;
        },
        [spi](TALVOPositionDetailRtnField* r, TALVOErrorRtnField* e, bool last) {
            spi->OnRspQryPositionDetail(r, e, last);
        });
}

}  // namespace TALVOAPI
