// Keeps the front connection alive and restores it: the instance's front link sends a
// heartbeat after three silent waits and, when a send fails, reconnects through Init every
// few seconds until it succeeds or the instance is released. Runs on one pool thread.
#pragma once

#include "public/link/LinkClient.h"
#include "public/threadpool/CAbstractTask.h"

namespace TALVOAPI {

class CSessionHandle;

class CMonitorTask : public CAbstractTask, private MonitorClient {
  public:
    explicit CMonitorTask(CSessionHandle* session) : session_(session) {}
    void run(void* arg) override;

    // 0 when the heartbeat counts as sent, -1 when sending failed.
    int HeartBeat(const char* line, int length);

    static constexpr int kSilentPeriods = 3;

  private:
    int sendHeartbeat() override;
    int reconnect() override;
    void monitorNote(Note note) override;

    CSessionHandle* session_;
};

}  // namespace TALVOAPI
