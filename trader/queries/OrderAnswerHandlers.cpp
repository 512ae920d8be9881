// Handlers of the order, trade and quote order query answers (1032, 1033, 1136).
// Callback thread only; records live on its stack for the duration of the callback.
#include "public/protocol/OrderQueryLayouts.h"
#include "talvo/TALVOTraderApi.h"
#include "trader/queries/QueryAnswerSupport.h"
#include "trader/tasks/CRecvTask.h"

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
