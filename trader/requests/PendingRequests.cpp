// Requests whose lines this library does not build yet: each reports -1
// (nothing sent). Each moves to its family's file when it is built.
#include "talvo/TALVOTraderApiEx.h"

namespace {
constexpr int kNotSent = -1;
}  // namespace

int CTALVOTraderApiEx::ReqQryPosition(TALVOPositionField* /*req*/) { return kNotSent; }
int CTALVOTraderApiEx::ReqQryCustomerCapital(TALVOCapitalField* /*req*/) { return kNotSent; }
int CTALVOTraderApiEx::ReqQryExchangeInstrument(TALVOExchangeInstrumentField* /*req*/) {
    return kNotSent;
}
int CTALVOTraderApiEx::ReqQryArbitrageInstrument(TALVOAbiInstrumentField* /*req*/) {
    return kNotSent;
}
int CTALVOTraderApiEx::ReqQryOrderInfo(TALVOOrderField* /*req*/) { return kNotSent; }
int CTALVOTraderApiEx::ReqQryMatchInfo(TALVOMatchField* /*req*/) { return kNotSent; }
int CTALVOTraderApiEx::ReqQrySpecifyInstrument(TALVOSpecificInstrumentField* /*req*/) {
    return kNotSent;
}
int CTALVOTraderApiEx::ReqQryPositionDetail(TALVOPositionDetailField* /*req*/) { return kNotSent; }
int CTALVOTraderApiEx::ReqConfirmProductInfo(TALVOProductField* /*req*/) { return kNotSent; }
int CTALVOTraderApiEx::ReqResetPassword(TALVOResetPwdField* /*req*/) { return kNotSent; }
int CTALVOTraderApiEx::ReqBillConfirm(TALVOBillConfirmField* /*req*/) { return kNotSent; }
int CTALVOTraderApiEx::ReqQryTradeCode(TALVOQryTradeCodeField* /*req*/) { return kNotSent; }
int CTALVOTraderApiEx::ReqEquityComputMode() { return kNotSent; }
int CTALVOTraderApiEx::ReqQryBill(TALVOQryBillField* /*req*/) { return kNotSent; }
int CTALVOTraderApiEx::ReqQryQuoteNotice(TALVOQryQuoteNoticeField* /*req*/) { return kNotSent; }
int CTALVOTraderApiEx::ReqQryForQuote(TALVOQryForQuoteField* /*req*/) { return kNotSent; }
int CTALVOTraderApiEx::ReqQryQuoteOrderInfo(TALVOQuoteOrderField* /*req*/) { return kNotSent; }
int CTALVOTraderApiEx::ReqQryTransferBank(TALVOQryTransferBankField* /*req*/) { return kNotSent; }
int CTALVOTraderApiEx::ReqQryTransferSerial(TALVOQryTransferSerialField* /*req*/) {
    return kNotSent;
}
int CTALVOTraderApiEx::ReqFromBankToFutureByFuture(TALVOReqTransferField* /*req*/) {
    return kNotSent;
}
int CTALVOTraderApiEx::ReqFromFutureToBankByFuture(TALVOReqTransferField* /*req*/) {
    return kNotSent;
}
int CTALVOTraderApiEx::ReqQryExchangeStatus(TALVOQryExchangeStatusField* /*req*/) {
    return kNotSent;
}
int CTALVOTraderApiEx::ReqQryDepthMarketData(TALVOQryDepthMarketDataField* /*req*/) {
    return kNotSent;
}
int CTALVOTraderApiEx::ReqQryExchangeRate(TALVOQryExchangeRateField* /*req*/) { return kNotSent; }
int CTALVOTraderApiEx::ReqQryBillConfirm(TALVOQryBillConfirmField* /*req*/) { return kNotSent; }
int CTALVOTraderApiEx::ReqQryTradingNotice(TALVOQryTradingNoticeField* /*req*/) { return kNotSent; }
