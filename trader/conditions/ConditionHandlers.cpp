// Handlers of the condition-order messages: the answers 1329 (placement), 1342
// (cancellation) and 1350 (query, one line per condition order), the return 131, and the
// codes of this family whose lines are discarded (1042, 1351-1353). Callback thread only.
#include <cstring>

#include "public/protocol/ConditionLayouts.h"
#include "public/wire/LayoutCodec.h"
#include "talvo/TALVOTraderApi.h"
#include "trader/conditions/ApiQryEXOrderFormat.h"
#include "trader/conditions/ApiRtnPriceOrderFormat.h"
#include "trader/errors/LocalErrors.h"
#include "trader/log/StructFormater.h"
#include "trader/session/CSessionHandle.h"
#include "trader/tasks/CRecvTask.h"

namespace TALVOAPI {

namespace {

using ExtAnswerCallback = void (TALVOZEPHRAAPI::TALVOTraderSpi::*)(TALVOExtOrderRspDataField*,
                                                                   TALVOErrorRtnField*);

// An error line answers with the error record and the order numbers and request ID it
// shares with the answer; any other line is decoded field by field. One callback per line.
void answerExtOrder(CSessionHandle& s, TALVOZEPHRAAPI::TALVOTraderSpi* spi,
                    ExtAnswerCallback callback, const char* label, const char* line, int len) {
    TALVOExtOrderRspDataField rsp;
    TALVOErrorRtnField err;
    std::memset(&rsp, 0, sizeof rsp);
    std::memset(&err, 0, sizeof err);
    if (CErrMsgRsp::SpiFromFront(&err, line, len, s.frontMajor())) {
        rsp.zphOrderID = err.zphOrderID;
        rsp.localOrderID = err.localOrderID;
        rsp.lRequestID = err.requestID;
        (spi->*callback)(&rsp, &err);
    } else {
        DecodeLine(kExtOrderAnswerLayout, line, static_cast<size_t>(len > 0 ? len : 0), &rsp);
        (spi->*callback)(&rsp, nullptr);
    }
    if (!s.dumpsEnabled()) return;
    if (err.nErrorID != 0) {
        DumpError(s, err, label);
    } else {
        StructFormater().Format("TALVOExtOrderRspDataField", kExtOrderAnswerLayout, rsp).writeTo(s);
    }
}

}  // namespace

void CRecvTask::RspExtInsertOrder(char* line, int len) {
    answerExtOrder(*session_, spi_, &TALVOZEPHRAAPI::TALVOTraderSpi::OnRspExtInsertOrder,
                   "RspExtInsertOrder", line, len);
}

void CRecvTask::RspExtCancelOrder(char* line, int len) {
    answerExtOrder(*session_, spi_, &TALVOZEPHRAAPI::TALVOTraderSpi::OnRspCancelExtOrder,
                   "RspExtCancelOrder", line, len);
}

// Nothing is logged for the query answers.
void CRecvTask::RspQryPricesTrigger(char* line, int len) {
    TALVOQryPricesTriggerField answer;
    TALVOErrorRtnField err;
    std::memset(&answer, 0, sizeof answer);
    std::memset(&err, 0, sizeof err);
    if (CErrMsgRsp::SpiFromFront(&err, line, len, session_->frontMajor())) {
        spi_->OnRspQryExtOrder(&answer, &err, true);
        return;
    }
    bool isLast = true;
    ApiQryEXOrderFormat::SpiFromFrontPricesTrigger(&answer, isLast, line, len);
    spi_->OnRspQryExtOrder(&answer, nullptr, isLast);
}

void CRecvTask::RtnPricesTrigger(char* line, int len) {
    TALVOPricesTriggerRtnField rtn;
    ApiRtnPriceOrderFormat::SpiFromFrontPricesTrigger(&rtn, line, len);
    spi_->OnRtnExtOrder(&rtn);
    if (session_->dumpsEnabled()) {
        StructFormater()
            .Format("TALVOPricesTriggerRtnField", kPricesTriggerReturnDump, rtn)
            .writeTo(*session_);
    }
}

// Condition-order information and the answers of the query kinds the interface has no
// callback for: the lines are discarded.
void CRecvTask::RtnExtOrderInfo(char*, int) {}
void CRecvTask::RspQryMatchTrigger(char*, int) {}
void CRecvTask::RspQryProfitLoss(char*, int) {}
void CRecvTask::RspQryArbitrage(char*, int) {}

}  // namespace TALVOAPI
