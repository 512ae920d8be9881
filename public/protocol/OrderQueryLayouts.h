// Wire layouts of the order, trade and quote order queries (1032, 1033, 1136), their
// answers and the dumps of the answer records. The library and the simulator speak these.
// constexpr values: immutable, any thread.
#pragma once

#include "public/wire/MessageLayout.h"
#include "talvo/TALVOApiStruct.h"

namespace TALVOAPI {

// These are the positions of the last-record flag in the three answer lines. They are counted with
// the code as field 0, the way FieldAt and LastFlagAt count. Each equals the position of the entry
// marked flag in its answer layout: 36 of 39, 33 of 36 and 26 of 28.
constexpr size_t kOrderInfoFlagField = 36;
// Field 33 of the trade answer, after twelve skips and orderType.
constexpr size_t kMatchInfoFlagField = 33;
// Field 26 of the quote order answer, right after lRequestID.
constexpr size_t kQuoteOrderFlagField = 26;

// --- requests -------------------------------------------------------------------------------

#define TALVO_QO(m) TALVO_FIELD(TALVOOrderField, m)
// The order query has ten fields, with lRequestID first and sessionID last.
inline constexpr auto kQryOrderInfoLayout = MakeLayout<TALVOOrderField>(
    TALVO_QO(lRequestID), TALVO_QO(accountID), TALVO_QO(instrumentType), TALVO_QO(customCategory),
    TALVO_QO(queryFlag), TALVO_QO(queryType), TALVO_QO(zphOrderID), TALVO_QO(localOrderID),
    TALVO_QO(instrumentID), TALVO_QO(sessionID));
#undef TALVO_QO

// The trade query line ends with two empty fields.
#define TALVO_QM(m) TALVO_FIELD(TALVOMatchField, m)
// The two trailing skips are entries 8 and 9, so kEntries is 9 although the record gets only seven
// members.
inline constexpr auto kQryMatchInfoLayout = MakeLayout<TALVOMatchField>(
    TALVO_QM(lRequestID), TALVO_QM(accountID), TALVO_QM(instrumentType), TALVO_QM(customCategory),
    TALVO_QM(queryFlag), TALVO_QM(zphOrderID), TALVO_QM(instrumentID), TALVO_SKIP, TALVO_SKIP);
#undef TALVO_QM

#define TALVO_QQ(m) TALVO_FIELD(TALVOQuoteOrderField, m)
// The quote order query has seven fields, and exchangeID comes second, ahead of accountID, unlike
// the other two queries.
inline constexpr auto kQryQuoteOrderLayout = MakeLayout<TALVOQuoteOrderField>(
    TALVO_QQ(lRequestID), TALVO_QQ(exchangeID), TALVO_QQ(accountID), TALVO_QQ(localOrderID),
    TALVO_QQ(zphOrderID), TALVO_QQ(queryFlag), TALVO_QQ(instrumentID));
#undef TALVO_QQ

// --- order answer 1032 (fields 1 to 39; 36 is the flag) ------------------------------------

#define TALVO_OC(m) TALVO_FIELD(TALVOOrderCommRtnField, m)
// The record has no member for the flag, so the layout skips field 36; kOrderInfoFlagField names
// that position for a read by index. Eight more skips fill fields 26 to 33 between orderProperty
// and orderType. instrumentType, sessionId and reservedType2 are fields 37 to 39.
inline constexpr auto kOrderInfoAnswerLayout = MakeLayout<TALVOOrderCommRtnField>(
    TALVO_OC(lRequestID), TALVO_OC(instrumentID), TALVO_OC(clientID), TALVO_OC(exchangeID),
    TALVO_OC(openClose), TALVO_OC(submitTime), TALVO_OC(buySellType), TALVO_OC(speculator),
    TALVO_OC(commTime), TALVO_OC(operStation), TALVO_OC(insertType), TALVO_OC(orderStatus),
    TALVO_OC(zphOrderID), TALVO_OC(orderAmount), TALVO_OC(matchedAmount), TALVO_OC(cancelAmount),
    TALVO_OC(insertPrice), TALVO_OC(matchedPrice), TALVO_OC(accountID), TALVO_OC(customCategory),
    TALVO_OC(margin), TALVO_OC(fee), TALVO_OC(localOrderID), TALVO_OC(profitLossPrice),
    TALVO_OC(orderProperty), TALVO_SKIP, TALVO_SKIP, TALVO_SKIP, TALVO_SKIP, TALVO_SKIP, TALVO_SKIP,
    TALVO_SKIP, TALVO_SKIP, TALVO_OC(orderType), TALVO_OC(OrderSysID), TALVO_SKIP /* flag */,
    TALVO_OC(instrumentType), TALVO_OC(sessionId), TALVO_OC(reservedType2));

// The dump lists the same 30 members as the answer layout in another order, beginning with
// lRequestID and zphOrderID, and holds no skips. Wire positions come from kOrderInfoAnswerLayout
// alone.
inline constexpr auto kOrderInfoDump = MakeLayout<TALVOOrderCommRtnField>(
    TALVO_OC(lRequestID), TALVO_OC(zphOrderID), TALVO_OC(orderStatus), TALVO_OC(instrumentID),
    TALVO_OC(buySellType), TALVO_OC(openClose), TALVO_OC(insertPrice), TALVO_OC(orderAmount),
    TALVO_OC(matchedPrice), TALVO_OC(matchedAmount), TALVO_OC(cancelAmount), TALVO_OC(insertType),
    TALVO_OC(speculator), TALVO_OC(commTime), TALVO_OC(submitTime), TALVO_OC(clientID),
    TALVO_OC(exchangeID), TALVO_OC(operStation), TALVO_OC(accountID), TALVO_OC(instrumentType),
    TALVO_OC(sessionId), TALVO_OC(reservedType2), TALVO_OC(OrderSysID), TALVO_OC(customCategory),
    TALVO_OC(margin), TALVO_OC(fee), TALVO_OC(localOrderID), TALVO_OC(profitLossPrice),
    TALVO_OC(orderType), TALVO_OC(orderProperty));
#undef TALVO_OC

// --- trade answer 1033 (fields 1 to 36; 33 is the flag) ------------------------------------

#define TALVO_MT(m) TALVO_FIELD(TALVOMatchedRtnField, m)
// Twelve skips take fields 20 to 31 between OrderSysID and orderType, and the flag skip is field
// 33. Like the order answer, there is no preset, so members a short line does not reach stay zero.
inline constexpr auto kMatchInfoAnswerLayout = MakeLayout<TALVOMatchedRtnField>(
    TALVO_MT(lRequestID), TALVO_MT(instrumentID), TALVO_MT(clientID), TALVO_MT(exchangeID),
    TALVO_MT(openClose), TALVO_MT(buySellType), TALVO_MT(speculator), TALVO_MT(matchedTime),
    TALVO_MT(matchedID), TALVO_MT(zphOrderID), TALVO_MT(matchedAmount), TALVO_MT(matchedPrice),
    TALVO_MT(matchedMort), TALVO_MT(matchType), TALVO_MT(localOrderID), TALVO_MT(customCategory),
    TALVO_MT(fee), TALVO_MT(accountID), TALVO_MT(OrderSysID), TALVO_SKIP, TALVO_SKIP, TALVO_SKIP,
    TALVO_SKIP, TALVO_SKIP, TALVO_SKIP, TALVO_SKIP, TALVO_SKIP, TALVO_SKIP, TALVO_SKIP, TALVO_SKIP,
    TALVO_SKIP, TALVO_MT(orderType), TALVO_SKIP /* flag */, TALVO_MT(instrumentType),
    TALVO_MT(sessionId), TALVO_MT(reservedType2));

// The dump lists the answer layout's 23 members, regrouped with the identities first: request,
// zphOrderID, account, exchange and instrument.
inline constexpr auto kMatchInfoDump = MakeLayout<TALVOMatchedRtnField>(
    TALVO_MT(lRequestID), TALVO_MT(zphOrderID), TALVO_MT(accountID), TALVO_MT(exchangeID),
    TALVO_MT(instrumentID), TALVO_MT(buySellType), TALVO_MT(openClose), TALVO_MT(matchedPrice),
    TALVO_MT(matchedAmount), TALVO_MT(matchedMort), TALVO_MT(speculator), TALVO_MT(matchedTime),
    TALVO_MT(matchedID), TALVO_MT(localOrderID), TALVO_MT(clientID), TALVO_MT(matchType),
    TALVO_MT(instrumentType), TALVO_MT(sessionId), TALVO_MT(reservedType2),
    TALVO_MT(customCategory), TALVO_MT(fee), TALVO_MT(orderType), TALVO_MT(OrderSysID));
#undef TALVO_MT

// --- quote order answer 1136 (fields 1 to 28; 26 is the flag) ------------------------------

#define TALVO_QR(m) TALVO_FIELD(TALVOQuoteOrderRtnField, m)
// lRequestID is field 25 here, not field 1 as in the order and trade answers. Buy-side amounts and
// prices (fields 3 to 7) come before the sell side (8 to 12). The flag is field 26, with
// customCategory and quoteID after it.
inline constexpr auto kQuoteOrderAnswerLayout = MakeLayout<TALVOQuoteOrderRtnField>(
    TALVO_QR(zphOrderID), TALVO_QR(instrumentID), TALVO_QR(bOrderAmount), TALVO_QR(bMatchedAmount),
    TALVO_QR(bCancelAmount), TALVO_QR(bInsertPrice), TALVO_QR(bMatchedPrice),
    TALVO_QR(sOrderAmount), TALVO_QR(sMatchedAmount), TALVO_QR(sCancelAmount),
    TALVO_QR(sInsertPrice), TALVO_QR(sMatchedPrice), TALVO_QR(exchangeID), TALVO_QR(bOpenCloseType),
    TALVO_QR(sOpenCloseType), TALVO_QR(submitTime), TALVO_QR(commTime), TALVO_QR(operStation),
    TALVO_QR(orderStatus), TALVO_QR(margin), TALVO_QR(fee), TALVO_QR(accountID),
    TALVO_QR(localOrderID), TALVO_QR(sessionID), TALVO_QR(lRequestID), TALVO_SKIP /* flag */,
    TALVO_QR(customCategory), TALVO_QR(quoteID));

// The dump lists the answer's 27 members, with each side's amounts, prices and open-close type
// kept together.
inline constexpr auto kQuoteOrderDump = MakeLayout<TALVOQuoteOrderRtnField>(
    TALVO_QR(lRequestID), TALVO_QR(zphOrderID), TALVO_QR(orderStatus), TALVO_QR(instrumentID),
    TALVO_QR(margin), TALVO_QR(fee), TALVO_QR(localOrderID), TALVO_QR(accountID),
    TALVO_QR(commTime), TALVO_QR(submitTime), TALVO_QR(exchangeID), TALVO_QR(bOrderAmount),
    TALVO_QR(bMatchedAmount), TALVO_QR(bCancelAmount), TALVO_QR(bInsertPrice),
    TALVO_QR(bMatchedPrice), TALVO_QR(bOpenCloseType), TALVO_QR(sOrderAmount),
    TALVO_QR(sMatchedAmount), TALVO_QR(sCancelAmount), TALVO_QR(sInsertPrice),
    TALVO_QR(sMatchedPrice), TALVO_QR(sOpenCloseType), TALVO_QR(operStation), TALVO_QR(sessionID),
    TALVO_QR(quoteID), TALVO_QR(customCategory));
#undef TALVO_QR

}  // namespace TALVOAPI

namespace TALVOAPI {
// Each count includes the skip entries, so adding or removing an entry anywhere in an answer
// layout breaks the build. That is the moment to recheck the flag constants at the top, since
// entries added before a flag shift its position.
static_assert(decltype(kOrderInfoAnswerLayout)::kEntries == 39, "order line: 39 fields");
static_assert(decltype(kMatchInfoAnswerLayout)::kEntries == 36, "trade line: 36 fields");
static_assert(decltype(kQuoteOrderAnswerLayout)::kEntries == 28, "quote order line: 28 fields");
}  // namespace TALVOAPI
