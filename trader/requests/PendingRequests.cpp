// Requests whose lines this library does not build yet: each reports -1
// (nothing sent). Each moves to its family's file when it is built.
#include "talvo/TALVOTraderApiEx.h"

namespace {
constexpr int kNotSent = -1;
}  // namespace

int CTALVOTraderApiEx::ReqConfirmProductInfo(TALVOProductField* /*req*/) { return kNotSent; }
int CTALVOTraderApiEx::ReqResetPassword(TALVOResetPwdField* /*req*/) { return kNotSent; }
int CTALVOTraderApiEx::ReqBillConfirm(TALVOBillConfirmField* /*req*/) { return kNotSent; }
int CTALVOTraderApiEx::ReqEquityComputMode() { return kNotSent; }
int CTALVOTraderApiEx::ReqQryBill(TALVOQryBillField* /*req*/) { return kNotSent; }
int CTALVOTraderApiEx::ReqQryQuoteNotice(TALVOQryQuoteNoticeField* /*req*/) { return kNotSent; }
int CTALVOTraderApiEx::ReqQryForQuote(TALVOQryForQuoteField* /*req*/) { return kNotSent; }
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
int CTALVOTraderApiEx::ReqQryBillConfirm(TALVOQryBillConfirmField* /*req*/) { return kNotSent; }
int CTALVOTraderApiEx::ReqQryTradingNotice(TALVOQryTradingNoticeField* /*req*/) { return kNotSent; }
