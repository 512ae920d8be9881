// The command-line options of talvo-front-sim that shape its accounts and reference data:
// starting balance, per-instrument rates, the exchange-status schedule and the status
// control command read from standard input. Pure parsing, any thread.
#pragma once

#include <optional>
#include <string>

#include "sim/trade/TradeFrontConfig.h"

namespace talvo::sim {

// True for an option this file parses (each takes one value).
bool isAccountOption(const std::string& arg);
// Applies `arg value` to the trade front's settings; false with a one-line reason.
bool parseAccountOption(const std::string& arg, const std::string& value, TradeFrontConfig& trade,
                        std::string& error);
// A control command "status EXCHANGE STATUS [INSTRUMENT]"; nullopt for anything else.
std::optional<SimStatusChange> parseStatusCommand(const std::string& line);

}  // namespace talvo::sim
