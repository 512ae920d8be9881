// The link between the simulated trade front and the md front of one process: the program
// (or a test) creates one, hands it to both fronts' configurations, and each front attaches
// itself while it lives. The trade front reports quote requests and trades through it, the md
// front's replay the snapshots it replays; with the other front not attached they go nowhere.
// Any thread; one mutex per direction, held while the other front is called so it cannot go
// away meanwhile (two, so that neither front's call waits for the other's).
#pragma once

#include <cstddef>
#include <mutex>
#include <string>

#include "talvo/TALVOApiStruct.h"

namespace talvo::sim {

class MdFront;
class TradeFront;
struct MdFrontConfig;
struct TradeFrontConfig;

class VenueLink {
  public:
    void attachMd(MdFront* md);
    void detachMd(MdFront* md);  // only the attached front detaches
    void attachTrade(TradeFront* trade);
    void detachTrade(TradeFront* trade);

    // Sends the notice (120) to the md sessions subscribed to quote requests of its
    // instrument; returns how many.
    size_t quoteRequest(const TALVOQuoteSubscribeRtnField& notice);
    // A trade at the venue: the md feed's next snapshot of the instrument shows it.
    void trade(const std::string& instrument, double price, long volume);
    // A snapshot the md front replays: the venue's reference prices follow it (see
    // VenueState::followMarket). Returns once the venue has taken it.
    void marketSnapshot(const TALVODepthMarketDataField& snapshot);

  private:
    std::mutex mutex_;  // md_
    MdFront* md_ = nullptr;
    std::mutex tradeMutex_;  // trade_
    TradeFront* trade_ = nullptr;
};

// Gives both configurations one new link and makes the md feed carry the venue's instruments
// (each on its exchange), so the two fronts of one process describe one market. With a replay
// in the md configuration, the venue first lists each replayed instrument it does not list yet,
// on its recorded exchange with the tick the replay guessed (MdReplayInstrument).
void linkFronts(TradeFrontConfig& trade, MdFrontConfig& md);

}  // namespace talvo::sim
