// Handlers of the quote messages: the answers 1121 and 1122, the returns 121 (accepted),
// 122 (cancelled), 123 (traded) and 124 (cancellation failed). Callback thread only. The
// topic number of 121-123 is recorded for the line's account after the callback returns.
#include <cstring>

#include "public/protocol/OrderLayouts.h"
#include "public/protocol/QuoteLayouts.h"
#include "public/wire/LayoutCodec.h"
#include "talvo/TALVOTraderApi.h"
#include "trader/errors/LocalErrors.h"
#include "trader/handlers/AfterReturn.h"
#include "trader/log/StructFormater.h"
#include "trader/quotes/ApiQuoteInsertOrderFormat.h"
#include "trader/quotes/ApiQuoteMatchRtnFormat.h"
#include "trader/session/CSessionHandle.h"
#include "trader/tasks/CRecvTask.h"

namespace TALVOAPI {

namespace {

using QuoteAnswerCallback = void (TALVOZEPHRAAPI::TALVOTraderSpi::*)(TALVOQuoteRspField*,
                                                                     TALVOErrorRtnField*);

// An error line raises the callback with the zeroed answer and the error record; any other
// line is decoded field by field. One callback per line.
template <class L>
void answerQuote(CSessionHandle& s, TALVOZEPHRAAPI::TALVOTraderSpi* spi, const L& layout,
                 QuoteAnswerCallback callback, const char* label, const char* line, int len) {
    TALVOQuoteRspField rsp;
    TALVOErrorRtnField err;
    std::memset(&rsp, 0, sizeof rsp);
    std::memset(&err, 0, sizeof err);
    if (CErrMsgRsp::SpiFromFront(&err, line, len, s.frontMajor())) {
        (spi->*callback)(&rsp, &err);
    } else {
        DecodeLine(layout, line, static_cast<size_t>(len > 0 ? len : 0), &rsp);
        (spi->*callback)(&rsp, nullptr);
    }
    if (!s.dumpsEnabled()) return;
    if (err.nErrorID != 0) {
        DumpError(s, err, label);
    } else {
        StructFormater().Format("TALVOQuoteRspField", kQuoteRspDump, rsp).writeTo(s);
    }
}

}  // namespace

void CRecvTask::RspQuoteInsertOrder(char* line, int len) {
    answerQuote(*session_, spi_, kQuoteInsertAnswerLayout,
                &TALVOZEPHRAAPI::TALVOTraderSpi::OnRspQuoteInsert, "RspQuoteInsert", line, len);
}

void CRecvTask::RspQuoteCancelOrder(char* line, int len) {
    answerQuote(*session_, spi_, kQuoteCancelAnswerLayout,
                &TALVOZEPHRAAPI::TALVOTraderSpi::OnRspQuoteCancel, "RspQuoteCancelOrder", line,
                len);
}

void CRecvTask::RtnQuoteInsertOrder(char* line, int len) {
    TALVOQuoteRtnField rtn;
    int topicID = 0;
    ApiQuoteInsertOrderFormat::FrontRspSpiRecv(&rtn, topicID, line, len);
    spi_->OnRtnQuoteInsert(&rtn);
    afterReturn(*session_, "TALVOQuoteRtnField", kQuoteReturnDump, rtn, topicID);
}

void CRecvTask::RtnQuoteCancelOrder(char* line, int len) {
    TALVOQuoteCanceledRtnField rtn;
    int topicID = 0;
    DecodeLineWithTopic(kQuoteCanceledLayout, line, static_cast<size_t>(len > 0 ? len : 0), &rtn,
                        &topicID);
    spi_->OnRtnQuoteCancel(&rtn);
    afterReturn(*session_, "TALVOQuoteCanceledRtnField", kQuoteCanceledDump, rtn, topicID);
}

void CRecvTask::RtnQuoteMatchedInfo(char* line, int len) {
    TALVOQuoteMatchRtnField rtn;
    int topicID = 0;
    ApiQuoteMatchRtnFormat::SpiFromFront(&rtn, topicID, line, len);
    spi_->OnRtnQuoteMatchedInfo(&rtn);
    afterReturn(*session_, "TALVOQuoteMatchRtnField", kQuoteMatchLayout, rtn, topicID);
}

// No topic number, no dump.
void CRecvTask::RtnErrQuoteCancel(char* line, int len) {
    TALVOErrQuoteCancelRtnField rtn;
    DecodeLine(kErrQuoteCancelLayout, line, static_cast<size_t>(len > 0 ? len : 0), &rtn);
    spi_->OnRtnErrQuoteCancel(&rtn);
}

}  // namespace TALVOAPI
