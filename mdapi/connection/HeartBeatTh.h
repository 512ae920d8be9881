// The md heartbeat task: the instance's front link sends "1000" after 10 s without a
// heartbeat answer and, once the connection is lost, re-runs Init every 3 s until the front is
// back; a refused check ends it. Posted once by the first successful TCP-mode Init; runs on
// one pool worker until release.
#pragma once

#include "public/link/LinkClient.h"
#include "public/threadpool/CAbstractTask.h"

namespace TALVOAPI {

class TALVOGlobal;

class HeartBeatTh : public CAbstractTask, private MonitorClient {
  public:
    explicit HeartBeatTh(TALVOGlobal* global) : global_(global) {}
    void run(void* arg) override;

  private:
    int sendHeartbeat() override;
    int reconnect() override;
    void monitorNote(Note note) override;

    TALVOGlobal* global_;
};

}  // namespace TALVOAPI
