// The members of every API record, in declaration order, as X-macro lists: one
// TALVO_PY_MEMBERS_<Record>(M) per record and TALVO_PY_RECORDS(R) naming them all.
// The Python bindings build each record class from these lists; RecordBindings.cpp
// checks at compile time that each list covers its record's whole layout.
// Constant data; no thread concerns.
#pragma once

// clang-format off
#define TALVO_PY_MEMBERS_TALVOUserLoginField(M) M(lRequestID) M(accountID) M(passwd) M(companyID)
// Thirteen members. Names are kept exactly as spelled, so Python sees DCEtime with a lower-case t
// beside SHFETime and the other time members, and the keyword DCETime raises TypeError.
#define TALVO_PY_MEMBERS_TALVOUserLoginInfoRtnField(M) M(lRequestID) M(accountID) M(loginResult) \
    M(initLocalOrderID) M(sessionID) M(nErrorID) M(errorMsg) M(loginExtInfo) M(DCEtime) \
    M(SHFETime) M(CFFEXTime) M(CZCETime) M(INETime)
// Three members. Each entry's offset is checked against the end of the one before, so sessionID
// must follow accountID in the record too.
#define TALVO_PY_MEMBERS_TALVOUserLogoutField(M) M(lRequestID) M(accountID) M(sessionID)
// Five members ending with nErrorID and errorMsg; to_dict and repr list them in this order.
#define TALVO_PY_MEMBERS_TALVOUserLogoutInfoRtnField(M) M(lRequestID) M(accountID) M(logoutResult) \
    M(nErrorID) M(errorMsg)
// A single member, so TALVOTradingDayField(accountID=...) raises "TALVOTradingDayField has no
// member accountID". It passes the size check only when that member, rounded up to the record's
// alignment, fills the whole sizeof.
#define TALVO_PY_MEMBERS_TALVOTradingDayField(M) M(lRequestID)
// Two members: lRequestID, then date.
#define TALVO_PY_MEMBERS_TALVOTradingDayRtnField(M) M(lRequestID) M(date)
// Eight members. The request number here is named requestID rather than lRequestID, and code
// reading it by name must use this spelling.
#define TALVO_PY_MEMBERS_TALVOErrorRtnField(M) M(requestID) M(sessionID) M(accountID) M(nErrorID) \
    M(zphOrderID) M(localOrderID) M(errorMsg) M(instrumentID)
// Seventeen members, with lRequestID placed after reservedType2. A keyword-built order leaves
// every unnamed member zero, the reserved one included.
#define TALVO_PY_MEMBERS_TALVOInsertOrderField(M) M(accountID) M(localOrderID) M(instrumentID) \
    M(insertPrice) M(orderAmount) M(buySellType) M(openCloseType) M(speculator) M(insertType) \
    M(orderType) M(orderProperty) M(instrumentType) M(minMatchAmount) M(reservedType2) \
    M(lRequestID) M(customCategory) M(profitLossPrice)
// Twenty-three members. Their list order, not alphabetical order, sets the to_dict keys and the
// repr text.
#define TALVO_PY_MEMBERS_TALVOOrderRspDataRtnField(M) M(localOrderID) M(zphOrderID) M(orderStatus) \
    M(lRequestID) M(fee) M(margin) M(customCategory) M(accountID) M(instrumentID) M(sessionID) \
    M(exchangeID) M(buySellType) M(openCloseType) M(instrumentType) M(speculator) M(insertPrice) \
    M(profitLossPrice) M(cancelAmount) M(orderAmount) M(insertType) M(orderType) M(orderProperty) \
    M(clientID)
// Eight members. OrderSysID starts with a capital O, and the attribute keeps that case.
#define TALVO_PY_MEMBERS_TALVOCancelOrderField(M) M(accountID) M(zphOrderID) M(localOrderID) \
    M(instrumentID) M(lRequestID) M(sessionID) M(exchangeID) M(OrderSysID)
// Three members.
#define TALVO_PY_MEMBERS_TALVOCancelAllOrderField(M) M(lRequestID) M(accountID) M(exchangeID)
// Three members. reservedShort1 is exposed and zeroed like any other member.
#define TALVO_PY_MEMBERS_TALVOCancelAllOrderRspField(M) M(lRequestID) M(accountID) \
    M(reservedShort1)
// Twenty-seven members, and SuspendTime and OrderSysID keep their capitals. extOrderType is the
// last entry, so its end, rounded up to the record's alignment, must equal sizeof.
#define TALVO_PY_MEMBERS_TALVOOrderRtnField(M) M(localOrderID) M(zphOrderID) M(OrderSysID) \
    M(orderStatus) M(sessionID) M(SuspendTime) M(instrumentID) M(exchangeID) M(buySellType) \
    M(openCloseType) M(instrumentType) M(speculator) M(insertPrice) M(profitLossPrice) \
    M(accountID) M(cancelAmount) M(orderAmount) M(insertType) M(orderType) M(extZphOrderID) \
    M(reservedType2) M(customCategory) M(orderProperty) M(minMatchAmount) M(clientID) M(statusMsg) \
    M(extOrderType)
// Thirty members, from localOrderID to reservedLong1, each used as the attribute name exactly as
// spelled.
#define TALVO_PY_MEMBERS_TALVOMatchRtnField(M) M(localOrderID) M(OrderSysID) M(matchID) \
    M(instrumentID) M(buySellType) M(openCloseType) M(matchedPrice) M(orderAmount) \
    M(matchedAmount) M(matchedTime) M(insertPrice) M(zphOrderID) M(matchType) M(speculator) \
    M(exchangeID) M(fee) M(sessionID) M(instrumentType) M(accountID) M(orderStatus) M(margin) \
    M(frozenCapita) M(adjustmentInfo) M(customCategory) M(turnover) M(orderType) M(insertType) \
    M(clientID) M(dateCloseProfitLoss) M(reservedLong1)
// Twenty-five members. canceledTime and statusMsg sit mid-list, matching their offsets in the
// record.
#define TALVO_PY_MEMBERS_TALVOOrderCanceledRtnField(M) M(localOrderID) M(OrderSysID) \
    M(instrumentID) M(insertPrice) M(buySellType) M(openCloseType) M(cancelAmount) M(zphOrderID) \
    M(speculator) M(exchangeID) M(canceledTime) M(sessionID) M(orderStatus) M(instrumentType) \
    M(accountID) M(orderAmount) M(margin) M(fee) M(customCategory) M(profitLossPrice) \
    M(minMatchAmount) M(insertType) M(clientID) M(statusMsg) M(orderProperty)
// Twenty-two members, six of them reserved, all still exposed as attributes and zero unless given.
#define TALVO_PY_MEMBERS_TALVOErrCancelOrderRtnField(M) M(accountID) M(zphOrderID) M(localOrderID) \
    M(instrumentID) M(insertPrice) M(orderAmount) M(buySellType) M(openCloseType) M(speculator) \
    M(insertType) M(orderType) M(orderProperty) M(instrumentType) M(reservedLong1) \
    M(customCategory) M(profitLossPrice) M(reservedLong2) M(reservedShort1) M(exchangeID) \
    M(reservedText1) M(reservedText2) M(reservedInt1)
// Seventeen members. Each b- and s-prefixed amount, price, open-close type and speculator is its
// own attribute.
#define TALVO_PY_MEMBERS_TALVOQuoteInsertField(M) M(accountID) M(lRequestID) M(localOrderID) \
    M(insertType) M(instrumentID) M(quoteID) M(instrumentType) M(bOrderAmount) M(sOrderAmount) \
    M(bInsertPrice) M(sInsertPrice) M(bOpenCloseType) M(sOpenCloseType) M(bSpeculator) \
    M(sSpeculator) M(stayTime) M(customCategory)
// Thirteen members.
#define TALVO_PY_MEMBERS_TALVOQuoteRspField(M) M(localOrderID) M(zphOrderID) M(lRequestID) M(fee) \
    M(margin) M(orderTime) M(orderStatus) M(customCategory) M(instrumentID) M(accountID) \
    M(quoteID) M(sessionID) M(clientID)
// Twenty-three members. orderSysID here starts lower-case, unlike OrderSysID in the order records,
// so the attribute name differs between classes.
#define TALVO_PY_MEMBERS_TALVOQuoteRtnField(M) M(exchangeID) M(clientID) M(orderSysID) \
    M(instrumentID) M(localOrderID) M(seatCode) M(bOpenCloseType) M(sOpenCloseType) M(speculator) \
    M(bOrderAmount) M(sOrderAmount) M(bInsertPrice) M(sInsertPrice) M(zphOrderID) M(accountID) \
    M(instrumentType) M(suspendTime) M(entrusTeller) M(orderStatus) M(sessionID) M(quoteID) \
    M(errorMsg) M(customCategory)
// Twenty-one members, also with a lower-case orderSysID.
#define TALVO_PY_MEMBERS_TALVOQuoteCanceledRtnField(M) M(exchangeID) M(clientID) M(orderSysID) \
    M(instrumentID) M(localOrderID) M(seatCode) M(bOpenCloseType) M(sOpenCloseType) M(speculator) \
    M(zphOrderID) M(accountID) M(entrusTeller) M(orderStatus) M(cancelAmount) M(fee) M(margin) \
    M(sessionID) M(buySellType) M(quoteID) M(canceledTime) M(customCategory)
// Thirty-three members, the longest quote list. OrderSysID is capitalised again here.
#define TALVO_PY_MEMBERS_TALVOQuoteMatchRtnField(M) M(exchangeID) M(clientID) M(instrumentID) \
    M(seatCode) M(localOrderID) M(openCloseType) M(speculator) M(zphOrderID) M(OrderSysID) \
    M(matchID) M(matchedAmount) M(matchedPrice) M(accountID) M(turnover) M(entrusTeller) \
    M(matchedTime) M(fee) M(insertPrice) M(orderAmount) M(orderStatus) M(margin) M(buySellType) \
    M(closeTodayAmount) M(closePrice) M(closeTodayPrice) M(adjustmentInfo) M(frozenCapita) \
    M(dateCloseProfitLoss) M(instrumentType) M(sessionID) M(largeMarginDirect) M(quoteID) \
    M(customCategory)
// Thirteen members, six of them reserved.
#define TALVO_PY_MEMBERS_TALVOErrQuoteCancelRtnField(M) M(accountID) M(zphOrderID) M(localOrderID) \
    M(instrumentID) M(reservedInt1) M(reservedLong1) M(reservedShort1) M(customCategory) \
    M(quoteID) M(exchangeID) M(reservedText1) M(reservedText2) M(reservedInt2)
// Three members.
#define TALVO_PY_MEMBERS_TALVOForQuoteField(M) M(lRequestID) M(accountID) M(instrumentID)
// Three members, with reservedLong1 between lRequestID and accountID.
#define TALVO_PY_MEMBERS_TALVOForQuoteRspField(M) M(lRequestID) M(reservedLong1) M(accountID)
// Six members, four of them reserved.
#define TALVO_PY_MEMBERS_TALVOForQuoteRtnField(M) M(reservedLong1) M(reservedLong2) \
    M(instrumentID) M(exchangeID) M(reservedText1) M(reservedShort1)
// Five members.
#define TALVO_PY_MEMBERS_TALVOQuoteSubscribeRtnField(M) M(quoteID) M(exchangeID) M(instrumentID) \
    M(source) M(quoteTime)
// Twenty-one members, ending with breakDownType.
#define TALVO_PY_MEMBERS_TALVOPricesTriggerField(M) M(accountID) M(localOrderID) M(instrumentID) \
    M(insertPrice) M(orderAmount) M(speculator) M(extOrderPriceType) M(buySellType) \
    M(openCloseType) M(lRequestID) M(compareFlag) M(comparePrice) M(priceReference) \
    M(breakDownTimes) M(validate) M(frozenType) M(instrumentType) M(limitAmount) M(qtyCmpFlag) \
    M(triggerType) M(breakDownType)
// Eight members.
#define TALVO_PY_MEMBERS_TALVOExtOrderRspDataField(M) M(localOrderID) M(zphOrderID) \
    M(extZphOrderID) M(orderStatus) M(lRequestID) M(frozenMargin) M(extOrderType) M(accountID)
// Four members.
#define TALVO_PY_MEMBERS_TALVOQryExtOrderField(M) M(accountID) M(lRequestID) M(extZphOrderID) \
    M(extOrderType)
// Five members.
#define TALVO_PY_MEMBERS_TALVOCancelExtOrderField(M) M(accountID) M(lRequestID) M(localOrderID) \
    M(extZphOrderID) M(extOrderType)
// Thirty-one members. Fifteen reserved entries sit around orderStatus, and the interleaving must
// match the record exactly because every entry is checked against the end of the one before.
#define TALVO_PY_MEMBERS_TALVOQryPricesTriggerField(M) M(accountID) M(localOrderID) \
    M(instrumentID) M(insertPrice) M(orderAmount) M(speculator) M(extOrderPriceType) \
    M(buySellType) M(openCloseType) M(lRequestID) M(compareFlag) M(comparePrice) M(priceReference) \
    M(breakDownTimes) M(validate) M(reservedText1) M(reservedText2) M(reservedText3) \
    M(reservedLong1) M(reservedText4) M(reservedInt1) M(reservedLong2) M(reservedInt2) \
    M(reservedDouble1) M(reservedLong3) M(orderStatus) M(reservedInt3) M(reservedLong4) \
    M(reservedInt4) M(reservedInt5) M(reservedInt6)
// Twenty-nine members, fourteen of them reserved. Unlike the list above, this one has no
// lRequestID.
#define TALVO_PY_MEMBERS_TALVOPricesTriggerRtnField(M) M(accountID) M(localOrderID) \
    M(instrumentID) M(insertPrice) M(orderAmount) M(speculator) M(extOrderPriceType) \
    M(buySellType) M(openCloseType) M(compareFlag) M(comparePrice) M(priceReference) \
    M(breakDownTimes) M(validate) M(reservedText1) M(reservedLong1) M(reservedText2) \
    M(reservedInt1) M(reservedLong2) M(reservedDouble1) M(reservedLong3) M(orderStatus) \
    M(reservedLong4) M(reservedText3) M(reservedLong5) M(reservedInt2) M(reservedInt3) \
    M(reservedInt4) M(reservedInt5)
// Seven members, ending with validate.
#define TALVO_PY_MEMBERS_TALVOPricesTriggerModifyField(M) M(accountID) M(lRequestID) \
    M(localOrderID) M(extZphOrderID) M(reservedDouble1) M(reservedInt1) M(validate)
// Sixteen members, with trigInstrumentID between reserved entries.
#define TALVO_PY_MEMBERS_TALVOMatchTriggerField(M) M(accountID) M(lRequestID) M(localOrderID) \
    M(instrumentID) M(reservedDouble1) M(reservedLong1) M(reservedInt1) M(reservedShort1) \
    M(reservedInt2) M(trigInstrumentID) M(reservedDouble2) M(reservedLong2) M(reservedInt3) \
    M(reservedShort2) M(reservedInt4) M(reservedInt5)
// Nine members.
#define TALVO_PY_MEMBERS_TALVOMatchTriggerModifyField(M) M(accountID) M(lRequestID) \
    M(localOrderID) M(extZphOrderID) M(trigInstrumentID) M(reservedDouble1) M(reservedLong1) \
    M(reservedShort1) M(reservedInt1)
// Eighteen members, with validate last.
#define TALVO_PY_MEMBERS_TALVOProfitLossField(M) M(accountID) M(lRequestID) M(localOrderID) \
    M(instrumentID) M(reservedDouble1) M(reservedLong1) M(reservedInt1) M(reservedShort1) \
    M(reservedInt2) M(reservedDouble2) M(reservedDouble3) M(reservedInt3) M(reservedInt4) \
    M(reservedDouble4) M(reservedDouble5) M(reservedInt5) M(reservedInt6) M(validate)
// Ten members.
#define TALVO_PY_MEMBERS_TALVOProfitLossModifyField(M) M(accountID) M(lRequestID) M(localOrderID) \
    M(extZphOrderID) M(reservedDouble1) M(reservedDouble2) M(reservedInt1) M(reservedDouble3) \
    M(reservedDouble4) M(reservedInt2)
// Twenty-one members, seventeen of them reserved after the four leading identifiers.
#define TALVO_PY_MEMBERS_TALVOArbitrageField(M) M(accountID) M(lRequestID) M(localOrderID) \
    M(instrumentID) M(reservedText1) M(reservedText2) M(reservedDouble1) M(reservedLong1) \
    M(reservedInt1) M(reservedShort1) M(reservedInt2) M(reservedDouble2) M(reservedLong2) \
    M(reservedInt3) M(reservedShort2) M(reservedInt4) M(reservedDouble3) M(reservedInt5) \
    M(reservedInt6) M(reservedDouble4) M(reservedInt7)
// Ten members.
#define TALVO_PY_MEMBERS_TALVOArbitrageModifyField(M) M(accountID) M(lRequestID) M(localOrderID) \
    M(extZphOrderID) M(reservedDouble1) M(reservedDouble2) M(reservedDouble3) M(reservedInt1) \
    M(reservedInt2) M(reservedDouble4)
// Three members.
#define TALVO_PY_MEMBERS_TALVOCapitalField(M) M(lRequestID) M(accountID) M(currencyID)
// Five members, ending with extraFlag.
#define TALVO_PY_MEMBERS_TALVOPositionField(M) M(lRequestID) M(accountID) M(instrumentID) \
    M(instrumentType) M(extraFlag)
// Four members.
#define TALVO_PY_MEMBERS_TALVOPositionDetailField(M) M(lRequestID) M(accountID) M(instrumentID) \
    M(instrumentType)
// Twenty-four members. The request number is again named requestID, not lRequestID.
#define TALVO_PY_MEMBERS_TALVOCapitalInfoRtnField(M) M(requestID) M(accountID) M(preEquity) \
    M(todayEquity) M(closeProfitLoss) M(positionProfitLoss) M(frozenMargin) M(margin) M(fee) \
    M(available) M(withdraw) M(riskDegree) M(todayPremiumIncome) M(todayPremiumPay) \
    M(yesterdayPremium) M(optMarketValue) M(floatProfitLoss) M(totFundOut) M(totFundIn) \
    M(currencyID) M(mortgage) M(fundMortgageIn) M(fundMortgageOut) M(fundMortgageAvailable)
// Twenty-five members, from lRequestID to optionValue.
#define TALVO_PY_MEMBERS_TALVOPositionInfoRtnField(M) M(lRequestID) M(accountID) M(exchangeID) \
    M(instrumentID) M(buySellType) M(openAvgPrice) M(positionAvgPrice) M(positionAmount) \
    M(totalAvaiAmount) M(todayAvaiAmount) M(lastAvaiAmount) M(todayAmount) M(lastAmount) \
    M(tradingAmount) M(datePositionProfitLoss) M(dateCloseProfitLoss) M(dPremium) \
    M(floatProfitLoss) M(dMargin) M(speculator) M(clientID) M(preSettlementPrice) \
    M(instrumentType) M(yesterdayTradingAmount) M(optionValue)
// Twenty-two members, ending with detailAmount1, detailAmount2 and detailType.
#define TALVO_PY_MEMBERS_TALVOPositionDetailRtnField(M) M(lRequestID) M(accountID) M(exchangeID) \
    M(instrumentID) M(buySellType) M(openPrice) M(volume) M(matchedID) M(openDate) \
    M(datePositionProfitLoss) M(dateCloseProfitLoss) M(floatProfitLoss) M(dMargin) M(speculator) \
    M(clientID) M(preSettlementPrice) M(instrumentType) M(zphOrderID) M(customCategory) \
    M(detailAmount1) M(detailAmount2) M(detailType)
// Ten members.
#define TALVO_PY_MEMBERS_TALVOOrderField(M) M(lRequestID) M(accountID) M(instrumentType) \
    M(customCategory) M(queryFlag) M(queryType) M(zphOrderID) M(localOrderID) M(sessionID) \
    M(instrumentID)
// Seven members.
#define TALVO_PY_MEMBERS_TALVOMatchField(M) M(lRequestID) M(accountID) M(instrumentType) \
    M(customCategory) M(queryFlag) M(zphOrderID) M(instrumentID)
// Seven members, with exchangeID second.
#define TALVO_PY_MEMBERS_TALVOQuoteOrderField(M) M(lRequestID) M(exchangeID) M(accountID) \
    M(instrumentID) M(localOrderID) M(zphOrderID) M(queryFlag)
// Thirty members. openClose and sessionId with a lower-case d differ from openCloseType and
// sessionID elsewhere, and the attributes keep these spellings.
#define TALVO_PY_MEMBERS_TALVOOrderCommRtnField(M) M(lRequestID) M(zphOrderID) M(orderStatus) \
    M(instrumentID) M(buySellType) M(openClose) M(insertPrice) M(orderAmount) M(matchedPrice) \
    M(matchedAmount) M(cancelAmount) M(insertType) M(speculator) M(commTime) M(submitTime) \
    M(clientID) M(exchangeID) M(operStation) M(accountID) M(instrumentType) M(sessionId) \
    M(reservedType2) M(OrderSysID) M(customCategory) M(margin) M(fee) M(localOrderID) \
    M(profitLossPrice) M(orderType) M(orderProperty)
// Twenty-three members, with the same openClose and sessionId spellings.
#define TALVO_PY_MEMBERS_TALVOMatchedRtnField(M) M(lRequestID) M(zphOrderID) M(accountID) \
    M(exchangeID) M(instrumentID) M(buySellType) M(openClose) M(matchedPrice) M(matchedAmount) \
    M(matchedMort) M(speculator) M(matchedTime) M(matchedID) M(localOrderID) M(clientID) \
    M(matchType) M(instrumentType) M(sessionId) M(reservedType2) M(customCategory) M(fee) \
    M(orderType) M(OrderSysID)
// Twenty-seven members with b- and s-prefixed amounts and prices. sessionID is upper-case here.
#define TALVO_PY_MEMBERS_TALVOQuoteOrderRtnField(M) M(lRequestID) M(zphOrderID) M(orderStatus) \
    M(instrumentID) M(margin) M(fee) M(localOrderID) M(accountID) M(commTime) M(submitTime) \
    M(exchangeID) M(bOrderAmount) M(bMatchedAmount) M(bCancelAmount) M(bInsertPrice) \
    M(bMatchedPrice) M(bOpenCloseType) M(sOrderAmount) M(sMatchedAmount) M(sCancelAmount) \
    M(sInsertPrice) M(sMatchedPrice) M(sOpenCloseType) M(operStation) M(sessionID) M(quoteID) \
    M(customCategory)
// Four members.
#define TALVO_PY_MEMBERS_TALVOExchangeInstrumentField(M) M(lRequestID) M(accountID) M(exchangeID) \
    M(instrumentType)
// Three members.
#define TALVO_PY_MEMBERS_TALVOAbiInstrumentField(M) M(lRequestID) M(accountID) M(exchangeID)
// Six members.
#define TALVO_PY_MEMBERS_TALVOSpecificInstrumentField(M) M(lRequestID) M(accountID) \
    M(instrumentID) M(exchangeID) M(instrumentType) M(extraFlag)
// Three members.
#define TALVO_PY_MEMBERS_TALVOQryDepthMarketDataField(M) M(lRequestID) M(instrumentID) \
    M(exchangeID)
// Two members.
#define TALVO_PY_MEMBERS_TALVOQryExchangeStatusField(M) M(lRequestID) M(exchangeID)
// Three members.
#define TALVO_PY_MEMBERS_TALVOQryExchangeRateField(M) M(lRequestID) M(fromCurrencyID) \
    M(toCurrencyID)
// Two members.
#define TALVO_PY_MEMBERS_TALVOQryTradeCodeField(M) M(lRequestID) M(accountID)
// Twenty-four members. VarietyName keeps its capital V as an attribute.
#define TALVO_PY_MEMBERS_TALVOExchangeInstrumentRtnField(M) M(lRequestID) M(exchangeID) \
    M(instrumentID) M(VarietyName) M(instrumentType) M(orderTopLimit) M(mktOrderTopLimit) \
    M(contractMultiplier) M(minPriceFluctuation) M(instrumentMaturity) M(upperLimitPrice) \
    M(lowerLimitPrice) M(preClosePrice) M(preSettlementPrice) M(settlementPrice) \
    M(preOpenInterest) M(instrumentPrefix) M(instrumentExpiration) M(underlying) M(optionType) \
    M(strikePrice) M(exchangeRiskDegree) M(minMargin) M(tradeSize)
#define TALVO_PY_MEMBERS_TALVOAbiInstrumentRtnField(M) M(lRequestID) M(exchangeID) M(InstrumentID) \
    M(instrumentName) M(upperLimitPrice) M(lowerLimitPrice) M(priceTick)
// Twenty-seven members, with reserved entries between the price and ratio members.
#define TALVO_PY_MEMBERS_TALVOInstrumentRtnField(M) M(lRequestID) M(instrumentID) \
    M(longMarginRatio) M(shortMarginRatio) M(longMarginRatioByVolume) M(shortMarginRatioByVolume) \
    M(openFeeVolRatio) M(closeFeeVolRatio) M(closeTodayFeeVolRatio) M(openFeeAmtRatio) \
    M(closeFeeAmtRatio) M(closeTodayFeeAmtRatio) M(reservedLong1) M(contractMultiplier) \
    M(minimumPriceChange) M(reservedInt1) M(instrumentMaturity) M(reservedInt2) M(reservedPrice1) \
    M(upperLimitPrice) M(lowerLimitPrice) M(preClosePrice) M(preSettlementPrice) M(reservedPrice2) \
    M(preOpenInterest) M(optExecRatio) M(optExecRatioPerVol)
// Forty-four members, including five levels of bid and ask price and volume. Volume, UpdateTime,
// UpdateMillisec and the level members keep their capitals.
#define TALVO_PY_MEMBERS_TALVODepthMarketDataField(M) M(tradingDay) M(instrumentID) M(exchangeID) \
    M(reservedText) M(lastPrice) M(preSettlementPrice) M(preClosePrice) M(preOpenInterest) \
    M(openPrice) M(highestPrice) M(lowestPrice) M(Volume) M(turnover) M(openInterest) \
    M(closePrice) M(settlementPrice) M(upperLimitPrice) M(lowerLimitPrice) M(preDelta) \
    M(currDelta) M(UpdateTime) M(UpdateMillisec) M(BidPrice1) M(BidVolume1) M(AskPrice1) \
    M(AskVolume1) M(BidPrice2) M(BidVolume2) M(AskPrice2) M(AskVolume2) M(BidPrice3) M(BidVolume3) \
    M(AskPrice3) M(AskVolume3) M(BidPrice4) M(BidVolume4) M(AskPrice4) M(AskVolume4) M(BidPrice5) \
    M(BidVolume5) M(AskPrice5) M(AskVolume5) M(extraPrice) M(ZephraTime)
// Three members.
#define TALVO_PY_MEMBERS_TALVOExchangeStatusRspField(M) M(lRequestID) M(exchangeStatus) \
    M(exchangeID)
// Five members.
#define TALVO_PY_MEMBERS_TALVOExchangeStatusRtnField(M) M(exchangeID) M(instrumentID) \
    M(exchangeStatus) M(enterTime) M(enterReason)
// Five members.
#define TALVO_PY_MEMBERS_TALVOExchangeRateRspField(M) M(lRequestID) M(fromCurrencyID) \
    M(fromCurrencyUnit) M(toCurrencyID) M(exchangeRate)
// Six members.
#define TALVO_PY_MEMBERS_TALVOQryTradeCodeRtnField(M) M(lRequestID) M(accountID) M(exchangeID) \
    M(clientID) M(tradeCodeStatus) M(tradeCodeType)
// Eight members, with lRequestID last.
#define TALVO_PY_MEMBERS_TALVOReqTransferField(M) M(bankID) M(bankAccount) M(bankPassword) \
    M(accountID) M(passwd) M(currency) M(tradeAmount) M(lRequestID)
// Three members.
#define TALVO_PY_MEMBERS_TALVOQryTransferBankField(M) M(accountID) M(bankID) M(lRequestID)
// Four members.
#define TALVO_PY_MEMBERS_TALVOQryTransferSerialField(M) M(accountID) M(bankID) M(bankAccount) \
    M(lRequestID)
// Six members.
#define TALVO_PY_MEMBERS_TALVOTransferRspField(M) M(bankID) M(bankAccount) M(accountID) \
    M(tradeAmount) M(serialNumber) M(lRequestID)
// Eight members.
#define TALVO_PY_MEMBERS_TALVOTransferRtnField(M) M(accountID) M(bankID) M(bankAccount) \
    M(currency) M(tradeAmount) M(serialNumber) M(transferStatus) M(lRequestID)
// Six members, with no request number.
#define TALVO_PY_MEMBERS_TALVORepealRtnField(M) M(accountID) M(bankID) M(bankAccount) \
    M(serialNumber) M(tradeAmount) M(transferStatus)
// Six members.
#define TALVO_PY_MEMBERS_TALVOTransferBankRspField(M) M(accountID) M(bankID) M(bankAccount) \
    M(currency) M(bankDate) M(lRequestID)
// Eleven members, ending with remark and transferTime.
#define TALVO_PY_MEMBERS_TALVOTransferSerialRspField(M) M(accountID) M(bankID) M(bankAccount) \
    M(currency) M(serialNumber) M(transferType) M(tradeAmount) M(fee) M(transferStatus) M(remark) \
    M(transferTime)
// Four members.
#define TALVO_PY_MEMBERS_TALVOBillConfirmField(M) M(lRequestID) M(accountID) M(date) \
    M(confirmFlag)
// Three members.
#define TALVO_PY_MEMBERS_TALVOQryBillField(M) M(lRequestID) M(accountID) M(date)
// Two members.
#define TALVO_PY_MEMBERS_TALVOQryBillConfirmField(M) M(lRequestID) M(accountID)
// Two members, with accountID before lRequestID.
#define TALVO_PY_MEMBERS_TALVOQryTradingNoticeField(M) M(accountID) M(lRequestID)
// Four members.
#define TALVO_PY_MEMBERS_TALVOResetPwdField(M) M(lRequestID) M(accountID) M(oldPasswd) \
    M(newPasswd)
// Two members, with no request number.
#define TALVO_PY_MEMBERS_TALVOProductField(M) M(productID) M(vendorID)
// Four members.
#define TALVO_PY_MEMBERS_TALVOQryQuoteNoticeField(M) M(accountID) M(lRequestID) M(exchangeID) \
    M(instrumentID)
// Four members.
#define TALVO_PY_MEMBERS_TALVOQryForQuoteField(M) M(lRequestID) M(accountID) M(instrumentID) \
    M(exchangeID)
// Three members.
#define TALVO_PY_MEMBERS_TALVOBillConfirmRspField(M) M(lRequestID) M(accountID) M(confirmFlag)
// Three members.
#define TALVO_PY_MEMBERS_TALVOQryBillRtnField(M) M(lRequestID) M(accountID) M(message)
// Four members.
#define TALVO_PY_MEMBERS_TALVOQryBillConfirmRspField(M) M(lRequestID) M(accountID) M(date) \
    M(confirmTime)
// Five members, with lRequestID last.
#define TALVO_PY_MEMBERS_TALVOQryTradingNoticeRtnField(M) M(accountID) M(noticeTitle) \
    M(noticeMessage) M(noticeType) M(lRequestID)
// Four members.
#define TALVO_PY_MEMBERS_TALVOTradingNoticeInfoField(M) M(accountID) M(noticeTitle) \
    M(noticeMessage) M(noticeType)
// Three members.
#define TALVO_PY_MEMBERS_TALVOResetPwdRspField(M) M(lRequestID) M(accountID) M(execState)
// Five members, three of them reserved.
#define TALVO_PY_MEMBERS_TALVOProductRtnField(M) M(productID) M(vendorID) M(reservedLong1) \
    M(reservedText1) M(reservedInt1)
// Two members.
#define TALVO_PY_MEMBERS_TALVOEquityComputModeRtnField(M) M(lRequestID) M(computeMode)
// Six members.
#define TALVO_PY_MEMBERS_TALVOQryQuoteNoticeRtnField(M) M(lRequestID) M(quoteID) M(exchangeID) \
    M(instrumentID) M(noticeType) M(noticeTime)
// Seven members.
#define TALVO_PY_MEMBERS_TALVOQryForQuoteRtnField(M) M(lRequestID) M(accountID) M(zphOrderID) \
    M(instrumentID) M(exchangeID) M(forQuoteTime) M(orderStatus)
// Six members; the last list in the table.
#define TALVO_PY_MEMBERS_TALVOCustomMarketDataField(M) M(instrumentID) M(bidVolume) M(bidPrice) \
    M(askVolume) M(askPrice) M(lastPrice)

// Ninety-three records. Each R(Rec) is pasted into TALVO_PY_MEMBERS_Rec, so a record added here
// without a list of exactly that name fails to compile. This order also sets the order in which
// the Python classes are registered.
#define TALVO_PY_RECORDS(R) \
    R(TALVOUserLoginField) \
    R(TALVOUserLoginInfoRtnField) \
    R(TALVOUserLogoutField) \
    R(TALVOUserLogoutInfoRtnField) \
    R(TALVOTradingDayField) \
    R(TALVOTradingDayRtnField) \
    R(TALVOErrorRtnField) \
    R(TALVOInsertOrderField) \
    R(TALVOOrderRspDataRtnField) \
    R(TALVOCancelOrderField) \
    R(TALVOCancelAllOrderField) \
    R(TALVOCancelAllOrderRspField) \
    R(TALVOOrderRtnField) \
    R(TALVOMatchRtnField) \
    R(TALVOOrderCanceledRtnField) \
    R(TALVOErrCancelOrderRtnField) \
    R(TALVOQuoteInsertField) \
    R(TALVOQuoteRspField) \
    R(TALVOQuoteRtnField) \
    R(TALVOQuoteCanceledRtnField) \
    R(TALVOQuoteMatchRtnField) \
    R(TALVOErrQuoteCancelRtnField) \
    R(TALVOForQuoteField) \
    R(TALVOForQuoteRspField) \
    R(TALVOForQuoteRtnField) \
    R(TALVOQuoteSubscribeRtnField) \
    R(TALVOPricesTriggerField) \
    R(TALVOExtOrderRspDataField) \
    R(TALVOQryExtOrderField) \
    R(TALVOCancelExtOrderField) \
    R(TALVOQryPricesTriggerField) \
    R(TALVOPricesTriggerRtnField) \
    R(TALVOPricesTriggerModifyField) \
    R(TALVOMatchTriggerField) \
    R(TALVOMatchTriggerModifyField) \
    R(TALVOProfitLossField) \
    R(TALVOProfitLossModifyField) \
    R(TALVOArbitrageField) \
    R(TALVOArbitrageModifyField) \
    R(TALVOCapitalField) \
    R(TALVOPositionField) \
    R(TALVOPositionDetailField) \
    R(TALVOCapitalInfoRtnField) \
    R(TALVOPositionInfoRtnField) \
    R(TALVOPositionDetailRtnField) \
    R(TALVOOrderField) \
    R(TALVOMatchField) \
    R(TALVOQuoteOrderField) \
    R(TALVOOrderCommRtnField) \
    R(TALVOMatchedRtnField) \
    R(TALVOQuoteOrderRtnField) \
    R(TALVOExchangeInstrumentField) \
    R(TALVOAbiInstrumentField) \
    R(TALVOSpecificInstrumentField) \
    R(TALVOQryDepthMarketDataField) \
    R(TALVOQryExchangeStatusField) \
    R(TALVOQryExchangeRateField) \
    R(TALVOQryTradeCodeField) \
    R(TALVOExchangeInstrumentRtnField) \
    R(TALVOAbiInstrumentRtnField) \
    R(TALVOInstrumentRtnField) \
    R(TALVODepthMarketDataField) \
    R(TALVOExchangeStatusRspField) \
    R(TALVOExchangeStatusRtnField) \
    R(TALVOExchangeRateRspField) \
    R(TALVOQryTradeCodeRtnField) \
    R(TALVOReqTransferField) \
    R(TALVOQryTransferBankField) \
    R(TALVOQryTransferSerialField) \
    R(TALVOTransferRspField) \
    R(TALVOTransferRtnField) \
    R(TALVORepealRtnField) \
    R(TALVOTransferBankRspField) \
    R(TALVOTransferSerialRspField) \
    R(TALVOBillConfirmField) \
    R(TALVOQryBillField) \
    R(TALVOQryBillConfirmField) \
    R(TALVOQryTradingNoticeField) \
    R(TALVOResetPwdField) \
    R(TALVOProductField) \
    R(TALVOQryQuoteNoticeField) \
    R(TALVOQryForQuoteField) \
    R(TALVOBillConfirmRspField) \
    R(TALVOQryBillRtnField) \
    R(TALVOQryBillConfirmRspField) \
    R(TALVOQryTradingNoticeRtnField) \
    R(TALVOTradingNoticeInfoField) \
    R(TALVOResetPwdRspField) \
    R(TALVOProductRtnField) \
    R(TALVOEquityComputModeRtnField) \
    R(TALVOQryQuoteNoticeRtnField) \
    R(TALVOQryForQuoteRtnField) \
    R(TALVOCustomMarketDataField)
// clang-format on
