// The trader library's interface: TALVOTraderApi (obtained from the factory,
// destroyed by Release) and TALVOTraderSpi (implemented by the trading program).
// Requests may be called from any thread; each returns at once with 0 (line sent),
// -1 (not sent: not connected, socket error, shutting down) or a negative error code
// (a local check refused it; the refusal also arrives later through its callback).
// Callbacks of one instance run on its single callback thread, in arrival order.
//
// What loading and using the library does to the whole process:
// - SIGPIPE: the first library thread to start sets SIGPIPE to ignored, for every thread
//   of the process, and leaves it so (a write to a closed socket then fails with EPIPE
//   instead of ending the program). A program that needs SIGPIPE must not use the library.
// - Exceptions: callbacks run on library threads; a C++ exception that leaves a callback
//   ends the program (std::terminate). Catch everything inside callbacks.
// - Standard output: problems with the private-topic flow files are printed there, each
//   line starting "@talvo"; nothing else is, unless the program chose standard output for
//   the diagnostic channel (TALVOApiLog.h).
// - Files: the library reads no configuration file. It writes the flow files
//   "DTRADE_<account>.dat" in the flowPath given to CreateTALVOTraderApi (relative to the
//   working directory unless absolute) and the log that OpenApiLog names; nothing else.
#pragma once

#include "talvo/TALVOApiExport.h"
#include "talvo/TALVOApiStruct.h"

// Language of every message text: 0 Chinese (GBK), any other value English.
// Initially 1; the program may set it before Init.
extern TALVO_EXPORT int g_api_lan;

namespace TALVOZEPHRAAPI {

// Which private-topic position a login asks the front to replay from.
enum TALVO_TE_RESUME_TYPE : int {
    RESUME_FROM_BEGINNING = 0,  // replay the whole private flow
    RESUME_FROM_LAST = 1,       // after the last return recorded in the flow file
    RESUME_NEW_ONLY = 2,        // only returns from now on (the default)
};

// Callbacks of one trader instance. Every callback runs on the instance's one
// callback thread, one at a time, in the order the events arrived. Record
// pointers are valid only during the call (copy what you keep); an error pointer
// is null when there is no error; bIsLast is true on the last record of a query
// answer. A callback must not block (it holds up every later event) and must not
// call Release; it may issue requests. Every callback does nothing by default.
class TALVO_EXPORT TALVOTraderSpi {
  public:
    virtual void OnFrontConnected() {}
    virtual void OnFrontDisconnected(int nReason) { (void)nReason; }
    virtual void OnRspUserLogin(TALVOUserLoginInfoRtnField* rsp, TALVOErrorRtnField* err) {
        (void)rsp, (void)err;
    }
    virtual void OnRspUserLogout(TALVOUserLogoutInfoRtnField* rsp, TALVOErrorRtnField* err) {
        (void)rsp, (void)err;
    }
    virtual void OnRspInsertOrder(TALVOOrderRspDataRtnField* rsp, TALVOErrorRtnField* err) {
        (void)rsp, (void)err;
    }
    virtual void OnRspCancelOrder(TALVOOrderRspDataRtnField* rsp, TALVOErrorRtnField* err) {
        (void)rsp, (void)err;
    }
    virtual void OnRtnErrorMsg(TALVOErrorRtnField* err) { (void)err; }
    virtual void OnRtnMatchedInfo(TALVOMatchRtnField* rtn) { (void)rtn; }
    virtual void OnRtnOrder(TALVOOrderRtnField* rtn) { (void)rtn; }
    virtual void OnRtnCancelOrder(TALVOOrderCanceledRtnField* rtn) { (void)rtn; }
    virtual void OnRspQryOrderInfo(TALVOOrderCommRtnField* rsp, TALVOErrorRtnField* err,
                                   bool bIsLast) {
        (void)rsp, (void)err, (void)bIsLast;
    }
    virtual void OnRspQryMatchInfo(TALVOMatchedRtnField* rsp, TALVOErrorRtnField* err,
                                   bool bIsLast) {
        (void)rsp, (void)err, (void)bIsLast;
    }
    virtual void OnRspQryPosition(TALVOPositionInfoRtnField* rsp, TALVOErrorRtnField* err,
                                  bool bIsLast) {
        (void)rsp, (void)err, (void)bIsLast;
    }
    virtual void OnRspCustomerCapital(TALVOCapitalInfoRtnField* rsp, TALVOErrorRtnField* err,
                                      bool bIsLast) {
        (void)rsp, (void)err, (void)bIsLast;
    }
    virtual void OnRspQryExchangeInstrument(TALVOExchangeInstrumentRtnField* rsp,
                                            TALVOErrorRtnField* err, bool bIsLast) {
        (void)rsp, (void)err, (void)bIsLast;
    }
    virtual void OnRspArbitrageInstrument(TALVOAbiInstrumentRtnField* rsp, TALVOErrorRtnField* err,
                                          bool bIsLast) {
        (void)rsp, (void)err, (void)bIsLast;
    }
    virtual void OnRspQrySpecifyInstrument(TALVOInstrumentRtnField* rsp, TALVOErrorRtnField* err,
                                           bool bIsLast) {
        (void)rsp, (void)err, (void)bIsLast;
    }
    virtual void OnRspQryPositionDetail(TALVOPositionDetailRtnField* rsp, TALVOErrorRtnField* err,
                                        bool bIsLast) {
        (void)rsp, (void)err, (void)bIsLast;
    }
    virtual void OnRtnTradingNotice(TALVOTradingNoticeInfoField* rtn) { (void)rtn; }
    virtual void OnRspResetPassword(TALVOResetPwdRspField* rsp, TALVOErrorRtnField* err) {
        (void)rsp, (void)err;
    }
    virtual void OnRspQryTradeCode(TALVOQryTradeCodeRtnField* rsp, TALVOErrorRtnField* err,
                                   bool bIsLast) {
        (void)rsp, (void)err, (void)bIsLast;
    }
    virtual void OnRspBillConfirm(TALVOBillConfirmRspField* rsp, TALVOErrorRtnField* err) {
        (void)rsp, (void)err;
    }
    virtual void OnRspEquityComputMode(TALVOEquityComputModeRtnField* rsp) { (void)rsp; }
    virtual void OnRspQryBill(TALVOQryBillRtnField* rsp, TALVOErrorRtnField* err, bool bIsLast) {
        (void)rsp, (void)err, (void)bIsLast;
    }
    virtual void OnRspConfirmProductInfo(TALVOProductRtnField* rsp) { (void)rsp; }
    virtual void OnRspTradingDay(TALVOTradingDayRtnField* rsp) { (void)rsp; }
    virtual void OnRspQuoteInsert(TALVOQuoteRspField* rsp, TALVOErrorRtnField* err) {
        (void)rsp, (void)err;
    }
    virtual void OnRtnQuoteInsert(TALVOQuoteRtnField* rtn) { (void)rtn; }
    virtual void OnRspQuoteCancel(TALVOQuoteRspField* rsp, TALVOErrorRtnField* err) {
        (void)rsp, (void)err;
    }
    virtual void OnRtnQuoteCancel(TALVOQuoteCanceledRtnField* rtn) { (void)rtn; }
    virtual void OnRtnQuoteMatchedInfo(TALVOQuoteMatchRtnField* rtn) { (void)rtn; }
    virtual void OnRtnForQuoteRsp(TALVOQuoteSubscribeRtnField* rtn) { (void)rtn; }
    virtual void OnRspCancelAllOrder(TALVOCancelAllOrderRspField* rsp, TALVOErrorRtnField* err) {
        (void)rsp, (void)err;
    }
    virtual void OnRspQryQuoteNotice(TALVOQryQuoteNoticeRtnField* rsp, TALVOErrorRtnField* err,
                                     bool bIsLast) {
        (void)rsp, (void)err, (void)bIsLast;
    }
    virtual void OnRspForQuote(TALVOForQuoteRspField* rsp, TALVOErrorRtnField* err) {
        (void)rsp, (void)err;
    }
    virtual void OnRtnForQuote(TALVOForQuoteRtnField* rtn) { (void)rtn; }
    virtual void OnRspQryQuoteOrderInfo(TALVOQuoteOrderRtnField* rsp, TALVOErrorRtnField* err,
                                        bool bIsLast) {
        (void)rsp, (void)err, (void)bIsLast;
    }
    virtual void OnRspQryForQuote(TALVOQryForQuoteRtnField* rsp, TALVOErrorRtnField* err,
                                  bool bIsLast) {
        (void)rsp, (void)err, (void)bIsLast;
    }
    virtual void OnRspQryTransferBank(TALVOTransferBankRspField* rsp, TALVOErrorRtnField* err,
                                      bool bIsLast) {
        (void)rsp, (void)err, (void)bIsLast;
    }
    virtual void OnRspQryTransferSerial(TALVOTransferSerialRspField* rsp, TALVOErrorRtnField* err,
                                        bool bIsLast) {
        (void)rsp, (void)err, (void)bIsLast;
    }
    virtual void OnRspFromBankToFutureByFuture(TALVOTransferRspField* rsp,
                                               TALVOErrorRtnField* err) {
        (void)rsp, (void)err;
    }
    virtual void OnRspFromFutureToBankByFuture(TALVOTransferRspField* rsp,
                                               TALVOErrorRtnField* err) {
        (void)rsp, (void)err;
    }
    virtual void OnRtnFromBankToFutureByFuture(TALVOTransferRtnField* rtn,
                                               TALVOErrorRtnField* err) {
        (void)rtn, (void)err;
    }
    virtual void OnRtnFromFutureToBankByFuture(TALVOTransferRtnField* rtn,
                                               TALVOErrorRtnField* err) {
        (void)rtn, (void)err;
    }
    virtual void OnRtnRepealFromFutureToBankByBank(TALVORepealRtnField* rtn) { (void)rtn; }
    virtual void OnRspQryExchangeStatus(TALVOExchangeStatusRspField* rsp) { (void)rsp; }
    virtual void OnRtnExchangeStatus(TALVOExchangeStatusRtnField* rtn) { (void)rtn; }
    virtual void OnRspQryDepthMarketData(TALVODepthMarketDataField* rsp, TALVOErrorRtnField* err,
                                         bool bIsLast) {
        (void)rsp, (void)err, (void)bIsLast;
    }
    virtual void OnRspQryExchangeRate(TALVOExchangeRateRspField* rsp, TALVOErrorRtnField* err,
                                      bool bIsLast) {
        (void)rsp, (void)err, (void)bIsLast;
    }
    virtual void OnRspQryExtOrder(TALVOQryPricesTriggerField* rsp, TALVOErrorRtnField* err,
                                  bool bIsLast) {
        (void)rsp, (void)err, (void)bIsLast;
    }
    virtual void OnRspExtInsertOrder(TALVOExtOrderRspDataField* rsp, TALVOErrorRtnField* err) {
        (void)rsp, (void)err;
    }
    virtual void OnRspCancelExtOrder(TALVOExtOrderRspDataField* rsp, TALVOErrorRtnField* err) {
        (void)rsp, (void)err;
    }
    virtual void OnRtnExtOrder(TALVOPricesTriggerRtnField* rtn) { (void)rtn; }
    virtual void OnRtnErrCancelOrder(TALVOErrCancelOrderRtnField* rtn) { (void)rtn; }
    virtual void OnRtnErrQuoteCancel(TALVOErrQuoteCancelRtnField* rtn) { (void)rtn; }
    virtual void OnRspQryBillConfirm(TALVOQryBillConfirmRspField* rsp, TALVOErrorRtnField* err) {
        (void)rsp, (void)err;
    }
    virtual void OnRspQryTradingNotice(TALVOQryTradingNoticeRtnField* rsp, TALVOErrorRtnField* err,
                                       bool bIsLast) {
        (void)rsp, (void)err, (void)bIsLast;
    }
    // No virtual destructor: the library never deletes the program's callback object.
};

// One trader instance: a connection to a trade front and one logged-in account.
// Obtain it from CreateTALVOTraderApi and end it with Release (never delete it).
class TALVO_EXPORT TALVOTraderApi {
  public:
    virtual ~TALVOTraderApi() {}

    // Ends the instance: no callback is raised once Release has begun; the
    // pointer is invalid afterwards. Must not be called from a callback.
    virtual void Release() = 0;
    // Connects to the first reachable front of a ";"-separated list of
    // "tcp://host:port" entries and checks its version (waits up to 5 s).
    // 0 once connected and accepted, -1 otherwise. The spi is kept until Release.
    virtual int Init(char* frontAddress, TALVOTraderSpi* spi) = 0;
    // Waits until the instance's threads have ended (only Release ends them). 0.
    virtual int Join() = 0;
    // Resume position for the next login; values above 2 count as 2.
    virtual void SubscribePrivateTopic(TALVO_TE_RESUME_TYPE resumeType) = 0;
    // Opens the instance log (append) and turns record dumps on; a null or empty
    // path on an open log lowers the detail instead. 0 or -1.
    virtual int OpenApiLog(const char* logPath) = 0;

    virtual int ReqUserLogin(TALVOUserLoginField* req) = 0;
    virtual int ReqUserLogout(TALVOUserLogoutField* req) = 0;
    virtual int ReqInsertOrder(TALVOInsertOrderField* req) = 0;
    virtual int ReqCancelOrder(TALVOCancelOrderField* req) = 0;
    virtual int ReqQryPosition(TALVOPositionField* req) = 0;
    virtual int ReqQryCustomerCapital(TALVOCapitalField* req) = 0;
    virtual int ReqQryExchangeInstrument(TALVOExchangeInstrumentField* req) = 0;
    virtual int ReqQryArbitrageInstrument(TALVOAbiInstrumentField* req) = 0;
    virtual int ReqQryOrderInfo(TALVOOrderField* req) = 0;
    virtual int ReqQryMatchInfo(TALVOMatchField* req) = 0;
    virtual int ReqQrySpecifyInstrument(TALVOSpecificInstrumentField* req) = 0;
    virtual int ReqQryPositionDetail(TALVOPositionDetailField* req) = 0;
    virtual int ReqConfirmProductInfo(TALVOProductField* req) = 0;
    virtual int ReqResetPassword(TALVOResetPwdField* req) = 0;
    virtual int ReqBillConfirm(TALVOBillConfirmField* req) = 0;
    virtual int ReqQryTradeCode(TALVOQryTradeCodeField* req) = 0;
    virtual int ReqEquityComputMode() = 0;
    virtual int ReqQryBill(TALVOQryBillField* req) = 0;
    virtual int ReqTradingDay(TALVOTradingDayField* req) = 0;
    virtual int ReqQryQuoteNotice(TALVOQryQuoteNoticeField* req) = 0;
    virtual int ReqQuoteInsert(TALVOQuoteInsertField* req) = 0;
    virtual int ReqQuoteCancel(TALVOCancelOrderField* req) = 0;
    virtual int ReqCancelAllOrder(TALVOCancelAllOrderField* req) = 0;
    virtual int ReqForQuote(TALVOForQuoteField* req) = 0;
    virtual int ReqQryForQuote(TALVOQryForQuoteField* req) = 0;
    virtual int ReqQryQuoteOrderInfo(TALVOQuoteOrderField* req) = 0;
    virtual int ReqQryTransferBank(TALVOQryTransferBankField* req) = 0;
    virtual int ReqQryTransferSerial(TALVOQryTransferSerialField* req) = 0;
    virtual int ReqFromBankToFutureByFuture(TALVOReqTransferField* req) = 0;
    virtual int ReqFromFutureToBankByFuture(TALVOReqTransferField* req) = 0;
    virtual int ReqQryExchangeStatus(TALVOQryExchangeStatusField* req) = 0;
    virtual int ReqQryDepthMarketData(TALVOQryDepthMarketDataField* req) = 0;
    virtual int ReqQryExchangeRate(TALVOQryExchangeRateField* req) = 0;
    virtual int ReqPricesTrigger(TALVOPricesTriggerField* req) = 0;
    virtual int ReqQryExtOrder(TALVOQryExtOrderField* req) = 0;
    virtual int ReqCancelExtOrder(TALVOCancelExtOrderField* req) = 0;
    virtual int ReqQryBillConfirm(TALVOQryBillConfirmField* req) = 0;
    virtual int ReqQryTradingNotice(TALVOQryTradingNoticeField* req) = 0;

    // The library version "v1.0.15.4"; stores 15 and 4. Needs no instance.
    static const char* GetVersion(int& major, int& minor);
    // A new instance with its threads idle. flowPath is the directory of the
    // private-topic flow files; null means none is ever read or written.
    // Never returns null.
    static TALVOTraderApi* CreateTALVOTraderApi(const char* flowPath);
};

}  // namespace TALVOZEPHRAAPI
