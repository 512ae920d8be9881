// What the simulated trade venue shares across sessions (session numbering now; accounts,
// instruments and orders as the handlers for them arrive). Any thread; one mutex.
#pragma once

#include <mutex>

namespace talvo::sim {

class VenueState {
public:
    explicit VenueState(long firstSessionNumber = 1001) : nextSessionNumber_(firstSessionNumber) {}

    // A fresh session number for a login; never repeats within the venue's life.
    long takeSessionNumber();

private:
    mutable std::mutex mutex_;
    long nextSessionNumber_;
};

}  // namespace talvo::sim
