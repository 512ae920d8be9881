// The md heartbeat and reconnection task (see HeartBeatTh.h).
#include "mdapi/connection/HeartBeatTh.h"

#include <string>

#include "mdapi/connection/BufferSend.h"
#include "mdapi/global/TALVOGlobal.h"
#include "mdapi/log/MdLog.h"
#include "public/protocol/MessageCodes.h"
#include "public/threadpool/ThreadId.h"
#include "talvo/TALVOMdApiEx.h"

namespace TALVOAPI {

// The front link's monitor loop runs on this worker and calls back into sendHeartbeat, reconnect
// and monitorNote; run returns when that loop ends.
void HeartBeatTh::run(void*) { global_->link().monitor(*this); }

int HeartBeatTh::sendHeartbeat() {
    return BufferSend(global_, kHeartbeatLine, sizeof kHeartbeatLine - 1);
}

// No retry once the program's callback is cleared or the instance is closing; the destructor
// clears the callback before stopping the link, so release ends the retries. Otherwise Init runs
// again with the stored front list and the same callback.
int HeartBeatTh::reconnect() {
    TALVOZEPHRAMDAPI::TALVOMdSpi* spi = global_->callback();
    if (spi == nullptr || global_->closing()) return -1;
    std::string address = global_->link().storedList();
    return global_->api()->Init(address.data(), spi);
}

void HeartBeatTh::monitorNote(Note note) {
    switch (note) {
        case Note::kStarted:
            MD_LOG(global_, 5, "HeartBeatTh thread [%u] running.\n",
                   static_cast<unsigned>(GetCurThrID()));
            break;
        case Note::kReconnected:
            MD_LOG(global_, 5, "HeartBeatTh: auto reconnected the md front.\n");
            break;
        case Note::kEnded:
            MD_LOG(global_, 5, "HeartBeatTh thread [%u] exit.\n",
                   static_cast<unsigned>(GetCurThrID()));
            break;
        // A failed heartbeat is not logged here.
        case Note::kHeartbeatFailed:
            break;
    }
}

}  // namespace TALVOAPI
