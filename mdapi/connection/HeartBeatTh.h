// The md heartbeat task: sends "1000" after 10 s without a heartbeat answer and, once the
// connection is lost, re-runs Init every 3 s until the front is back (the instance's
// heartbeatIntervalMs and reconnectIntervalMs). Posted once by the first
// successful TCP-mode Init; runs on one pool worker until release or a rejected check.
#pragma once

#include "public/threadpool/CAbstractTask.h"

namespace TALVOAPI {

class TALVOGlobal;

class HeartBeatTh : public CAbstractTask {
  public:
    explicit HeartBeatTh(TALVOGlobal* global) : global_(global) {}
    void run(void* arg) override;

  private:
    // Sends a heartbeat; on failure reconnects through Init. Adjusts the interval.
    void beat();
    // The current wait: the instance's heartbeat or reconnection interval (µs).
    long waitMicros() const;

    TALVOGlobal* global_;
    bool reconnecting_ = false;  // the shorter reconnection interval applies
};

}  // namespace TALVOAPI
