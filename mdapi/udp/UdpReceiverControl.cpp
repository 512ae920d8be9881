// The UDP receiver's life and the unicast port negotiation (see UdpReceiverControl.h).
#include "mdapi/udp/UdpReceiverControl.h"

#include <cstdio>
#include <mutex>

#include "mdapi/connection/BufferSend.h"
#include "mdapi/global/LocalLines.h"
#include "mdapi/global/TALVOGlobal.h"
#include "mdapi/log/MdLog.h"
#include "mdapi/udp/UdpRecvTh.h"
#include "public/protocol/MessageCodes.h"

namespace TALVOAPI {

int StartSnapshotReceiver(TALVOGlobal* global, int mode, const char* host, int port) {
    std::lock_guard<std::mutex> lock(global->udpMutex);
    delete global->udpReceiver;  // a repeated Init: the earlier receiver ends first
    global->udpReceiver = nullptr;
    auto* receiver = new UdpRecvTh(global, mode);
    const unsigned short p = static_cast<unsigned short>(port);
    if (mode == kModeUdpBroadcast) {
        if (receiver->setRecvAddr(host, p) != 0) {
            MD_LOG(global, 5, "Init: cannot bind UDP %s:%d", host, port);
            delete receiver;
            return -1;
        }
    } else {
        receiver->setMultiAddr(host, p);
    }
    if (receiver->startReceiving() != 0) {
        delete receiver;
        return -1;
    }
    global->udpReceiver = receiver;
    return 0;
}

int AnnounceUdpPort(TALVOGlobal* global) {
    int port = -1;
    {
        std::lock_guard<std::mutex> lock(global->udpMutex);
        if (global->closing()) return -1;
        if (global->udpReceiver == nullptr) {
            global->udpReceiver = new UdpRecvTh(global, kModeUdp);
        }
        global->udpReceiver->stop();  // a receiver still running from an earlier login
        port = global->udpReceiver->getunUsePort();
    }
    if (port < 0) {
        MD_LOG(global, 5, "getunUsePort: no free local UDP port");
        OnApiError(global, -1, "No free local UDP port for market data", -1);
        return -1;
    }
    char line[32];
    const int len = std::snprintf(line, sizeof line, "%d|%d\r\n", md_code::kUdpPort, port);
    return BufferSend(global, line, static_cast<size_t>(len));
}

void StartAnnouncedReceiver(TALVOGlobal* global) {
    std::lock_guard<std::mutex> lock(global->udpMutex);
    UdpRecvTh* receiver = global->udpReceiver;
    if (receiver == nullptr || global->closing() || receiver->receiving()) return;
    receiver->startReceiving();
}

bool HasUdpReceiver(TALVOGlobal* global) {
    std::lock_guard<std::mutex> lock(global->udpMutex);
    return global->udpReceiver != nullptr;
}

void StopUdpReceiver(TALVOGlobal* global) {
    std::lock_guard<std::mutex> lock(global->udpMutex);
    if (global->udpReceiver != nullptr) global->udpReceiver->stop();
}

void DeleteUdpReceiver(TALVOGlobal* global) {
    std::lock_guard<std::mutex> lock(global->udpMutex);
    delete global->udpReceiver;
    global->udpReceiver = nullptr;
}

}  // namespace TALVOAPI
