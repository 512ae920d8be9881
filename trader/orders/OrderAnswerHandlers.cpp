// Handlers of the order answers: 1023 (insertion), 1024 (cancellation) and
// 1222 (cancel-all). Callback thread only; records live on its stack for the
// duration of the callback.
#include <cstring>

#include "public/protocol/OrderLayouts.h"
#include "public/wire/LayoutCodec.h"
#include "talvo/TALVOTraderApi.h"
#include "trader/errors/LocalErrors.h"
#include "trader/log/StructFormater.h"
#include "trader/session/CSessionHandle.h"
#include "trader/tasks/CRecvTask.h"

namespace TALVOAPI {

namespace {

using OrderAnswerCallback = void (TALVOZEPHRAAPI::TALVOTraderSpi::*)(TALVOOrderRspDataRtnField*,
                                                                     TALVOErrorRtnField*);

// An error line answers with the error record and the keys it shares with the
// answer; any other line is decoded field by field. One callback per line.
template <class L>
void answerOrder(CSessionHandle& s, TALVOZEPHRAAPI::TALVOTraderSpi* spi, const L& layout,
                 OrderAnswerCallback callback, const char* label, const char* line, int len) {
    TALVOOrderRspDataRtnField rsp;
    TALVOErrorRtnField err;
    std::memset(&err, 0, sizeof err);
    ResetRecord(layout, &rsp);
    if (CErrMsgRsp::SpiFromFront(&err, line, len, s.frontMajor())) {
        rsp.localOrderID = err.localOrderID;
        rsp.zphOrderID = err.zphOrderID;
        rsp.sessionID = err.sessionID;
        rsp.lRequestID = err.requestID;
        std::memcpy(rsp.accountID, err.accountID, sizeof rsp.accountID);
        std::memcpy(rsp.instrumentID, err.instrumentID, sizeof rsp.instrumentID);
        (spi->*callback)(&rsp, &err);
    } else {
        DecodeLine(layout, line, static_cast<size_t>(len > 0 ? len : 0), &rsp);
        (spi->*callback)(&rsp, nullptr);
    }
    if (!s.dumpsEnabled()) return;
    if (err.nErrorID != 0) {
        DumpError(s, err, label);
    } else {
        StructFormater().Format("TALVOOrderRspDataRtnField", kOrderRspDump, rsp).writeTo(s);
    }
}

}  // namespace

void CRecvTask::RspInsertOrder(char* line, int len) {
    answerOrder(*session_, spi_, kInsertAnswerLayout,
                &TALVOZEPHRAAPI::TALVOTraderSpi::OnRspInsertOrder, "RspInsertOrder", line, len);
}

void CRecvTask::RspCancelOrder(char* line, int len) {
    answerOrder(*session_, spi_, kCancelAnswerLayout,
                &TALVOZEPHRAAPI::TALVOTraderSpi::OnRspCancelOrder, "RspCancelOrder", line, len);
}

// The cancel-all answer: an error line leaves the answer record zero.
void CRecvTask::RspStripCancelOrder(char* line, int len) {
    TALVOCancelAllOrderRspField rsp;
    TALVOErrorRtnField err;
    std::memset(&rsp, 0, sizeof rsp);
    std::memset(&err, 0, sizeof err);
    if (CErrMsgRsp::SpiFromFront(&err, line, len, session_->frontMajor())) {
        spi_->OnRspCancelAllOrder(&rsp, &err);
        return;
    }
    DecodeLine(kCancelAllAnswerLayout, line, static_cast<size_t>(len > 0 ? len : 0), &rsp);
    spi_->OnRspCancelAllOrder(&rsp, nullptr);
}

}  // namespace TALVOAPI
