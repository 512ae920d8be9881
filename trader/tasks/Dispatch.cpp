// The dispatcher: one line, one handler, chosen by the line's message code. The cases are
// generated from the trade front's rows of the message table: every row the library receives
// names its CRecvTask handler there. Runs on the callback thread only.
#include <cstdlib>

#include "public/protocol/MessageCodes.h"
#include "trader/session/CSessionHandle.h"
#include "trader/tasks/CRecvTask.h"

namespace TALVOAPI {

// A received (or locally generated) row becomes a case; a row the library only sends, none.
#define TALVO_DISPATCH_In(name, handler) \
    case trade_code::k##name:            \
        handler(line, length);           \
        break;
#define TALVO_DISPATCH_Both TALVO_DISPATCH_In
#define TALVO_DISPATCH_Local TALVO_DISPATCH_In
#define TALVO_DISPATCH_Out(name, handler)
#define TALVO_DISPATCH_ROW(name, code, dir, handler, text) TALVO_DISPATCH_##dir(name, handler)

void CRecvTask::runIn(char* line, int length) {
    spi_ = session_->callback();
    if (spi_ == nullptr || line == nullptr) return;  // no Init yet, or being released
    switch (std::atoi(line)) {
        TALVO_TRADE_MESSAGES(TALVO_DISPATCH_ROW)
        default:
            break;  // codes outside the protocol are ignored
    }
}

}  // namespace TALVOAPI
