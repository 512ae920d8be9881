// The callback thread: serves the instance's front link, which reads the front socket and the
// event queue and hands each line here; every callback of the instance is raised on it, in
// arrival order. Runs on one pool thread for the life of the instance.
#pragma once

#include "public/link/LinkClient.h"
#include "trader/tasks/CRecvTask.h"

namespace TALVOAPI {

class CCallBackTask : public CRecvTask, private LineSink {
  public:
    explicit CCallBackTask(CSessionHandle* session) : CRecvTask(session) {}
    void run(void* arg) override;

    // Splits raw bytes into lines as if they had been queued, keeping an unterminated tail
    // for the next call; `text` is cut in place. For tests and fuzzers of the reassembly.
    void consumeRaw(char* text, size_t length);
    // The next raw bytes start a new connection: a partial line before them goes.
    void startConnection();

  private:
    void frontLine(char* line, size_t length) override { runIn(line, static_cast<int>(length)); }
    void localLine(data_node* node) override;
    void lineDropped(size_t seen, bool fromFront) override;
    void connectionLost(apr_status_t rv, bool current) override;
};

}  // namespace TALVOAPI
