// PyTALVOMdSpi: the TALVOMdSpi the library calls, standing for a Python object whose
// class derives from talvo.MdSpi. Each callback raises the Python method of the same name
// with copies of its records (see CallbackGuard.h); one the subclass leaves out does nothing.
// Called on the library's dispatch, UDP and combined-market-data threads.
#pragma once

#include "python/src/CallbackGuard.h"
#include "talvo/TALVOMdApi.h"

namespace talvo_py {

// The names of every callback (the Python base class defines each as doing nothing).
#define TALVO_PY_MD_CALLBACKS(M) \
    M(OnFrontConnected)          \
    M(OnFrontDisconnected)       \
    M(OnRspUserLogin)            \
    M(OnRspUserLogout)           \
    M(OnRtnErrorMsg)             \
    M(OnRspSubMarketData)        \
    M(OnRspUnSubMarketData)      \
    M(OnRspSubForQuoteRsp)       \
    M(OnRspUnSubForQuoteRsp)     \
    M(OnMarketData)              \
    M(OnCustomMarketData)        \
    M(OnRtnForQuoteRsp)          \
    M(OnRspTradingDay)

class PyTALVOMdSpi final : public TALVOZEPHRAMDAPI::TALVOMdSpi {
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
    void OnRtnErrorMsg(TALVOErrorRtnField* err) override {
        RaiseCallback(this, "OnRtnErrorMsg", err);
    }
    void OnRspSubMarketData(TALVOSpecificInstrumentField* rsp, TALVOErrorRtnField* err) override {
        RaiseCallback(this, "OnRspSubMarketData", rsp, err);
    }
    void OnRspUnSubMarketData(TALVOSpecificInstrumentField* rsp, TALVOErrorRtnField* err) override {
        RaiseCallback(this, "OnRspUnSubMarketData", rsp, err);
    }
    void OnRspSubForQuoteRsp(TALVOSpecificInstrumentField* rsp, TALVOErrorRtnField* err) override {
        RaiseCallback(this, "OnRspSubForQuoteRsp", rsp, err);
    }
    void OnRspUnSubForQuoteRsp(TALVOSpecificInstrumentField* rsp,
                               TALVOErrorRtnField* err) override {
        RaiseCallback(this, "OnRspUnSubForQuoteRsp", rsp, err);
    }
    void OnMarketData(TALVODepthMarketDataField* data) override {
        RaiseCallback(this, "OnMarketData", data);
    }
    void OnCustomMarketData(TALVOCustomMarketDataField* data) override {
        RaiseCallback(this, "OnCustomMarketData", data);
    }
    void OnRtnForQuoteRsp(TALVOQuoteSubscribeRtnField* rtn) override {
        RaiseCallback(this, "OnRtnForQuoteRsp", rtn);
    }
    void OnRspTradingDay(TALVOTradingDayRtnField* rsp) override {
        RaiseCallback(this, "OnRspTradingDay", rsp);
    }
};

}  // namespace talvo_py
