// The callback thread: waits on the front socket and on the event queue at once,
// dispatches front lines as it reads them and the library's own lines as they
// were queued. Runs on one pool thread for the life of the instance; every
// callback of the instance is raised on it.
#pragma once

#include "trader/tasks/CRecvTask.h"

namespace TALVOAPI {

class CCallBackTask : public CRecvTask {
  public:
    explicit CCallBackTask(CSessionHandle* session);
    void run(void* arg) override;

    // Splits one raw buffer into lines, keeping an unterminated tail for the
    // next buffer; `text` is cut in place. Exposed for tests of the reassembly.
    void consumeRaw(char* text, size_t length);
    // The first bytes of a new connection follow: the old connection's partial line goes.
    void startConnection() { reader_.reset(); }

  private:
    void dispatchSingle(data_node* node);
    void dispatchQueued();
};

}  // namespace TALVOAPI
