// Settings of the simulated md front: where it listens, how it answers the check, login and
// logout, and its market-data feed. Plain data; an MdFront keeps a copy that tests may change
// while it runs (updateConfig).
#pragma once

#include <chrono>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "sim/net/ListenConfig.h"

namespace talvo::sim {

// How the front answers a check-connect request.
enum class MdCheckReply {
    Pass,         // "MD", lowest API 15, front version 15
    NoAnswer,     // say nothing (the client's check times out)
    NotMdFront,   // front kind "TRADE"
    ApiTooOld,    // lowest API version 16
    FrontTooOld,  // front version 14
};

// The feed: a seeded random walk per instrument, published to the logged-in sessions that
// subscribed to the instrument, its exchange or everything.
struct MdFeedConfig {
    std::vector<std::string> instruments{"ag2412", "cu2501", "IF2412"};
    std::string exchange = "SHFE";
    std::map<std::string, std::string> exchangeOf;  // instrument -> exchange, when not `exchange`
    double startPrice = 5000.0;
    double tick = 1.0;  // each step moves the price by -1, 0 or +1 tick
    unsigned seed = 20261214;
    std::chrono::milliseconds period{0};  // a round of snapshots this often; 0: only on demand
};

// The UDP feeds: binary snapshots by broadcast and multicast (a port of 0 turns one off), and
// the ports a "udp" mode session may announce (1014).
struct MdUdpConfig {
    std::string broadcastHost = "127.255.255.255";
    int broadcastPort = 0;
    std::string group;
    int groupPort = 0;
    std::string groupInterface = "127.0.0.1";
    std::set<int> refusedPorts;  // announcements of these ports are refused
};

class VenueLink;
class MdReplay;

// A capture's market data published in place of the random walk (MdReplay.h): each snapshot
// after its recorded gap to the one before, divided by `speed`.
struct MdReplayConfig {
    std::shared_ptr<const MdReplay> replay;  // null: the random-walk feed
    double speed = 1.0;                      // 0: no waiting at all ("--speed max")
    bool loop = false;                       // at the end, start again from the first
    // The program's choice of when the replay begins (the front itself waits for
    // startReplay() or startReplayAtFirstSubscription()): at once, or when a session first
    // subscribes to market data, so that a subscriber sees it from its first snapshot.
    bool startAtFirstSubscription = false;
};

struct MdFrontConfig {
    // Defined out of line: a "MdFrontConfig config = {}" argument is then one call rather than
    // an aggregate built member by member in every caller, whose exception clean-up g++ 12
    // at -O3 took for destroying strings not yet built (-Wmaybe-uninitialized).
    MdFrontConfig();

    ListenConfig listen;
    MdCheckReply checkReply = MdCheckReply::Pass;
    std::string keyText = "TalvoSimMdKey016";
    std::string tradingDay = "20261214";
    bool announceTradingDay = true;  // "1003|day" after a passing check
    bool answerHeartbeat = true;     // "1000" is answered with "1000"
    int loginResult = 0;             // 0 accepts; otherwise the refusal code of 1055
    int logoutResult = 0;            // 0 accepts; otherwise the refusal code of 1056
    bool combinedMarketData = true;  // false: 1010 is answered with a short 1018 line
    MdFeedConfig feed;
    MdUdpConfig udp;  // the outputs are opened at construction; refusedPorts may change
    // With a replay the front publishes it (from startReplay()) and never runs the feed.
    MdReplayConfig replay;
    // Shared with the trade front of the same process: quote requests and trades reach this
    // front through it. Null: a front of its own.
    std::shared_ptr<VenueLink> link;
};

}  // namespace talvo::sim
