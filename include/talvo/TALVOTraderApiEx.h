// CTALVOTraderApiEx: the one implementation of TALVOTraderApi, plus seven
// condition-order requests reachable only through this class. It owns its
// session (connection, queues, threads, log) and its per-query throttling state,
// both kept behind opaque pointers. Requests may be called from any thread;
// Release ends the instance and must not be called from a callback.
#pragma once

#include "talvo/TALVOApiExport.h"
#include "talvo/TALVOApiStruct.h"
#include "talvo/TALVOTraderApi.h"

namespace TALVOAPI {
class CSessionHandle;        // per-instance state: connection, event queue, tasks, log
struct CQueryThrottleState;  // times and keys of the last accepted throttled queries
}  // namespace TALVOAPI

class TALVO_EXPORT CTALVOTraderApiEx : public TALVOZEPHRAAPI::TALVOTraderApi {
  public:
    // Builds the instance's session; flowPath may be null (no flow files).
    explicit CTALVOTraderApiEx(const char* flowPath);
    ~CTALVOTraderApiEx() override;
    CTALVOTraderApiEx(const CTALVOTraderApiEx&) = delete;
    CTALVOTraderApiEx& operator=(const CTALVOTraderApiEx&) = delete;

    void Release() override;
    int Init(char* frontAddress, TALVOZEPHRAAPI::TALVOTraderSpi* spi) override;
    int Join() override;
    void SubscribePrivateTopic(TALVOZEPHRAAPI::TALVO_TE_RESUME_TYPE resumeType) override;
    int OpenApiLog(const char* logPath) override;

    int ReqUserLogin(TALVOUserLoginField* req) override;
    int ReqUserLogout(TALVOUserLogoutField* req) override;
    int ReqInsertOrder(TALVOInsertOrderField* req) override;
    int ReqCancelOrder(TALVOCancelOrderField* req) override;
    int ReqQryPosition(TALVOPositionField* req) override;
    int ReqQryCustomerCapital(TALVOCapitalField* req) override;
    int ReqQryExchangeInstrument(TALVOExchangeInstrumentField* req) override;
    int ReqQryArbitrageInstrument(TALVOAbiInstrumentField* req) override;
    int ReqQryOrderInfo(TALVOOrderField* req) override;
    int ReqQryMatchInfo(TALVOMatchField* req) override;
    int ReqQrySpecifyInstrument(TALVOSpecificInstrumentField* req) override;
    int ReqQryPositionDetail(TALVOPositionDetailField* req) override;
    int ReqConfirmProductInfo(TALVOProductField* req) override;
    int ReqResetPassword(TALVOResetPwdField* req) override;
    int ReqBillConfirm(TALVOBillConfirmField* req) override;
    int ReqQryTradeCode(TALVOQryTradeCodeField* req) override;
    int ReqEquityComputMode() override;
    int ReqQryBill(TALVOQryBillField* req) override;
    int ReqTradingDay(TALVOTradingDayField* req) override;
    int ReqQryQuoteNotice(TALVOQryQuoteNoticeField* req) override;
    int ReqQuoteInsert(TALVOQuoteInsertField* req) override;
    int ReqQuoteCancel(TALVOCancelOrderField* req) override;
    int ReqCancelAllOrder(TALVOCancelAllOrderField* req) override;
    int ReqForQuote(TALVOForQuoteField* req) override;
    int ReqQryForQuote(TALVOQryForQuoteField* req) override;
    int ReqQryQuoteOrderInfo(TALVOQuoteOrderField* req) override;
    int ReqQryTransferBank(TALVOQryTransferBankField* req) override;
    int ReqQryTransferSerial(TALVOQryTransferSerialField* req) override;
    int ReqFromBankToFutureByFuture(TALVOReqTransferField* req) override;
    int ReqFromFutureToBankByFuture(TALVOReqTransferField* req) override;
    int ReqQryExchangeStatus(TALVOQryExchangeStatusField* req) override;
    int ReqQryDepthMarketData(TALVOQryDepthMarketDataField* req) override;
    int ReqQryExchangeRate(TALVOQryExchangeRateField* req) override;
    int ReqPricesTrigger(TALVOPricesTriggerField* req) override;
    int ReqQryExtOrder(TALVOQryExtOrderField* req) override;
    int ReqCancelExtOrder(TALVOCancelExtOrderField* req) override;
    int ReqQryBillConfirm(TALVOQryBillConfirmField* req) override;
    int ReqQryTradingNotice(TALVOQryTradingNoticeField* req) override;

    // Extended condition orders; same result convention as every request.
    virtual int ReqPricesTriggerModify(TALVOPricesTriggerModifyField* req);
    virtual int ReqMatchTrigger(TALVOMatchTriggerField* req);
    virtual int ReqMatchTriggerModify(TALVOMatchTriggerModifyField* req);
    virtual int ReqProfitLoss(TALVOProfitLossField* req);
    virtual int ReqProfitLossModify(TALVOProfitLossModifyField* req);
    virtual int ReqArbitrage(TALVOArbitrageField* req);
    virtual int ReqArbitrageModify(TALVOArbitrageModifyField* req);

  private:
    TALVOAPI::CSessionHandle* session_;        // owned; created by the constructor
    TALVOAPI::CQueryThrottleState* throttle_;  // owned; all zero at creation
};
