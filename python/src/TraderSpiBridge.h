// PyTALVOTraderSpi: the TALVOTraderSpi the library calls, standing for a Python object whose
// class derives from talvo.TraderSpi. Each callback raises the Python method of the same name
// with copies of its records (see CallbackGuard.h); one the subclass leaves out does nothing.
// Called on the library's one callback thread.
#pragma once

#include "python/src/CallbackGuard.h"
#include "talvo/TALVOTraderApi.h"

namespace talvo_py {

// The names of every callback (the Python base class defines each as doing nothing).
#define TALVO_PY_TRADER_CALLBACKS(M)     \
    M(OnFrontConnected)                  \
    M(OnFrontDisconnected)               \
    M(OnRspUserLogin)                    \
    M(OnRspUserLogout)                   \
    M(OnRspInsertOrder)                  \
    M(OnRspCancelOrder)                  \
    M(OnRtnErrorMsg)                     \
    M(OnRtnMatchedInfo)                  \
    M(OnRtnOrder)                        \
    M(OnRtnCancelOrder)                  \
    M(OnRspQryOrderInfo)                 \
    M(OnRspQryMatchInfo)                 \
    M(OnRspQryPosition)                  \
    M(OnRspCustomerCapital)              \
    M(OnRspQryExchangeInstrument)        \
    M(OnRspArbitrageInstrument)          \
    M(OnRspQrySpecifyInstrument)         \
    M(OnRspQryPositionDetail)            \
    M(OnRtnTradingNotice)                \
    M(OnRspResetPassword)                \
    M(OnRspQryTradeCode)                 \
    M(OnRspBillConfirm)                  \
    M(OnRspEquityComputMode)             \
    M(OnRspQryBill)                      \
    M(OnRspConfirmProductInfo)           \
    M(OnRspTradingDay)                   \
    M(OnRspQuoteInsert)                  \
    M(OnRtnQuoteInsert)                  \
    M(OnRspQuoteCancel)                  \
    M(OnRtnQuoteCancel)                  \
    M(OnRtnQuoteMatchedInfo)             \
    M(OnRtnForQuoteRsp)                  \
    M(OnRspCancelAllOrder)               \
    M(OnRspQryQuoteNotice)               \
    M(OnRspForQuote)                     \
    M(OnRtnForQuote)                     \
    M(OnRspQryQuoteOrderInfo)            \
    M(OnRspQryForQuote)                  \
    M(OnRspQryTransferBank)              \
    M(OnRspQryTransferSerial)            \
    M(OnRspFromBankToFutureByFuture)     \
    M(OnRspFromFutureToBankByFuture)     \
    M(OnRtnFromBankToFutureByFuture)     \
    M(OnRtnFromFutureToBankByFuture)     \
    M(OnRtnRepealFromFutureToBankByBank) \
    M(OnRspQryExchangeStatus)            \
    M(OnRtnExchangeStatus)               \
    M(OnRspQryDepthMarketData)           \
    M(OnRspQryExchangeRate)              \
    M(OnRspQryExtOrder)                  \
    M(OnRspExtInsertOrder)               \
    M(OnRspCancelExtOrder)               \
    M(OnRtnExtOrder)                     \
    M(OnRtnErrCancelOrder)               \
    M(OnRtnErrQuoteCancel)               \
    M(OnRspQryBillConfirm)               \
    M(OnRspQryTradingNotice)

class PyTALVOTraderSpi final : public TALVOZEPHRAAPI::TALVOTraderSpi {
  public:
    void OnFrontConnected() override { RaiseCallback(this, "OnFrontConnected"); }
    void OnFrontDisconnected(int nReason) override {
        RaiseCallback(this, "OnFrontDisconnected", nReason);
    }
    void OnRspUserLogin(TALVOUserLoginInfoRtnField* rsp, TALVOErrorRtnField* err) override {
        RaiseCallback(this, "OnRspUserLogin", rsp, err);
    }
    void OnRspUserLogout(TALVOUserLogoutInfoRtnField* rsp, TALVOErrorRtnField* err) override {
        RaiseCallback(this, "OnRspUserLogout", rsp, err);
    }
    void OnRspInsertOrder(TALVOOrderRspDataRtnField* rsp, TALVOErrorRtnField* err) override {
        RaiseCallback(this, "OnRspInsertOrder", rsp, err);
    }
    void OnRspCancelOrder(TALVOOrderRspDataRtnField* rsp, TALVOErrorRtnField* err) override {
        RaiseCallback(this, "OnRspCancelOrder", rsp, err);
    }
    void OnRtnErrorMsg(TALVOErrorRtnField* err) override {
        RaiseCallback(this, "OnRtnErrorMsg", err);
    }
    void OnRtnMatchedInfo(TALVOMatchRtnField* rtn) override {
        RaiseCallback(this, "OnRtnMatchedInfo", rtn);
    }
    void OnRtnOrder(TALVOOrderRtnField* rtn) override { RaiseCallback(this, "OnRtnOrder", rtn); }
    void OnRtnCancelOrder(TALVOOrderCanceledRtnField* rtn) override {
        RaiseCallback(this, "OnRtnCancelOrder", rtn);
    }
    void OnRspQryOrderInfo(TALVOOrderCommRtnField* rsp, TALVOErrorRtnField* err,
                           bool bIsLast) override {
        RaiseCallback(this, "OnRspQryOrderInfo", rsp, err, bIsLast);
    }
    void OnRspQryMatchInfo(TALVOMatchedRtnField* rsp, TALVOErrorRtnField* err,
                           bool bIsLast) override {
        RaiseCallback(this, "OnRspQryMatchInfo", rsp, err, bIsLast);
    }
    void OnRspQryPosition(TALVOPositionInfoRtnField* rsp, TALVOErrorRtnField* err,
                          bool bIsLast) override {
        RaiseCallback(this, "OnRspQryPosition", rsp, err, bIsLast);
    }
    void OnRspCustomerCapital(TALVOCapitalInfoRtnField* rsp, TALVOErrorRtnField* err,
                              bool bIsLast) override {
        RaiseCallback(this, "OnRspCustomerCapital", rsp, err, bIsLast);
    }
    void OnRspQryExchangeInstrument(TALVOExchangeInstrumentRtnField* rsp, TALVOErrorRtnField* err,
                                    bool bIsLast) override {
        RaiseCallback(this, "OnRspQryExchangeInstrument", rsp, err, bIsLast);
    }
    void OnRspArbitrageInstrument(TALVOAbiInstrumentRtnField* rsp, TALVOErrorRtnField* err,
                                  bool bIsLast) override {
        RaiseCallback(this, "OnRspArbitrageInstrument", rsp, err, bIsLast);
    }
    void OnRspQrySpecifyInstrument(TALVOInstrumentRtnField* rsp, TALVOErrorRtnField* err,
                                   bool bIsLast) override {
        RaiseCallback(this, "OnRspQrySpecifyInstrument", rsp, err, bIsLast);
    }
    void OnRspQryPositionDetail(TALVOPositionDetailRtnField* rsp, TALVOErrorRtnField* err,
                                bool bIsLast) override {
        RaiseCallback(this, "OnRspQryPositionDetail", rsp, err, bIsLast);
    }
    void OnRtnTradingNotice(TALVOTradingNoticeInfoField* rtn) override {
        RaiseCallback(this, "OnRtnTradingNotice", rtn);
    }
    void OnRspResetPassword(TALVOResetPwdRspField* rsp, TALVOErrorRtnField* err) override {
        RaiseCallback(this, "OnRspResetPassword", rsp, err);
    }
    void OnRspQryTradeCode(TALVOQryTradeCodeRtnField* rsp, TALVOErrorRtnField* err,
                           bool bIsLast) override {
        RaiseCallback(this, "OnRspQryTradeCode", rsp, err, bIsLast);
    }
    void OnRspBillConfirm(TALVOBillConfirmRspField* rsp, TALVOErrorRtnField* err) override {
        RaiseCallback(this, "OnRspBillConfirm", rsp, err);
    }
    void OnRspEquityComputMode(TALVOEquityComputModeRtnField* rsp) override {
        RaiseCallback(this, "OnRspEquityComputMode", rsp);
    }
    void OnRspQryBill(TALVOQryBillRtnField* rsp, TALVOErrorRtnField* err, bool bIsLast) override {
        RaiseCallback(this, "OnRspQryBill", rsp, err, bIsLast);
    }
    void OnRspConfirmProductInfo(TALVOProductRtnField* rsp) override {
        RaiseCallback(this, "OnRspConfirmProductInfo", rsp);
    }
    void OnRspTradingDay(TALVOTradingDayRtnField* rsp) override {
        RaiseCallback(this, "OnRspTradingDay", rsp);
    }
    void OnRspQuoteInsert(TALVOQuoteRspField* rsp, TALVOErrorRtnField* err) override {
        RaiseCallback(this, "OnRspQuoteInsert", rsp, err);
    }
    void OnRtnQuoteInsert(TALVOQuoteRtnField* rtn) override {
        RaiseCallback(this, "OnRtnQuoteInsert", rtn);
    }
    void OnRspQuoteCancel(TALVOQuoteRspField* rsp, TALVOErrorRtnField* err) override {
        RaiseCallback(this, "OnRspQuoteCancel", rsp, err);
    }
    void OnRtnQuoteCancel(TALVOQuoteCanceledRtnField* rtn) override {
        RaiseCallback(this, "OnRtnQuoteCancel", rtn);
    }
    void OnRtnQuoteMatchedInfo(TALVOQuoteMatchRtnField* rtn) override {
        RaiseCallback(this, "OnRtnQuoteMatchedInfo", rtn);
    }
    void OnRtnForQuoteRsp(TALVOQuoteSubscribeRtnField* rtn) override {
        RaiseCallback(this, "OnRtnForQuoteRsp", rtn);
    }
    void OnRspCancelAllOrder(TALVOCancelAllOrderRspField* rsp, TALVOErrorRtnField* err) override {
        RaiseCallback(this, "OnRspCancelAllOrder", rsp, err);
    }
    void OnRspQryQuoteNotice(TALVOQryQuoteNoticeRtnField* rsp, TALVOErrorRtnField* err,
                             bool bIsLast) override {
        RaiseCallback(this, "OnRspQryQuoteNotice", rsp, err, bIsLast);
    }
    void OnRspForQuote(TALVOForQuoteRspField* rsp, TALVOErrorRtnField* err) override {
        RaiseCallback(this, "OnRspForQuote", rsp, err);
    }
    void OnRtnForQuote(TALVOForQuoteRtnField* rtn) override {
        RaiseCallback(this, "OnRtnForQuote", rtn);
    }
    void OnRspQryQuoteOrderInfo(TALVOQuoteOrderRtnField* rsp, TALVOErrorRtnField* err,
                                bool bIsLast) override {
        RaiseCallback(this, "OnRspQryQuoteOrderInfo", rsp, err, bIsLast);
    }
    void OnRspQryForQuote(TALVOQryForQuoteRtnField* rsp, TALVOErrorRtnField* err,
                          bool bIsLast) override {
        RaiseCallback(this, "OnRspQryForQuote", rsp, err, bIsLast);
    }
    void OnRspQryTransferBank(TALVOTransferBankRspField* rsp, TALVOErrorRtnField* err,
                              bool bIsLast) override {
        RaiseCallback(this, "OnRspQryTransferBank", rsp, err, bIsLast);
    }
    void OnRspQryTransferSerial(TALVOTransferSerialRspField* rsp, TALVOErrorRtnField* err,
                                bool bIsLast) override {
        RaiseCallback(this, "OnRspQryTransferSerial", rsp, err, bIsLast);
    }
    void OnRspFromBankToFutureByFuture(TALVOTransferRspField* rsp,
                                       TALVOErrorRtnField* err) override {
        RaiseCallback(this, "OnRspFromBankToFutureByFuture", rsp, err);
    }
    void OnRspFromFutureToBankByFuture(TALVOTransferRspField* rsp,
                                       TALVOErrorRtnField* err) override {
        RaiseCallback(this, "OnRspFromFutureToBankByFuture", rsp, err);
    }
    void OnRtnFromBankToFutureByFuture(TALVOTransferRtnField* rtn,
                                       TALVOErrorRtnField* err) override {
        RaiseCallback(this, "OnRtnFromBankToFutureByFuture", rtn, err);
    }
    void OnRtnFromFutureToBankByFuture(TALVOTransferRtnField* rtn,
                                       TALVOErrorRtnField* err) override {
        RaiseCallback(this, "OnRtnFromFutureToBankByFuture", rtn, err);
    }
    void OnRtnRepealFromFutureToBankByBank(TALVORepealRtnField* rtn) override {
        RaiseCallback(this, "OnRtnRepealFromFutureToBankByBank", rtn);
    }
    void OnRspQryExchangeStatus(TALVOExchangeStatusRspField* rsp) override {
        RaiseCallback(this, "OnRspQryExchangeStatus", rsp);
    }
    void OnRtnExchangeStatus(TALVOExchangeStatusRtnField* rtn) override {
        RaiseCallback(this, "OnRtnExchangeStatus", rtn);
    }
    void OnRspQryDepthMarketData(TALVODepthMarketDataField* rsp, TALVOErrorRtnField* err,
                                 bool bIsLast) override {
        RaiseCallback(this, "OnRspQryDepthMarketData", rsp, err, bIsLast);
    }
    void OnRspQryExchangeRate(TALVOExchangeRateRspField* rsp, TALVOErrorRtnField* err,
                              bool bIsLast) override {
        RaiseCallback(this, "OnRspQryExchangeRate", rsp, err, bIsLast);
    }
    void OnRspQryExtOrder(TALVOQryPricesTriggerField* rsp, TALVOErrorRtnField* err,
                          bool bIsLast) override {
        RaiseCallback(this, "OnRspQryExtOrder", rsp, err, bIsLast);
    }
    void OnRspExtInsertOrder(TALVOExtOrderRspDataField* rsp, TALVOErrorRtnField* err) override {
        RaiseCallback(this, "OnRspExtInsertOrder", rsp, err);
    }
    void OnRspCancelExtOrder(TALVOExtOrderRspDataField* rsp, TALVOErrorRtnField* err) override {
        RaiseCallback(this, "OnRspCancelExtOrder", rsp, err);
    }
    void OnRtnExtOrder(TALVOPricesTriggerRtnField* rtn) override {
        RaiseCallback(this, "OnRtnExtOrder", rtn);
    }
    void OnRtnErrCancelOrder(TALVOErrCancelOrderRtnField* rtn) override {
        RaiseCallback(this, "OnRtnErrCancelOrder", rtn);
    }
    void OnRtnErrQuoteCancel(TALVOErrQuoteCancelRtnField* rtn) override {
        RaiseCallback(this, "OnRtnErrQuoteCancel", rtn);
    }
    void OnRspQryBillConfirm(TALVOQryBillConfirmRspField* rsp, TALVOErrorRtnField* err) override {
        RaiseCallback(this, "OnRspQryBillConfirm", rsp, err);
    }
    void OnRspQryTradingNotice(TALVOQryTradingNoticeRtnField* rsp, TALVOErrorRtnField* err,
                               bool bIsLast) override {
        RaiseCallback(this, "OnRspQryTradingNotice", rsp, err, bIsLast);
    }
};

}  // namespace talvo_py
