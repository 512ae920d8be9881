// Handlers of the bill (1091, 1092, 1093), trading notice (1058, 1060), password change
// (1050), product confirmation (1004), equity mode (1081) and quote-notice and
// quote-request query (1137, 1138) answers. Callback thread only. None is dumped to the
// instance log.
#include <cstring>

#include "public/protocol/AccountServiceLayouts.h"
#include "public/protocol/LayoutParts.h"
#include "public/wire/LayoutCodec.h"
#include "talvo/TALVOTraderApi.h"
#include "trader/errors/LocalErrors.h"
#include "trader/session/CSessionHandle.h"
#include "trader/tasks/CRecvTask.h"

namespace TALVOAPI {

namespace {

// Zeroes both records and runs the shared error decoder: true for an error line.
template <class R>
bool decodeError(CSessionHandle* session, R* answer, TALVOErrorRtnField* err, char* line, int len) {
    // Zeroing both records means any member the decoders leave unfilled reads as 0 or empty in the
    // callback, on the error path as well.
    std::memset(static_cast<void*>(answer), 0, sizeof *answer);
    std::memset(err, 0, sizeof *err);
    // The session's frontMajor is passed along so the decoder reads the error line in the form
    // that front sends.
    return CErrMsgRsp::SpiFromFront(err, line, len, session->frontMajor());
}

}  // namespace

// An error line calls back with err set. Otherwise the line is decoded with the answer layout and
// err is nullptr.
void CRecvTask::RspBillConfirm(char* line, int len) {
    TALVOBillConfirmRspField answer;
    TALVOErrorRtnField err;
    if (decodeError(session_, &answer, &err, line, len)) {
        answer.confirmFlag = 1;  // an error answer still reads as flag 1
        spi_->OnRspBillConfirm(&answer, &err);
        return;
    }
    DecodeLine(kBillConfirmAnswerLayout, line, static_cast<size_t>(len), &answer);
    spi_->OnRspBillConfirm(&answer, nullptr);
}

// An error answer is reported with the last flag true, which ends the caller's sequence.
void CRecvTask::RspQryBill(char* line, int len) {
    TALVOQryBillRtnField answer;
    TALVOErrorRtnField err;
    if (decodeError(session_, &answer, &err, line, len)) {
        spi_->OnRspQryBill(&answer, &err, true);
        return;
    }
    size_t length = static_cast<size_t>(len);
    DecodeLine(kBillAnswerLayout, line, length, &answer);
    // The last flag is read from the line's kBillFlagField by LastFlagAt. This handler passes true
    // as its last argument, while the quote queries pass false.
    spi_->OnRspQryBill(&answer, nullptr, LastFlagAt(line, length, kBillFlagField, true));
}

void CRecvTask::RspQryBillConfirm(char* line, int len) {
    TALVOQryBillConfirmRspField answer;
    TALVOErrorRtnField err;
    if (decodeError(session_, &answer, &err, line, len)) {
        spi_->OnRspQryBillConfirm(&answer, &err);
        return;
    }
    DecodeLine(kBillConfirmQueryLayout, line, static_cast<size_t>(len), &answer);
    spi_->OnRspQryBillConfirm(&answer, nullptr);
}

void CRecvTask::RspQryTradingNotice(char* line, int len) {
    TALVOQryTradingNoticeRtnField answer;
    TALVOErrorRtnField err;
    if (decodeError(session_, &answer, &err, line, len)) {
        spi_->OnRspQryTradingNotice(&answer, &err, true);
        return;
    }
    DecodeLine(kTradingNoticeAnswerLayout, line, static_cast<size_t>(len), &answer);
    // Every trading-notice query answer is reported as the last one.
    spi_->OnRspQryTradingNotice(&answer, nullptr, true);
}

// A push rather than an answer, so there is no error decoding and the line goes straight to its
// layout.
void CRecvTask::RtnTradingNotice(char* line, int len) {
    TALVOTradingNoticeInfoField rtn;
    DecodeLine(kTradingNoticeReturnLayout, line, static_cast<size_t>(len), &rtn);
    spi_->OnRtnTradingNotice(&rtn);
}

void CRecvTask::RspResetPassword(char* line, int len) {
    TALVOResetPwdRspField answer;
    TALVOErrorRtnField err;
    if (decodeError(session_, &answer, &err, line, len)) {
        spi_->OnRspResetPassword(&answer, &err);
        return;
    }
    DecodeLine(kResetPasswordAnswerLayout, line, static_cast<size_t>(len), &answer);
    spi_->OnRspResetPassword(&answer, nullptr);
}

// The product confirmation has no error path. Every line is decoded as an answer.
void CRecvTask::RspConfirmProductInfo(char* line, int len) {
    TALVOProductRtnField rtn;
    DecodeLine(kProductAnswerLayout, line, static_cast<size_t>(len), &rtn);
    spi_->OnRspConfirmProductInfo(&rtn);
}

// Line 1081 is the equity computation mode answer.
void CRecvTask::RspFloatProfitLoss(char* line, int len) {
    // There is no error decoding. Every 1081 line is decoded with the equity-mode layout.
    TALVOEquityComputModeRtnField rtn;
    DecodeLine(kEquityModeAnswerLayout, line, static_cast<size_t>(len), &rtn);
    spi_->OnRspEquityComputMode(&rtn);
}

// Like RspQryForQuote, an error ends the sequence. Otherwise the last flag comes from
// kQuoteNoticeFlagField.
void CRecvTask::RspQryQuoteNotice(char* line, int len) {
    TALVOQryQuoteNoticeRtnField answer;
    TALVOErrorRtnField err;
    if (decodeError(session_, &answer, &err, line, len)) {
        spi_->OnRspQryQuoteNotice(&answer, &err, true);
        return;
    }
    size_t length = static_cast<size_t>(len);
    DecodeLine(kQuoteNoticeAnswerLayout, line, length, &answer);
    spi_->OnRspQryQuoteNotice(&answer, nullptr,
                              LastFlagAt(line, length, kQuoteNoticeFlagField, false));
}

// The last flag comes from kForQuoteQueryFlagField, with false passed as LastFlagAt's last
// argument.
void CRecvTask::RspQryForQuote(char* line, int len) {
    TALVOQryForQuoteRtnField answer;
    TALVOErrorRtnField err;
    if (decodeError(session_, &answer, &err, line, len)) {
        spi_->OnRspQryForQuote(&answer, &err, true);
        return;
    }
    size_t length = static_cast<size_t>(len);
    DecodeLine(kForQuoteQueryAnswerLayout, line, length, &answer);
    spi_->OnRspQryForQuote(&answer, nullptr,
                           LastFlagAt(line, length, kForQuoteQueryFlagField, false));
}

}  // namespace TALVOAPI
