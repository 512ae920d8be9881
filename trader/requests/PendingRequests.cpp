// Requests whose lines this library does not build yet: each reports -1
// (nothing sent). Each moves to its family's file when it is built.
#include "talvo/TALVOTraderApiEx.h"

namespace {
constexpr int kNotSent = -1;
}  // namespace

int CTALVOTraderApiEx::ReqQuoteInsert(TALVOQuoteInsertField* /*req*/) { return kNotSent; }
int CTALVOTraderApiEx::ReqQuoteCancel(TALVOCancelOrderField* /*req*/) { return kNotSent; }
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
