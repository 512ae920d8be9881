// The venue's configuration texts for talvo-front-sim: "--account ID:PASSWORD", the accounts
// file of --config and the instruments file of --instruments. Pure parsing, any thread.
// Errors name the file and line but never repeat a password.
//
// Accounts file: one "account ID PASSWORD" per line (ID of at most 12 characters, padded
// with '0' to 12; password of 1 to 40 characters without blanks).
// Instruments file: one "EXCHANGE INSTRUMENT TICK" per line (e.g. "CFFEX IF2612 0.2").
// In both, blank lines and lines starting with '#' are skipped.
#pragma once

#include <string>
#include <vector>

#include "sim/trade/VenueConfig.h"

namespace talvo::sim {

bool parseAccountOption(const std::string& text, SimAccount& out, std::string& error);

bool parseAccountsText(const std::string& text, const std::string& name,
                       std::vector<SimAccount>& out, std::string& error);
bool parseInstrumentsText(const std::string& text, const std::string& name,
                          std::vector<SimInstrument>& out, std::string& error);

// Read the whole file, then parse it as above; false with a reason when it cannot be read.
bool readAccountsFile(const std::string& path, std::vector<SimAccount>& out, std::string& error);
bool readInstrumentsFile(const std::string& path, std::vector<SimInstrument>& out,
                         std::string& error);

}  // namespace talvo::sim
