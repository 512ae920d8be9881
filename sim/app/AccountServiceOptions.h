// The account-service texts of talvo-front-sim: "--bank ACCOUNT:BANKID:BANKACCOUNT:PASSWORD
// [:CURRENCY]", the bank file of --banks (one "bank ACCOUNT BANKID BANKACCOUNT PASSWORD
// [CURRENCY]" per line, blank lines and '#' lines skipped) and the control commands read from
// standard input with --control. Parsing never repeats a bank password in an error.
// Any thread; runControlCommand acts on a running front (its calls are thread-safe).
#pragma once

#include <string>
#include <vector>

#include "sim/trade/AccountServiceConfig.h"

namespace talvo::sim {

class TradeFront;

bool parseBankOption(const std::string& text, SimBankLink& out, std::string& error);
bool readBanksFile(const std::string& path, std::vector<SimBankLink>& out, std::string& error);
bool parseBanksText(const std::string& text, const std::string& name, std::vector<SimBankLink>& out,
                    std::string& error);

// One control command; returns the reply line to print.
//   repeal SERIAL               the bank takes back a futures-to-bank transfer (1067)
//   notice TYPE TITLE MESSAGE   a trading notice to every logged-in session (1060); TITLE is
//                               one word, MESSAGE the rest of the line
//   bill TEXT                   the settlement bill of every account from now on
std::string runControlCommand(TradeFront& front, const std::string& line);

}  // namespace talvo::sim
