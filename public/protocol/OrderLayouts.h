// Wire layouts of the order messages (insertion 1021/1023, cancellation 1022/1024,
// cancel-all 1222, returns 25/26/27/29) and the dumps of their records. The
// library decodes and encodes with these; the simulator speaks the same ones.
// constexpr values: immutable, any thread.
#pragma once

#include <cstddef>

#include "public/wire/FieldEncoder.h"
#include "public/wire/LayoutCodec.h"
#include "public/wire/MessageLayout.h"
#include "talvo/TALVOApiStruct.h"

namespace TALVOAPI {

// --- order insertion: request 1021 ---------------------------------------------------------

using InsertReq = TALVOInsertOrderField;
// TALVO_INS, like the other short macros below, only abbreviates TALVO_FIELD for one record type.
// Each is undefined right after its block, so the name does not leak into every file that includes
// this header.
#define TALVO_INS(m) TALVO_FIELD(InsertReq, m)
// Entry order is wire order: entry 1 is the first field after the code, so accountID is field 1
// and lRequestID is field 13. The library's encoding and the simulator's decoding both follow this
// one list, so moving an entry moves the field for both sides at once. The dump below lists the
// same 17 members, with lRequestID and customCategory after minMatchAmount and reservedType2.
inline constexpr auto kInsertOrderLayout = MakeLayout<InsertReq>(
    TALVO_INS(accountID), TALVO_INS(localOrderID), TALVO_INS(instrumentID), TALVO_INS(insertPrice),
    TALVO_INS(orderAmount), TALVO_INS(buySellType), TALVO_INS(openCloseType), TALVO_INS(speculator),
    TALVO_INS(insertType), TALVO_INS(orderType), TALVO_INS(orderProperty),
    TALVO_INS(instrumentType), TALVO_INS(lRequestID), TALVO_INS(customCategory),
    TALVO_INS(minMatchAmount), TALVO_INS(reservedType2), TALVO_INS(profitLossPrice));

// The request dump shows every member in declaration order.
inline constexpr auto kInsertOrderDump = MakeLayout<InsertReq>(
    TALVO_INS(accountID), TALVO_INS(localOrderID), TALVO_INS(instrumentID), TALVO_INS(insertPrice),
    TALVO_INS(orderAmount), TALVO_INS(buySellType), TALVO_INS(openCloseType), TALVO_INS(speculator),
    TALVO_INS(insertType), TALVO_INS(orderType), TALVO_INS(orderProperty),
    TALVO_INS(instrumentType), TALVO_INS(minMatchAmount), TALVO_INS(reservedType2),
    TALVO_INS(lRequestID), TALVO_INS(customCategory), TALVO_INS(profitLossPrice));
#undef TALVO_INS

// --- order cancellation: request 1022 ------------------------------------------------------

using CancelReq = TALVOCancelOrderField;
// Same abbreviation for the cancellation request; it is undefined once its single layout is
// written.
#define TALVO_CXL(m) TALVO_FIELD(CancelReq, m)
// The eight fields carry three order identities side by side: zphOrderID at 2, localOrderID at 3
// and OrderSysID last at 8. lRequestID and sessionID sit at 5 and 6.
inline constexpr auto kCancelOrderLayout = MakeLayout<CancelReq>(
    TALVO_CXL(accountID), TALVO_CXL(zphOrderID), TALVO_CXL(localOrderID), TALVO_CXL(instrumentID),
    TALVO_CXL(lRequestID), TALVO_CXL(sessionID), TALVO_CXL(exchangeID), TALVO_CXL(OrderSysID));

#undef TALVO_CXL

// --- cancel-all: request and answer 1222 ---------------------------------------------------

inline constexpr auto kCancelAllOrderLayout =
    MakeLayout<TALVOCancelAllOrderField>(TALVO_FIELD(TALVOCancelAllOrderField, lRequestID),
                                         TALVO_FIELD(TALVOCancelAllOrderField, accountID),
                                         TALVO_FIELD(TALVOCancelAllOrderField, exchangeID));

// This answer shares code 1222 with the request above, so the code alone does not tell the two
// lines apart. The answer's third field fills reservedShort1, where the request's third field
// holds exchangeID.
inline constexpr auto kCancelAllAnswerLayout = MakeLayout<TALVOCancelAllOrderRspField>(
    TALVO_FIELD(TALVOCancelAllOrderRspField, lRequestID),
    TALVO_FIELD(TALVOCancelAllOrderRspField, accountID),
    TALVO_FIELD(TALVOCancelAllOrderRspField, reservedShort1));

// --- answers 1023 (insertion) and 1024 (cancellation) --------------------------------------

using OrderRsp = TALVOOrderRspDataRtnField;
// The abbreviation stays defined through kOrderRspDump, which is built from kInsertAnswerLayout.
#define TALVO_RSP(m) TALVO_FIELD(OrderRsp, m)
// Both the 1023 and the 1024 answer layouts use this preset. The record gets orderProperty '0'
// before any field is decoded, so a line that ends before orderProperty leaves '0' there instead
// of the zero of a reset record. orderProperty is field 22 of the insertion answer and field 18 of
// the cancellation answer.
inline constexpr void PresetOrderRsp(OrderRsp* r) { r->orderProperty = '0'; }

// The insertion answer has 23 fields, with fee and margin at 5 and 6 and accountID and
// instrumentID at 8 and 9. The cancellation answer fills the same record and preset but drops fee
// and margin and moves accountID and instrumentID to 20 and 21. That is why the two answers need
// separate layouts. The first ten entries also form kOrderRspDump, so an entry inserted before
// sessionID changes what that dump shows.
inline constexpr auto kInsertAnswerLayout =
    MakeLayout<OrderRsp>(TALVO_RSP(localOrderID), TALVO_RSP(zphOrderID), TALVO_RSP(orderStatus),
                         TALVO_RSP(lRequestID), TALVO_RSP(fee), TALVO_RSP(margin),
                         TALVO_RSP(customCategory), TALVO_RSP(accountID), TALVO_RSP(instrumentID),
                         TALVO_RSP(sessionID), TALVO_RSP(exchangeID), TALVO_RSP(buySellType),
                         TALVO_RSP(openCloseType), TALVO_RSP(instrumentType), TALVO_RSP(speculator),
                         TALVO_RSP(insertPrice), TALVO_RSP(profitLossPrice),
                         TALVO_RSP(cancelAmount), TALVO_RSP(orderAmount), TALVO_RSP(insertType),
                         TALVO_RSP(orderType), TALVO_RSP(orderProperty), TALVO_RSP(clientID))
        .WithPreset(PresetOrderRsp);

// The cancellation answer carries no fee and no margin.
inline constexpr auto kCancelAnswerLayout =
    MakeLayout<OrderRsp>(TALVO_RSP(localOrderID), TALVO_RSP(zphOrderID), TALVO_RSP(orderStatus),
                         TALVO_RSP(lRequestID), TALVO_RSP(customCategory), TALVO_RSP(sessionID),
                         TALVO_RSP(exchangeID), TALVO_RSP(buySellType), TALVO_RSP(openCloseType),
                         TALVO_RSP(instrumentType), TALVO_RSP(speculator), TALVO_RSP(insertPrice),
                         TALVO_RSP(profitLossPrice), TALVO_RSP(cancelAmount),
                         TALVO_RSP(orderAmount), TALVO_RSP(insertType), TALVO_RSP(orderType),
                         TALVO_RSP(orderProperty), TALVO_RSP(clientID), TALVO_RSP(accountID),
                         TALVO_RSP(instrumentID))
        .WithPreset(PresetOrderRsp);

// The answer dump shows the insertion answer's first ten fields, localOrderID to sessionID.
inline constexpr auto kOrderRspDump = LayoutPrefix<10>(kInsertAnswerLayout);
#undef TALVO_RSP

// --- order return 25 (then the topic number) -----------------------------------------------

using OrderRtn = TALVOOrderRtnField;
// Abbreviation for the order return record, undefined after its dump.
#define TALVO_ORD(m) TALVO_FIELD(OrderRtn, m)
// A copy of the orderProperty preset for the return record. Here orderProperty is entry 24 of 28,
// so a shorter return line keeps '0' in it.
inline constexpr void PresetOrderRtn(OrderRtn* r) { r->orderProperty = '0'; }

// Field 16 is TALVO_SKIP: a wire field with no member, kept as an entry so that cancelAmount and
// everything after it stay at their positions. With 28 entries, the topic number that
// EncodeLineWithTopic appends is field 29. DecodeLineWithTopic reads it only when all 28 entries
// were found.
inline constexpr auto kOrderReturnLayout =
    MakeLayout<OrderRtn>(TALVO_ORD(localOrderID), TALVO_ORD(zphOrderID), TALVO_ORD(orderStatus),
                         TALVO_ORD(sessionID), TALVO_ORD(SuspendTime), TALVO_ORD(OrderSysID),
                         TALVO_ORD(instrumentID), TALVO_ORD(exchangeID), TALVO_ORD(buySellType),
                         TALVO_ORD(openCloseType), TALVO_ORD(instrumentType), TALVO_ORD(speculator),
                         TALVO_ORD(insertType), TALVO_ORD(insertPrice), TALVO_ORD(accountID),
                         TALVO_SKIP, TALVO_ORD(cancelAmount), TALVO_ORD(orderAmount),
                         TALVO_ORD(statusMsg), TALVO_ORD(extZphOrderID), TALVO_ORD(orderType),
                         TALVO_ORD(customCategory), TALVO_ORD(profitLossPrice),
                         TALVO_ORD(orderProperty), TALVO_ORD(minMatchAmount), TALVO_ORD(clientID),
                         TALVO_ORD(extOrderType), TALVO_ORD(reservedType2))
        .WithPreset(PresetOrderRtn);

// The dump shows the same members in the record's declaration order (the dump list test
// keeps the two lists in step).
inline constexpr auto kOrderReturnDump = MakeLayout<OrderRtn>(
    TALVO_ORD(localOrderID), TALVO_ORD(zphOrderID), TALVO_ORD(OrderSysID), TALVO_ORD(orderStatus),
    TALVO_ORD(sessionID), TALVO_ORD(SuspendTime), TALVO_ORD(instrumentID), TALVO_ORD(exchangeID),
    TALVO_ORD(buySellType), TALVO_ORD(openCloseType), TALVO_ORD(instrumentType),
    TALVO_ORD(speculator), TALVO_ORD(insertPrice), TALVO_ORD(profitLossPrice), TALVO_ORD(accountID),
    TALVO_ORD(cancelAmount), TALVO_ORD(orderAmount), TALVO_ORD(insertType), TALVO_ORD(orderType),
    TALVO_ORD(extZphOrderID), TALVO_ORD(reservedType2), TALVO_ORD(customCategory),
    TALVO_ORD(orderProperty), TALVO_ORD(minMatchAmount), TALVO_ORD(clientID), TALVO_ORD(statusMsg),
    TALVO_ORD(extOrderType));
#undef TALVO_ORD

// --- trade return 26 (then the topic number) -----------------------------------------------

using MatchRtn = TALVOMatchRtnField;
// Abbreviation for the trade return record.
#define TALVO_MCH(m) TALVO_FIELD(MatchRtn, m)
// The trade return has 30 entries, no skip and no preset, so its topic number is field 31. Members
// that a short line does not reach stay at the reset record's zero.
inline constexpr auto kMatchReturnLayout = MakeLayout<MatchRtn>(
    TALVO_MCH(localOrderID), TALVO_MCH(matchID), TALVO_MCH(instrumentID), TALVO_MCH(buySellType),
    TALVO_MCH(openCloseType), TALVO_MCH(matchedPrice), TALVO_MCH(orderAmount),
    TALVO_MCH(matchedAmount), TALVO_MCH(matchedTime), TALVO_MCH(insertPrice), TALVO_MCH(zphOrderID),
    TALVO_MCH(matchType), TALVO_MCH(speculator), TALVO_MCH(exchangeID), TALVO_MCH(fee),
    TALVO_MCH(sessionID), TALVO_MCH(instrumentType), TALVO_MCH(OrderSysID), TALVO_MCH(insertType),
    TALVO_MCH(accountID), TALVO_MCH(orderStatus), TALVO_MCH(margin), TALVO_MCH(frozenCapita),
    TALVO_MCH(adjustmentInfo), TALVO_MCH(customCategory), TALVO_MCH(turnover), TALVO_MCH(orderType),
    TALVO_MCH(clientID), TALVO_MCH(dateCloseProfitLoss), TALVO_MCH(reservedLong1));

// The dump shows the same members in the record's declaration order (the dump list test
// keeps the two lists in step).
inline constexpr auto kMatchReturnDump = MakeLayout<MatchRtn>(
    TALVO_MCH(localOrderID), TALVO_MCH(OrderSysID), TALVO_MCH(matchID), TALVO_MCH(instrumentID),
    TALVO_MCH(buySellType), TALVO_MCH(openCloseType), TALVO_MCH(matchedPrice),
    TALVO_MCH(orderAmount), TALVO_MCH(matchedAmount), TALVO_MCH(matchedTime),
    TALVO_MCH(insertPrice), TALVO_MCH(zphOrderID), TALVO_MCH(matchType), TALVO_MCH(speculator),
    TALVO_MCH(exchangeID), TALVO_MCH(fee), TALVO_MCH(sessionID), TALVO_MCH(instrumentType),
    TALVO_MCH(accountID), TALVO_MCH(orderStatus), TALVO_MCH(margin), TALVO_MCH(frozenCapita),
    TALVO_MCH(adjustmentInfo), TALVO_MCH(customCategory), TALVO_MCH(turnover), TALVO_MCH(orderType),
    TALVO_MCH(insertType), TALVO_MCH(clientID), TALVO_MCH(dateCloseProfitLoss),
    TALVO_MCH(reservedLong1));
#undef TALVO_MCH

// --- cancel return 27 (then the topic number) ----------------------------------------------

using CanceledRtn = TALVOOrderCanceledRtnField;
// Abbreviation for the cancel return record.
#define TALVO_CAN(m) TALVO_FIELD(CanceledRtn, m)
// A third copy of the orderProperty preset; here orderProperty is entry 26 of 27.
inline constexpr void PresetCanceledRtn(CanceledRtn* r) { r->orderProperty = '0'; }

// There are two skips: field 17 between accountID and orderAmount, and field 27 after
// orderProperty. The trailing skip matters for the topic: DecodeLineWithTopic takes the field
// after all 27 entries, so the topic is field 28. Dropping that skip would make the decoder read
// field 27 as the topic.
inline constexpr auto kCanceledReturnLayout =
    MakeLayout<CanceledRtn>(
        TALVO_CAN(localOrderID), TALVO_CAN(instrumentID), TALVO_CAN(buySellType),
        TALVO_CAN(openCloseType), TALVO_CAN(cancelAmount), TALVO_CAN(zphOrderID),
        TALVO_CAN(speculator), TALVO_CAN(exchangeID), TALVO_CAN(canceledTime),
        TALVO_CAN(insertPrice), TALVO_CAN(sessionID), TALVO_CAN(OrderSysID), TALVO_CAN(orderStatus),
        TALVO_CAN(instrumentType), TALVO_CAN(insertType), TALVO_CAN(accountID), TALVO_SKIP,
        TALVO_CAN(orderAmount), TALVO_CAN(statusMsg), TALVO_CAN(margin), TALVO_CAN(fee),
        TALVO_CAN(customCategory), TALVO_CAN(minMatchAmount), TALVO_CAN(profitLossPrice),
        TALVO_CAN(clientID), TALVO_CAN(orderProperty), TALVO_SKIP)
        .WithPreset(PresetCanceledRtn);

// The dump shows the same members in the record's declaration order (the dump list test
// keeps the two lists in step).
inline constexpr auto kCanceledReturnDump = MakeLayout<CanceledRtn>(
    TALVO_CAN(localOrderID), TALVO_CAN(OrderSysID), TALVO_CAN(instrumentID), TALVO_CAN(insertPrice),
    TALVO_CAN(buySellType), TALVO_CAN(openCloseType), TALVO_CAN(cancelAmount),
    TALVO_CAN(zphOrderID), TALVO_CAN(speculator), TALVO_CAN(exchangeID), TALVO_CAN(canceledTime),
    TALVO_CAN(sessionID), TALVO_CAN(orderStatus), TALVO_CAN(instrumentType), TALVO_CAN(accountID),
    TALVO_CAN(orderAmount), TALVO_CAN(margin), TALVO_CAN(fee), TALVO_CAN(customCategory),
    TALVO_CAN(profitLossPrice), TALVO_CAN(minMatchAmount), TALVO_CAN(insertType),
    TALVO_CAN(clientID), TALVO_CAN(statusMsg), TALVO_CAN(orderProperty));
#undef TALVO_CAN

// --- failed-cancellation return 29 (no topic number) ---------------------------------------

using ErrCancelRtn = TALVOErrCancelOrderRtnField;
// Abbreviation for the failed-cancellation return record.
#define TALVO_ECX(m) TALVO_FIELD(ErrCancelRtn, m)
// The failed-cancellation return has 23 entries, a skip at 17 and no preset. Its first four fields
// follow the cancellation request's order: accountID, zphOrderID, localOrderID, instrumentID. No
// topic number follows, so the topic pair below finds nothing after the 23rd entry to read.
inline constexpr auto kErrCancelReturnLayout = MakeLayout<ErrCancelRtn>(
    TALVO_ECX(accountID), TALVO_ECX(zphOrderID), TALVO_ECX(localOrderID), TALVO_ECX(instrumentID),
    TALVO_ECX(insertPrice), TALVO_ECX(orderAmount), TALVO_ECX(buySellType),
    TALVO_ECX(openCloseType), TALVO_ECX(speculator), TALVO_ECX(insertType), TALVO_ECX(orderType),
    TALVO_ECX(orderProperty), TALVO_ECX(instrumentType), TALVO_ECX(reservedLong1),
    TALVO_ECX(customCategory), TALVO_ECX(profitLossPrice), TALVO_SKIP, TALVO_ECX(reservedLong2),
    TALVO_ECX(reservedShort1), TALVO_ECX(exchangeID), TALVO_ECX(reservedText1),
    TALVO_ECX(reservedText2), TALVO_ECX(reservedInt1));
#undef TALVO_ECX

// --- returns that end with the private topic number ----------------------------------------

// Encodes a return line: the code, the layout's fields, then the topic number
// (the front's side of 25, 26 and 27). Returns the length, or -1 when it does
// not fit cap.
template <class L>
inline int EncodeLineWithTopic(const L& layout, long code, const typename L::Record& rec,
                               int topicID, char* buf, size_t cap) noexcept {
    // The calls write the line in order: code, then the layout's entries, then the topic. Because
    // the topic comes after the entries, a decoder must know the layout's kEntries to find it.
    FieldEncoder enc(buf, cap);
    // The code is field 0; DecodeLineWithTopic skips exactly one field for it.
    enc.AddCode(code);
    EncodeFields(layout, rec, enc);
    // The topic is appended after the last entry. For the order return's 28 entries it becomes
    // field 29.
    enc.AddInt(topicID);
    return enc.Finish();
}

// Decodes a return line into rec (zeroed and preset first) and the topic number
// that follows the layout's fields; a line that ends earlier leaves the topic 0.
template <class L>
inline void DecodeLineWithTopic(const L& layout, const char* line, size_t length,
                                typename L::Record* rec, int* topicID) noexcept {
    // Resetting before any check means every early return below leaves a fully reset and preset
    // record, never the previous line's values.
    ResetRecord(layout, rec);
    *topicID = 0;
    // The scanner reads only up to length; its first field is the code.
    FieldScanner scanner(line, length);
    // A line with no field at all returns here, with the record reset and the topic 0.
    if (scanner.Skip(1) < 1) return;
    // DecodeFieldsInline returns how many entries it filled. Fewer than kEntries means the line
    // ended inside the layout, so the next field could not be the topic and the topic stays 0. For
    // example, a 25 line with 20 fields after the code stops here with entries 1 to 20 filled.
    if (DecodeFieldsInline(layout, scanner, rec) < L::kEntries) return;
    FieldView f;
    // The field right after the last entry is the topic. A line that stops exactly after the
    // layout keeps 0, and any fields after the topic are ignored.
    if (scanner.Next(&f)) *topicID = FieldToInt(f);
}

}  // namespace TALVOAPI
