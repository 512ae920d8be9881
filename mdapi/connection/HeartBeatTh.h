// The md heartbeat task: sends "1000" after 10 s without a heartbeat answer and, once the
// connection is lost, re-runs Init every 3 s until the front is back. Posted once by the first
// successful TCP-mode Init; runs on one pool worker until release or a rejected check.
#pragma once

#include "public/threadpool/CAbstractTask.h"

namespace TALVOAPI {

class TALVOGlobal;

class HeartBeatTh : public CAbstractTask {
  public:
    static constexpr long kHealthyIntervalMs = 10000;
    static constexpr long kReconnectIntervalMs = 3000;

    explicit HeartBeatTh(TALVOGlobal* global) : global_(global) {}
    void run(void* arg) override;

  private:
    // Sends a heartbeat; on failure reconnects through Init. Adjusts the interval.
    void beat();

    TALVOGlobal* global_;
    long intervalMs_ = kHealthyIntervalMs;
};

}  // namespace TALVOAPI
