// TALVOMdAPIEx::Init: the md library's part of its front link's Init. TCP and UDP-unicast
// entries connect to a front and check it; broadcast and multicast entries start the UDP
// receiver with the local answers; any other scheme ends the search. Runs under the instance
// mutex, on a program thread or the heartbeat task.
#include <apr_network_io.h>
#include <sched.h>

#include <cstring>
#include <string>

#include "mdapi/connection/HeartBeatTh.h"
#include "mdapi/custom/CustomMdHooks.h"
#include "mdapi/global/LocalLines.h"
#include "mdapi/global/TALVOGlobal.h"
#include "mdapi/log/MdLog.h"
#include "mdapi/processing/DataProcThread.h"
#include "mdapi/udp/UdpReceiverControl.h"
#include "public/link/FrontAddress.h"
#include "public/protocol/MessageCodes.h"
#include "public/threadpool/ThreadId.h"
#include "public/threadpool/ThreadPool.h"
#include "talvo/TALVOMdApiEx.h"

namespace TALVOZEPHRAMDAPI {

using namespace TALVOAPI;

namespace {

void post(TALVOGlobal* g, CAbstractTask* task) {
    if (g->threadPool().post_job(task, 0) != 0) delete task;  // the pool logged the full ring
}

// "udpm": the group must lie between "224.0.0.1" and "239.255.255.255", compared as strings.
bool multicastGroupInRange(const std::string& group) {
    return std::strcmp(group.c_str(), "224.0.0.1") >= 0 &&
           std::strcmp(group.c_str(), "239.255.255.255") <= 0;
}

class MdConnect final : public ConnectClient {
  public:
    MdConnect(TALVOGlobal* g, TALVOMdAPIEx* api, TALVOMdSpi* spi) : g_(g), api_(api), spi_(spi) {}

    Use classify(const FrontAddress& address) override {
        if (!address.hasHost || address.port == 0) return Use::kSkip;
        if (address.SchemeIs("tcp") || address.SchemeIs("udp")) {
            g_->setMode(address.SchemeIs("tcp") ? kModeTcp : kModeUdp);
            return Use::kConnect;
        }
        if (address.SchemeIs("udpb") || address.SchemeIs("udpm")) return Use::kLocal;
        return Use::kStop;
    }

    // The broadcast and multicast modes: the receiver runs before the local check answer makes
    // the dispatch task raise OnFrontConnected. -1 when the receiver cannot be set up.
    int startLocal(const FrontAddress& address) override {
        std::string group = address.host;
        if (address.SchemeIs("udpb")) {
            g_->setMode(kModeUdpBroadcast);
        } else {
            g_->setMode(kModeUdpMulticast);
            // The local interface follows a comma, after the group or after the port.
            std::string local;
            const size_t comma = group.find(',');
            if (comma != std::string::npos) {
                local = group.substr(comma + 1);
                group.resize(comma);
            } else if (address.portText.find(',') != std::string::npos) {
                local = address.portText.substr(address.portText.find(',') + 1);
            }
            if (!local.empty()) {
                g_->setLocalIP(local.data(), local.size());
            }
            if (!multicastGroupInRange(group)) {
                OnApiError(g_, -5, "Invalid multicast ip address", -1);
                return -1;
            }
        }
        if (StartSnapshotReceiver(g_, g_->mode(), group.c_str(), address.port) != 0) {
            return -1;
        }
        adopt();
        QueueLocalLine(g_, "%d|%p|%s|%d|%d|%s|%d|%s|%d|\r\n", md_code::kCheckConnect,
                       static_cast<void*>(api_), "MD", 13, 15, "", g_->mode(), "", 0);
        return 0;
    }

    void connected(const FrontAddress& address) override {
        storeLocalAddress(address);
        adopt();
        if (g_->claimHeartbeatTask()) {
            post(g_, new HeartBeatTh(g_));
        }
        StartCustomProcessor(g_);
        sched_yield();
    }

    // A front that refuses the check, never answers it or closes during it: the next.
    bool check() override {
        return api_->CheckConnect(g_->link().currentSocket(), "MD", spi_) == 0 &&
               !g_->link().checkRefused() && g_->isConnected();
    }
    void alreadyConnected() override {}
    void entryFailed() override {}

  private:
    // Makes `spi` current and starts the dispatch task once.
    void adopt() {
        g_->setApi(api_);
        g_->setCallback(spi_);
        if (g_->claimDispatchTask()) {
            g_->link().loadSpin();  // before the dispatch task, which reads it once
            g_->link().loadCapture();
            post(g_, new DataProcThread(g_));
        }
    }

    void storeLocalAddress(const FrontAddress& address) {
        apr_socket_t* socket = g_->link().currentSocket();
        apr_sockaddr_t* local = nullptr;
        char* ip = nullptr;
        apr_port_t localPort = 0;
        if (apr_socket_addr_get(&local, APR_LOCAL, socket) == APR_SUCCESS &&
            apr_sockaddr_ip_get(&ip, local) == APR_SUCCESS && ip != nullptr) {
            g_->setLocalIP(ip, std::strlen(ip));
            localPort = local->port;
        }
        MD_LOG(g_, 5, "Init: [%u] md connect success: %p %s:%d, local=%s:%d",
               static_cast<unsigned>(GetCurThrID()), static_cast<void*>(socket),
               address.host.c_str(), address.port, g_->localIP(), static_cast<int>(localPort));
    }

    TALVOGlobal* g_;
    TALVOMdAPIEx* api_;
    TALVOMdSpi* spi_;
};

}  // namespace

int TALVOMdAPIEx::Init(char* frontAddress, TALVOMdSpi* spi) {
    if (frontAddress == nullptr || spi == nullptr) return -1;
    MdConnect connect(global_, this, spi);
    return global_->link().connectFirst(frontAddress, connect);
}

}  // namespace TALVOZEPHRAMDAPI
