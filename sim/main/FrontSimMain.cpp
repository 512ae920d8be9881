// talvo-front-sim: runs the simulated trade front (and, with --md tcp://HOST:PORT, the md
// front publishing its feed every 500 ms) until SIGINT or SIGTERM.
// The signals are blocked before any thread starts and taken with sigwait on the main thread,
// so the io thread never sees them.
#include <pthread.h>
#include <signal.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "sim/app/SimCommandLine.h"
#include "sim/md/MdFront.h"
#include "sim/net/FrontAddress.h"
#include "sim/net/SimLog.h"
#include "sim/trade/TradeFront.h"

int main(int argc, char** argv) {
    using namespace talvo::sim;
    std::vector<std::string> args(argv + 1, argv + argc);
    SimOptions options;
    std::string error;
    // "--md tcp://HOST:PORT" is taken here; the rest goes to the common command line.
    std::unique_ptr<MdFront> md;
    for (size_t i = 0; i < args.size(); ++i) {
        if (args[i] != "--md") continue;
        auto address = i + 1 < args.size() ? parseFrontAddress(args[i + 1]) : std::nullopt;
        if (!address || !isLoopbackHost(address->host)) {
            std::fprintf(stderr, "talvo-front-sim: --md wants tcp://LOOPBACK-HOST:PORT\n");
            return 2;
        }
        MdFrontConfig mdConfig;
        mdConfig.listen.host = address->host;
        mdConfig.listen.port = address->port;
        mdConfig.feed.period = std::chrono::milliseconds(500);
        md = std::make_unique<MdFront>(mdConfig);
        args.erase(args.begin() + static_cast<long>(i), args.begin() + static_cast<long>(i) + 2);
        break;
    }
    if (!parseSimCommandLine(args, options, error)) {
        std::fprintf(stderr, "talvo-front-sim: %s\n%s", error.c_str(), simUsage());
        return 2;
    }
    if (options.help) {
        std::fputs(simUsage(), stdout);
        return 0;
    }
    setSimLogEnabled(options.verbose);

    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
    signal(SIGPIPE, SIG_IGN);

    TradeFront trade(options.trade);
    if (trade.start() != 0) {
        std::fprintf(stderr, "talvo-front-sim: %s\n", trade.lastError().c_str());
        return 1;
    }
    std::printf("listening trade %s\n", trade.url().c_str());
    if (md) {
        if (md->start() != 0) {
            std::fprintf(stderr, "talvo-front-sim: %s\n", md->lastError().c_str());
            return 1;
        }
        std::printf("listening md %s\n", md->url().c_str());
    }
    std::fflush(stdout);

    int received = 0;
    sigwait(&stopSignals, &received);
    md.reset();
    trade.stop();
    return 0;
}
