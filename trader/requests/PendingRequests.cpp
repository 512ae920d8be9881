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
int CTALVOTraderApiEx::ReqQryTradeCode(TALVOQryTradeCodeField* /*req*/) { return kNotSent; }
int CTALVOTraderApiEx::ReqQuoteInsert(TALVOQuoteInsertField* /*req*/) { return kNotSent; }
int CTALVOTraderApiEx::ReqQuoteCancel(TALVOCancelOrderField* /*req*/) { return kNotSent; }
int CTALVOTraderApiEx::ReqQryQuoteOrderInfo(TALVOQuoteOrderField* /*req*/) { return kNotSent; }
int CTALVOTraderApiEx::ReqQryExchangeStatus(TALVOQryExchangeStatusField* /*req*/) {
    return kNotSent;
}
int CTALVOTraderApiEx::ReqQryDepthMarketData(TALVOQryDepthMarketDataField* /*req*/) {
    return kNotSent;
}
int CTALVOTraderApiEx::ReqQryExchangeRate(TALVOQryExchangeRateField* /*req*/) { return kNotSent; }
int CTALVOTraderApiEx::ReqPricesTrigger(TALVOPricesTriggerField* /*req*/) { return kNotSent; }
int CTALVOTraderApiEx::ReqQryExtOrder(TALVOQryExtOrderField* /*req*/) { return kNotSent; }
int CTALVOTraderApiEx::ReqCancelExtOrder(TALVOCancelExtOrderField* /*req*/) { return kNotSent; }
int CTALVOTraderApiEx::ReqPricesTriggerModify(TALVOPricesTriggerModifyField* /*req*/) {
    return kNotSent;
}
int CTALVOTraderApiEx::ReqMatchTrigger(TALVOMatchTriggerField* /*req*/) { return kNotSent; }
int CTALVOTraderApiEx::ReqMatchTriggerModify(TALVOMatchTriggerModifyField* /*req*/) {
    return kNotSent;
}
int CTALVOTraderApiEx::ReqProfitLoss(TALVOProfitLossField* /*req*/) { return kNotSent; }
int CTALVOTraderApiEx::ReqProfitLossModify(TALVOProfitLossModifyField* /*req*/) { return kNotSent; }
int CTALVOTraderApiEx::ReqArbitrage(TALVOArbitrageField* /*req*/) { return kNotSent; }
int CTALVOTraderApiEx::ReqArbitrageModify(TALVOArbitrageModifyField* /*req*/) { return kNotSent; }
