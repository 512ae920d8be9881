// The API records of both talvo libraries: plain structures passed by pointer.
// Request records belong to the caller (some members are normalised in place);
// answer and return records belong to the library and are valid only during the
// callback that receives them. Text members are NUL-terminated char arrays that
// hold one character less than their width. Shared by the trader and md libraries.
#pragma once

#include <cstddef>

static_assert(sizeof(long) == 8, "talvo records need a 64-bit long (LP64)");

// ---------------------------------------------------------------------------
// Login, logout, trading day and errors
// ---------------------------------------------------------------------------

// Login request of one customer account.
struct TALVOUserLoginField {
    long lRequestID;
    char accountID[13];  // left-padded with '0' to 12 characters in place
    char passwd[41];
    short companyID;
};

// Login answer: session number and first local order number, or a refusal.
struct TALVOUserLoginInfoRtnField {
    long lRequestID;
    char accountID[13];
    int loginResult;  // 0 logged in, 1 refused
    long initLocalOrderID;
    long sessionID;
    int nErrorID;
    char errorMsg[64];
    char loginExtInfo[13];
    char DCEtime[256];
    char SHFETime[256];
    char CFFEXTime[256];
    char CZCETime[256];
    char INETime[256];
};

// Logout request.
struct TALVOUserLogoutField {
    long lRequestID;
    char accountID[13];
    int sessionID;
};

// Logout answer.
struct TALVOUserLogoutInfoRtnField {
    long lRequestID;
    char accountID[13];
    int logoutResult;  // 0 logged out, 1 refused
    int nErrorID;
    char errorMsg[64];
};

// Trading-day request.
struct TALVOTradingDayField {
    long lRequestID;
};

// Trading-day answer.
struct TALVOTradingDayRtnField {
    long lRequestID;
    char date[13];
};

// Error record of every answer that reports a rejection (front or local).
struct TALVOErrorRtnField {
    long requestID;
    long sessionID;
    char accountID[13];
    int nErrorID;
    long zphOrderID;
    long localOrderID;
    char errorMsg[64];
    char instrumentID[64];
};

// ---------------------------------------------------------------------------
// Orders, cancellations and their returns
// ---------------------------------------------------------------------------

// Order insertion request.
struct TALVOInsertOrderField {
    char accountID[13];
    long localOrderID;
    char instrumentID[64];
    double insertPrice;
    long orderAmount;
    short buySellType;
    int openCloseType;
    int speculator;
    int insertType;  // 0 is sent as 1
    int orderType;
    char orderProperty;  // NUL is sent as '0'
    int instrumentType;
    long minMatchAmount;
    int reservedType2;
    long lRequestID;
    char customCategory[32];
    double profitLossPrice;
};

// Answer to an order insertion or cancellation.
struct TALVOOrderRspDataRtnField {
    long localOrderID;
    long zphOrderID;
    short orderStatus;
    long lRequestID;
    double fee;
    double margin;
    char customCategory[32];
    char accountID[13];
    char instrumentID[64];
    long sessionID;
    char exchangeID[8];
    short buySellType;
    int openCloseType;
    int instrumentType;
    int speculator;
    double insertPrice;
    double profitLossPrice;
    long cancelAmount;
    long orderAmount;
    int insertType;
    int orderType;
    char orderProperty;
    char clientID[13];
};

// Cancellation request of one order (also used to cancel a quote).
struct TALVOCancelOrderField {
    char accountID[13];
    long zphOrderID;
    long localOrderID;
    char instrumentID[64];
    long lRequestID;
    long sessionID;
    char exchangeID[8];
    char OrderSysID[64];
};

// Request to cancel all working orders of an account on one exchange.
struct TALVOCancelAllOrderField {
    long lRequestID;
    char accountID[13];
    char exchangeID[8];
};

// Answer to a cancel-all request.
struct TALVOCancelAllOrderRspField {
    long lRequestID;
    char accountID[13];
    short reservedShort1;
};

// Order status return.
struct TALVOOrderRtnField {
    long localOrderID;
    long zphOrderID;
    char OrderSysID[64];
    short orderStatus;
    long sessionID;
    char SuspendTime[13];
    char instrumentID[64];
    char exchangeID[8];
    short buySellType;
    int openCloseType;
    int instrumentType;
    int speculator;
    double insertPrice;
    double profitLossPrice;
    char accountID[13];
    long cancelAmount;
    long orderAmount;
    int insertType;
    int orderType;
    long extZphOrderID;
    int reservedType2;
    char customCategory[32];
    char orderProperty;
    long minMatchAmount;
    char clientID[13];
    char statusMsg[64];
    int extOrderType;
};

// Trade return.
struct TALVOMatchRtnField {
    long localOrderID;
    char OrderSysID[64];
    char matchID[32];
    char instrumentID[64];
    short buySellType;
    int openCloseType;
    double matchedPrice;
    long orderAmount;
    long matchedAmount;
    char matchedTime[13];
    double insertPrice;
    long zphOrderID;
    long matchType;
    int speculator;
    char exchangeID[8];
    double fee;
    long sessionID;
    int instrumentType;
    char accountID[13];
    short orderStatus;
    double margin;
    double frozenCapita;
    char adjustmentInfo[64];
    char customCategory[32];
    double turnover;
    int orderType;
    int insertType;
    char clientID[13];
    double dateCloseProfitLoss;
    long reservedLong1;
};

// Completed cancellation return.
struct TALVOOrderCanceledRtnField {
    long localOrderID;
    char OrderSysID[64];
    char instrumentID[64];
    double insertPrice;
    short buySellType;
    int openCloseType;
    long cancelAmount;
    long zphOrderID;
    int speculator;
    char exchangeID[8];
    char canceledTime[13];
    long sessionID;
    short orderStatus;
    int instrumentType;
    char accountID[13];
    long orderAmount;
    double margin;
    double fee;
    char customCategory[32];
    double profitLossPrice;
    long minMatchAmount;
    int insertType;
    char clientID[13];
    char statusMsg[64];
    char orderProperty;
};

// Failed cancellation return.
struct TALVOErrCancelOrderRtnField {
    char accountID[13];
    long zphOrderID;
    long localOrderID;
    char instrumentID[64];
    double insertPrice;
    long orderAmount;
    short buySellType;
    int openCloseType;
    int speculator;
    int insertType;
    int orderType;
    char orderProperty;
    int instrumentType;
    long reservedLong1;
    char customCategory[32];
    double profitLossPrice;
    long reservedLong2;
    short reservedShort1;
    char exchangeID[8];
    char reservedText1[64];
    char reservedText2[64];
    int reservedInt1;
};

// ---------------------------------------------------------------------------
// Market-maker quotes and quote requests
// ---------------------------------------------------------------------------

// Two-sided quote request of a market maker.
struct TALVOQuoteInsertField {
    char accountID[13];
    long lRequestID;
    long localOrderID;
    int insertType;
    char instrumentID[64];
    char quoteID[33];
    int instrumentType;
    long bOrderAmount;
    long sOrderAmount;
    double bInsertPrice;
    double sInsertPrice;
    int bOpenCloseType;
    int sOpenCloseType;
    int bSpeculator;
    int sSpeculator;
    int stayTime;
    char customCategory[32];
};

// Answer to a quote insertion or quote cancellation.
struct TALVOQuoteRspField {
    long localOrderID;
    long zphOrderID;
    long lRequestID;
    double fee;
    double margin;
    char orderTime[13];
    short orderStatus;
    char customCategory[32];
    char instrumentID[64];
    char accountID[13];
    char quoteID[33];
    long sessionID;
    char clientID[13];
};

// Quote accepted return.
struct TALVOQuoteRtnField {
    char exchangeID[8];
    char clientID[13];
    char orderSysID[64];
    char instrumentID[64];
    long localOrderID;
    char seatCode[33];
    int bOpenCloseType;
    int sOpenCloseType;
    int speculator;
    long bOrderAmount;
    long sOrderAmount;
    double bInsertPrice;
    double sInsertPrice;
    long zphOrderID;
    char accountID[13];
    int instrumentType;
    char suspendTime[13];
    char entrusTeller[41];
    short orderStatus;
    long sessionID;
    char quoteID[33];
    char errorMsg[64];
    char customCategory[32];
};

// Quote cancelled return.
struct TALVOQuoteCanceledRtnField {
    char exchangeID[8];
    char clientID[13];
    char orderSysID[64];
    char instrumentID[64];
    long localOrderID;
    char seatCode[33];
    int bOpenCloseType;
    int sOpenCloseType;
    int speculator;
    long zphOrderID;
    char accountID[13];
    char entrusTeller[41];
    short orderStatus;
    long cancelAmount;
    double fee;
    double margin;
    long sessionID;
    short buySellType;
    char quoteID[33];
    char canceledTime[13];
    char customCategory[32];
};

// Quote traded return.
struct TALVOQuoteMatchRtnField {
    char exchangeID[8];
    char clientID[13];
    char instrumentID[64];
    char seatCode[33];
    long localOrderID;
    int openCloseType;
    int speculator;
    long zphOrderID;
    char OrderSysID[64];
    char matchID[32];
    long matchedAmount;
    double matchedPrice;
    char accountID[13];
    double turnover;
    char entrusTeller[41];
    char matchedTime[13];
    double fee;
    double insertPrice;
    long orderAmount;
    short orderStatus;
    double margin;
    short buySellType;
    long closeTodayAmount;
    double closePrice;
    double closeTodayPrice;
    char adjustmentInfo[64];
    double frozenCapita;
    double dateCloseProfitLoss;
    int instrumentType;
    long sessionID;
    char largeMarginDirect[128];
    char quoteID[33];
    char customCategory[32];
};

// Failed quote cancellation return.
struct TALVOErrQuoteCancelRtnField {
    char accountID[13];
    long zphOrderID;
    long localOrderID;
    char instrumentID[64];
    int reservedInt1;
    long reservedLong1;
    short reservedShort1;  // never filled, always 0
    char customCategory[32];
    char quoteID[33];
    char exchangeID[8];
    char reservedText1[64];
    char reservedText2[64];
    int reservedInt2;
};

// Request for a quote on one instrument.
struct TALVOForQuoteField {
    long lRequestID;
    char accountID[13];
    char instrumentID[64];  // must not be empty
};

// Answer to a quote request.
struct TALVOForQuoteRspField {
    long lRequestID;
    long reservedLong1;
    char accountID[13];
};

// Return of the caller's own quote request.
struct TALVOForQuoteRtnField {
    long reservedLong1;
    long reservedLong2;
    char instrumentID[64];
    char exchangeID[8];
    char reservedText1[13];
    short reservedShort1;
};

// A market quote request delivered to market makers (both libraries).
struct TALVOQuoteSubscribeRtnField {
    char quoteID[33];
    char exchangeID[8];
    char instrumentID[64];
    short source;
    char quoteTime[13];
};

// ---------------------------------------------------------------------------
// Condition orders
// ---------------------------------------------------------------------------

// Price-triggered condition order request.
struct TALVOPricesTriggerField {
    char accountID[13];
    long localOrderID;
    char instrumentID[64];
    double insertPrice;
    long orderAmount;
    int speculator;
    int extOrderPriceType;
    short buySellType;
    int openCloseType;
    long lRequestID;
    int compareFlag;
    double comparePrice;
    int priceReference;
    int breakDownTimes;
    char validate[13];
    int frozenType;
    int instrumentType;
    long limitAmount;
    int qtyCmpFlag;
    int triggerType;
    int breakDownType;
};

// Answer to placing or cancelling a condition order.
struct TALVOExtOrderRspDataField {
    long localOrderID;
    long zphOrderID;
    long extZphOrderID;
    short orderStatus;
    long lRequestID;
    double frozenMargin;
    int extOrderType;
    char accountID[13];
};

// Condition order query request.
struct TALVOQryExtOrderField {
    char accountID[13];
    long lRequestID;
    long extZphOrderID;  // 0 or less asks for all condition orders of the account
    int extOrderType;
};

// Condition order cancellation request.
struct TALVOCancelExtOrderField {
    char accountID[13];
    long lRequestID;
    long localOrderID;
    long extZphOrderID;
    int extOrderType;
};

// One answer record of the condition order query.
struct TALVOQryPricesTriggerField {
    char accountID[13];
    long localOrderID;
    char instrumentID[64];
    double insertPrice;
    long orderAmount;
    int speculator;
    int extOrderPriceType;
    short buySellType;
    int openCloseType;
    long lRequestID;
    int compareFlag;
    double comparePrice;
    int priceReference;
    int breakDownTimes;
    char validate[13];
    char reservedText1[13];
    char reservedText2[13];
    char reservedText3[13];
    long reservedLong1;
    char reservedText4[13];
    int reservedInt1;
    long reservedLong2;
    int reservedInt2;
    double reservedDouble1;
    long reservedLong3;
    short orderStatus;
    int reservedInt3;
    long reservedLong4;
    int reservedInt4;
    int reservedInt5;
    int reservedInt6;
};

// Price-triggered condition order return.
struct TALVOPricesTriggerRtnField {
    char accountID[13];
    long localOrderID;
    char instrumentID[64];
    double insertPrice;
    long orderAmount;
    int speculator;
    int extOrderPriceType;
    short buySellType;
    int openCloseType;
    int compareFlag;
    double comparePrice;
    int priceReference;
    int breakDownTimes;
    char validate[13];
    char reservedText1[13];
    long reservedLong1;
    char reservedText2[13];
    int reservedInt1;
    long reservedLong2;
    double reservedDouble1;
    long reservedLong3;
    short orderStatus;
    long reservedLong4;
    char reservedText3[64];
    long reservedLong5;
    int reservedInt2;
    int reservedInt3;
    int reservedInt4;
    int reservedInt5;
};

// Modification of a price-triggered condition order.
struct TALVOPricesTriggerModifyField {
    char accountID[13];
    long lRequestID;
    long localOrderID;
    long extZphOrderID;
    double reservedDouble1;
    int reservedInt1;
    char validate[13];
};

// Trade-triggered condition order request.
struct TALVOMatchTriggerField {
    char accountID[13];
    long lRequestID;
    long localOrderID;
    char instrumentID[64];
    double reservedDouble1;
    long reservedLong1;
    int reservedInt1;
    short reservedShort1;
    int reservedInt2;
    char trigInstrumentID[64];
    double reservedDouble2;
    long reservedLong2;
    int reservedInt3;
    short reservedShort2;
    int reservedInt4;
    int reservedInt5;
};

// Modification of a trade-triggered condition order.
struct TALVOMatchTriggerModifyField {
    char accountID[13];
    long lRequestID;
    long localOrderID;
    long extZphOrderID;
    char trigInstrumentID[64];
    double reservedDouble1;
    long reservedLong1;
    short reservedShort1;
    int reservedInt1;
};

// Stop profit/loss condition order request.
struct TALVOProfitLossField {
    char accountID[13];
    long lRequestID;
    long localOrderID;
    char instrumentID[64];
    double reservedDouble1;
    long reservedLong1;
    int reservedInt1;
    short reservedShort1;
    int reservedInt2;
    double reservedDouble2;
    double reservedDouble3;
    int reservedInt3;
    int reservedInt4;
    double reservedDouble4;
    double reservedDouble5;
    int reservedInt5;
    int reservedInt6;
    char validate[64];
};

// Modification of a stop profit/loss condition order.
struct TALVOProfitLossModifyField {
    char accountID[13];
    long lRequestID;
    long localOrderID;
    long extZphOrderID;
    double reservedDouble1;
    double reservedDouble2;
    int reservedInt1;
    double reservedDouble3;
    double reservedDouble4;
    int reservedInt2;
};

// Arbitrage condition order request.
struct TALVOArbitrageField {
    char accountID[13];
    long lRequestID;
    long localOrderID;
    char instrumentID[64];
    char reservedText1[64];
    char reservedText2[16];
    double reservedDouble1;
    long reservedLong1;
    int reservedInt1;
    short reservedShort1;
    int reservedInt2;
    double reservedDouble2;
    long reservedLong2;
    int reservedInt3;
    short reservedShort2;
    int reservedInt4;
    double reservedDouble3;
    int reservedInt5;
    int reservedInt6;
    double reservedDouble4;
    int reservedInt7;
};

// Modification of an arbitrage condition order.
struct TALVOArbitrageModifyField {
    char accountID[13];
    long lRequestID;
    long localOrderID;
    long extZphOrderID;
    double reservedDouble1;
    double reservedDouble2;
    double reservedDouble3;
    int reservedInt1;
    int reservedInt2;
    double reservedDouble4;
};

// ---------------------------------------------------------------------------
// Account queries
// ---------------------------------------------------------------------------

// Capital query request.
struct TALVOCapitalField {
    long lRequestID;
    char accountID[13];
    char currencyID[8];  // sent up to its terminator
};

// Position query request.
struct TALVOPositionField {
    long lRequestID;
    char accountID[13];
    char instrumentID[64];  // empty asks for all instruments
    int instrumentType;
    int extraFlag;
};

// Position detail query request.
struct TALVOPositionDetailField {
    long lRequestID;
    char accountID[13];
    char instrumentID[64];  // empty asks for all instruments
    int instrumentType;
};

// One answer record of the capital query.
struct TALVOCapitalInfoRtnField {
    long requestID;
    char accountID[13];
    double preEquity;
    double todayEquity;
    double closeProfitLoss;
    double positionProfitLoss;
    double frozenMargin;
    double margin;
    double fee;
    double available;
    double withdraw;
    double riskDegree;
    double todayPremiumIncome;
    double todayPremiumPay;
    double yesterdayPremium;
    double optMarketValue;
    double floatProfitLoss;
    double totFundOut;
    double totFundIn;
    char currencyID[8];
    double mortgage;
    double fundMortgageIn;
    double fundMortgageOut;
    double fundMortgageAvailable;
};

// One answer record of the position query.
struct TALVOPositionInfoRtnField {
    long lRequestID;
    char accountID[13];
    char exchangeID[8];
    char instrumentID[64];
    short buySellType;
    double openAvgPrice;
    double positionAvgPrice;
    long positionAmount;
    long totalAvaiAmount;
    long todayAvaiAmount;
    long lastAvaiAmount;
    long todayAmount;
    long lastAmount;
    long tradingAmount;
    double datePositionProfitLoss;
    double dateCloseProfitLoss;
    double dPremium;
    double floatProfitLoss;
    double dMargin;
    int speculator;
    char clientID[13];
    double preSettlementPrice;
    int instrumentType;
    long yesterdayTradingAmount;
    double optionValue;
};

// One answer record of the position detail query.
struct TALVOPositionDetailRtnField {
    long lRequestID;
    char accountID[13];
    char exchangeID[8];
    char instrumentID[64];
    short buySellType;
    double openPrice;
    long volume;
    char matchedID[32];
    char openDate[13];
    double datePositionProfitLoss;
    double dateCloseProfitLoss;
    double floatProfitLoss;
    double dMargin;
    int speculator;
    char clientID[13];
    double preSettlementPrice;
    int instrumentType;
    long zphOrderID;
    char customCategory[32];
    long detailAmount1;
    long detailAmount2;
    int detailType;
};

// ---------------------------------------------------------------------------
// Order and trade queries
// ---------------------------------------------------------------------------

// Order query request.
struct TALVOOrderField {
    long lRequestID;
    char accountID[13];
    int instrumentType;
    char customCategory[32];
    int queryFlag;
    int queryType;
    long zphOrderID;    // 0 or negative for any order
    long localOrderID;  // 0 or negative for any order
    long sessionID;
    char instrumentID[64];
};

// Trade query request.
struct TALVOMatchField {
    long lRequestID;
    char accountID[13];
    int instrumentType;
    char customCategory[32];
    int queryFlag;
    long zphOrderID;  // 0 or negative for any order
    char instrumentID[64];
};

// Quote order query request.
struct TALVOQuoteOrderField {
    long lRequestID;
    char exchangeID[8];
    char accountID[13];
    char instrumentID[64];
    long localOrderID;
    long zphOrderID;  // 0 or negative for any order
    int queryFlag;
};

// One answer record of the order query.
struct TALVOOrderCommRtnField {
    long lRequestID;
    long zphOrderID;
    short orderStatus;
    char instrumentID[64];
    short buySellType;
    int openClose;
    double insertPrice;
    long orderAmount;
    double matchedPrice;
    long matchedAmount;
    long cancelAmount;
    int insertType;
    int speculator;
    char commTime[13];
    char submitTime[13];
    char clientID[13];
    char exchangeID[8];
    char operStation[32];
    char accountID[13];
    int instrumentType;
    long sessionId;
    int reservedType2;
    char OrderSysID[64];
    char customCategory[32];
    double margin;
    double fee;
    long localOrderID;
    double profitLossPrice;
    int orderType;
    char orderProperty;
};

// One answer record of the trade query.
struct TALVOMatchedRtnField {
    long lRequestID;
    long zphOrderID;
    char accountID[13];
    char exchangeID[8];
    char instrumentID[64];
    short buySellType;
    int openClose;
    double matchedPrice;
    long matchedAmount;
    double matchedMort;
    int speculator;
    char matchedTime[13];
    char matchedID[32];
    long localOrderID;
    char clientID[13];
    long matchType;
    int instrumentType;
    long sessionId;
    int reservedType2;
    char customCategory[32];
    double fee;
    int orderType;
    char OrderSysID[64];
};

// One answer record of the quote order query.
struct TALVOQuoteOrderRtnField {
    long lRequestID;
    long zphOrderID;
    short orderStatus;
    char instrumentID[64];
    double margin;
    double fee;
    long localOrderID;
    char accountID[13];
    char commTime[13];
    char submitTime[13];
    char exchangeID[8];
    long bOrderAmount;
    long bMatchedAmount;
    long bCancelAmount;
    double bInsertPrice;
    double bMatchedPrice;
    int bOpenCloseType;
    long sOrderAmount;
    long sMatchedAmount;
    long sCancelAmount;
    double sInsertPrice;
    double sMatchedPrice;
    int sOpenCloseType;
    char operStation[32];
    long sessionID;
    char quoteID[33];
    char customCategory[32];
};

// ---------------------------------------------------------------------------
// Instrument and exchange queries
// ---------------------------------------------------------------------------

// Instruments-of-an-exchange query request.
struct TALVOExchangeInstrumentField {
    long lRequestID;
    char accountID[13];
    char exchangeID[8];
    int instrumentType;
};

// Arbitrage instrument query request.
struct TALVOAbiInstrumentField {
    long lRequestID;
    char accountID[13];
    char exchangeID[8];
};

// One instrument: the trader's instrument query and the md subscription answers.
struct TALVOSpecificInstrumentField {
    long lRequestID;
    char accountID[13];  // not filled by the md library
    char instrumentID[64];
    char exchangeID[8];
    int instrumentType;
    int extraFlag;  // not filled by the md library
};

// Depth market data query request.
struct TALVOQryDepthMarketDataField {
    long lRequestID;
    char instrumentID[64];
    char exchangeID[8];
};

// Exchange status query request.
struct TALVOQryExchangeStatusField {
    long lRequestID;
    char exchangeID[8];
};

// Exchange rate query request.
struct TALVOQryExchangeRateField {
    long lRequestID;
    char fromCurrencyID[4];
    char toCurrencyID[4];
};

// Trading code query request.
struct TALVOQryTradeCodeField {
    long lRequestID;
    char accountID[13];
};

// One answer record of the instruments-of-an-exchange query.
struct TALVOExchangeInstrumentRtnField {
    long lRequestID;
    char exchangeID[8];
    char instrumentID[64];
    char VarietyName[31];
    int instrumentType;
    long orderTopLimit;
    long mktOrderTopLimit;
    double contractMultiplier;
    double minPriceFluctuation;
    char instrumentMaturity[12];
    double upperLimitPrice;
    double lowerLimitPrice;
    double preClosePrice;
    double preSettlementPrice;
    double settlementPrice;
    long preOpenInterest;
    char instrumentPrefix[31];
    char instrumentExpiration[12];
    char underlying[64];
    int optionType;
    double strikePrice;
    double exchangeRiskDegree;
    double minMargin;
    long tradeSize;
};

// One answer record of the arbitrage instrument query.
struct TALVOAbiInstrumentRtnField {
    long lRequestID;
    char exchangeID[8];
    char InstrumentID[64];
    char instrumentName[64];
    double upperLimitPrice;
    double lowerLimitPrice;
    double priceTick;
};

// One answer record of the specific-instrument query (margin and fee ratios).
struct TALVOInstrumentRtnField {
    long lRequestID;
    char instrumentID[64];
    double longMarginRatio;
    double shortMarginRatio;
    double longMarginRatioByVolume;
    double shortMarginRatioByVolume;
    double openFeeVolRatio;
    double closeFeeVolRatio;
    double closeTodayFeeVolRatio;
    double openFeeAmtRatio;
    double closeFeeAmtRatio;
    double closeTodayFeeAmtRatio;
    long reservedLong1;
    double contractMultiplier;
    double minimumPriceChange;
    int reservedInt1;
    char instrumentMaturity[12];
    int reservedInt2;
    double reservedPrice1;
    double upperLimitPrice;
    double lowerLimitPrice;
    double preClosePrice;
    double preSettlementPrice;
    double reservedPrice2;
    long preOpenInterest;
    double optExecRatio;
    double optExecRatioPerVol;
};

// One market-data snapshot: md library market data and the trader's depth query.
//
// Layout (offsets in bytes; each level volume is an int followed by 4 bytes of
// alignment, so levels 2 to 5 fill the 128 bytes after AskVolume1):
//   0 tradingDay[13]  13 instrumentID[64]  77 exchangeID[8]  85 reservedText[64]
//   152 lastPrice ... 272 currDelta (doubles and longs, 8 bytes each)
//   280 UpdateTime[13]  296 UpdateMillisec
//   304 BidPrice1  312 BidVolume1  320 AskPrice1  328 AskVolume1
//   336 BidPrice2 .. 456 AskVolume5 (16 x 8 bytes)
//   464 extraPrice  472 ZephraTime[13]  size 488
struct TALVODepthMarketDataField {
    char tradingDay[13];
    char instrumentID[64];
    char exchangeID[8];
    char reservedText[64];  // never filled; zero
    double lastPrice;
    double preSettlementPrice;
    double preClosePrice;
    long preOpenInterest;
    double openPrice;
    double highestPrice;
    double lowestPrice;
    long Volume;
    double turnover;
    long openInterest;
    double closePrice;
    double settlementPrice;
    double upperLimitPrice;
    double lowerLimitPrice;
    double preDelta;   // filled only by the trader's depth query
    double currDelta;  // filled only by the trader's depth query
    char UpdateTime[13];
    int UpdateMillisec;
    double BidPrice1;
    int BidVolume1;
    double AskPrice1;
    int AskVolume1;
    // Levels 2 to 5 are filled only by the trader's depth query.
    double BidPrice2;
    int BidVolume2;
    double AskPrice2;
    int AskVolume2;
    double BidPrice3;
    int BidVolume3;
    double AskPrice3;
    int AskVolume3;
    double BidPrice4;
    int BidVolume4;
    double AskPrice4;
    int AskVolume4;
    double BidPrice5;
    int BidVolume5;
    double AskPrice5;
    int AskVolume5;
    double extraPrice;
    char ZephraTime[13];
};
static_assert(offsetof(TALVODepthMarketDataField, lastPrice) == 152, "depth layout");
static_assert(offsetof(TALVODepthMarketDataField, UpdateMillisec) == 296, "depth layout");
static_assert(offsetof(TALVODepthMarketDataField, BidPrice1) == 304, "depth layout");
static_assert(offsetof(TALVODepthMarketDataField, AskVolume1) == 328, "depth layout");
static_assert(offsetof(TALVODepthMarketDataField, BidPrice2) ==
                  offsetof(TALVODepthMarketDataField, AskVolume1) + 8,
              "level 2 starts right after AskVolume1 and its alignment");
static_assert(offsetof(TALVODepthMarketDataField, extraPrice) ==
                  offsetof(TALVODepthMarketDataField, BidPrice2) + 128,
              "levels 2 to 5 occupy 128 bytes");
static_assert(offsetof(TALVODepthMarketDataField, AskVolume5) == 456, "depth layout");
static_assert(sizeof(TALVODepthMarketDataField) == 488, "depth layout");

// Answer to the exchange status query.
struct TALVOExchangeStatusRspField {
    long lRequestID;
    int exchangeStatus;
    char exchangeID[8];
};

// Exchange status return.
struct TALVOExchangeStatusRtnField {
    char exchangeID[8];
    char instrumentID[64];
    int exchangeStatus;
    char enterTime[256];
    short enterReason;  // 0 or missing becomes 1
};
static_assert(sizeof(TALVOExchangeStatusRtnField) == 336, "TALVOExchangeStatusRtnField size");

// One answer record of the exchange rate query.
struct TALVOExchangeRateRspField {
    long lRequestID;
    char fromCurrencyID[4];
    double fromCurrencyUnit;
    char toCurrencyID[4];
    double exchangeRate;
};

// One answer record of the trading code query.
struct TALVOQryTradeCodeRtnField {
    long lRequestID;
    char accountID[13];
    char exchangeID[8];
    char clientID[13];
    int tradeCodeStatus;
    int tradeCodeType;
};
static_assert(sizeof(TALVOQryTradeCodeRtnField) == 56, "TALVOQryTradeCodeRtnField size");

// ---------------------------------------------------------------------------
// Bank-futures transfers
// ---------------------------------------------------------------------------

// Transfer request, bank to futures or futures to bank.
struct TALVOReqTransferField {
    char bankID[8];
    char bankAccount[41];
    char bankPassword[41];
    char accountID[13];
    char passwd[41];  // futures account password
    char currency[8];
    double tradeAmount;
    long lRequestID;
};

// Transfer bank query request.
struct TALVOQryTransferBankField {
    char accountID[13];
    char bankID[8];
    long lRequestID;
};

// Transfer serial query request.
struct TALVOQryTransferSerialField {
    char accountID[13];
    char bankID[8];
    char bankAccount[41];
    long lRequestID;
};

// Answer to a transfer request.
struct TALVOTransferRspField {
    char bankID[8];
    char bankAccount[41];
    char accountID[13];
    double tradeAmount;
    int serialNumber;
    long lRequestID;
};

// Transfer return.
struct TALVOTransferRtnField {
    char accountID[13];
    char bankID[8];
    char bankAccount[41];
    char currency[4];  // not filled by the front's line
    double tradeAmount;
    int serialNumber;
    int transferStatus;
    long lRequestID;
};

// Return of a bank-initiated repeal of a futures-to-bank transfer.
struct TALVORepealRtnField {
    char accountID[13];
    char bankID[8];
    char bankAccount[41];
    int serialNumber;
    double tradeAmount;
    int transferStatus;
};

// One answer record of the transfer bank query.
struct TALVOTransferBankRspField {
    char accountID[13];
    char bankID[8];
    char bankAccount[41];
    char currency[4];
    char bankDate[13];
    long lRequestID;
};

// One answer record of the transfer serial query.
struct TALVOTransferSerialRspField {
    char accountID[13];
    char bankID[8];
    char bankAccount[41];
    char currency[4];
    int serialNumber;
    int transferType;
    double tradeAmount;
    double fee;
    int transferStatus;
    char remark[256];
    char transferTime[256];
};

// ---------------------------------------------------------------------------
// Bills, notices and account maintenance
// ---------------------------------------------------------------------------

// Settlement bill confirmation request.
struct TALVOBillConfirmField {
    long lRequestID;
    char accountID[13];
    char date[13];
    int confirmFlag;
};

// Settlement bill query request.
struct TALVOQryBillField {
    long lRequestID;
    char accountID[13];
    char date[13];
};

// Bill confirmation status query request.
struct TALVOQryBillConfirmField {
    long lRequestID;
    char accountID[13];
};

// Trading notice query request.
struct TALVOQryTradingNoticeField {
    char accountID[13];
    long lRequestID;
};

// Password change request.
struct TALVOResetPwdField {
    long lRequestID;
    char accountID[13];
    char oldPasswd[41];
    char newPasswd[41];
};

// Product information confirmation request.
struct TALVOProductField {
    char productID[33];
    char vendorID[33];
};

// Quote notice query request.
struct TALVOQryQuoteNoticeField {
    char accountID[13];
    long lRequestID;
    char exchangeID[8];
    char instrumentID[64];
};

// Quote request query request.
struct TALVOQryForQuoteField {
    long lRequestID;
    char accountID[13];
    char instrumentID[64];
    char exchangeID[8];
};

// Answer to a bill confirmation.
struct TALVOBillConfirmRspField {
    long lRequestID;
    char accountID[13];
    int confirmFlag;
};

// One answer record of the bill query (one piece of the bill text).
struct TALVOQryBillRtnField {
    long lRequestID;
    char accountID[13];
    char message[1024];
};

// Answer to the bill confirmation status query.
struct TALVOQryBillConfirmRspField {
    long lRequestID;
    char accountID[13];
    char date[13];
    char confirmTime[13];
};

// One answer record of the trading notice query.
struct TALVOQryTradingNoticeRtnField {
    char accountID[13];
    char noticeTitle[256];
    char noticeMessage[501];
    short noticeType;
    long lRequestID;
};
static_assert(sizeof(TALVOQryTradingNoticeRtnField) == 784, "TALVOQryTradingNoticeRtnField size");

// Unsolicited trading notice.
struct TALVOTradingNoticeInfoField {
    char accountID[13];
    char noticeTitle[256];
    char noticeMessage[501];
    short noticeType;
};
static_assert(sizeof(TALVOTradingNoticeInfoField) == 772, "TALVOTradingNoticeInfoField size");

// Answer to a password change.
struct TALVOResetPwdRspField {
    long lRequestID;
    char accountID[13];
    int execState;
};

// Answer to a product information confirmation.
struct TALVOProductRtnField {
    char productID[33];
    char vendorID[33];
    long reservedLong1;
    char reservedText1[20];
    int reservedInt1;
};

// Answer to the equity computation mode request.
struct TALVOEquityComputModeRtnField {
    long lRequestID;
    int computeMode;
};

// One answer record of the quote notice query.
struct TALVOQryQuoteNoticeRtnField {
    long lRequestID;
    char quoteID[33];
    char exchangeID[8];
    char instrumentID[64];
    short noticeType;
    char noticeTime[13];
};

// One answer record of the quote request query.
struct TALVOQryForQuoteRtnField {
    long lRequestID;
    char accountID[13];
    long zphOrderID;
    char instrumentID[64];
    char exchangeID[8];
    char forQuoteTime[13];
    short orderStatus;
};

// ---------------------------------------------------------------------------
// Combined market data (md library)
// ---------------------------------------------------------------------------

// One combined-instrument snapshot: "ASP " and the legs joined with "&".
struct TALVOCustomMarketDataField {
    char instrumentID[72];
    int bidVolume;
    double bidPrice;
    int askVolume;
    double askPrice;
    double lastPrice;
};
