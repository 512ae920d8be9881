// Wire layouts of the condition-order messages: the price-triggered order 1321, the query
// 1340 and its answer 1350, the cancellation 1342, the placement/cancellation answers
// (1329, 1342), the return 131 and the extended kinds 1322-1324 and 1331-1334, with the dumps
// of their records. The library and the simulator share them. constexpr values, any thread.
#pragma once

#include "public/wire/MessageLayout.h"
#include "talvo/TALVOApiStruct.h"

namespace TALVOAPI {

// --- price-triggered order: request 1321 ----------------------------------------------------

using PricesTriggerReq = TALVOPricesTriggerField;
// This shorthand is shared only by the request layout below and is undefined after it.
#define TALVO_PTR(m) TALVO_FIELD(PricesTriggerReq, m)
// The request has 21 fields. lRequestID is field 12, not field 1, so code that locates the request
// number on this line has to count to 12. breakDownTimes is field 15 here, but field 14 in the
// 1350 answer and field 13 in the 131 return.
inline constexpr auto kPricesTriggerLayout = MakeLayout<PricesTriggerReq>(
    TALVO_PTR(accountID), TALVO_PTR(validate), TALVO_PTR(instrumentID), TALVO_PTR(localOrderID),
    TALVO_PTR(insertPrice), TALVO_PTR(comparePrice), TALVO_PTR(orderAmount), TALVO_PTR(speculator),
    TALVO_PTR(extOrderPriceType), TALVO_PTR(buySellType), TALVO_PTR(openCloseType),
    TALVO_PTR(lRequestID), TALVO_PTR(compareFlag), TALVO_PTR(priceReference),
    TALVO_PTR(breakDownTimes), TALVO_PTR(frozenType), TALVO_PTR(instrumentType),
    TALVO_PTR(limitAmount), TALVO_PTR(qtyCmpFlag), TALVO_PTR(triggerType),
    TALVO_PTR(breakDownType));
#undef TALVO_PTR

// --- query 1340 and cancellation 1342 -------------------------------------------------------

inline constexpr auto kQryExtOrderLayout = MakeLayout<TALVOQryExtOrderField>(
    TALVO_FIELD(TALVOQryExtOrderField, accountID), TALVO_FIELD(TALVOQryExtOrderField, lRequestID),
    TALVO_FIELD(TALVOQryExtOrderField, extZphOrderID),
    TALVO_FIELD(TALVOQryExtOrderField, extOrderType));

// The cancellation sends the query's first three fields in the same order, then localOrderID, then
// extOrderType as field 5. In the query, extOrderType is field 4.
inline constexpr auto kCancelExtOrderLayout =
    MakeLayout<TALVOCancelExtOrderField>(TALVO_FIELD(TALVOCancelExtOrderField, accountID),
                                         TALVO_FIELD(TALVOCancelExtOrderField, lRequestID),
                                         TALVO_FIELD(TALVOCancelExtOrderField, extZphOrderID),
                                         TALVO_FIELD(TALVOCancelExtOrderField, localOrderID),
                                         TALVO_FIELD(TALVOCancelExtOrderField, extOrderType));

// --- answers 1329 (placement) and 1342 (cancellation); also their dump ----------------------

using ExtOrderRsp = TALVOExtOrderRspDataField;
// This is shorthand for TALVOExtOrderRspDataField. It is removed after its one layout.
#define TALVO_XRS(m) TALVO_FIELD(ExtOrderRsp, m)
// The answer has eight fields. lRequestID is field 5, and accountID comes last as field 8. There
// is no skip and no flag, so field n goes to the nth member listed.
inline constexpr auto kExtOrderAnswerLayout =
    MakeLayout<ExtOrderRsp>(TALVO_XRS(localOrderID), TALVO_XRS(zphOrderID),
                            TALVO_XRS(extZphOrderID), TALVO_XRS(orderStatus), TALVO_XRS(lRequestID),
                            TALVO_XRS(extOrderType), TALVO_XRS(frozenMargin), TALVO_XRS(accountID));
#undef TALVO_XRS

// --- query answer 1350: fields 1-28, the last-record flag (29), fields 30-34 ---------------

using QryPricesTrigger = TALVOQryPricesTriggerField;
// This one shorthand serves both halves of the 1350 answer, and is undefined only after the tail.
#define TALVO_QPT(m) TALVO_FIELD(QryPricesTrigger, m)
// The head maps wire fields 1 to 28. Fields 15 and 16 are dropped, and orderStatus is field 28.
// The flag at field 29 sits between the two halves, so neither layout names it.
inline constexpr auto kQryPricesTriggerHead = MakeLayout<QryPricesTrigger>(
    TALVO_QPT(accountID), TALVO_QPT(localOrderID), TALVO_QPT(instrumentID), TALVO_QPT(insertPrice),
    TALVO_QPT(orderAmount), TALVO_QPT(speculator), TALVO_QPT(extOrderPriceType),
    TALVO_QPT(buySellType), TALVO_QPT(openCloseType), TALVO_QPT(lRequestID), TALVO_QPT(compareFlag),
    TALVO_QPT(comparePrice), TALVO_QPT(priceReference), TALVO_QPT(breakDownTimes), TALVO_SKIP,
    TALVO_SKIP, TALVO_QPT(validate), TALVO_QPT(reservedText1), TALVO_QPT(reservedText2),
    TALVO_QPT(reservedText3), TALVO_QPT(reservedLong1), TALVO_QPT(reservedText4),
    TALVO_QPT(reservedInt1), TALVO_QPT(reservedLong2), TALVO_QPT(reservedInt2),
    TALVO_QPT(reservedDouble1), TALVO_QPT(reservedLong3), TALVO_QPT(orderStatus));
// The tail's first entry is wire field 30, so reservedInt3 is field 30 and reservedInt6 is field
// 34. Putting these five into the head would shift them onto the flag.
inline constexpr auto kQryPricesTriggerTail = MakeLayout<QryPricesTrigger>(
    TALVO_QPT(reservedInt3), TALVO_QPT(reservedLong4), TALVO_QPT(reservedInt4),
    TALVO_QPT(reservedInt5), TALVO_QPT(reservedInt6));
#undef TALVO_QPT

// --- price-triggered order return 131 (no topic number) -------------------------------------

using PricesTriggerRtn = TALVOPricesTriggerRtnField;
// This shorthand is shared by the return layout and its dump, and is undefined after both.
#define TALVO_PRT(m) TALVO_FIELD(PricesTriggerRtn, m)
// The return has 29 fields, with no request ID, no skip and no flag. Same-named members sit at
// other positions than in the 1350 answer: reservedLong1 is field 16 here but field 21 there, and
// orderStatus is 22 here but 28 there.
inline constexpr auto kPricesTriggerReturnLayout = MakeLayout<PricesTriggerRtn>(
    TALVO_PRT(accountID), TALVO_PRT(localOrderID), TALVO_PRT(instrumentID), TALVO_PRT(insertPrice),
    TALVO_PRT(orderAmount), TALVO_PRT(speculator), TALVO_PRT(extOrderPriceType),
    TALVO_PRT(buySellType), TALVO_PRT(openCloseType), TALVO_PRT(compareFlag),
    TALVO_PRT(comparePrice), TALVO_PRT(priceReference), TALVO_PRT(breakDownTimes),
    TALVO_PRT(validate), TALVO_PRT(reservedText1), TALVO_PRT(reservedLong1),
    TALVO_PRT(reservedText2), TALVO_PRT(reservedInt1), TALVO_PRT(reservedLong2),
    TALVO_PRT(reservedDouble1), TALVO_PRT(reservedLong3), TALVO_PRT(orderStatus),
    TALVO_PRT(reservedLong4), TALVO_PRT(reservedLong5), TALVO_PRT(reservedInt2),
    TALVO_PRT(reservedInt3), TALVO_PRT(reservedInt4), TALVO_PRT(reservedText3),
    TALVO_PRT(reservedInt5));

// The record log shows the members up to breakDownTimes.
inline constexpr auto kPricesTriggerReturnDump = MakeLayout<PricesTriggerRtn>(
    TALVO_PRT(accountID), TALVO_PRT(localOrderID), TALVO_PRT(instrumentID), TALVO_PRT(insertPrice),
    TALVO_PRT(orderAmount), TALVO_PRT(speculator), TALVO_PRT(extOrderPriceType),
    TALVO_PRT(buySellType), TALVO_PRT(openCloseType), TALVO_PRT(compareFlag),
    TALVO_PRT(comparePrice), TALVO_PRT(priceReference), TALVO_PRT(breakDownTimes));
#undef TALVO_PRT

// --- extended kinds: requests 1331, 1322, 1332, 1323, 1333, 1324, 1334 ----------------------
// 1322 and 1323 are followed by two fixed fields (see ExtendedLineEncoders.h).

using PtModify = TALVOPricesTriggerModifyField;
// The modify request has six fields. It names the order by localOrderID, then extZphOrderID, after
// account and request.
inline constexpr auto kPricesTriggerModifyLayout = MakeLayout<PtModify>(
    TALVO_FIELD(PtModify, accountID), TALVO_FIELD(PtModify, lRequestID),
    TALVO_FIELD(PtModify, localOrderID), TALVO_FIELD(PtModify, extZphOrderID),
    TALVO_FIELD(PtModify, reservedDouble1), TALVO_FIELD(PtModify, reservedInt1));

using MatchTrig = TALVOMatchTriggerField;
// This is shorthand for the match-trigger request's members. It is undefined after the layout.
#define TALVO_MTR(m) TALVO_FIELD(MatchTrig, m)
// The request has 16 fields. instrumentID is field 2 and trigInstrumentID is field 3. lRequestID
// is field 5, ahead of localOrderID at field 6.
inline constexpr auto kMatchTriggerLayout = MakeLayout<MatchTrig>(
    TALVO_MTR(accountID), TALVO_MTR(instrumentID), TALVO_MTR(trigInstrumentID),
    TALVO_MTR(reservedDouble1), TALVO_MTR(lRequestID), TALVO_MTR(localOrderID),
    TALVO_MTR(reservedLong1), TALVO_MTR(reservedInt1), TALVO_MTR(reservedShort1),
    TALVO_MTR(reservedInt2), TALVO_MTR(reservedDouble2), TALVO_MTR(reservedLong2),
    TALVO_MTR(reservedInt3), TALVO_MTR(reservedShort2), TALVO_MTR(reservedInt4),
    TALVO_MTR(reservedInt5));
#undef TALVO_MTR

using MtModify = TALVOMatchTriggerModifyField;
// This is shorthand for the match-trigger modify request, and is undefined after use.
#define TALVO_MTM(m) TALVO_FIELD(MtModify, m)
// The modify request has nine fields and carries trigInstrumentID as field 4, between localOrderID
// and extZphOrderID.
inline constexpr auto kMatchTriggerModifyLayout = MakeLayout<MtModify>(
    TALVO_MTM(accountID), TALVO_MTM(lRequestID), TALVO_MTM(localOrderID),
    TALVO_MTM(trigInstrumentID), TALVO_MTM(extZphOrderID), TALVO_MTM(reservedDouble1),
    TALVO_MTM(reservedLong1), TALVO_MTM(reservedShort1), TALVO_MTM(reservedInt1));
#undef TALVO_MTM

using ProfitLoss = TALVOProfitLossField;
// This is shorthand for the profit-loss request, and is undefined after use.
#define TALVO_PLS(m) TALVO_FIELD(ProfitLoss, m)
// The request has 18 fields. Like the price-triggered request, validate is field 2. lRequestID is
// field 4, followed by localOrderID.
inline constexpr auto kProfitLossLayout = MakeLayout<ProfitLoss>(
    TALVO_PLS(accountID), TALVO_PLS(validate), TALVO_PLS(instrumentID), TALVO_PLS(lRequestID),
    TALVO_PLS(localOrderID), TALVO_PLS(reservedDouble1), TALVO_PLS(reservedLong1),
    TALVO_PLS(reservedInt1), TALVO_PLS(reservedShort1), TALVO_PLS(reservedInt2),
    TALVO_PLS(reservedDouble2), TALVO_PLS(reservedDouble3), TALVO_PLS(reservedInt3),
    TALVO_PLS(reservedInt4), TALVO_PLS(reservedDouble4), TALVO_PLS(reservedDouble5),
    TALVO_PLS(reservedInt5), TALVO_PLS(reservedInt6));
#undef TALVO_PLS

using PlModify = TALVOProfitLossModifyField;
// This is shorthand for the profit-loss modify request, and is undefined after use.
#define TALVO_PLM(m) TALVO_FIELD(PlModify, m)
// The modify request has ten fields. Its fixed part (account, request, local order, ext order)
// matches kPricesTriggerModifyLayout's first four fields.
inline constexpr auto kProfitLossModifyLayout = MakeLayout<PlModify>(
    TALVO_PLM(accountID), TALVO_PLM(lRequestID), TALVO_PLM(localOrderID), TALVO_PLM(extZphOrderID),
    TALVO_PLM(reservedDouble1), TALVO_PLM(reservedDouble2), TALVO_PLM(reservedInt1),
    TALVO_PLM(reservedDouble3), TALVO_PLM(reservedDouble4), TALVO_PLM(reservedInt2));
#undef TALVO_PLM

using Arbitrage = TALVOArbitrageField;
// This is shorthand for the arbitrage request, and is undefined after use.
#define TALVO_ARB(m) TALVO_FIELD(Arbitrage, m)
// The request has 21 fields in wire order, not member-number order. reservedInt7 is field 16,
// ahead of reservedInt5 at 17. lRequestID is field 20, just before reservedText2.
inline constexpr auto kArbitrageLayout = MakeLayout<Arbitrage>(
    TALVO_ARB(accountID), TALVO_ARB(instrumentID), TALVO_ARB(reservedText1),
    TALVO_ARB(localOrderID), TALVO_ARB(reservedLong1), TALVO_ARB(reservedDouble1),
    TALVO_ARB(reservedShort1), TALVO_ARB(reservedInt1), TALVO_ARB(reservedInt2),
    TALVO_ARB(reservedDouble2), TALVO_ARB(reservedLong2), TALVO_ARB(reservedInt3),
    TALVO_ARB(reservedShort2), TALVO_ARB(reservedInt4), TALVO_ARB(reservedDouble3),
    TALVO_ARB(reservedInt7), TALVO_ARB(reservedInt5), TALVO_ARB(reservedInt6),
    TALVO_ARB(reservedDouble4), TALVO_ARB(lRequestID), TALVO_ARB(reservedText2));
#undef TALVO_ARB

using ArbModify = TALVOArbitrageModifyField;
// This is shorthand for the arbitrage modify request, and is undefined after use.
#define TALVO_ABM(m) TALVO_FIELD(ArbModify, m)
// The modify request has ten fields. Unlike the other modify layouts, localOrderID is field 2 and
// lRequestID is field 3.
inline constexpr auto kArbitrageModifyLayout = MakeLayout<ArbModify>(
    TALVO_ABM(accountID), TALVO_ABM(localOrderID), TALVO_ABM(lRequestID), TALVO_ABM(extZphOrderID),
    TALVO_ABM(reservedDouble1), TALVO_ABM(reservedDouble2), TALVO_ABM(reservedDouble3),
    TALVO_ABM(reservedInt1), TALVO_ABM(reservedInt2), TALVO_ABM(reservedDouble4));
#undef TALVO_ABM

}  // namespace TALVOAPI
