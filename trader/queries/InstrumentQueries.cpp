// The instrument and exchange queries: exchange instruments (1036), arbitrage
// instruments (1035), one instrument (1034), depth market data (1019), exchange status
// (1005, and the pushed 1006), exchange rates (1038) and trade codes (1071). The queries
// are sent from any program thread; the handlers of their answers run on the callback
// thread (records live on its stack for the duration of the callback).
#include "public/protocol/InstrumentQueryLayouts.h"
#include "public/protocol/MessageCodes.h"
#include "talvo/TALVOTraderApi.h"
#include "talvo/TALVOTraderApiEx.h"
#include "trader/queries/QueryAnswerSupport.h"
#include "trader/queries/QueryRequestSupport.h"
#include "trader/requests/QueryThrottle.h"
#include "trader/tasks/CRecvTask.h"

using namespace TALVOAPI;
using namespace TALVOAPI::query;

namespace {

// The instruments of an exchange and its arbitrage instruments share one slot: a query
// for every exchange, or for the last one again, is timed.
template <class Request>
int checkExchangeQuery(CSessionHandle& s, CQueryThrottleState& throttle, int code, Request* req) {
    // The checks run in a fixed order: query rate window, account width, exchange terminator,
    // separators in account then exchange, then the keyed limit. 0 comes back only when every
    // check passes; any other value is the refusal code for the caller to return.
    if (!s.rateRule().RateCtrlQry()) {
        // The rate refusal echoes no instrument: an empty text with width 0.
        return RefuseRate(s, code, req->lRequestID, req->accountID, -1, -1, "", 0);
    }
    if (!AccountDisposs2(s, req->accountID, kAccountWidth, req->lRequestID, code)) {
        return LONG_ACCNTID.code;
    }
    // An unterminated exchange is refused with kTooLong before any separator test, and no answer
    // line is queued for it here.
    if (Unterminated(req->exchangeID)) return kTooLong;
    // The account is tested first, so when both members hold a separator the error names
    // accountID.
    if (const char* member = Barred(req->accountID)    ? "accountID"
                             : Barred(req->exchangeID) ? "exchangeID"
                                                       : nullptr) {
        DoErrorRsp(s, code, -1, req->lRequestID, member, req->accountID, "");
        return INVAL_FEILD.code;
    }
    const char* exchange = req->exchangeID;
    // Both the exchange-instrument and arbitrage codes use the kQryExchangeInstrument slot. The
    // first lambda decides whether this query is timed; the second stores the exchange as the
    // slot's last key. Example: queries for A, then B, then B again: the first B is not timed, the
    // second is, and an empty exchange is always timed.
    if (IsKeyedQryLimit(
            s, throttle.slot(trade_code::kQryExchangeInstrument), IntervalMs(s, 1),
            {code, req->accountID, req->lRequestID, -1, -1, ""},
            [exchange](const auto& slot) {
                // Only the first 8 characters are compared.
                return exchange[0] == '\0' || SameText(slot.lastKey, exchange, 8);
            },
            [exchange](auto& slot) { StoreKey(slot.lastKey, exchange); })) {
        return FAST_RATE_QRY.code;
    }
    return 0;
}

}  // namespace

int CTALVOTraderApiEx::ReqQryExchangeInstrument(TALVOExchangeInstrumentField* req) {
    if (req == nullptr) return UNKNOWN_ERR.code;
    constexpr int code = trade_code::kQryExchangeInstrument;
    // A nonzero result from the shared checks is returned unchanged, and nothing is sent.
    const int rv = checkExchangeQuery(*session_, *throttle_, code, req);
    return rv != 0 ? rv : SendQuery(*session_, kQryExchangeInstrumentLayout, code, *req);
}

int CTALVOTraderApiEx::ReqQryArbitrageInstrument(TALVOAbiInstrumentField* req) {
    if (req == nullptr) return UNKNOWN_ERR.code;
    constexpr int code = trade_code::kQryArbitrageInstrument;
    // Same checks and slot as the exchange-instrument query; only the layout of the sent line
    // differs.
    const int rv = checkExchangeQuery(*session_, *throttle_, code, req);
    return rv != 0 ? rv : SendQuery(*session_, kQryArbitrageInstrumentLayout, code, *req);
}

int CTALVOTraderApiEx::ReqQrySpecifyInstrument(TALVOSpecificInstrumentField* req) {
    if (req == nullptr) return UNKNOWN_ERR.code;
    CSessionHandle& s = *session_;
    constexpr int code = trade_code::kQrySpecifyInstrument;

    // This query starts at the account check: the rate window is not consulted, only the keyed
    // limit on its own slot below.
    if (!AccountDisposs2(s, req->accountID, kAccountWidth, req->lRequestID, code)) {
        return LONG_ACCNTID.code;
    }
    // Either member unterminated is refused with kTooLong before any separator test.
    if (Unterminated(req->instrumentID) || Unterminated(req->exchangeID)) return kTooLong;
    if (Barred(req->accountID) || Barred(req->instrumentID)) {
        // The account is reported ahead of the instrument, and no instrument is echoed, since it
        // may be the member holding the separator.
        DoErrorRsp(s, code, -1, req->lRequestID,
                   Barred(req->accountID) ? "accountID" : "InstrumentID", req->accountID, "");
        return INVAL_FEILD.code;
    }
    if (Barred(req->exchangeID)) {
        // By now the instrument has passed the separator test, so it is echoed.
        DoErrorRsp(s, code, -1, req->lRequestID, "exchangeID", req->accountID, req->instrumentID);
        return INVAL_FEILD.code;
    }
    if (!IsLogined(s, req->accountID, req->lRequestID, -1, -1, req->instrumentID, code)) {
        return NOT_LOGIN.code;
    }
    const char* instrument = req->instrumentID;
    // Timed whenever the instrument matches the stored one over 64 characters; a different
    // instrument goes out at once and becomes the stored key.
    if (IsKeyedQryLimit(
            s, throttle_->slot(code), IntervalMs(s, 1),
            {code, req->accountID, req->lRequestID, -1, -1, instrument},
            [instrument](const auto& slot) { return SameText(slot.lastKey, instrument, 64); },
            [instrument](auto& slot) { StoreKey(slot.lastKey, instrument); })) {
        return FAST_RATE_QRY.code;
    }
    return SendQuery(s, kQrySpecifyInstrumentLayout, code, *req);
}

int CTALVOTraderApiEx::ReqQryDepthMarketData(TALVOQryDepthMarketDataField* req) {
    if (req == nullptr) return UNKNOWN_ERR.code;
    CSessionHandle& s = *session_;
    constexpr int code = trade_code::kQryDepthMarketData;

    // With no account member, the refusal echoes an empty account and the instrument up to its
    // size.
    if (!s.rateRule().RateCtrlQry()) {
        return RefuseRate(s, code, req->lRequestID, "", -1, -1, req->instrumentID,
                          sizeof req->instrumentID);
    }
    // A query naming neither instrument nor exchange is answered with INVAL_CONTRACT through a
    // queued error line, and that code is returned.
    if (IsEmpty(req->instrumentID) && IsEmpty(req->exchangeID)) {
        queueErrorA(s, code, req->lRequestID, "", INVAL_CONTRACT, -1, -1, "");
        return INVAL_CONTRACT.code;
    }
    if (Unterminated(req->exchangeID) || Unterminated(req->instrumentID)) return kTooLong;
    // Here the exchange is tested before the instrument.
    if (const char* member = Barred(req->exchangeID)     ? "exchangeID"
                             : Barred(req->instrumentID) ? "instrumentID"
                                                         : nullptr) {
        // The error line carries neither account nor instrument.
        DoErrorRsp(s, code, -1, req->lRequestID, member, "", "");
        return INVAL_FEILD.code;
    }
    // The line goes out with no login check and no keyed limit.
    return SendQuery(s, kQryDepthMarketDataLayout, code, *req);
}

// The status answer has no error record: refusals reach OnRtnErrorMsg as 1028.
int CTALVOTraderApiEx::ReqQryExchangeStatus(TALVOQryExchangeStatusField* req) {
    if (req == nullptr) return UNKNOWN_ERR.code;
    CSessionHandle& s = *session_;
    // Local refusals use this code, not the query's own; only SendQuery at the end uses
    // kQryExchangeStatus.
    constexpr int refusalCode = trade_code::kErrorReturn;

    if (!s.rateRule().RateCtrlQry()) {
        return RefuseRate(s, refusalCode, req->lRequestID, "", -1, -1, "", 0);
    }
    if (Unterminated(req->exchangeID)) return kTooLong;
    if (Barred(req->exchangeID)) {
        DoErrorRsp(s, refusalCode, -1, req->lRequestID, "exchangeID", "", "");
        return INVAL_FEILD.code;
    }
    return SendQuery(s, kQryExchangeStatusLayout, trade_code::kQryExchangeStatus, *req);
}

// The exchange-rate slot is the library's, shared by every instance.
int CTALVOTraderApiEx::ReqQryExchangeRate(TALVOQryExchangeRateField* req) {
    if (req == nullptr) return UNKNOWN_ERR.code;
    CSessionHandle& s = *session_;
    constexpr int code = trade_code::kQryExchangeRate;

    // No account member here either: refusals echo empty account and instrument texts.
    if (!s.rateRule().RateCtrlQry()) {
        return RefuseRate(s, code, req->lRequestID, "", -1, -1, "", 0);
    }
    if (Unterminated(req->fromCurrencyID) || Unterminated(req->toCurrencyID)) return kTooLong;
    // fromCurrencyID is reported first when both hold a separator.
    if (const char* member = Barred(req->fromCurrencyID) ? "fromCurrencyID"
                             : Barred(req->toCurrencyID) ? "toCurrencyID"
                                                         : nullptr) {
        DoErrorRsp(s, code, -1, req->lRequestID, member, "", "");
        return INVAL_FEILD.code;
    }
    const char* from = req->fromCurrencyID;
    const char* to = req->toCurrencyID;
    // A query is timed only when both currencies match the stored pair, each over 4 characters,
    // and both are stored together. Example: USD to CNY twice is timed, but CNY to USD after it is
    // not.
    if (IsKeyedQryLimit(
            s, ExchangeRateSlot(), IntervalMs(s, 2), {code, "", req->lRequestID, -1, -1, ""},
            [from, to](const CurrencyPairSlot& slot) {
                return SameText(slot.lastFrom, from, 4) && SameText(slot.lastTo, to, 4);
            },
            [from, to](CurrencyPairSlot& slot) {
                StoreKey(slot.lastFrom, from);
                StoreKey(slot.lastTo, to);
            })) {
        return FAST_RATE_QRY.code;
    }
    return SendQuery(s, kQryExchangeRateLayout, code, *req);
}

// Trade codes share their slot with the bill queries, and the stored account with
// the bill confirmation.
int CTALVOTraderApiEx::ReqQryTradeCode(TALVOQryTradeCodeField* req) {
    if (req == nullptr) return UNKNOWN_ERR.code;
    CSessionHandle& s = *session_;
    constexpr int code = trade_code::kQryTradeCode;

    if (!s.rateRule().RateCtrlQry()) {
        return RefuseRate(s, code, req->lRequestID, req->accountID, -1, -1, "", 0);
    }
    if (!AccountDisposs2(s, req->accountID, kAccountWidth, req->lRequestID, code)) {
        return LONG_ACCNTID.code;
    }
    if (Barred(req->accountID)) {
        DoErrorRsp(s, code, -1, req->lRequestID, "accountID", req->accountID, "");
        return INVAL_FEILD.code;
    }
    if (!IsLogined(s, req->accountID, req->lRequestID, -1, -1, "", code)) return NOT_LOGIN.code;
    const char* account = req->accountID;
    // The kQryBill slot is used, so a trade-code query is timed when its account matches that
    // slot's last key over 13 characters.
    if (IsKeyedQryLimit(
            s, throttle_->slot(trade_code::kQryBill), IntervalMs(s, 1),
            {code, account, req->lRequestID, -1, -1, ""},
            [account](const auto& slot) { return SameText(slot.lastKey, account, 13); },
            [account](auto& slot) { StoreKey(slot.lastKey, account); })) {
        return FAST_RATE_QRY.code;
    }
    return SendQuery(s, kQryTradeCodeLayout, code, *req);
}

// --- answers ---

namespace TALVOAPI {

using namespace query;

namespace {

// An error answer keeps the request number and the instrument text.
template <class Record>
void copyRequestAndInstrument(Record& r, const TALVOErrorRtnField& e) {
    // The callback's record then names the failed request and its instrument.
    r.lRequestID = e.requestID;
    CopyText(r.instrumentID, e.instrumentID);
}
// noKeys copies nothing from the error record.
template <class Record>
void noKeys(Record&, const TALVOErrorRtnField&) {}

}  // namespace

void CRecvTask::RspQryExchangeInstrument(char* line, int len) {
    // Captured by value, so the callbacks hold only the pointer.
    auto* spi = spi_;
    AnswerQuery(*session_, kExchangeInstrumentAnswerLayout, kExchangeInstrumentDump,
                {kExchangeInstrumentFlagField, true, "TALVOExchangeInstrumentRtnField", true,
                 "RspQryExchangeInstrument"},
                line, len, copyRequestAndInstrument<TALVOExchangeInstrumentRtnField>,
                [spi](TALVOExchangeInstrumentRtnField* r, TALVOErrorRtnField* e, bool last) {
                    spi->OnRspQryExchangeInstrument(r, e, last);
                });
}

void CRecvTask::RspArbitrageInstrument(char* line, int len) {
    auto* spi = spi_;
    AnswerQuery(*session_, kArbitrageInstrumentAnswerLayout, kArbitrageInstrumentDump,
                {kArbitrageInstrumentFlagField, true, "TALVOAbiInstrumentRtnField", true,
                 "RspArbitrageInstrument"},
                line, len, noKeys<TALVOAbiInstrumentRtnField>,
                [spi](TALVOAbiInstrumentRtnField* r, TALVOErrorRtnField* e, bool last) {
                    spi->OnRspArbitrageInstrument(r, e, last);
                });
}

// One instrument per answer: always the last.
void CRecvTask::RspQrySpecifyInstrument(char* line, int len) {
    auto* spi = spi_;
    // The flag argument is discarded and true is passed, so every instrument answer ends its
    // query.
    AnswerQuery(*session_, kSpecifyInstrumentAnswerLayout, kSpecifyInstrumentDump,
                {0, true, "TALVOInstrumentRtnField", false, "RspQrySpecifyInstrument"}, line, len,
                copyRequestAndInstrument<TALVOInstrumentRtnField>,
                [spi](TALVOInstrumentRtnField* r, TALVOErrorRtnField* e, bool) {
                    spi->OnRspQrySpecifyInstrument(r, e, true);
                });
}

void CRecvTask::RspQryMktData(char* line, int len) {
    auto* spi = spi_;
    AnswerQuery(
        *session_, kDepthMarketDataAnswerLayout, kDepthMarketDataDump,
        {kDepthMarketDataFlagField, true, "TALVODepthMarketDataField", false, "RspQryMktData"},
        line, len, noKeys<TALVODepthMarketDataField>,
        [spi](TALVODepthMarketDataField* r, TALVOErrorRtnField* e, bool last) {
            spi->OnRspQryDepthMarketData(r, e, last);
        });
}

// Refusals of the status query arrive as 1028: this line is never an error line.
void CRecvTask::RspQryExchangeStatus(char* line, int len) {
    TALVOExchangeStatusRspField rsp;
    // A len of 0 or below is passed to DecodeLine as length 0.
    DecodeLine(kExchangeStatusAnswerLayout, line, static_cast<size_t>(len > 0 ? len : 0), &rsp);
    spi_->OnRspQryExchangeStatus(&rsp);
}

// A missing or zero enterReason reads as 1.
void CRecvTask::RtnExchangeStatus(char* line, int len) {
    TALVOExchangeStatusRtnField rtn;
    DecodeLine(kExchangeStatusReturnLayout, line, static_cast<size_t>(len > 0 ? len : 0), &rtn);
    // Only 0 is replaced; any other value, including a negative one, passes through.
    if (rtn.enterReason == 0) rtn.enterReason = 1;
    spi_->OnRtnExchangeStatus(&rtn);
    if (session_->dumpsEnabled()) {
        StructFormater()
            .Format("TALVOExchangeStatusRtnField", kExchangeStatusReturnDump, rtn)
            .writeTo(*session_);
    }
}

void CRecvTask::RspQryExchangeRate(char* line, int len) {
    auto* spi = spi_;
    // These answers have no dump names and no key copying on error.
    AnswerQuery(*session_, kExchangeRateAnswerLayout, kExchangeRateAnswerLayout,
                {kExchangeRateFlagField, true, nullptr, false, nullptr}, line, len,
                noKeys<TALVOExchangeRateRspField>,
                [spi](TALVOExchangeRateRspField* r, TALVOErrorRtnField* e, bool last) {
                    spi->OnRspQryExchangeRate(r, e, last);
                });
}

void CRecvTask::RspQryTradeCode(char* line, int len) {
    auto* spi = spi_;
    // Same shape as the exchange-rate answer: a flag field, no names, and noKeys.
    AnswerQuery(*session_, kTradeCodeAnswerLayout, kTradeCodeAnswerLayout,
                {kTradeCodeFlagField, true, nullptr, false, nullptr}, line, len,
                noKeys<TALVOQryTradeCodeRtnField>,
                [spi](TALVOQryTradeCodeRtnField* r, TALVOErrorRtnField* e, bool last) {
                    spi->OnRspQryTradeCode(r, e, last);
                });
}

}  // namespace TALVOAPI
