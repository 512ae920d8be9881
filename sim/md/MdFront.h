// The simulated md front: a LineServer that answers check-connect (1002), login (1055), logout
// (1056), trading day (1003), heartbeats (1000), the subscriptions (1011, 1012, 1013, 1120,
// 1130) and UDP port announcements (1014) through a code-to-handler table filled in
// MdHandlers.cpp. It publishes 1015 snapshots from its feed (on its own feed thread when a
// period is set, or on demand) to the logged-in sessions that subscribed to them (over TCP,
// or as datagrams to a "udp" mode session's port), binary snapshots of every instrument to
// the configured broadcast address and multicast group, and quote-request notices (120) that the
// trade front reports through the venue link. With a replay configured it publishes the
// captured snapshots instead of the feed (MdFrontReplay.cpp), and the venue learns each one
// through the link. Public methods may be called from any thread; handlers run on the io
// thread.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <unordered_map>

#include "sim/md/MdCombinations.h"
#include "sim/md/MdFeed.h"
#include "sim/md/MdFrontConfig.h"
#include "sim/md/MdSubscriptions.h"
#include "sim/md/MdUdpPublisher.h"
#include "sim/net/LineDispatcher.h"
#include "sim/net/LineServer.h"

namespace talvo::sim {

class MdFront : public LineServer {
  public:
    explicit MdFront(MdFrontConfig config = {});
    ~MdFront() override;

    MdFrontConfig config() const;
    // Changes the answers from now on (the listen settings and the feed are fixed).
    void updateConfig(const std::function<void(MdFrontConfig&)>& change);

    // A test's handler for a code, used instead of the built-in one; an empty handler leaves
    // the code unanswered. clearHandler() gives the code back to the built-in handler.
    void setHandler(int code, LineHandler handler);
    void clearHandler(int code);

    // Publishes one round of snapshots to the logged-in sessions that subscribed to them;
    // returns the lines sent.
    size_t publishOnce();

    // Starts publishing the configured replay on a thread of its own, at its recorded pacing;
    // false when none is configured or it started before. Each snapshot goes to the venue
    // (through the link) first, then to the sessions subscribed to it and the UDP outputs.
    bool startReplay();
    // Starts the replay when a session's market-data subscription is first accepted.
    void startReplayAtFirstSubscription() { replayArmed_.store(true); }
    // The subscription handlers: a session subscribed to market data (starts an armed replay).
    void marketDataSubscribed() {
        if (replayArmed_.exchange(false)) startReplay();
    }
    // Snapshots the replay has published so far (over all passes), and whether it has come
    // to its end (never with loop).
    std::uint64_t replayed() const { return replayed_.load(); }
    bool replayEnded() const { return replayEnded_.load(); }

    // Every session's subscriptions (the handlers keep them; tests may look).
    MdSubscriptions& subscriptions() { return subscriptions_; }
    // Sends the quote-request notice (120) to every logged-in session subscribed to quote
    // requests of its instrument; returns how many.
    size_t publishQuoteRequest(const TALVOQuoteSubscribeRtnField& notice);
    // A venue trade: the instrument's next snapshot carries its price and volume. A replay
    // publishes what was recorded: venue trades do not show in it.
    void noteTrade(const std::string& instrument, double price, long volume);

    // A "udp" mode session's announced port (1014): its market data goes there as datagrams
    // from now on. 0 forgets it. Any thread.
    void setUnicastPort(SessionId id, int port);
    int unicastPort(SessionId id) const;
    // Why a configured UDP output did not open; empty when all did.
    const std::string& udpError() const { return udp_.error(); }
    // Combined instruments (MdCustomHandlers.cpp): each session's accepted combinations, and
    // the leg quote (1018) of the snapshot's instrument sent to every logged-in session that
    // follows it as a leg (returns how many). Every feed round sends the legs' quotes too.
    MdCombinations& combinations() { return combinations_; }
    size_t publishLegQuote(const TALVODepthMarketDataField& snapshot);

  protected:
    void onLine(FrontSession& session, const LineFields& fields) override;
    void onSessionClosed(FrontSession& session) override;

  private:
    void feedLoop(std::chrono::milliseconds period);
    size_t publishLines(const std::vector<MdFeedLine>& lines);
    void replayLoop();
    bool waitUntil(std::chrono::steady_clock::time_point due);  // false once stopping
    void publishLegQuotes(const std::vector<MdFeedLine>& lines);

    mutable std::mutex configMutex_;
    MdFrontConfig config_;
    LineDispatcher builtIn_;                    // filled at construction, then read-only
    LineDispatcher overrides_;                  // io thread
    std::unordered_map<int, bool> overridden_;  // io thread
    std::mutex feedMutex_;                      // the feed and the feed thread's stop flag
    std::condition_variable feedStop_;
    bool stopping_ = false;
    MdFeed feed_;
    MdSubscriptions subscriptions_;  // after feed_: built from its listings
    MdCombinations combinations_;
    const std::shared_ptr<VenueLink> link_;  // the configuration's, fixed at construction
    MdUdpPublisher udp_;
    mutable std::mutex unicastMutex_;
    std::unordered_map<SessionId, int> unicastPorts_;  // unicastMutex_
    std::thread feedThread_;
    std::thread replayThread_;
    std::atomic<std::uint64_t> replayed_{0};
    std::atomic<bool> replayEnded_{false};
    std::atomic<bool> replayArmed_{false};
};

}  // namespace talvo::sim
