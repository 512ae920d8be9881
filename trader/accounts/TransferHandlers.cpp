// Handlers of the transfer answers (1063), results (1066), bank repeals (1067) and the
// transfer queries (1064, 1065). Callback thread only. No transfer answer is dumped to
// the instance log.
#include <cstring>

#include "public/protocol/LayoutParts.h"
#include "public/protocol/TransferLayouts.h"
#include "public/wire/ErrorLine.h"
#include "public/wire/LayoutCodec.h"
#include "talvo/TALVOTraderApi.h"
#include "trader/errors/LocalErrors.h"
#include "trader/session/CSessionHandle.h"
#include "trader/tasks/CRecvTask.h"

namespace TALVOAPI {

namespace {

// Decodes head, the direction field and tail of a transfer line; returns the direction.
template <class Head, class Tail>
int decodeAroundDirection(const Head& head, const Tail& tail, const char* line, size_t length,
                          typename Head::Record* rec) {
    // The head's fields are reset first, so anything the line lacks stays at its reset value.
    ResetRecord(head, rec);
    FieldScanner scanner(line, length);
    // Skips the message-code field. A line with nothing to skip yields 0.
    if (scanner.Skip(1) < 1) return 0;
    // A head with fewer than kEntries fields also yields 0, before the direction is read.
    if (DecodeFields(head, scanner, rec) < Head::kEntries) return 0;
    FieldView direction;
    if (!scanner.Next(&direction)) return 0;
    // The tail is decoded best-effort and its count is ignored, so missing tail fields keep their
    // reset values.
    DecodeFields(tail, scanner, rec);
    // The direction is returned as an integer for the caller to compare with the two direction
    // constants.
    return FieldToInt(direction);
}

// A transfer answer or result (or its error form) raised through the callback of the
// direction the line names; a line of any other direction is dropped.
template <class Head, class Tail, class R = typename Head::Record>
void raiseByDirection(TALVOZEPHRAAPI::TALVOTraderSpi* spi, const Head& head, const Tail& tail,
                      char* line, int len,
                      void (TALVOZEPHRAAPI::TALVOTraderSpi::*bankToFuture)(R*, TALVOErrorRtnField*),
                      void (TALVOZEPHRAAPI::TALVOTraderSpi::*futureToBank)(R*,
                                                                           TALVOErrorRtnField*)) {
    R rec;
    // The record is zeroed because on the error path it is passed to the callback without being
    // decoded.
    std::memset(&rec, 0, sizeof rec);
    size_t length = static_cast<size_t>(len);
    // err is not zeroed here; decodeAroundDirection resets it through the error head layout before
    // decoding.
    TALVOErrorRtnField err;
    TALVOErrorRtnField* errp = nullptr;
    int direction;
    if (IsErrorLine(line, length)) {
        direction =
            decodeAroundDirection(kTransferErrorHead, kTransferErrorTail, line, length, &err);
        errp = &err;
    } else {
        direction = decodeAroundDirection(head, tail, line, length, &rec);
    }
    // A direction matching neither constant, including the 0 returned for a short line, raises no
    // callback.
    if (direction == kTransferBankToFuture) {
        (spi->*bankToFuture)(&rec, errp);
    } else if (direction == kTransferFutureToBank) {
        (spi->*futureToBank)(&rec, errp);
    }
}

}  // namespace

void CRecvTask::RspTransferMoneyByFuture(char* line, int len) {
    // The transfer answer selects the two OnRsp callbacks, by direction.
    raiseByDirection(spi_, kTransferAnswerHead, kTransferAnswerTail, line, len,
                     &TALVOZEPHRAAPI::TALVOTraderSpi::OnRspFromBankToFutureByFuture,
                     &TALVOZEPHRAAPI::TALVOTraderSpi::OnRspFromFutureToBankByFuture);
}

void CRecvTask::RtnTransferMoneyByFuture(char* line, int len) {
    // The transfer result uses the return layouts and the two OnRtn callbacks.
    raiseByDirection(spi_, kTransferReturnHead, kTransferReturnTail, line, len,
                     &TALVOZEPHRAAPI::TALVOTraderSpi::OnRtnFromBankToFutureByFuture,
                     &TALVOZEPHRAAPI::TALVOTraderSpi::OnRtnFromFutureToBankByFuture);
}

void CRecvTask::RtnRepealFromFutureToBankByBank(char* line, int len) {
    TALVORepealRtnField rtn;
    // Every line is decoded as a repeal return; there is no error-line check, and the callback
    // always runs.
    DecodeLine(kRepealReturnLayout, line, static_cast<size_t>(len), &rtn);
    spi_->OnRtnRepealFromFutureToBankByBank(&rtn);
}

void CRecvTask::RspQryTransferBank(char* line, int len) {
    TALVOTransferBankRspField answer;
    std::memset(&answer, 0, sizeof answer);
    TALVOErrorRtnField err;
    std::memset(&err, 0, sizeof err);
    size_t length = static_cast<size_t>(len);
    // On an error line the callback gets the empty answer, the error and isLast set to true.
    if (CErrMsgRsp::SpiFromFront(&err, line, len, session_->frontMajor())) {
        spi_->OnRspQryTransferBank(&answer, &err, true);
        return;
    }
    DecodeLine(kTransferBankAnswerLayout, line, length, &answer);
    // isLast is read from the flag field of the line.
    spi_->OnRspQryTransferBank(&answer, nullptr,
                               LastFlagAt(line, length, kTransferBankFlagField, true));
}

void CRecvTask::RspQryTransferSerial(char* line, int len) {
    TALVOTransferSerialRspField answer;
    std::memset(&answer, 0, sizeof answer);
    TALVOErrorRtnField err;
    std::memset(&err, 0, sizeof err);
    size_t length = static_cast<size_t>(len);
    if (CErrMsgRsp::SpiFromFront(&err, line, len, session_->frontMajor())) {
        // As with the bank query, an error line is reported with an empty answer and isLast true.
        spi_->OnRspQryTransferSerial(&answer, &err, true);
        return;
    }
    // Field 1, the request number, is not kept by the record.
    DecodeLine(kTransferSerialAnswerLayout, line, length, &answer, 2);
    spi_->OnRspQryTransferSerial(&answer, nullptr,
                                 LastFlagAt(line, length, kTransferSerialFlagField, true));
}

}  // namespace TALVOAPI
