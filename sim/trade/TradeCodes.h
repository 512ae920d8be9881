// Message codes the simulated trade front handles, by name.
#pragma once

namespace talvo::sim::trade_code {

// Codes from 1000 up are requests and their answers; the two-digit codes are returns.
constexpr int kHeartbeat = 1000;
constexpr int kVersionCheck = 1002;
constexpr int kSessionEnd = 1009;
constexpr int kTradingDay = 1003;
constexpr int kLogin = 1051;
constexpr int kLogout = 1052;
constexpr int kInsertOrder = 1021;
constexpr int kCancelOrder = 1022;
// Answers to 1021 and 1022.
constexpr int kInsertAnswer = 1023;
constexpr int kCancelAnswer = 1024;
constexpr int kCancelAll = 1222;
// Returns for an order, a trade, a cancellation and a failed cancellation.
constexpr int kOrderReturn = 25;
constexpr int kMatchReturn = 26;
constexpr int kCanceledReturn = 27;
constexpr int kErrCancelReturn = 29;

}  // namespace talvo::sim::trade_code
