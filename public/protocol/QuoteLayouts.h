// Wire layouts of the market-maker quote messages: the requests 1121 (insert) and 1122
// (cancel), their answers, and the returns 121 (accepted), 122 (cancelled), 123 (traded)
// and 124 (cancellation failed), with the dumps of their records. The library decodes and
// encodes with these; the simulator speaks the same ones. constexpr values, any thread.
#pragma once

#include "public/wire/MessageLayout.h"
#include "talvo/TALVOApiStruct.h"

namespace TALVOAPI {

// --- quote insertion: request 1121 (also the dump of the request) ---------------------------

using QuoteReq = TALVOQuoteInsertField;
// Each short macro fixes one record type, so an entry names only the member. It is undefined right
// after its layouts, so the name does not reach the files that include this header.
#define TALVO_QIN(m) TALVO_FIELD(QuoteReq, m)
inline constexpr auto kQuoteInsertLayout = MakeLayout<QuoteReq>(
    TALVO_QIN(accountID), TALVO_QIN(lRequestID), TALVO_QIN(localOrderID), TALVO_QIN(insertType),
    TALVO_QIN(instrumentID), TALVO_QIN(quoteID), TALVO_QIN(instrumentType), TALVO_QIN(bOrderAmount),
    TALVO_QIN(sOrderAmount), TALVO_QIN(bInsertPrice), TALVO_QIN(sInsertPrice),
    TALVO_QIN(bOpenCloseType), TALVO_QIN(sOpenCloseType), TALVO_QIN(bSpeculator),
    TALVO_QIN(sSpeculator), TALVO_QIN(stayTime), TALVO_QIN(customCategory));
#undef TALVO_QIN

// --- answers 1121 (insertion) and 1122 (cancellation) ---------------------------------------

using QuoteRsp = TALVOQuoteRspField;
#define TALVO_QRS(m) TALVO_FIELD(QuoteRsp, m)
// Fills 13 members of the answer record. The cancellation answer below uses the same record type
// but takes 10 of them, without fee, margin and orderTime, in the same relative order.
inline constexpr auto kQuoteInsertAnswerLayout = MakeLayout<QuoteRsp>(
    TALVO_QRS(localOrderID), TALVO_QRS(zphOrderID), TALVO_QRS(lRequestID), TALVO_QRS(fee),
    TALVO_QRS(margin), TALVO_QRS(orderTime), TALVO_QRS(orderStatus), TALVO_QRS(customCategory),
    TALVO_QRS(instrumentID), TALVO_QRS(accountID), TALVO_QRS(quoteID), TALVO_QRS(sessionID),
    TALVO_QRS(clientID));

// The cancellation answer carries no fee, margin or time.
inline constexpr auto kQuoteCancelAnswerLayout = MakeLayout<QuoteRsp>(
    TALVO_QRS(localOrderID), TALVO_QRS(zphOrderID), TALVO_QRS(lRequestID), TALVO_QRS(orderStatus),
    TALVO_QRS(customCategory), TALVO_QRS(instrumentID), TALVO_QRS(accountID), TALVO_QRS(quoteID),
    TALVO_QRS(sessionID), TALVO_QRS(clientID));

// Same members in the same order as kQuoteInsertAnswerLayout. A dumped record therefore shows fee,
// margin and orderTime even when it came from a cancellation answer.
inline constexpr auto kQuoteRspDump = MakeLayout<QuoteRsp>(
    TALVO_QRS(localOrderID), TALVO_QRS(zphOrderID), TALVO_QRS(lRequestID), TALVO_QRS(fee),
    TALVO_QRS(margin), TALVO_QRS(orderTime), TALVO_QRS(orderStatus), TALVO_QRS(customCategory),
    TALVO_QRS(instrumentID), TALVO_QRS(accountID), TALVO_QRS(quoteID), TALVO_QRS(sessionID),
    TALVO_QRS(clientID));
#undef TALVO_QRS

// --- quote accepted return 121 (then the topic number) --------------------------------------

using QuoteRtn = TALVOQuoteRtnField;
#define TALVO_QRT(m) TALVO_FIELD(QuoteRtn, m)
// On the line orderStatus comes right after zphOrderID. TALVO_SKIP stands for a field between
// suspendTime and entrusTeller that no member takes, so every later field sits one place further
// on.
inline constexpr auto kQuoteReturnLayout = MakeLayout<QuoteRtn>(
    TALVO_QRT(exchangeID), TALVO_QRT(clientID), TALVO_QRT(orderSysID), TALVO_QRT(instrumentID),
    TALVO_QRT(localOrderID), TALVO_QRT(seatCode), TALVO_QRT(bOpenCloseType),
    TALVO_QRT(sOpenCloseType), TALVO_QRT(speculator), TALVO_QRT(bOrderAmount),
    TALVO_QRT(sOrderAmount), TALVO_QRT(bInsertPrice), TALVO_QRT(sInsertPrice),
    TALVO_QRT(zphOrderID), TALVO_QRT(orderStatus), TALVO_QRT(accountID), TALVO_QRT(instrumentType),
    TALVO_QRT(suspendTime), TALVO_SKIP, TALVO_QRT(entrusTeller), TALVO_QRT(sessionID),
    TALVO_QRT(quoteID), TALVO_QRT(errorMsg), TALVO_QRT(customCategory));

// The order differs from the line layout: orderStatus follows entrusTeller and there is no skipped
// field. The two layouts cannot stand in for each other when decoding or encoding.
inline constexpr auto kQuoteReturnDump = MakeLayout<QuoteRtn>(
    TALVO_QRT(exchangeID), TALVO_QRT(clientID), TALVO_QRT(orderSysID), TALVO_QRT(instrumentID),
    TALVO_QRT(localOrderID), TALVO_QRT(seatCode), TALVO_QRT(bOpenCloseType),
    TALVO_QRT(sOpenCloseType), TALVO_QRT(speculator), TALVO_QRT(bOrderAmount),
    TALVO_QRT(sOrderAmount), TALVO_QRT(bInsertPrice), TALVO_QRT(sInsertPrice),
    TALVO_QRT(zphOrderID), TALVO_QRT(accountID), TALVO_QRT(instrumentType), TALVO_QRT(suspendTime),
    TALVO_QRT(entrusTeller), TALVO_QRT(orderStatus), TALVO_QRT(sessionID), TALVO_QRT(quoteID),
    TALVO_QRT(errorMsg), TALVO_QRT(customCategory));
#undef TALVO_QRT

// --- quote cancelled return 122 (then the topic number) -------------------------------------

using QuoteCanceledRtn = TALVOQuoteCanceledRtnField;
#define TALVO_QCX(m) TALVO_FIELD(QuoteCanceledRtn, m)
// Line order: sessionID follows accountID, and canceledTime comes before quoteID.
inline constexpr auto kQuoteCanceledLayout = MakeLayout<QuoteCanceledRtn>(
    TALVO_QCX(exchangeID), TALVO_QCX(orderSysID), TALVO_QCX(instrumentID), TALVO_QCX(accountID),
    TALVO_QCX(sessionID), TALVO_QCX(localOrderID), TALVO_QCX(bOpenCloseType),
    TALVO_QCX(sOpenCloseType), TALVO_QCX(speculator), TALVO_QCX(zphOrderID), TALVO_QCX(orderStatus),
    TALVO_QCX(cancelAmount), TALVO_QCX(fee), TALVO_QCX(margin), TALVO_QCX(seatCode),
    TALVO_QCX(clientID), TALVO_QCX(entrusTeller), TALVO_QCX(buySellType), TALVO_QCX(canceledTime),
    TALVO_QCX(quoteID), TALVO_QCX(customCategory));

// The dump order differs from kQuoteCanceledLayout: clientID is second, seatCode sixth, sessionID
// after margin, and quoteID before canceledTime.
inline constexpr auto kQuoteCanceledDump = MakeLayout<QuoteCanceledRtn>(
    TALVO_QCX(exchangeID), TALVO_QCX(clientID), TALVO_QCX(orderSysID), TALVO_QCX(instrumentID),
    TALVO_QCX(localOrderID), TALVO_QCX(seatCode), TALVO_QCX(bOpenCloseType),
    TALVO_QCX(sOpenCloseType), TALVO_QCX(speculator), TALVO_QCX(zphOrderID), TALVO_QCX(accountID),
    TALVO_QCX(entrusTeller), TALVO_QCX(orderStatus), TALVO_QCX(cancelAmount), TALVO_QCX(fee),
    TALVO_QCX(margin), TALVO_QCX(sessionID), TALVO_QCX(buySellType), TALVO_QCX(quoteID),
    TALVO_QCX(canceledTime), TALVO_QCX(customCategory));
#undef TALVO_QCX

// --- quote traded return 123: every member in record order (then the topic number) ---------

using QuoteMatchRtn = TALVOQuoteMatchRtnField;
#define TALVO_QMT(m) TALVO_FIELD(QuoteMatchRtn, m)
// 33 fields. Unlike return 121, this record has one openCloseType and one speculator instead of
// buy and sell pairs.
inline constexpr auto kQuoteMatchLayout = MakeLayout<QuoteMatchRtn>(
    TALVO_QMT(exchangeID), TALVO_QMT(clientID), TALVO_QMT(instrumentID), TALVO_QMT(seatCode),
    TALVO_QMT(localOrderID), TALVO_QMT(openCloseType), TALVO_QMT(speculator), TALVO_QMT(zphOrderID),
    TALVO_QMT(OrderSysID), TALVO_QMT(matchID), TALVO_QMT(matchedAmount), TALVO_QMT(matchedPrice),
    TALVO_QMT(accountID), TALVO_QMT(turnover), TALVO_QMT(entrusTeller), TALVO_QMT(matchedTime),
    TALVO_QMT(fee), TALVO_QMT(insertPrice), TALVO_QMT(orderAmount), TALVO_QMT(orderStatus),
    TALVO_QMT(margin), TALVO_QMT(buySellType), TALVO_QMT(closeTodayAmount), TALVO_QMT(closePrice),
    TALVO_QMT(closeTodayPrice), TALVO_QMT(adjustmentInfo), TALVO_QMT(frozenCapita),
    TALVO_QMT(dateCloseProfitLoss), TALVO_QMT(instrumentType), TALVO_QMT(sessionID),
    TALVO_QMT(largeMarginDirect), TALVO_QMT(quoteID), TALVO_QMT(customCategory));
#undef TALVO_QMT

// --- quote cancellation failed 124 (no topic number) ----------------------------------------

using ErrQuoteCancelRtn = TALVOErrQuoteCancelRtnField;
#define TALVO_EQC(m) TALVO_FIELD(ErrQuoteCancelRtn, m)
// The reserved members keep their places among the named ones, reservedInt1 and reservedLong1
// fifth and sixth and the last three at the end. Dropping one would shift every later field.
inline constexpr auto kErrQuoteCancelLayout = MakeLayout<ErrQuoteCancelRtn>(
    TALVO_EQC(accountID), TALVO_EQC(zphOrderID), TALVO_EQC(localOrderID), TALVO_EQC(instrumentID),
    TALVO_EQC(reservedInt1), TALVO_EQC(reservedLong1), TALVO_EQC(customCategory),
    TALVO_EQC(quoteID), TALVO_EQC(exchangeID), TALVO_EQC(reservedText1), TALVO_EQC(reservedText2),
    TALVO_EQC(reservedInt2));
#undef TALVO_EQC

}  // namespace TALVOAPI
