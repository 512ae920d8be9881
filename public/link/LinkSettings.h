// How one library's front link behaves: its fixed rules and its timings. The timings default
// to the values the fronts expect; tests shorten them through the libraries' test access.
#pragma once

#include <atomic>
#include <cstddef>

namespace TALVOAPI {

struct LinkRules {
    const char* tag = "";         // names the library in socket failure lines: "td", "md"
    int receiveBuffer = 1048576;  // SO_RCVBUF of a front connection, bytes
    // Written once connected, to prove the connection usable (may be empty: a zero-byte write).
    const char* probe = "";
    size_t probeLength = 0;
    // The heartbeat goes out after this many quiet heartbeat waits in a row.
    int silentPeriods = 1;
    // A refused check ends the monitor (no heartbeat, no reconnection, ever) instead of only
    // pausing it until a check passes again.
    bool monitorEndsOnRefusedCheck = false;
    // Init on a link that is still connected checks it again (instead of returning at once).
    bool recheckWhenConnected = false;
};

// Microseconds. Atomic: a test may change them while the link's threads run.
struct LinkTimings {
    std::atomic<long> checkWait{5000000};       // for the check answer
    std::atomic<long> heartbeatWait{10000000};  // one quiet period of the monitor
    std::atomic<long> reconnectWait{3000000};   // between reconnections
    std::atomic<long> queueWait{15000};         // the callback thread's longest sleep
};

}  // namespace TALVOAPI
