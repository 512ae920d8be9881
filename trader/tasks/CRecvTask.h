// The dispatcher with every message handler of the trader library: runIn() picks the
// handler of a line by its code; the handler decodes it and raises the callback. Lines come
// from the front link on the callback thread (CCallBackTask derives from this class and
// serves the link), so runIn() and the handlers run on that thread only.
#pragma once

#include "public/protocol/MessageCodes.h"
#include "public/threadpool/CAbstractTask.h"

namespace TALVOZEPHRAAPI {
class TALVOTraderSpi;
}

namespace TALVOAPI {

class CSessionHandle;

class CRecvTask : public CAbstractTask {
  public:
    explicit CRecvTask(CSessionHandle* session) : session_(session) {}
    ~CRecvTask() override = default;

    // Dispatches one line (NUL-terminated, without "\r\n") to its handler.
    void runIn(char* line, int length);

  protected:
    CSessionHandle* session_;
    TALVOZEPHRAAPI::TALVOTraderSpi* spi_ = nullptr;  // callback object of the current dispatch

  public:
    // The handlers, one per received code, each named in the message table's row:
    // void RtnOrder(char* line, int len); ... (Out rows name none).
#define TALVO_HANDLER_DECL_In(handler) void handler(char* line, int len);
#define TALVO_HANDLER_DECL_Both TALVO_HANDLER_DECL_In
#define TALVO_HANDLER_DECL_Local TALVO_HANDLER_DECL_In
#define TALVO_HANDLER_DECL_Out(handler)
#define TALVO_HANDLER_DECL(name, code, dir, handler, text) TALVO_HANDLER_DECL_##dir(handler)
    TALVO_TRADE_MESSAGES(TALVO_HANDLER_DECL)
#undef TALVO_HANDLER_DECL
#undef TALVO_HANDLER_DECL_In
#undef TALVO_HANDLER_DECL_Both
#undef TALVO_HANDLER_DECL_Local
#undef TALVO_HANDLER_DECL_Out
};

}  // namespace TALVOAPI
