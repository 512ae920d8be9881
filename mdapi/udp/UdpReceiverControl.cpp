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

// The new receiver is stored only after it has bound and its thread has started. On any failure it
// is deleted and the slot stays null, so HasUdpReceiver then reports false and a port answer is
// ignored.
int StartSnapshotReceiver(TALVOGlobal* global, int mode, const char* host, int port) {
    std::lock_guard<std::mutex> lock(global->udpReceiver().mutex);
    delete global->udpReceiver().receiver;  // a repeated Init: the earlier receiver ends first
    global->udpReceiver().receiver = nullptr;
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
    global->udpReceiver().receiver = receiver;
    return 0;
}

int AnnounceUdpPort(TALVOGlobal* global) {
    int port = -1;
    {
        std::lock_guard<std::mutex> lock(global->udpReceiver().mutex);
        // This is checked under the receiver mutex, so no receiver is made or rebound once the
        // instance is seen closing.
        if (global->closing()) return -1;
        if (global->udpReceiver().receiver == nullptr) {
            global->udpReceiver().receiver = new UdpRecvTh(global, kModeUdp);
        }
        // getunUsePort replaces the socket through newSocket. The thread must therefore be joined
        // first, or it would still be receiving on the socket being deleted.
        global->udpReceiver().receiver->stop();  // a receiver still running from an earlier login
        port = global->udpReceiver().receiver->getunUsePort();
    }
    if (port < 0) {
        MD_LOG(global, 5, "getunUsePort: no free local UDP port");
        OnApiError(global, -1, "No free local UDP port for market data", -1);
        return -1;
    }
    // For example, port 10900 gives "1014|10900\r\n": 12 bytes, well inside 32, and len 12 is sent
    // without the terminating zero.
    char line[32];
    const int len = std::snprintf(line, sizeof line, "%d|%d\r\n", md_code::kUdpPort, port);
    return BufferSend(global, line, static_cast<size_t>(len));
}

void StartAnnouncedReceiver(TALVOGlobal* global) {
    std::lock_guard<std::mutex> lock(global->udpReceiver().mutex);
    UdpRecvTh* receiver = global->udpReceiver().receiver;
    // The receiving() test makes a repeated acceptance start nothing. The closing test keeps a
    // thread from starting while Release is under way.
    if (receiver == nullptr || global->closing() || receiver->receiving()) return;
    receiver->startReceiving();
}

bool HasUdpReceiver(TALVOGlobal* global) {
    std::lock_guard<std::mutex> lock(global->udpReceiver().mutex);
    return global->udpReceiver().receiver != nullptr;
}

// stop() also closes the socket, so a later AnnounceUdpPort binds a fresh one through
// getunUsePort.
void StopUdpReceiver(TALVOGlobal* global) {
    std::lock_guard<std::mutex> lock(global->udpReceiver().mutex);
    if (global->udpReceiver().receiver != nullptr) global->udpReceiver().receiver->stop();
}

// The destructor stops and joins the thread before the socket goes, and deleting a null receiver
// does nothing.
void DeleteUdpReceiver(TALVOGlobal* global) {
    std::lock_guard<std::mutex> lock(global->udpReceiver().mutex);
    delete global->udpReceiver().receiver;
    global->udpReceiver().receiver = nullptr;
}

}  // namespace TALVOAPI
