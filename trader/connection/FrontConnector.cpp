#include "trader/connection/FrontConnector.h"

#include <cstdint>
#include <cstdio>

#include "public/link/FrontAddress.h"
#include "public/link/FrontLink.h"
#include "public/protocol/MessageCodes.h"
#include "public/rate_control/CAddrConf.h"
#include "public/threadpool/ThreadId.h"
#include "trader/TraderVersion.h"
#include "trader/connection/SendOrder.h"
#include "trader/session/CSessionHandle.h"

extern int g_api_lan;

namespace TALVOAPI {

namespace {

unsigned threadId() { return static_cast<unsigned>(GetCurThrID()); }

// One Init of the trader: "tcp" entries only; the version check 1002.
class TraderConnect final : public ConnectClient {
  public:
    TraderConnect(CSessionHandle& session, TALVOZEPHRAAPI::TALVOTraderSpi* spi)
        : session_(session), spi_(spi) {}

    Use classify(const FrontAddress& address) override {
        return address.scheme == "tcp" && address.hasHost ? Use::kConnect : Use::kSkip;
    }
    int startLocal(const FrontAddress&) override { return -1; }

    void connected(const FrontAddress& address) override {
        apr_socket_t* s = session_.link().currentSocket();
        apr_sockaddr_t* local = nullptr;
        char* localIp = nullptr;
        if (apr_socket_addr_get(&local, APR_LOCAL, s) == APR_SUCCESS) {
            apr_sockaddr_ip_get(&localIp, local);
        }
        session_.TD_LOG(5, "Init: [%u] td connect success: %p %s:%d, local=%s:%d", threadId(),
                        static_cast<void*>(s), address.host.c_str(), address.port,
                        localIp ? localIp : "", local ? static_cast<int>(local->port) : 0);
        session_.addr().getIP(s);
        TALVOZEPHRAAPI::TALVOTraderSpi* previous = session_.setCallback(spi_);
        if (previous == nullptr) session_.startTasks();
    }

    // Sends the version check on the current socket and waits for its answer, which the
    // callback thread judges.
    bool check() override {
        char line[1024] = {};
        // Not a layout: the version, language and kind are the library's own, not a record's.
        int len = std::snprintf(line, sizeof line, "%d|%d.%d.%d|%d|%s|%d|%d\r\n",
                                trade_code::kVersionCheck, kTraderApiMajor, kTraderApiMajor,
                                kTraderApiMinor, g_api_lan, "cpp",
                                static_cast<int>(session_.sessionID()), 0);
        FrontLink& link = session_.link();
        if (!link.sendCheck(link.currentSocket(), line, static_cast<size_t>(len), 1945)) {
            return false;
        }
        session_.TD_LOG(5, "CheckConnect[%u]: send data: %d %s", threadId(), len, line + 5);
        if (!link.awaitCheck()) {
            if (!link.stopping()) session_.TD_LOG(5, "CheckConnect[%u]: timeout", threadId());
            return false;
        }
        // Woken by the answer (a passing one makes the link connected) or by the loss of the
        // connection (which makes it not connected).
        return session_.checkResult() == 0 && link.connected();
    }

    void alreadyConnected() override {
        session_.TD_LOG(5, "CheckConnect: m_connectStatus is EN_CONNECT, thrid=[%u]", threadId());
    }
    void entryFailed() override { ignoreSigpipe(563); }

  private:
    CSessionHandle& session_;
    TALVOZEPHRAAPI::TALVOTraderSpi* spi_;
};

}  // namespace

int TraderInit(CSessionHandle& session, const char* addresses,
               TALVOZEPHRAAPI::TALVOTraderSpi* spi) {
    session.TD_LOG(4, "TradeInit: front=%s, spi=%d, thrid=%u", addresses ? addresses : "",
                   static_cast<int>(reinterpret_cast<intptr_t>(spi)), threadId());
    if (spi == nullptr) return -1;  // callbacks are the only way results arrive
    TraderConnect connect(session, spi);
    return session.link().connectFirst(addresses, connect);
}

}  // namespace TALVOAPI
