// Where and how a front listens. Plain settings, copied into the front at construction.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace talvo::sim {

struct ListenConfig {
    std::string host = "127.0.0.1";  // a numeric address or "localhost"
    std::uint16_t port = 0;          // 0: any free port; the front reports the one it bound
    bool allowNonLoopback = false;   // the simulator serves this machine only unless told
    size_t maxLineBytes = 65536;     // longer received lines are dropped (session survives)
    size_t receivedLogCapacity = 100000;
};

}  // namespace talvo::sim
