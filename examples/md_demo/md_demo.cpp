// md_demo: connects to an md front, logs in, subscribes to the given instruments or exchanges
// ("*" for everything) and prints every snapshot on one line until the given number of
// seconds has passed, then releases the instance. The address chooses the mode: tcp://HOST:PORT
// (everything over TCP), udp://HOST:PORT (market data to a UDP port announced after login),
// udpb://ADDRESS:PORT (broadcast snapshots, no front), udpm://GROUP:PORT[,INTERFACE] (multicast).
// Usage: md_demo [tcp://127.0.0.1:17002] [account] [password] [seconds] [IF2612,DCE,...]
// An entry "ASP a&b" (a spread) or "ASP a&b&c" (a butterfly) subscribes a combined instrument,
// whose quotes the library computes from its legs' and prints as "combined ...".
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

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
            loggedIn = true;
        }
    }
    void OnRspSubMarketData(TALVOSpecificInstrumentField* rsp, TALVOErrorRtnField* err) override {
        if (err != nullptr) {
            std::printf("not subscribed: %s %d %s\n", rsp->instrumentID, err->nErrorID,
                        err->errorMsg);
        } else {
            std::printf("subscribed: %s %s\n", rsp->instrumentID, rsp->exchangeID);
        }
    }
    void OnRtnErrorMsg(TALVOErrorRtnField* err) override {
        std::printf("error: %d %s\n", err->nErrorID, err->errorMsg);
    }
    void OnMarketData(TALVODepthMarketDataField* md) override {
        std::printf("%s %s %s.%03d last=%.4f bid=%.4f/%d ask=%.4f/%d vol=%ld oi=%ld\n",
                    md->exchangeID, md->instrumentID, md->UpdateTime, md->UpdateMillisec,
                    md->lastPrice, md->BidPrice1, md->BidVolume1, md->AskPrice1, md->AskVolume1,
                    md->Volume, md->openInterest);
        std::fflush(stdout);
    }

    void OnCustomMarketData(TALVOCustomMarketDataField* md) override {
        std::printf("combined %s last=%.4f bid=%.4f/%d ask=%.4f/%d\n", md->instrumentID,
                    md->lastPrice, md->bidPrice, md->bidVolume, md->askPrice, md->askVolume);
        std::fflush(stdout);
    }

    std::atomic<bool> loggedIn{false};
};

// What the address's scheme means for the library; null for a scheme it does not know.
const char* modeOf(const std::string& address) {
    const std::string scheme = address.substr(0, address.find("://"));
    if (scheme == "tcp") return "tcp: requests, answers and market data over TCP";
    if (scheme == "udp") return "udp: requests over TCP, market data to a negotiated UDP port";
    if (scheme == "udpb") return "udpb: broadcast snapshots, answers made locally";
    if (scheme == "udpm") return "udpm: multicast snapshots, answers made locally";
    return nullptr;
}

int main(int argc, char** argv) {
    std::string address = argc > 1 ? argv[1] : "tcp://127.0.0.1:17002";
    const char* mode = modeOf(address);
    if (mode == nullptr) {
        std::fprintf(stderr,
                     "md_demo: the address starts with tcp://, udp://, udpb:// or udpm://\n");
        return 2;
    }
    std::printf("mode %s\n", mode);
    const char* account = argc > 2 ? argv[2] : "123";
    const char* password = argc > 3 ? argv[3] : "secret";
    const int seconds = argc > 4 ? std::atoi(argv[4]) : 5;
    const std::string wanted = argc > 5 ? argv[5] : "*";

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
    for (int i = 0; i < 300 && !spi.loggedIn; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }

    // The front sends only what was subscribed: split the list at ",".
    std::vector<std::string> names;
    for (size_t start = 0; start <= wanted.size();) {
        const size_t comma = std::min(wanted.find(',', start), wanted.size());
        names.push_back(wanted.substr(start, comma - start));
        start = comma + 1;
    }
    std::vector<char*> ids;
    for (std::string& name : names) ids.push_back(&name[0]);
    if (api->SubscribeMarketData(ids.data(), static_cast<int>(ids.size()), 2) != 0) {
        std::fprintf(stderr, "md_demo: subscription not sent\n");
    }
    std::this_thread::sleep_for(std::chrono::seconds(seconds));
    api->Release();
    return 0;
}
