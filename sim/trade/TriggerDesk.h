// The venue's price-triggered condition orders: held until the instrument's last trade price
// meets the condition, then placed as an ordinary order. The values the venue gives the
// members the library leaves to the front:
//   compareFlag     1 last >= comparePrice, 2 last <= comparePrice, 3 last > comparePrice,
//                   4 last < comparePrice
//   priceReference  1 the last trade price (the only reference the venue keeps)
//   breakDownTimes  trades meeting the condition before it fires; 0 and 1 fire at the first
//   orderStatus     1 waiting, 2 fired (an order was placed), 3 cancelled, 4 fired but the
//                   order was refused
// Not thread-safe: VenueState's mutex guards it.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "sim/trade/MatchingEngine.h"
#include "talvo/TALVOApiStruct.h"

namespace talvo::sim {

namespace trigger_status {
constexpr short kWaiting = 1;
constexpr short kFired = 2;
constexpr short kCancelled = 3;
constexpr short kRefused = 4;
}  // namespace trigger_status

struct VenueTrigger {
    TALVOPricesTriggerField request{};  // as received; accountID padded
    long number = 0;                    // extZphOrderID
    long sessionNumber = -1;
    short status = trigger_status::kWaiting;
    int hits = 0;         // trades that met the condition so far
    long firedOrder = 0;  // the order it placed (0: none yet)
    std::string refusal;  // why the placed order was refused
};

class TriggerDesk {
  public:
    // INVAL_COMPARE_TYPE, INVAL_PRICE_REFERENCE, INVAL_BREAKDOWN_TIMES or none.
    static Refusal check(const TALVOPricesTriggerField& request);
    const VenueTrigger& add(const TALVOPricesTriggerField& request, long sessionNumber);
    // A fresh condition-order number (the extended kinds, which the venue only acknowledges,
    // draw from the same sequence).
    long takeNumber() { return next_++; }
    // A waiting or finished condition order of the account by number (above 0), else by its
    // local number and the session it was placed in; null when none.
    VenueTrigger* find(const std::string& account, long number, long localOrderID,
                       long sessionNumber);
    // Counts a trade of the instrument at price against every waiting condition order on it;
    // returns the numbers of those that fire now, oldest first.
    std::vector<long> onTrade(const std::string& instrument, double price);
    VenueTrigger* get(long number);
    // The account's condition orders (all when number <= 0), oldest first.
    std::vector<VenueTrigger> of(const std::string& account, long number) const;

  private:
    std::map<long, VenueTrigger> triggers_;
    long next_ = 1;
};

// The lines: the answers 1329 and 1342, one query answer 1350, the return 131.
std::string extOrderAnswerLine(int code, long localOrderID, long zphOrderID, long extZphOrderID,
                               short status, long requestID, int extOrderType,
                               const std::string& account);
std::string triggerQueryLine(const VenueTrigger& trigger, bool last);
std::string triggerReturnLine(const VenueTrigger& trigger);

}  // namespace talvo::sim
