// Wire layouts of the instrument and exchange queries: exchange instruments (1036),
// arbitrage instruments (1035), one instrument (1034), depth market data (1019), exchange
// status (1005, pushed 1006), exchange rates (1038) and trade codes (1071), with their
// answers and dumps. The library and the simulator speak these. constexpr values, any thread.
#pragma once

#include "public/wire/MessageLayout.h"
#include "talvo/TALVOApiStruct.h"

namespace TALVOAPI {

// Counting kExchangeInstrumentAnswerLayout gives instrumentMaturity at 24, the flag skip at 25 and
// instrumentType at 26. The flag is inside the layout as a TALVO_SKIP, so decoding drops it and
// the reader fetches it by this number.
constexpr size_t kExchangeInstrumentFlagField = 25;
// The flag is the last of the arbitrage answer's 15 entries. Fields 8 to 14 before it are also
// skipped.
constexpr size_t kArbitrageInstrumentFlagField = 15;
// The flag is the 45th and last entry of the depth answer, right after AskVolume5 at 44.
constexpr size_t kDepthMarketDataFlagField = 45;
// The exchange-rate answer has five members, then the flag skip as field 6.
constexpr size_t kExchangeRateFlagField = 6;
// The trade-code answer has six members, then the flag skip as field 7.
constexpr size_t kTradeCodeFlagField = 7;

// --- requests -------------------------------------------------------------------------------

#define TALVO_QEI(m) TALVO_FIELD(TALVOExchangeInstrumentField, m)
// The exchange-instrument query has four fields, with instrumentType last.
inline constexpr auto kQryExchangeInstrumentLayout = MakeLayout<TALVOExchangeInstrumentField>(
    TALVO_QEI(lRequestID), TALVO_QEI(accountID), TALVO_QEI(exchangeID), TALVO_QEI(instrumentType));
#undef TALVO_QEI

// The arbitrage-instrument query has three fields and no instrument-type field, unlike
// kQryExchangeInstrumentLayout.
inline constexpr auto kQryArbitrageInstrumentLayout =
    MakeLayout<TALVOAbiInstrumentField>(TALVO_FIELD(TALVOAbiInstrumentField, lRequestID),
                                        TALVO_FIELD(TALVOAbiInstrumentField, accountID),
                                        TALVO_FIELD(TALVOAbiInstrumentField, exchangeID));

// This is shorthand for the one-instrument query, and is undefined after use.
#define TALVO_QSI(m) TALVO_FIELD(TALVOSpecificInstrumentField, m)
// The one-instrument query has six fields. instrumentID comes before exchangeID, and extraFlag is
// field 6.
inline constexpr auto kQrySpecifyInstrumentLayout = MakeLayout<TALVOSpecificInstrumentField>(
    TALVO_QSI(lRequestID), TALVO_QSI(accountID), TALVO_QSI(instrumentID), TALVO_QSI(exchangeID),
    TALVO_QSI(instrumentType), TALVO_QSI(extraFlag));
#undef TALVO_QSI

// The depth query carries its request number last.
inline constexpr auto kQryDepthMarketDataLayout = MakeLayout<TALVOQryDepthMarketDataField>(
    TALVO_FIELD(TALVOQryDepthMarketDataField, instrumentID),
    TALVO_FIELD(TALVOQryDepthMarketDataField, exchangeID),
    TALVO_FIELD(TALVOQryDepthMarketDataField, lRequestID));

// The exchange-status query sends request then exchange. The 1005 answer carries exchangeID as its
// third field instead.
inline constexpr auto kQryExchangeStatusLayout =
    MakeLayout<TALVOQryExchangeStatusField>(TALVO_FIELD(TALVOQryExchangeStatusField, lRequestID),
                                            TALVO_FIELD(TALVOQryExchangeStatusField, exchangeID));

// As in the depth query, lRequestID is the last field (field 3), after the two currency IDs.
inline constexpr auto kQryExchangeRateLayout =
    MakeLayout<TALVOQryExchangeRateField>(TALVO_FIELD(TALVOQryExchangeRateField, fromCurrencyID),
                                          TALVO_FIELD(TALVOQryExchangeRateField, toCurrencyID),
                                          TALVO_FIELD(TALVOQryExchangeRateField, lRequestID));

// The trade-code query has two fields: request and account.
inline constexpr auto kQryTradeCodeLayout =
    MakeLayout<TALVOQryTradeCodeField>(TALVO_FIELD(TALVOQryTradeCodeField, lRequestID),
                                       TALVO_FIELD(TALVOQryTradeCodeField, accountID));

// --- exchange instrument answer 1036 (fields 1 to 26; 25 is the flag) ----------------------

#define TALVO_EI(m) TALVO_FIELD(TALVOExchangeInstrumentRtnField, m)
// The answer has 26 entries. Field 23 is dropped, instrumentMaturity is field 24, 25 is the flag
// and instrumentType is field 26. A field added after instrumentType would need a new entry after
// it, and the count check at the end would have to change.
inline constexpr auto kExchangeInstrumentAnswerLayout = MakeLayout<TALVOExchangeInstrumentRtnField>(
    TALVO_EI(lRequestID), TALVO_EI(exchangeID), TALVO_EI(instrumentID), TALVO_EI(VarietyName),
    TALVO_EI(orderTopLimit), TALVO_EI(contractMultiplier), TALVO_EI(minPriceFluctuation),
    TALVO_EI(upperLimitPrice), TALVO_EI(lowerLimitPrice), TALVO_EI(preClosePrice),
    TALVO_EI(preSettlementPrice), TALVO_EI(settlementPrice), TALVO_EI(preOpenInterest),
    TALVO_EI(instrumentPrefix), TALVO_EI(instrumentExpiration), TALVO_EI(optionType),
    TALVO_EI(strikePrice), TALVO_EI(exchangeRiskDegree), TALVO_EI(mktOrderTopLimit),
    TALVO_EI(underlying), TALVO_EI(tradeSize), TALVO_EI(minMargin), TALVO_SKIP,
    TALVO_EI(instrumentMaturity), TALVO_SKIP /* flag */, TALVO_EI(instrumentType));

// The dump lists all 24 named members of the answer in its own order, for example instrumentType
// fifth rather than at field 26. It has no skips.
inline constexpr auto kExchangeInstrumentDump = MakeLayout<TALVOExchangeInstrumentRtnField>(
    TALVO_EI(lRequestID), TALVO_EI(exchangeID), TALVO_EI(instrumentID), TALVO_EI(VarietyName),
    TALVO_EI(instrumentType), TALVO_EI(orderTopLimit), TALVO_EI(mktOrderTopLimit),
    TALVO_EI(contractMultiplier), TALVO_EI(minPriceFluctuation), TALVO_EI(instrumentMaturity),
    TALVO_EI(upperLimitPrice), TALVO_EI(lowerLimitPrice), TALVO_EI(preClosePrice),
    TALVO_EI(preSettlementPrice), TALVO_EI(settlementPrice), TALVO_EI(preOpenInterest),
    TALVO_EI(instrumentPrefix), TALVO_EI(instrumentExpiration), TALVO_EI(underlying),
    TALVO_EI(optionType), TALVO_EI(strikePrice), TALVO_EI(exchangeRiskDegree), TALVO_EI(minMargin),
    TALVO_EI(tradeSize));
#undef TALVO_EI

// --- arbitrage instrument answer 1035 (fields 1 to 15; 15 is the flag) ---------------------

#define TALVO_AI(m) TALVO_FIELD(TALVOAbiInstrumentRtnField, m)
// Only fields 1 to 7 are kept, ending with priceTick. The seven skips that follow and the flag
// entry hold the line at 15 fields.
inline constexpr auto kArbitrageInstrumentAnswerLayout = MakeLayout<TALVOAbiInstrumentRtnField>(
    TALVO_AI(lRequestID), TALVO_AI(exchangeID), TALVO_AI(InstrumentID), TALVO_AI(instrumentName),
    TALVO_AI(upperLimitPrice), TALVO_AI(lowerLimitPrice), TALVO_AI(priceTick), TALVO_SKIP,
    TALVO_SKIP, TALVO_SKIP, TALVO_SKIP, TALVO_SKIP, TALVO_SKIP, TALVO_SKIP, TALVO_SKIP /* flag */);
// The dump lists the same seven members in wire order.
inline constexpr auto kArbitrageInstrumentDump = MakeLayout<TALVOAbiInstrumentRtnField>(
    TALVO_AI(lRequestID), TALVO_AI(exchangeID), TALVO_AI(InstrumentID), TALVO_AI(instrumentName),
    TALVO_AI(upperLimitPrice), TALVO_AI(lowerLimitPrice), TALVO_AI(priceTick));
#undef TALVO_AI

// --- one instrument's parameters, answer 1034 (fields 1 to 31) -----------------------------

#define TALVO_IN(m) TALVO_FIELD(TALVOInstrumentRtnField, m)
// The answer has 31 fields. Fields 26 to 29 are dropped, instrumentMaturity is field 30 and
// reservedInt1 is field 31. No flag position is defined for 1034.
inline constexpr auto kSpecifyInstrumentAnswerLayout = MakeLayout<TALVOInstrumentRtnField>(
    TALVO_IN(lRequestID), TALVO_IN(instrumentID), TALVO_IN(longMarginRatio),
    TALVO_IN(shortMarginRatio), TALVO_IN(openFeeAmtRatio), TALVO_IN(openFeeVolRatio),
    TALVO_IN(closeFeeAmtRatio), TALVO_IN(closeFeeVolRatio), TALVO_IN(closeTodayFeeAmtRatio),
    TALVO_IN(closeTodayFeeVolRatio), TALVO_IN(contractMultiplier), TALVO_IN(minimumPriceChange),
    TALVO_IN(reservedLong1), TALVO_IN(reservedInt2), TALVO_IN(reservedPrice1),
    TALVO_IN(upperLimitPrice), TALVO_IN(lowerLimitPrice), TALVO_IN(preClosePrice),
    TALVO_IN(preSettlementPrice), TALVO_IN(reservedPrice2), TALVO_IN(preOpenInterest),
    TALVO_IN(optExecRatio), TALVO_IN(optExecRatioPerVol), TALVO_IN(longMarginRatioByVolume),
    TALVO_IN(shortMarginRatioByVolume), TALVO_SKIP, TALVO_SKIP, TALVO_SKIP, TALVO_SKIP,
    TALVO_IN(instrumentMaturity), TALVO_IN(reservedInt1));

// The dump names all 27 members kept by the answer. It puts the by-volume margin ratios right
// after the amount ratios and lists fee ratios by volume before by amount, unlike the wire.
inline constexpr auto kSpecifyInstrumentDump = MakeLayout<TALVOInstrumentRtnField>(
    TALVO_IN(lRequestID), TALVO_IN(instrumentID), TALVO_IN(longMarginRatio),
    TALVO_IN(shortMarginRatio), TALVO_IN(longMarginRatioByVolume),
    TALVO_IN(shortMarginRatioByVolume), TALVO_IN(openFeeVolRatio), TALVO_IN(closeFeeVolRatio),
    TALVO_IN(closeTodayFeeVolRatio), TALVO_IN(openFeeAmtRatio), TALVO_IN(closeFeeAmtRatio),
    TALVO_IN(closeTodayFeeAmtRatio), TALVO_IN(reservedLong1), TALVO_IN(contractMultiplier),
    TALVO_IN(minimumPriceChange), TALVO_IN(reservedInt1), TALVO_IN(instrumentMaturity),
    TALVO_IN(reservedInt2), TALVO_IN(reservedPrice1), TALVO_IN(upperLimitPrice),
    TALVO_IN(lowerLimitPrice), TALVO_IN(preClosePrice), TALVO_IN(preSettlementPrice),
    TALVO_IN(reservedPrice2), TALVO_IN(preOpenInterest), TALVO_IN(optExecRatio),
    TALVO_IN(optExecRatioPerVol));
#undef TALVO_IN

// --- depth market data answer 1019 (fields 1 to 45; 1 is not kept, 45 is the flag) --------

#define TALVO_DM(m) TALVO_FIELD(TALVODepthMarketDataField, m)
// Field 1 is dropped, so instrumentID is field 2. Level-1 bid and ask are fields 19 to 22. Levels
// 2 to 5 come after currDelta: all bids first (29 to 36), then all asks (37 to 44).
inline constexpr auto kDepthMarketDataAnswerLayout = MakeLayout<TALVODepthMarketDataField>(
    TALVO_SKIP, TALVO_DM(instrumentID), TALVO_DM(tradingDay), TALVO_DM(exchangeID),
    TALVO_DM(lastPrice), TALVO_DM(preSettlementPrice), TALVO_DM(preClosePrice),
    TALVO_DM(preOpenInterest), TALVO_DM(openPrice), TALVO_DM(highestPrice), TALVO_DM(lowestPrice),
    TALVO_DM(Volume), TALVO_DM(turnover), TALVO_DM(openInterest), TALVO_DM(closePrice),
    TALVO_DM(settlementPrice), TALVO_DM(UpdateTime), TALVO_DM(UpdateMillisec), TALVO_DM(BidPrice1),
    TALVO_DM(BidVolume1), TALVO_DM(AskPrice1), TALVO_DM(AskVolume1), TALVO_DM(extraPrice),
    TALVO_DM(upperLimitPrice), TALVO_DM(lowerLimitPrice), TALVO_DM(ZephraTime), TALVO_DM(preDelta),
    TALVO_DM(currDelta), TALVO_DM(BidPrice2), TALVO_DM(BidVolume2), TALVO_DM(BidPrice3),
    TALVO_DM(BidVolume3), TALVO_DM(BidPrice4), TALVO_DM(BidVolume4), TALVO_DM(BidPrice5),
    TALVO_DM(BidVolume5), TALVO_DM(AskPrice2), TALVO_DM(AskVolume2), TALVO_DM(AskPrice3),
    TALVO_DM(AskVolume3), TALVO_DM(AskPrice4), TALVO_DM(AskVolume4), TALVO_DM(AskPrice5),
    TALVO_DM(AskVolume5), TALVO_SKIP /* flag */);

// The dump starts with tradingDay and names all 43 kept members. Unlike the wire, it alternates
// bid and ask level by level and ends with extraPrice and ZephraTime.
inline constexpr auto kDepthMarketDataDump = MakeLayout<TALVODepthMarketDataField>(
    TALVO_DM(tradingDay), TALVO_DM(instrumentID), TALVO_DM(exchangeID), TALVO_DM(lastPrice),
    TALVO_DM(preSettlementPrice), TALVO_DM(preClosePrice), TALVO_DM(preOpenInterest),
    TALVO_DM(openPrice), TALVO_DM(highestPrice), TALVO_DM(lowestPrice), TALVO_DM(Volume),
    TALVO_DM(turnover), TALVO_DM(openInterest), TALVO_DM(closePrice), TALVO_DM(settlementPrice),
    TALVO_DM(upperLimitPrice), TALVO_DM(lowerLimitPrice), TALVO_DM(preDelta), TALVO_DM(currDelta),
    TALVO_DM(UpdateTime), TALVO_DM(UpdateMillisec), TALVO_DM(BidPrice1), TALVO_DM(BidVolume1),
    TALVO_DM(AskPrice1), TALVO_DM(AskVolume1), TALVO_DM(BidPrice2), TALVO_DM(BidVolume2),
    TALVO_DM(AskPrice2), TALVO_DM(AskVolume2), TALVO_DM(BidPrice3), TALVO_DM(BidVolume3),
    TALVO_DM(AskPrice3), TALVO_DM(AskVolume3), TALVO_DM(BidPrice4), TALVO_DM(BidVolume4),
    TALVO_DM(AskPrice4), TALVO_DM(AskVolume4), TALVO_DM(BidPrice5), TALVO_DM(BidVolume5),
    TALVO_DM(AskPrice5), TALVO_DM(AskVolume5), TALVO_DM(extraPrice), TALVO_DM(ZephraTime));
#undef TALVO_DM

// --- exchange status: answer 1005 and the pushed 1006 --------------------------------------

inline constexpr auto kExchangeStatusAnswerLayout = MakeLayout<TALVOExchangeStatusRspField>(
    TALVO_FIELD(TALVOExchangeStatusRspField, lRequestID),
    TALVO_FIELD(TALVOExchangeStatusRspField, exchangeStatus),
    TALVO_FIELD(TALVOExchangeStatusRspField, exchangeID));

// This shorthand serves the pushed status line and its dump, and is undefined after both.
#define TALVO_ES(m) TALVO_FIELD(TALVOExchangeStatusRtnField, m)
// The pushed 1006 line has five fields and no request ID. exchangeStatus is field 2 and
// instrumentID is field 3.
inline constexpr auto kExchangeStatusReturnLayout = MakeLayout<TALVOExchangeStatusRtnField>(
    TALVO_ES(exchangeID), TALVO_ES(exchangeStatus), TALVO_ES(instrumentID), TALVO_ES(enterTime),
    TALVO_ES(enterReason));
// The dump shows instrumentID before exchangeStatus, the reverse of the wire order.
inline constexpr auto kExchangeStatusReturnDump = MakeLayout<TALVOExchangeStatusRtnField>(
    TALVO_ES(exchangeID), TALVO_ES(instrumentID), TALVO_ES(exchangeStatus), TALVO_ES(enterTime),
    TALVO_ES(enterReason));
#undef TALVO_ES

// --- exchange rate answer 1038 and trade code answer 1071 ----------------------------------

#define TALVO_ER(m) TALVO_FIELD(TALVOExchangeRateRspField, m)
// The exchange-rate answer is five members plus a sixth skipped entry for the flag, whose position
// is kExchangeRateFlagField.
inline constexpr auto kExchangeRateAnswerLayout = MakeLayout<TALVOExchangeRateRspField>(
    TALVO_ER(lRequestID), TALVO_ER(fromCurrencyID), TALVO_ER(fromCurrencyUnit),
    TALVO_ER(toCurrencyID), TALVO_ER(exchangeRate), TALVO_SKIP /* flag */);
#undef TALVO_ER

// This is shorthand for the trade-code answer, and is undefined after use.
#define TALVO_TC(m) TALVO_FIELD(TALVOQryTradeCodeRtnField, m)
// The trade-code answer is six members plus the flag skip as field 7.
inline constexpr auto kTradeCodeAnswerLayout = MakeLayout<TALVOQryTradeCodeRtnField>(
    TALVO_TC(lRequestID), TALVO_TC(accountID), TALVO_TC(exchangeID), TALVO_TC(clientID),
    TALVO_TC(tradeCodeType), TALVO_TC(tradeCodeStatus), TALVO_SKIP /* flag */);
#undef TALVO_TC

// kEntries includes the skips, so adding or removing an entry fails the build instead of moving
// the flag away from kExchangeInstrumentFlagField.
static_assert(decltype(kExchangeInstrumentAnswerLayout)::kEntries == 26, "1036: 26 fields");
// For 1035, the count equals kArbitrageInstrumentFlagField, because the flag is the last entry.
static_assert(decltype(kArbitrageInstrumentAnswerLayout)::kEntries == 15, "1035: 15 fields");
// For 1034, this keeps instrumentMaturity and reservedInt1 at fields 30 and 31.
static_assert(decltype(kSpecifyInstrumentAnswerLayout)::kEntries == 31, "1034: 31 fields");
// For 1019, the count equals kDepthMarketDataFlagField, because the flag is the last entry.
static_assert(decltype(kDepthMarketDataAnswerLayout)::kEntries == 45, "1019: 45 fields");

}  // namespace TALVOAPI
