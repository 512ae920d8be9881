// The md heartbeat and reconnection task (see HeartBeatTh.h).
#include "mdapi/connection/HeartBeatTh.h"

#include <cstring>

#include "mdapi/connection/BufferSend.h"
#include "mdapi/global/TALVOGlobal.h"
#include "mdapi/log/MdLog.h"
#include "public/protocol/MessageCodes.h"
#include "public/threadpool/MutexLock.h"
#include "public/threadpool/ThreadId.h"
#include "talvo/TALVOMdApiEx.h"

namespace TALVOAPI {

void HeartBeatTh::run(void*) {
    MD_LOG(global_, 5, "HeartBeatTh thread [%u] running.\n", static_cast<unsigned>(GetCurThrID()));
    reconnecting_ = false;
    while (!global_->closing()) {
        const bool woken = global_->heartbeatWait.waitFor(waitMicros());
        if (global_->closing()) break;
        if (woken) {
            // A heartbeat answer restarts the silence; a disconnection shortens the wait.
            if (global_->connected.load() != 1) reconnecting_ = true;
            continue;
        }
        if (global_->checkPassed.load() == 0) break;
        beat();
    }
    MD_LOG(global_, 5, "HeartBeatTh thread [%u] exit.\n", static_cast<unsigned>(GetCurThrID()));
}

long HeartBeatTh::waitMicros() const {
    const long ms =
        reconnecting_ ? global_->reconnectIntervalMs.load() : global_->heartbeatIntervalMs.load();
    return ms * 1000;
}

void HeartBeatTh::beat() {
    constexpr auto& kHeartbeat = kHeartbeatLine;
    if (BufferSend(global_, kHeartbeat, sizeof kHeartbeat - 1) == 0) return;
    char address[sizeof(global_->frontAddress)];
    {
        MutexLockGuard lock(global_->instanceMutex);
        std::memcpy(address, global_->frontAddress, sizeof address);
    }
    TALVOZEPHRAMDAPI::TALVOMdSpi* spi = global_->spi.load();
    if (spi == nullptr || global_->closing()) return;
    if (global_->api->Init(address, spi) == 0) {
        reconnecting_ = false;
        MD_LOG(global_, 5, "HeartBeatTh: auto reconnected the md front.\n");
    }
}

}  // namespace TALVOAPI
