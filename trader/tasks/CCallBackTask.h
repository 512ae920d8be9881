// The consumer of the event queue: reassembles front lines across received
// buffers and dispatches each to its handler. Runs on one pool thread for the
// life of the instance; every callback of the instance is raised on it.
#pragma once

#include "trader/tasks/CRecvTask.h"

namespace TALVOAPI {

class CCallBackTask : public CRecvTask {
  public:
    explicit CCallBackTask(CSessionHandle* session);
    void run(void* arg) override;

    // Splits one raw buffer into lines, keeping an unterminated tail for the
    // next buffer. Exposed for tests of the reassembly.
    void consumeRaw(const char* text, size_t length);

    static constexpr size_t kCarryCap = 1024;

  private:
    void dispatchSingle(data_node* node);

    char carry_[kCarryCap + 1] = {};
    size_t carryLen_ = 0;
    bool discarding_ = false;  // inside a line that overflowed the carry
    char work_[4096] = {};
};

}  // namespace TALVOAPI
