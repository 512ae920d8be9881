// Wire layouts of the account queries: capital (1030), positions (1031) and position
// details (1041), their answers and the dumps of the answer records. The library and the
// simulator speak these. constexpr values: immutable, any thread.
#pragma once

#include "public/wire/MessageLayout.h"
#include "talvo/TALVOApiStruct.h"

namespace TALVOAPI {

// Last-record flag positions and the field read before a position line is decoded.
constexpr size_t kPositionFlagField = 34;
// The 28th entry of kPositionDetailAnswerLayout is a TALVO_SKIP, so decoding stores nothing from
// it and the reader takes the flag by this number. Counting the entries below gives detailAmount2
// as field 21, skips at 22 to 28, and instrumentType as field 29.
constexpr size_t kPositionDetailFlagField = 28;

// --- requests -------------------------------------------------------------------------------

inline constexpr auto kQryCapitalLayout = MakeLayout<TALVOCapitalField>(
    TALVO_FIELD(TALVOCapitalField, lRequestID), TALVO_FIELD(TALVOCapitalField, accountID),
    TALVO_FIELD(TALVOCapitalField, currencyID));

// This is shorthand for the position request's members. It is #undef'd right after the layout, so
// the short name never reaches files that include this header.
#define TALVO_QP(m) TALVO_FIELD(TALVOPositionField, m)
// The position request has five fields in this order, with no request-side flag. The detail
// request below sends the same first four fields but not extraFlag.
inline constexpr auto kQryPositionLayout = MakeLayout<TALVOPositionField>(
    TALVO_QP(lRequestID), TALVO_QP(accountID), TALVO_QP(instrumentID), TALVO_QP(instrumentType),
    TALVO_QP(extraFlag));
#undef TALVO_QP

// This is a separate shorthand because the detail request is a different struct. Like the others,
// it is undefined straight after use.
#define TALVO_QD(m) TALVO_FIELD(TALVOPositionDetailField, m)
// The detail request has four fields: request, account, instrument and instrument type. Only the
// position request adds extraFlag as a fifth.
inline constexpr auto kQryPositionDetailLayout = MakeLayout<TALVOPositionDetailField>(
    TALVO_QD(lRequestID), TALVO_QD(accountID), TALVO_QD(instrumentID), TALVO_QD(instrumentType));
#undef TALVO_QD

// --- capital answer 1030: every member from the field of its own position ------------------

#define TALVO_CAP(m) TALVO_FIELD(TALVOCapitalInfoRtnField, m)
// The capital answer has 24 entries and no TALVO_SKIP, so wire field n lands in the nth member,
// for example field 8 in margin and field 24 in fundMortgageAvailable. No flag position is defined
// for 1030. kCapitalDump below lists 22 of these members in the same order, without margin and
// fundMortgageAvailable.
inline constexpr auto kCapitalAnswerLayout = MakeLayout<TALVOCapitalInfoRtnField>(
    TALVO_CAP(requestID), TALVO_CAP(accountID), TALVO_CAP(preEquity), TALVO_CAP(todayEquity),
    TALVO_CAP(closeProfitLoss), TALVO_CAP(positionProfitLoss), TALVO_CAP(frozenMargin),
    TALVO_CAP(margin), TALVO_CAP(fee), TALVO_CAP(available), TALVO_CAP(withdraw),
    TALVO_CAP(riskDegree), TALVO_CAP(todayPremiumIncome), TALVO_CAP(todayPremiumPay),
    TALVO_CAP(yesterdayPremium), TALVO_CAP(optMarketValue), TALVO_CAP(floatProfitLoss),
    TALVO_CAP(totFundOut), TALVO_CAP(totFundIn), TALVO_CAP(currencyID), TALVO_CAP(mortgage),
    TALVO_CAP(fundMortgageIn), TALVO_CAP(fundMortgageOut), TALVO_CAP(fundMortgageAvailable));

// The dump leaves out the premium and market-value members and the mortgage balance.
inline constexpr auto kCapitalDump = MakeLayout<TALVOCapitalInfoRtnField>(
    TALVO_CAP(requestID), TALVO_CAP(accountID), TALVO_CAP(preEquity), TALVO_CAP(todayEquity),
    TALVO_CAP(closeProfitLoss), TALVO_CAP(positionProfitLoss), TALVO_CAP(frozenMargin),
    TALVO_CAP(fee), TALVO_CAP(available), TALVO_CAP(withdraw), TALVO_CAP(riskDegree),
    TALVO_CAP(todayPremiumIncome), TALVO_CAP(todayPremiumPay), TALVO_CAP(yesterdayPremium),
    TALVO_CAP(optMarketValue), TALVO_CAP(floatProfitLoss), TALVO_CAP(totFundOut),
    TALVO_CAP(totFundIn), TALVO_CAP(currencyID), TALVO_CAP(mortgage), TALVO_CAP(fundMortgageIn),
    TALVO_CAP(fundMortgageOut));
#undef TALVO_CAP

// --- position answer 1031 (fields 1 to 35; 34 is the flag) ---------------------------------

#define TALVO_POS(m) TALVO_FIELD(TALVOPositionInfoRtnField, m)
// Field 24 goes to optionValue. Fields 25 to 33 are read past without being kept, and field 34 is
// the flag, left for the reader by kPositionFlagField. Field 35 goes to instrumentType, the only
// member after the flag. The skips hold these positions, so removing one would move instrumentType
// to field 34.
inline constexpr auto kPositionAnswerLayout = MakeLayout<TALVOPositionInfoRtnField>(
    TALVO_POS(lRequestID), TALVO_POS(accountID), TALVO_POS(instrumentID), TALVO_POS(buySellType),
    TALVO_POS(positionAmount), TALVO_POS(lastAmount), TALVO_POS(todayAmount),
    TALVO_POS(totalAvaiAmount), TALVO_POS(positionAvgPrice), TALVO_POS(datePositionProfitLoss),
    TALVO_POS(dateCloseProfitLoss), TALVO_POS(floatProfitLoss), TALVO_POS(dMargin),
    TALVO_POS(dPremium), TALVO_POS(exchangeID), TALVO_POS(speculator), TALVO_POS(openAvgPrice),
    TALVO_POS(todayAvaiAmount), TALVO_POS(lastAvaiAmount), TALVO_POS(clientID),
    TALVO_POS(tradingAmount), TALVO_POS(preSettlementPrice), TALVO_POS(yesterdayTradingAmount),
    TALVO_POS(optionValue), TALVO_SKIP, TALVO_SKIP, TALVO_SKIP, TALVO_SKIP, TALVO_SKIP, TALVO_SKIP,
    TALVO_SKIP, TALVO_SKIP, TALVO_SKIP, TALVO_SKIP /* flag */, TALVO_POS(instrumentType));

// The dump names the same 25 members as the answer layout but in its own order. For example,
// exchangeID comes third here but is field 15 on the wire. Reordering the dump does not change
// decoding.
inline constexpr auto kPositionDump = MakeLayout<TALVOPositionInfoRtnField>(
    TALVO_POS(lRequestID), TALVO_POS(accountID), TALVO_POS(exchangeID), TALVO_POS(instrumentID),
    TALVO_POS(buySellType), TALVO_POS(openAvgPrice), TALVO_POS(positionAvgPrice),
    TALVO_POS(positionAmount), TALVO_POS(totalAvaiAmount), TALVO_POS(todayAvaiAmount),
    TALVO_POS(lastAvaiAmount), TALVO_POS(todayAmount), TALVO_POS(lastAmount),
    TALVO_POS(tradingAmount), TALVO_POS(datePositionProfitLoss), TALVO_POS(dateCloseProfitLoss),
    TALVO_POS(dPremium), TALVO_POS(floatProfitLoss), TALVO_POS(dMargin), TALVO_POS(speculator),
    TALVO_POS(clientID), TALVO_POS(preSettlementPrice), TALVO_POS(instrumentType),
    TALVO_POS(yesterdayTradingAmount), TALVO_POS(optionValue));
#undef TALVO_POS

// --- position detail answer 1041 (fields 1 to 29; 28 is the flag) --------------------------

#define TALVO_DET(m) TALVO_FIELD(TALVOPositionDetailRtnField, m)
// Fields 1 to 21 go to members, ending with detailAmount2. Fields 22 to 27 are dropped, 28 is the
// flag that kPositionDetailFlagField names, and 29 goes to instrumentType.
inline constexpr auto kPositionDetailAnswerLayout = MakeLayout<TALVOPositionDetailRtnField>(
    TALVO_DET(lRequestID), TALVO_DET(accountID), TALVO_DET(exchangeID), TALVO_DET(instrumentID),
    TALVO_DET(buySellType), TALVO_DET(openPrice), TALVO_DET(volume), TALVO_DET(matchedID),
    TALVO_DET(openDate), TALVO_DET(datePositionProfitLoss), TALVO_DET(dateCloseProfitLoss),
    TALVO_DET(floatProfitLoss), TALVO_DET(dMargin), TALVO_DET(speculator), TALVO_DET(clientID),
    TALVO_DET(preSettlementPrice), TALVO_DET(zphOrderID), TALVO_DET(customCategory),
    TALVO_DET(detailType), TALVO_DET(detailAmount1), TALVO_DET(detailAmount2), TALVO_SKIP,
    TALVO_SKIP, TALVO_SKIP, TALVO_SKIP, TALVO_SKIP, TALVO_SKIP, TALVO_SKIP /* flag */,
    TALVO_DET(instrumentType));
#undef TALVO_DET

}  // namespace TALVOAPI

namespace TALVOAPI {
// kEntries counts TALVO_SKIP entries as well. A change that alters the count fails to compile, so
// the flag's position stays in step with kPositionFlagField.
static_assert(decltype(kPositionAnswerLayout)::kEntries == 35, "position line: 35 fields");
// This guards the detail line the same way: 21 named members, 7 skips including the flag, then
// instrumentType makes 29.
static_assert(decltype(kPositionDetailAnswerLayout)::kEntries == 29, "detail line: 29 fields");
}  // namespace TALVOAPI
