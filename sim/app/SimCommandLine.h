// The command line of talvo-front-sim: which fronts to run where, and the answers to give.
// Pure parsing, any thread; the program (sim/main) acts on the result.
#pragma once

#include <string>
#include <vector>

#include "sim/md/MdFrontConfig.h"
#include "sim/trade/TradeFrontConfig.h"

namespace talvo::sim {

struct SimOptions {
    TradeFrontConfig trade;  // listen address defaults to tcp://127.0.0.1:17001
    bool runMd = false;      // --md given: also run the md front (feed every 500 ms)
    MdFrontConfig md;        // --replay FILE: md.replay holds the file's snapshots
    std::string replayPath;
    std::string replayStart;  // --replay-start: "subscribe" or "now"; empty: the default
    bool help = false;
    bool verbose = false;
    bool control = false;  // --control: read control commands from standard input
};

constexpr unsigned short kDefaultTradePort = 17001;

// args excludes the program name. False with a one-line reason on a bad command line.
bool parseSimCommandLine(const std::vector<std::string>& args, SimOptions& options,
                         std::string& error);
const char* simUsage();

}  // namespace talvo::sim
