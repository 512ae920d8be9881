// Handlers of the instrument and exchange answers: 1036, 1035, 1034, 1019, 1005,
// the pushed 1006, 1038 and 1071. Callback thread only; records live on its stack
// for the duration of the callback.
#include "public/protocol/InstrumentQueryLayouts.h"
#include "talvo/TALVOTraderApi.h"
#include "trader/queries/QueryAnswerSupport.h"
#include "trader/tasks/CRecvTask.h"

namespace TALVOAPI {

using namespace query;

namespace {

// An error answer keeps the request number and the instrument text.
template <class Record>
void copyRequestAndInstrument(Record& r, const TALVOErrorRtnField& e) {
    // An error answer hands the request number and instrument back on the record, so the callback
    // can tell which request failed.
    r.lRequestID = e.requestID;
    CopyText(r.instrumentID, e.instrumentID);
}
// For records that take nothing from an error answer.
template <class Record>
void noKeys(Record&, const TALVOErrorRtnField&) {}

}  // namespace

void CRecvTask::RspQryExchangeInstrument(char* line, int len) {
    // spi_ is copied so the lambda captures only the pointer, not this.
    auto* spi = spi_;
    // Of the answers in this file, only the exchange-instrument and arbitrage answers pass true as
    // the fourth option.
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
    // 0 is passed where the other answers pass a flag field, as for the capital answer, whose last
    // flag is likewise fixed at true.
    AnswerQuery(*session_, kSpecifyInstrumentAnswerLayout, kSpecifyInstrumentDump,
                {0, true, "TALVOInstrumentRtnField", false, "RspQrySpecifyInstrument"}, line, len,
                copyRequestAndInstrument<TALVOInstrumentRtnField>,
                [spi](TALVOInstrumentRtnField* r, TALVOErrorRtnField* e, bool) {
                    spi->OnRspQrySpecifyInstrument(r, e, true);
                });
}

void CRecvTask::RspQryMktData(char* line, int len) {
    auto* spi = spi_;
    // Market data takes noKeys, so on an error answer the record reaches the callback with nothing
    // copied from the error record.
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
    // A negative len is clamped to 0 before the size_t cast; -1 would otherwise become the largest
    // size_t.
    DecodeLine(kExchangeStatusAnswerLayout, line, static_cast<size_t>(len > 0 ? len : 0), &rsp);
    spi_->OnRspQryExchangeStatus(&rsp);
}

// A missing or zero enterReason reads as 1.
void CRecvTask::RtnExchangeStatus(char* line, int len) {
    TALVOExchangeStatusRtnField rtn;
    DecodeLine(kExchangeStatusReturnLayout, line, static_cast<size_t>(len > 0 ? len : 0), &rtn);
    // Done before the callback, so the callback and the dump both see the corrected value.
    if (rtn.enterReason == 0) rtn.enterReason = 1;
    spi_->OnRtnExchangeStatus(&rtn);
    // The dump is written only when enabled, and only after the callback has returned.
    if (session_->dumpsEnabled()) {
        StructFormater()
            .Format("TALVOExchangeStatusRtnField", kExchangeStatusReturnDump, rtn)
            .writeTo(*session_);
    }
}

void CRecvTask::RspQryExchangeRate(char* line, int len) {
    auto* spi = spi_;
    // Null record and function names, as for position details, with the answer layout given again
    // in the dump position.
    AnswerQuery(*session_, kExchangeRateAnswerLayout, kExchangeRateAnswerLayout,
                {kExchangeRateFlagField, true, nullptr, false, nullptr}, line, len,
                noKeys<TALVOExchangeRateRspField>,
                [spi](TALVOExchangeRateRspField* r, TALVOErrorRtnField* e, bool last) {
                    spi->OnRspQryExchangeRate(r, e, last);
                });
}

void CRecvTask::RspQryTradeCode(char* line, int len) {
    auto* spi = spi_;
    // Same pattern as the exchange-rate answer: no names, and noKeys for error answers.
    AnswerQuery(*session_, kTradeCodeAnswerLayout, kTradeCodeAnswerLayout,
                {kTradeCodeFlagField, true, nullptr, false, nullptr}, line, len,
                noKeys<TALVOQryTradeCodeRtnField>,
                [spi](TALVOQryTradeCodeRtnField* r, TALVOErrorRtnField* e, bool last) {
                    spi->OnRspQryTradeCode(r, e, last);
                });
}

}  // namespace TALVOAPI
