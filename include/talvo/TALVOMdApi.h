// The market-data library's interface: TALVOMdApi (obtained from the factory,
// destroyed by Release) and TALVOMdSpi (implemented by the calling program).
// Operations may be called from any thread; each returns at once with 0 (sent or
// answered locally), -1 (nothing sent) or a negative error code (a local check
// refused it; the refusal is also reported through a callback).
//
// What loading and using the library does to the whole process:
// - SIGPIPE: the first library thread to start sets SIGPIPE to ignored, for every thread
//   of the process, and leaves it so. A program that needs SIGPIPE must not use the library.
// - Exceptions: callbacks run on library threads; a C++ exception that leaves a callback
//   ends the program (std::terminate). Catch everything inside callbacks.
// - Standard output: Release prints two lines, "hh:mm:ss.mmm Release the MdApi instance."
//   and "hh:mm:ss.mmm All threads stopped."; a failed multicast join prints
//   "MD: join to <group>:<port> failed".
// - Files, in the working directory: each new instance reads "talvo_api.conf" (keys
//   "localip=" and "loglevel="; a missing file leaves the defaults), and when that file sets
//   a log level above 0 the instance writes "md_api_v15_YYYYMMDD.log" there.
// - APR: the library initialises APR when loaded and terminates it when unloaded.
#pragma once

#include "talvo/TALVOApiExport.h"
#include "talvo/TALVOApiStruct.h"

// Language of every message text: 0 Chinese (GBK), any other value English.
extern TALVO_EXPORT int g_api_lan;

namespace TALVOZEPHRAMDAPI {

// Callbacks of one market-data instance, raised on the library's threads:
// answers and TCP/unicast market data on the dispatch thread, in arrival order;
// in UDP broadcast and multicast modes OnMarketData on the UDP receiver thread;
// OnCustomMarketData on the combined-market-data thread. Different callbacks may
// therefore run at the same time.
// Record pointers are valid only during the call (copy what you keep); an error
// pointer is null when the operation succeeded. A callback must not block and must
// not call Release. Every callback does nothing by default.
class TALVO_EXPORT TALVOMdSpi {
  public:
    virtual void OnFrontConnected() {}
    virtual void OnFrontDisconnected(int nReason) { (void)nReason; }
    virtual void OnRspUserLogin(TALVOUserLoginInfoRtnField* rsp, TALVOErrorRtnField* err) {
        (void)rsp, (void)err;
    }
    virtual void OnRspUserLogout(TALVOUserLogoutInfoRtnField* rsp, TALVOErrorRtnField* err) {
        (void)rsp, (void)err;
    }
    virtual void OnRtnErrorMsg(TALVOErrorRtnField* err) { (void)err; }
    virtual void OnRspSubMarketData(TALVOSpecificInstrumentField* rsp, TALVOErrorRtnField* err) {
        (void)rsp, (void)err;
    }
    virtual void OnRspUnSubMarketData(TALVOSpecificInstrumentField* rsp, TALVOErrorRtnField* err) {
        (void)rsp, (void)err;
    }
    virtual void OnRspSubForQuoteRsp(TALVOSpecificInstrumentField* rsp, TALVOErrorRtnField* err) {
        (void)rsp, (void)err;
    }
    virtual void OnRspUnSubForQuoteRsp(TALVOSpecificInstrumentField* rsp, TALVOErrorRtnField* err) {
        (void)rsp, (void)err;
    }
    virtual void OnMarketData(TALVODepthMarketDataField* data) { (void)data; }
    virtual void OnCustomMarketData(TALVOCustomMarketDataField* data) { (void)data; }
    virtual void OnRtnForQuoteRsp(TALVOQuoteSubscribeRtnField* rtn) { (void)rtn; }
    virtual void OnRspTradingDay(TALVOTradingDayRtnField* rsp) { (void)rsp; }
    // No virtual destructor: the library never deletes the program's callback object.
};

// One market-data instance. Obtain it from CreateTALVOMdApi and end it with
// Release (never delete it).
class TALVO_EXPORT TALVOMdApi {
  public:
    // Connects to the first usable entry of a ";"-separated list of
    // "tcp|udp|udpb|udpm://host:port" fronts and checks it (waits up to 5 s).
    // 0 when set up, -1 otherwise (also for a null argument).
    virtual int Init(char* frontAddress, TALVOMdSpi* spi) = 0;
    // Stops the threads and frees the instance. Must not be called from a callback.
    virtual void Release() = 0;
    // Subscriptions take count instrument IDs (also "*" for everything and the exchange
    // names "DCE", "SHFE", "CFFEX", "CZCE", "INE"); null and empty entries are passed over.
    // Answers come once per instrument through OnRspSubMarketData / OnRspUnSubMarketData
    // (OnRspSubForQuoteRsp / OnRspUnSubForQuoteRsp for quote requests, whose notices arrive
    // through OnRtnForQuoteRsp). Results: 0 sent (or answered locally in the UDP broadcast
    // and multicast modes), -1 nothing sent (also a null array or no usable entry), -31 not
    // logged in. An entry with "|" is refused through OnRtnErrorMsg; the others go on.
    virtual int SubscribeMarketData(char** instrumentIDs, int count, int requestID) = 0;
    virtual int UnSubscribeMarketData(char** instrumentIDs, int count, int requestID) = 0;
    virtual int SubscribeForQuoteRsp(char** instrumentIDs, int count, int requestID) = 0;
    virtual int UnSubscribeForQuoteRsp(char** instrumentIDs, int count, int requestID) = 0;
    virtual int ReqUserLogin(TALVOUserLoginField* req) = 0;
    virtual int ReqUserLogout(TALVOUserLogoutField* req) = 0;
    virtual int ReqTradingDay(TALVOTradingDayField* req) = 0;
    virtual ~TALVOMdApi() {}

    // The library version "v1.0.15.4" (TALVOVersion.h); stores 15 and 4. Needs no instance.
    static const char* GetVersion(int& major, int& minor);
    // A new instance; starts no thread that does work and opens no socket.
    static TALVOMdApi* CreateTALVOMdApi();
};

}  // namespace TALVOZEPHRAMDAPI
