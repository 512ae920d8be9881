// Shared state of the simulated trade venue (see VenueState.h).
#include "sim/trade/VenueState.h"

namespace talvo::sim {

long VenueState::takeSessionNumber() {
    std::lock_guard<std::mutex> lock(mutex_);
    return nextSessionNumber_++;
}

}  // namespace talvo::sim
