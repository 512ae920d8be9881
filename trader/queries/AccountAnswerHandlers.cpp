// Handlers of the account query answers: capital (1030), positions (1031) and
// position details (1041). Callback thread only; records live on its stack for
// the duration of the callback.
#include <cstring>

#include "public/protocol/AccountQueryLayouts.h"
#include "talvo/TALVOTraderApi.h"
#include "trader/queries/QueryAnswerSupport.h"
#include "trader/tasks/CRecvTask.h"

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
    if (CErrMsgRsp::SpiFromFront(&err, line, len, s.frontMajor.load())) {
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
