// CTALVOTraderApiEx bodies. The instance has no session yet: nothing can be
// connected, so Init, Join and every request report -1 (nothing sent), and the
// settings calls keep nothing. Release deletes the object. Any thread may call
// the requests; Release must not run concurrently with them.
#include "talvo/TALVOTraderApiEx.h"

namespace {
// Result of a request that sent nothing because the instance is not connected.
constexpr int kNotSent = -1;
}  // namespace

CTALVOTraderApiEx::CTALVOTraderApiEx(const char* flowPath) : session_(nullptr), throttle_(nullptr) {
  (void)flowPath;
}

// Nothing is created yet, so nothing is freed; session_ and throttle_ stay null.
CTALVOTraderApiEx::~CTALVOTraderApiEx() = default;

void CTALVOTraderApiEx::Release() { delete this; }

int CTALVOTraderApiEx::Init(char* frontAddress, TALVOZEPHRAAPI::TALVOTraderSpi* spi) {
  (void)frontAddress;
  (void)spi;
  return kNotSent;
}

int CTALVOTraderApiEx::Join() { return kNotSent; }

void CTALVOTraderApiEx::SubscribePrivateTopic(TALVOZEPHRAAPI::TALVO_TE_RESUME_TYPE resumeType) {
  (void)resumeType;
}

int CTALVOTraderApiEx::OpenApiLog(const char* logPath) {
  (void)logPath;
  return kNotSent;
}
int CTALVOTraderApiEx::ReqUserLogin(TALVOUserLoginField* /*req*/) { return kNotSent; }
int CTALVOTraderApiEx::ReqUserLogout(TALVOUserLogoutField* /*req*/) { return kNotSent; }
int CTALVOTraderApiEx::ReqInsertOrder(TALVOInsertOrderField* /*req*/) { return kNotSent; }
int CTALVOTraderApiEx::ReqCancelOrder(TALVOCancelOrderField* /*req*/) { return kNotSent; }
int CTALVOTraderApiEx::ReqQryPosition(TALVOPositionField* /*req*/) { return kNotSent; }
int CTALVOTraderApiEx::ReqQryCustomerCapital(TALVOCapitalField* /*req*/) { return kNotSent; }
int CTALVOTraderApiEx::ReqQryExchangeInstrument(TALVOExchangeInstrumentField* /*req*/) { return kNotSent; }
int CTALVOTraderApiEx::ReqQryArbitrageInstrument(TALVOAbiInstrumentField* /*req*/) { return kNotSent; }
int CTALVOTraderApiEx::ReqQryOrderInfo(TALVOOrderField* /*req*/) { return kNotSent; }
int CTALVOTraderApiEx::ReqQryMatchInfo(TALVOMatchField* /*req*/) { return kNotSent; }
int CTALVOTraderApiEx::ReqQrySpecifyInstrument(TALVOSpecificInstrumentField* /*req*/) { return kNotSent; }
int CTALVOTraderApiEx::ReqQryPositionDetail(TALVOPositionDetailField* /*req*/) { return kNotSent; }
int CTALVOTraderApiEx::ReqConfirmProductInfo(TALVOProductField* /*req*/) { return kNotSent; }
int CTALVOTraderApiEx::ReqResetPassword(TALVOResetPwdField* /*req*/) { return kNotSent; }
int CTALVOTraderApiEx::ReqBillConfirm(TALVOBillConfirmField* /*req*/) { return kNotSent; }
int CTALVOTraderApiEx::ReqQryTradeCode(TALVOQryTradeCodeField* /*req*/) { return kNotSent; }
int CTALVOTraderApiEx::ReqEquityComputMode() { return kNotSent; }
int CTALVOTraderApiEx::ReqQryBill(TALVOQryBillField* /*req*/) { return kNotSent; }
int CTALVOTraderApiEx::ReqTradingDay(TALVOTradingDayField* /*req*/) { return kNotSent; }
int CTALVOTraderApiEx::ReqQryQuoteNotice(TALVOQryQuoteNoticeField* /*req*/) { return kNotSent; }
int CTALVOTraderApiEx::ReqQuoteInsert(TALVOQuoteInsertField* /*req*/) { return kNotSent; }
int CTALVOTraderApiEx::ReqQuoteCancel(TALVOCancelOrderField* /*req*/) { return kNotSent; }
int CTALVOTraderApiEx::ReqCancelAllOrder(TALVOCancelAllOrderField* /*req*/) { return kNotSent; }
int CTALVOTraderApiEx::ReqForQuote(TALVOForQuoteField* /*req*/) { return kNotSent; }
int CTALVOTraderApiEx::ReqQryForQuote(TALVOQryForQuoteField* /*req*/) { return kNotSent; }
int CTALVOTraderApiEx::ReqQryQuoteOrderInfo(TALVOQuoteOrderField* /*req*/) { return kNotSent; }
int CTALVOTraderApiEx::ReqQryTransferBank(TALVOQryTransferBankField* /*req*/) { return kNotSent; }
int CTALVOTraderApiEx::ReqQryTransferSerial(TALVOQryTransferSerialField* /*req*/) { return kNotSent; }
int CTALVOTraderApiEx::ReqFromBankToFutureByFuture(TALVOReqTransferField* /*req*/) { return kNotSent; }
int CTALVOTraderApiEx::ReqFromFutureToBankByFuture(TALVOReqTransferField* /*req*/) { return kNotSent; }
int CTALVOTraderApiEx::ReqQryExchangeStatus(TALVOQryExchangeStatusField* /*req*/) { return kNotSent; }
int CTALVOTraderApiEx::ReqQryDepthMarketData(TALVOQryDepthMarketDataField* /*req*/) { return kNotSent; }
int CTALVOTraderApiEx::ReqQryExchangeRate(TALVOQryExchangeRateField* /*req*/) { return kNotSent; }
int CTALVOTraderApiEx::ReqPricesTrigger(TALVOPricesTriggerField* /*req*/) { return kNotSent; }
int CTALVOTraderApiEx::ReqQryExtOrder(TALVOQryExtOrderField* /*req*/) { return kNotSent; }
int CTALVOTraderApiEx::ReqCancelExtOrder(TALVOCancelExtOrderField* /*req*/) { return kNotSent; }
int CTALVOTraderApiEx::ReqQryBillConfirm(TALVOQryBillConfirmField* /*req*/) { return kNotSent; }
int CTALVOTraderApiEx::ReqQryTradingNotice(TALVOQryTradingNoticeField* /*req*/) { return kNotSent; }
int CTALVOTraderApiEx::ReqPricesTriggerModify(TALVOPricesTriggerModifyField* /*req*/) { return kNotSent; }
int CTALVOTraderApiEx::ReqMatchTrigger(TALVOMatchTriggerField* /*req*/) { return kNotSent; }
int CTALVOTraderApiEx::ReqMatchTriggerModify(TALVOMatchTriggerModifyField* /*req*/) { return kNotSent; }
int CTALVOTraderApiEx::ReqProfitLoss(TALVOProfitLossField* /*req*/) { return kNotSent; }
int CTALVOTraderApiEx::ReqProfitLossModify(TALVOProfitLossModifyField* /*req*/) { return kNotSent; }
int CTALVOTraderApiEx::ReqArbitrage(TALVOArbitrageField* /*req*/) { return kNotSent; }
int CTALVOTraderApiEx::ReqArbitrageModify(TALVOArbitrageModifyField* /*req*/) { return kNotSent; }
