// TALVOMdAPIEx: the one implementation of TALVOMdApi, plus the combined-instrument
// subscriptions and the front check. Its state (connection, queues, threads, log)
// lives in one TALVOGlobal behind an opaque pointer, created by the constructor
// and destroyed by the destructor. Operations may be called from any thread.
#pragma once

#include "talvo/TALVOApiExport.h"
#include "talvo/TALVOApiStruct.h"
#include "talvo/TALVOMdApi.h"

struct apr_socket_t;  // the front connection's socket

namespace TALVOAPI {
class TALVOGlobal;  // per-instance state of the market-data library
}  // namespace TALVOAPI

namespace TALVOZEPHRAMDAPI {

class TALVO_EXPORT TALVOMdAPIEx : public TALVOMdApi {
  public:
    TALVOMdAPIEx();
    ~TALVOMdAPIEx() override;
    TALVOMdAPIEx(const TALVOMdAPIEx&) = delete;
    TALVOMdAPIEx& operator=(const TALVOMdAPIEx&) = delete;

    int Init(char* frontAddress, TALVOMdSpi* spi) override;
    void Release() override;
    int SubscribeMarketData(char** instrumentIDs, int count, int requestID) override;
    int UnSubscribeMarketData(char** instrumentIDs, int count, int requestID) override;
    int SubscribeForQuoteRsp(char** instrumentIDs, int count, int requestID) override;
    int UnSubscribeForQuoteRsp(char** instrumentIDs, int count, int requestID) override;
    int ReqUserLogin(TALVOUserLoginField* req) override;
    int ReqUserLogout(TALVOUserLogoutField* req) override;
    int ReqTradingDay(TALVOTradingDayField* req) override;

    // Combined instrument "ASP leg1&leg2[&leg3]" (a spread of two legs, a butterfly of three):
    // 0 sent to the front, -1 not sent, -2 not a valid combination (also answered through
    // OnRspSubMarketData / OnRspUnSubMarketData with INVAL_CONTRACT). The front's answer comes
    // through the same callbacks; OnCustomMarketData then carries the combined quotes.
    int SubscribeCustomMktData(char* combined, int requestID);
    int UnSubscribeCustomMktData(char* combined, int requestID);
    // Sends the md front's check-connect request on socket and waits up to 5 s for the
    // front's answer: 0 answered, -1 otherwise. `kind` and `spi` are not used: the request
    // always names the md kind, and the answer goes to the callback object Init stored.
    int CheckConnect(apr_socket_t* socket, const char* kind, TALVOMdSpi* spi);

  private:
    TALVOAPI::TALVOGlobal* global_;  // owned
};

}  // namespace TALVOZEPHRAMDAPI
