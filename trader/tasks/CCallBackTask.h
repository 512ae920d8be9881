// The consumer of the event queue: reassembles front lines across received
// buffers and dispatches each to its handler. Runs on one pool thread for the
// life of the instance; every callback of the instance is raised on it.
#pragma once

#include "public/link/LineReader.h"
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

    LineReader reader_;
};

}  // namespace TALVOAPI
