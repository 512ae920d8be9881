#include "trader/tasks/CRecvTask.h"

#include <cstdio>
#include <mutex>

#include "public/protocol/MessageCodes.h"
#include "trader/session/CSessionHandle.h"

namespace TALVOAPI {

CRecvTask::CRecvTask(CSessionHandle* session) : session_(session) {}

void CRecvTask::run(void*) { receive(); }

bool CRecvTask::receive() {
    CSessionHandle& s = *session_;
    {
        // Init hands a new connection over by raising the generation.
        std::lock_guard<std::mutex> guard(s.socketMutex);
        link_.adopt(s.socket.load(), s.recvGeneration.load(std::memory_order_acquire),
                    s.recvSocket);
    }
    apr_status_t lostRv = APR_SUCCESS;
    FrontReader::Pass pass = link_.receive(
        [this](char* line, size_t len) { runIn(line, static_cast<int>(len)); },
        [this](size_t seen) {
            session_->TD_LOG(6, "CRecvTask: line of more than %u bytes dropped (%zu seen)",
                             static_cast<unsigned>(LineReader::kMaxLine), seen);
        },
        &lostRv);
    if (pass == FrontReader::Pass::Lost) connectionLost(lostRv);
    return pass == FrontReader::Pass::Read;
}

void CRecvTask::connectionLost(apr_status_t rv) {
    CSessionHandle& s = *session_;
    s.TD_LOG(5, "CRecvTask: error recv rv=%d", rv);
    bool current = false;
    {
        std::lock_guard<std::mutex> guard(s.socketMutex);
        current = link_.release(s.socket.load(), s.recvGeneration.load(std::memory_order_acquire),
                                s.recvSocket);
    }
    // Only the loss of the current connection is reported; a replaced one is not.
    // The login ends with the connection; cleared before the program hears of the loss.
    if (!current || s.isStopping()) return;
    s.loginCount = 0;
    s.connectState = kNotConnected;
    data_node* lost = CSessionHandle::getNewDataObj();
    int len = std::snprintf(lost->buffer, sizeof lost->buffer, "%d|%d\r\n",
                            trade_code::kDisconnected, 4097);
    lost->length = static_cast<unsigned long>(len);
    s.push(lost);     // after the local lines produced before it
    s.signalCheck();  // a version check waiting on this connection fails at once
}

void CRecvTask::retire() {
    CSessionHandle& s = *session_;
    std::lock_guard<std::mutex> guard(s.socketMutex);
    link_.release(s.socket.load(), s.recvGeneration.load(std::memory_order_acquire), s.recvSocket);
}

}  // namespace TALVOAPI
