// An order as the simulated venue keeps it, the values it reports in orderStatus, and the
// events (status changes, trades, cancellations) that the matching engine hands back for the
// front to turn into private returns. Plain data.
#pragma once

#include <string>

#include "talvo/TALVOApiStruct.h"

namespace talvo::sim {

// orderStatus as the venue reports it in 1023, 1024, 25, 26 and 27.
namespace order_status {
constexpr short kAccepted = 1;      // working, nothing filled yet
constexpr short kPartlyFilled = 2;  // working, part filled
constexpr short kFilled = 3;        // finished: all filled
constexpr short kCancelled = 4;     // finished: the rest cancelled (cancelAmount)
}  // namespace order_status

// buySellType as the venue reads it.
enum class Side : short { Buy = 1, Sell = 2 };

struct VenueOrder {
    TALVOInsertOrderField request{};  // as received; accountID padded to twelve characters
    long zphOrderID = 0;              // venue-wide number; OrderSysID is its decimal text
    long sessionNumber = -1;          // of the session that placed it
    std::string exchangeID;
    long priceTicks = 0;  // insertPrice in ticks of the instrument
    long filled = 0;
    long cancelled = 0;
    short status = order_status::kAccepted;
    std::string insertTime;  // HH:MM:SS
    long extZphOrderID = 0;  // the condition order that placed it (0: none)

    Side side() const { return request.buySellType == 1 ? Side::Buy : Side::Sell; }
    long remaining() const { return request.orderAmount - filled - cancelled; }
    bool working() const {
        return status == order_status::kAccepted || status == order_status::kPartlyFilled;
    }
};

struct VenueTrade {
    std::string matchID;  // venue-wide number as text; both sides share it
    double price = 0.0;   // the resting order's price
    long amount = 0;
    std::string time;  // HH:MM:SS
};

enum class VenueEventKind { Status, Trade, Cancelled };

// One private return to be: the order as it is after the event (and the trade for Trade).
struct VenueEvent {
    VenueEventKind kind = VenueEventKind::Status;
    VenueOrder order;
    VenueTrade trade;
};

}  // namespace talvo::sim
