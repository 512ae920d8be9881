// md_demo: connects to an md front, logs in and prints every snapshot on one line until the
// given number of seconds has passed, then releases the instance.
// Usage: md_demo [tcp://127.0.0.1:17002] [account] [password] [seconds]
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

#include "talvo/TALVOMdApi.h"

using TALVOZEPHRAMDAPI::TALVOMdApi;
using TALVOZEPHRAMDAPI::TALVOMdSpi;

class PrintingSpi : public TALVOMdSpi {
 public:
  void OnFrontConnected() override { std::printf("connected\n"); }
  void OnFrontDisconnected(int reason) override { std::printf("disconnected: %d\n", reason); }
  void OnRspUserLogin(TALVOUserLoginInfoRtnField* rsp, TALVOErrorRtnField* err) override {
    if (err != nullptr) {
      std::printf("login refused: %d %s\n", err->nErrorID, err->errorMsg);
    } else {
      std::printf("logged in: %s\n", rsp->accountID);
    }
  }
  void OnRtnErrorMsg(TALVOErrorRtnField* err) override {
    std::printf("error: %d %s\n", err->nErrorID, err->errorMsg);
  }
  void OnMarketData(TALVODepthMarketDataField* md) override {
    std::printf("%s %s %s.%03d last=%.4f bid=%.4f/%d ask=%.4f/%d vol=%ld oi=%ld\n", md->exchangeID,
                md->instrumentID, md->UpdateTime, md->UpdateMillisec, md->lastPrice, md->BidPrice1,
                md->BidVolume1, md->AskPrice1, md->AskVolume1, md->Volume, md->openInterest);
    std::fflush(stdout);
  }
};

int main(int argc, char** argv) {
  std::string address = argc > 1 ? argv[1] : "tcp://127.0.0.1:17002";
  const char* account = argc > 2 ? argv[2] : "123";
  const char* password = argc > 3 ? argv[3] : "secret";
  const int seconds = argc > 4 ? std::atoi(argv[4]) : 5;

  PrintingSpi spi;
  TALVOMdApi* api = TALVOMdApi::CreateTALVOMdApi();
  if (api->Init(&address[0], &spi) != 0) {
    std::fprintf(stderr, "md_demo: no md front at %s\n", address.c_str());
    api->Release();
    return 1;
  }
  TALVOUserLoginField login{};
  login.lRequestID = 1;
  std::snprintf(login.accountID, sizeof login.accountID, "%s", account);
  std::snprintf(login.passwd, sizeof login.passwd, "%s", password);
  if (api->ReqUserLogin(&login) != 0) std::fprintf(stderr, "md_demo: login not sent\n");
  std::this_thread::sleep_for(std::chrono::seconds(seconds));
  api->Release();
  return 0;
}
