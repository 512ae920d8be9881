// Message codes the simulated trade front handles, by name.
#pragma once

namespace talvo::sim::trade_code {

constexpr int kHeartbeat = 1000;
constexpr int kVersionCheck = 1002;
constexpr int kSessionEnd = 1009;

}  // namespace talvo::sim::trade_code
