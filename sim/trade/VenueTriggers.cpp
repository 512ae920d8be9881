// Price-triggered condition orders of the simulated venue (see VenueState.h and
// TriggerDesk.h): held until a trade of their instrument meets the condition, then placed
// through the matching engine like any order, whose trades may fire further ones.
#include "common/ErrorCatalogue.h"
#include "sim/trade/TradeLines.h"
#include "sim/trade/VenueState.h"

namespace talvo::sim {

VenueState::TriggerOutcome VenueState::insertTrigger(const TALVOPricesTriggerField& request,
                                                     long sessionNumber) {
    std::lock_guard<std::mutex> lock(mutex_);
    TriggerOutcome outcome;
    outcome.refusal = TriggerDesk::check(request);
    if (outcome.refusal) return outcome;
    // The order it will place must be one the venue takes (its local number is checked when
    // it fires).
    TALVOInsertOrderField order{};
    // Only account, instrument, price, amount and side are checked. Every other field stays
    // zeroed, as value-initialisation left it.
    copyText(order.accountID, request.accountID);
    copyText(order.instrumentID, request.instrumentID);
    order.insertPrice = request.insertPrice;
    order.orderAmount = request.orderAmount;
    order.buySellType = request.buySellType;
    outcome.refusal = engine_.check(order, sessionNumber);
    if (outcome.refusal) return outcome;
    // The condition order is stored only after both checks pass.
    outcome.trigger = triggers_.add(request, sessionNumber);
    flow_.sendUnnumbered(request.accountID, triggerReturnLine(outcome.trigger), outcome.returns);
    return outcome;
}

VenueState::TriggerCancelOutcome VenueState::cancelTrigger(const std::string& account, long number,
                                                           long localOrderID, long sessionNumber) {
    std::lock_guard<std::mutex> lock(mutex_);
    TriggerCancelOutcome outcome;
    // A number above 0 selects the order by number. Otherwise the local number and session are
    // used.
    VenueTrigger* trigger = triggers_.find(account, number, localOrderID, sessionNumber);
    if (trigger == nullptr) return outcome;
    // Only a waiting order changes. A fired, refused or already cancelled one is still returned,
    // with cancelled false and no return sent.
    if (trigger->status == trigger_status::kWaiting) {
        trigger->status = trigger_status::kCancelled;
        outcome.cancelled = true;
        flow_.sendUnnumbered(account, triggerReturnLine(*trigger), outcome.returns);
    }
    outcome.trigger = *trigger;
    return outcome;
}

std::vector<VenueTrigger> VenueState::triggersOf(const std::string& account, long number) const {
    std::lock_guard<std::mutex> lock(mutex_);
    return triggers_.of(account, number);
}

long VenueState::takeConditionNumber() {
    std::lock_guard<std::mutex> lock(mutex_);
    return triggers_.takeNumber();
}

void VenueState::fireTriggersLocked(const std::string& instrument, std::vector<VenueTrade>& trades,
                                    Deliveries& out) {
    // trades grows while fired orders trade; each trade is counted once.
    for (size_t i = 0; i < trades.size(); ++i) {
        for (long number : triggers_.onTrade(instrument, trades[i].price)) {
            VenueTrigger& t = *triggers_.get(number);
            const TALVOPricesTriggerField& r = t.request;
            TALVOInsertOrderField order{};
            copyText(order.accountID, r.accountID);
            order.localOrderID = r.localOrderID;
            copyText(order.instrumentID, r.instrumentID);
            order.insertPrice = r.insertPrice;
            order.orderAmount = r.orderAmount;
            order.buySellType = r.buySellType;
            order.openCloseType = r.openCloseType;
            order.speculator = r.speculator;
            order.insertType = 1;
            order.orderProperty = '0';
            order.instrumentType = r.instrumentType;
            order.lRequestID = r.lRequestID;
            // Passing t.number links the placed order to its condition order through
            // extZphOrderID.
            auto result = engine_.insert(order, t.sessionNumber, t.number);
            if (result.refusal) {
                t.status = trigger_status::kRefused;
                // The refusal's catalogue text is kept, so queries can report why the placed order
                // was refused.
                t.refusal = catalogueText(*result.refusal.entry, false, result.refusal.arg);
            } else {
                t.status = trigger_status::kFired;
                t.firedOrder = result.order.zphOrderID;
            }
            // The 131 is sent whether the order was placed or refused, and before the placed
            // order's own events.
            flow_.sendUnnumbered(r.accountID, triggerReturnLine(t), out);
            if (result.refusal) continue;
            Deliveries d = publishLocked(result.events);
            out.insert(out.end(), d.begin(), d.end());
            for (const VenueEvent& e : result.events) {
                // Each match is appended once, using the same adjacent-matchID check as
                // insertOrder.
                if (e.kind == VenueEventKind::Trade &&
                    (trades.empty() || trades.back().matchID != e.trade.matchID)) {
                    trades.push_back(e.trade);
                }
            }
        }
    }
}

}  // namespace talvo::sim
