// The link between the simulated trade front and the md front of one process: the program
// (or a test) creates one, hands it to both fronts' configurations, and the md front attaches
// itself while it lives. The trade front reports quote requests and trades through it; with
// no md front attached they go nowhere. Any thread; one mutex, held while the md front is
// called so it cannot go away meanwhile.
#pragma once

#include <cstddef>
#include <mutex>
#include <string>

#include "talvo/TALVOApiStruct.h"

namespace talvo::sim {

class MdFront;
struct MdFrontConfig;
struct TradeFrontConfig;

class VenueLink {
  public:
    void attachMd(MdFront* md);
    void detachMd(MdFront* md);  // only the attached front detaches

    // Sends the notice (120) to the md sessions subscribed to quote requests of its
    // instrument; returns how many.
    size_t quoteRequest(const TALVOQuoteSubscribeRtnField& notice);
    // A trade at the venue: the md feed's next snapshot of the instrument shows it.
    void trade(const std::string& instrument, double price, long volume);

  private:
    std::mutex mutex_;
    MdFront* md_ = nullptr;
};

// Gives both configurations one new link and makes the md feed carry the venue's instruments
// (each on its exchange), so the two fronts of one process describe one market.
void linkFronts(TradeFrontConfig& trade, MdFrontConfig& md);

}  // namespace talvo::sim
