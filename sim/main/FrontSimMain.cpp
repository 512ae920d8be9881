// talvo-front-sim: runs the simulated trade front (and, with --md tcp://HOST:PORT, the md
// front publishing the venue's instruments every 500 ms, linked to the trade front so quote
// requests reach its subscribers) until SIGINT or SIGTERM. With --replay FILE the md front
// publishes the capture's market data instead, once both fronts listen, and the venue follows
// its prices. With --control a reader thread takes control commands (repeal, notice, bill) from
// standard input.
// The signals are blocked before any thread starts and taken with sigwait on the main thread,
// so the io thread never sees them.
#include <pthread.h>
#include <signal.h>

#include <cstdio>
#include <iostream>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "sim/app/AccountOptions.h"
#include "sim/app/AccountServiceOptions.h"
#include "sim/app/SimCommandLine.h"
#include "sim/link/VenueLink.h"
#include "sim/md/MdFront.h"
#include "sim/md/MdReplay.h"
#include "sim/net/SimLog.h"
#include "sim/trade/TradeFront.h"

int main(int argc, char** argv) {
    using namespace talvo::sim;
    std::vector<std::string> args(argv + 1, argv + argc);
    SimOptions options;
    std::string error;
    if (!parseSimCommandLine(args, options, error)) {
        std::fprintf(stderr, "talvo-front-sim: %s\n%s", error.c_str(), simUsage());
        return 2;
    }
    if (options.help) {
        std::fputs(simUsage(), stdout);
        return 0;
    }
    setSimLogEnabled(options.verbose);
    // Blocked before the first thread starts (the fronts' constructors may start some), so
    // that only sigwait below takes them.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
    signal(SIGPIPE, SIG_IGN);

    std::unique_ptr<MdFront> md;
    if (options.runMd) {
        linkFronts(options.trade, options.md);  // quote requests reach the md front's sessions
        md = std::make_unique<MdFront>(options.md);
    }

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
        if (!md->udpError().empty()) {
            std::fprintf(stderr, "talvo-front-sim: %s\n", md->udpError().c_str());
            return 1;
        }
        const MdUdpConfig& udp = options.md.udp;
        if (udp.broadcastPort > 0) {
            std::printf("publishing md udpb %s:%d\n", udp.broadcastHost.c_str(), udp.broadcastPort);
        }
        if (udp.groupPort > 0) {
            std::printf("publishing md udpm %s:%d,%s\n", udp.group.c_str(), udp.groupPort,
                        udp.groupInterface.c_str());
        }
        if (const auto& replay = options.md.replay.replay) {
            std::printf("replaying %zu snapshots of %zu instruments (%zu records left out)\n",
                        replay->count(), replay->instruments().size(), replay->skipped());
            if (options.md.replay.startAtFirstSubscription) {
                std::printf("replay begins at the first market-data subscription\n");
                md->startReplayAtFirstSubscription();
            } else {
                md->startReplay();
            }
        }
    }
    std::fflush(stdout);

    // Commands run under controlMutex; once stopping is set none runs on the stopped front.
    std::mutex controlMutex;
    bool stopping = false;
    if (options.control) {
        std::thread([&trade, &controlMutex, &stopping] {
            for (std::string line; std::getline(std::cin, line);) {
                std::lock_guard<std::mutex> lock(controlMutex);
                if (stopping) return;
                std::string reply = runControlCommand(trade, line);
                if (!reply.empty()) std::printf("%s\n", reply.c_str());
                std::fflush(stdout);
            }
        }).detach();
    }

    int received = 0;
    sigwait(&stopSignals, &received);
    {
        std::lock_guard<std::mutex> lock(controlMutex);
        stopping = true;
    }
    md.reset();
    trade.stop();
    return 0;
}
