// The order, trade and quote order queries (1032, 1033, 1136): the queries, sent from any
// program thread, and the handlers of their answers, on the callback thread (records live
// on its stack for the duration of the callback).
#include "public/protocol/MessageCodes.h"
#include "public/protocol/OrderQueryLayouts.h"
#include "talvo/TALVOTraderApi.h"
#include "talvo/TALVOTraderApiEx.h"
#include "trader/queries/QueryAnswerSupport.h"
#include "trader/queries/QueryRequestSupport.h"
#include "trader/requests/QueryThrottle.h"
#include "trader/tasks/CRecvTask.h"

using namespace TALVOAPI;
using namespace TALVOAPI::query;

namespace {

// Orders and trades of one instrument and type: timed only when they repeat the last key.
template <class Slot>
bool SameInstrumentAndType(const Slot& slot, const char* instrument, int type) {
    // The instrument is compared with strncmp over at most the smaller of the key's size and 64
    // characters, so only that prefix counts; the type must be equal as well.
    return SameText(slot.lastKey, instrument, 64) && slot.lastType == type;
}
template <class Slot>
void StoreInstrumentAndType(Slot& slot, const char* instrument, int type) {
    // The key is cut to its size minus one and always terminated, and together with the type it is
    // what the next query of this slot is compared to.
    StoreKey(slot.lastKey, instrument);
    slot.lastType = type;
}

}  // namespace

// The checks run in a fixed order and the first failure returns its code: null record, the
// session's query rate rule, account width, text termination, barred texts, login, then the
// per-instrument throttle. Only a query that passes all of them is encoded and sent, and the
// result is SendQuery's.
int CTALVOTraderApiEx::ReqQryOrderInfo(TALVOOrderField* req) {
    // A null record is refused before the session is used, and nothing is queued here.
    if (req == nullptr) return UNKNOWN_ERR.code;
    CSessionHandle& s = *session_;
    constexpr int code = trade_code::kQryOrder;

    // The rate rule comes before any text check, so RefuseRate echoes the caller's texts unchecked
    // and bounds the instrument by sizeof instrumentID.
    if (!s.rateRule().RateCtrlQry()) {
        return RefuseRate(s, code, req->lRequestID, req->accountID, req->localOrderID,
                          req->zphOrderID, req->instrumentID, sizeof req->instrumentID);
    }
    if (!AccountDisposs2(s, req->accountID, kAccountWidth, req->lRequestID, code)) {
        return LONG_ACCNTID.code;
    }
    // A member with no NUL inside its size stops the query here with kTooLong, before any later
    // step reads it as a string; the account width was already checked just above.
    if (Unterminated(req->customCategory) || Unterminated(req->instrumentID)) return kTooLong;
    // Only the first barred member is named, in the order accountID, customCategory, instrumentID.
    // For example, if customCategory and instrumentID are both barred, the error names
    // customCategory.
    if (const char* member = Barred(req->accountID)        ? "accountID"
                             : Barred(req->customCategory) ? "customCategory"
                             : Barred(req->instrumentID)   ? "instrumentID"
                                                           : nullptr) {
        DoErrorRsp(s, code, req->localOrderID, req->lRequestID, member, req->accountID, "");
        return INVAL_FEILD.code;
    }
    if (!IsLogined(s, req->accountID, req->lRequestID, req->localOrderID, req->zphOrderID,
                   req->instrumentID, code)) {
        return NOT_LOGIN.code;
    }

    // A query naming one order is never timed.
    const bool anyOrder = req->localOrderID <= 0 && req->zphOrderID <= 0;
    const char* instrument = req->instrumentID;
    const int type = req->instrumentType;
    // The throttle gets this code's slot, the full session interval (divisor 1), the keys for its
    // refusal, a test of whether the query repeats the slot's last instrument and type, and a way
    // to store them. A true result means too soon, and nothing is sent.
    if (IsKeyedQryLimit(
            s, throttle_->slot(code), IntervalMs(s, 1),
            {code, req->accountID, req->lRequestID, req->localOrderID, req->zphOrderID, instrument},
            [&](const auto& slot) {
                // Take two queries for instrument X, type 1, with both order IDs 0: the second
                // gives true. Give the second a localOrderID of 5 and the test is false whatever
                // the instrument.
                return anyOrder && SameInstrumentAndType(slot, instrument, type);
            },
            [&](auto& slot) { StoreInstrumentAndType(slot, instrument, type); })) {
        return FAST_RATE_QRY.code;
    }
    // Returns send_order's result, or -1 when the layout yields no line.
    return SendQuery(s, kQryOrderInfoLayout, code, *req);
}

// Same steps as the order query, but a trade query has no local order ID, so -1 takes its place in
// the refusal, error, login and throttle keys.
int CTALVOTraderApiEx::ReqQryMatchInfo(TALVOMatchField* req) {
    if (req == nullptr) return UNKNOWN_ERR.code;
    CSessionHandle& s = *session_;
    constexpr int code = trade_code::kQryMatch;

    if (!s.rateRule().RateCtrlQry()) {
        return RefuseRate(s, code, req->lRequestID, req->accountID, -1, req->zphOrderID,
                          req->instrumentID, sizeof req->instrumentID);
    }
    if (!AccountDisposs2(s, req->accountID, kAccountWidth, req->lRequestID, code)) {
        return LONG_ACCNTID.code;
    }
    // The instrument is read only within its member, like the order query's.
    if (Unterminated(req->customCategory) || Unterminated(req->instrumentID)) return kTooLong;
    if (const char* member = Barred(req->accountID)        ? "accountID"
                             : Barred(req->customCategory) ? "customCategory"
                             : Barred(req->instrumentID)   ? "instrumentID"
                                                           : nullptr) {
        DoErrorRsp(s, code, -1, req->lRequestID, member, req->accountID, "");
        return INVAL_FEILD.code;
    }
    if (!IsLogined(s, req->accountID, req->lRequestID, -1, req->zphOrderID, req->instrumentID,
                   code)) {
        return NOT_LOGIN.code;
    }

    // Only the exchange order ID decides whether the query names one trade; for example,
    // zphOrderID 7 skips the repeat test whatever the instrument.
    const bool anyOrder = req->zphOrderID <= 0;
    const char* instrument = req->instrumentID;
    const int type = req->instrumentType;
    if (IsKeyedQryLimit(
            s, throttle_->slot(code), IntervalMs(s, 1),
            {code, req->accountID, req->lRequestID, -1, req->zphOrderID, instrument},
            [&](const auto& slot) {
                return anyOrder && SameInstrumentAndType(slot, instrument, type);
            },
            [&](auto& slot) { StoreInstrumentAndType(slot, instrument, type); })) {
        return FAST_RATE_QRY.code;
    }
    return SendQuery(s, kQryMatchInfoLayout, code, *req);
}

// Differs from the order query in the texts it checks, with exchangeID in place of customCategory
// and checked first for bars, and in its throttle, which is not keyed by instrument and type.
int CTALVOTraderApiEx::ReqQryQuoteOrderInfo(TALVOQuoteOrderField* req) {
    if (req == nullptr) return UNKNOWN_ERR.code;
    CSessionHandle& s = *session_;
    constexpr int code = trade_code::kQryQuoteOrder;

    if (!s.rateRule().RateCtrlQry()) {
        return RefuseRate(s, code, req->lRequestID, req->accountID, req->localOrderID,
                          req->zphOrderID, req->instrumentID, sizeof req->instrumentID);
    }
    if (!AccountDisposs2(s, req->accountID, kAccountWidth, req->lRequestID, code)) {
        return LONG_ACCNTID.code;
    }
    if (Unterminated(req->exchangeID) || Unterminated(req->instrumentID)) return kTooLong;
    if (const char* member = Barred(req->exchangeID)     ? "exchangeID"
                             : Barred(req->accountID)    ? "accountID"
                             : Barred(req->instrumentID) ? "instrumentID"
                                                         : nullptr) {
        DoErrorRsp(s, code, req->localOrderID, req->lRequestID, member, req->accountID, "");
        return INVAL_FEILD.code;
    }
    if (!IsLogined(s, req->accountID, req->lRequestID, req->localOrderID, req->zphOrderID,
                   req->instrumentID, code)) {
        return NOT_LOGIN.code;
    }
    // The && short-circuits, so a query naming a local or exchange order ID never reaches
    // IsQryLimit at all.
    if (req->localOrderID <= 0 && req->zphOrderID <= 0 &&
        IsQryLimit(s, throttle_->slot(trade_code::kQryForQuote), code, req->accountID,
                   req->lRequestID, req->localOrderID, req->zphOrderID, req->instrumentID,
                   IntervalMs(s, 1))) {
        return FAST_RATE_QRY.code;
    }
    return SendQuery(s, kQryQuoteOrderLayout, code, *req);
}

// --- answers ---

namespace TALVOAPI {

using namespace query;

namespace {

// An error answer to the order or trade query keeps the order's keys.
template <class Record>
void copyOrderKeys(Record& r, const TALVOErrorRtnField& e) {
    r.lRequestID = e.requestID;
    r.zphOrderID = e.zphOrderID;
    r.localOrderID = e.localOrderID;
    CopyText(r.accountID, e.accountID);
    CopyText(r.instrumentID, e.instrumentID);
}

}  // namespace

void CRecvTask::RspQryOrderInfo(char* line, int len) {
    auto* spi = spi_;
    AnswerQuery(*session_, kOrderInfoAnswerLayout, kOrderInfoDump,
                {kOrderInfoFlagField, true, "TALVOOrderCommRtnField", true, "RspQryOrderInfo"},
                line, len, copyOrderKeys<TALVOOrderCommRtnField>,
                [spi](TALVOOrderCommRtnField* r, TALVOErrorRtnField* e, bool last) {
                    spi->OnRspQryOrderInfo(r, e, last);
                });
}

void CRecvTask::RspQryMatchInfo(char* line, int len) {
    auto* spi = spi_;
    AnswerQuery(*session_, kMatchInfoAnswerLayout, kMatchInfoDump,
                {kMatchInfoFlagField, true, "TALVOMatchedRtnField", true, "RspQryMatchInfo"}, line,
                len, copyOrderKeys<TALVOMatchedRtnField>,
                [spi](TALVOMatchedRtnField* r, TALVOErrorRtnField* e, bool last) {
                    spi->OnRspQryMatchInfo(r, e, last);
                });
}

// A quote order line that ends before its flag is not the last; an error answer
// leaves the record zero.
void CRecvTask::RspQryQuoteOrderInfo(char* line, int len) {
    auto* spi = spi_;
    AnswerQuery(
        *session_, kQuoteOrderAnswerLayout, kQuoteOrderDump,
        {kQuoteOrderFlagField, false, "TALVOQuoteOrderRtnField", true, "RspQryQuoteOrderInfo"},
        line, len, [](TALVOQuoteOrderRtnField&, const TALVOErrorRtnField&) {},
        [spi](TALVOQuoteOrderRtnField* r, TALVOErrorRtnField* e, bool last) {
            spi->OnRspQryQuoteOrderInfo(r, e, last);
        });
}

}  // namespace TALVOAPI
