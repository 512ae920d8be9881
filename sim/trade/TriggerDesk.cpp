// The venue's price-triggered condition orders and their lines (see TriggerDesk.h).
#include "sim/trade/TriggerDesk.h"

#include "common/ErrorCatalogue.h"
#include "public/protocol/ConditionLayouts.h"
#include "public/protocol/MessageCodes.h"
#include "public/wire/LayoutCodec.h"
#include "sim/trade/TradeLines.h"

namespace talvo::sim {
namespace {

constexpr int kQueryAnswer = TALVOAPI::trade_code::kQryExtOrderAnswer;
constexpr int kTriggerReturn = TALVOAPI::trade_code::kExtOrderReturn;
// Only the last-price reference is accepted by check(), so every trigger compares against trade
// prices.
constexpr int kLastPriceReference = 1;

// Flag 1 means at or above, 2 at or below, 3 strictly above and 4 strictly below; any other flag
// never matches. For example, with flag 3 and price 100, a last price of 100 does not meet the
// condition, but 100.5 does.
bool meets(int compareFlag, double last, double price) {
    switch (compareFlag) {
        case 1:
            return last >= price;
        case 2:
            return last <= price;
        case 3:
            return last > price;
        case 4:
            return last < price;
    }
    return false;
}

}  // namespace

// The checks run in a fixed order: compare flag, then price reference, then break-down count. The
// first failure is the refusal reported, and a default Refusal means the request is accepted.
Refusal TriggerDesk::check(const TALVOPricesTriggerField& request) {
    if (request.compareFlag < 1 || request.compareFlag > 4) {
        return {&TALVOAPI::INVAL_COMPARE_TYPE, ""};
    }
    if (request.priceReference != kLastPriceReference) {
        return {&TALVOAPI::INVAL_PRICE_REFERENCE, ""};
    }
    if (request.breakDownTimes < 0) return {&TALVOAPI::INVAL_BREAKDOWN_TIMES, ""};
    return {};
}

// Numbers come from next_ and increase with each add, so every trigger gets a number distinct from
// the others. The stored copy is returned.
const VenueTrigger& TriggerDesk::add(const TALVOPricesTriggerField& request, long sessionNumber) {
    VenueTrigger t;
    t.request = request;
    t.number = next_++;
    t.sessionNumber = sessionNumber;
    return triggers_[t.number] = t;
}

// A positive number is looked up directly. Otherwise the trigger is found by its local order ID
// within the given session. The account must match in both cases.
VenueTrigger* TriggerDesk::find(const std::string& account, long number, long localOrderID,
                                long sessionNumber) {
    for (auto& [n, t] : triggers_) {
        if (account != t.request.accountID) continue;
        if (number > 0
                ? n == number
                : (t.request.localOrderID == localOrderID && t.sessionNumber == sessionNumber)) {
            return &t;
        }
    }
    return nullptr;
}

// Only waiting triggers on the traded instrument count, and each qualifying trade adds one hit. A
// breakDownTimes of 0 or 1 fires on the first hit, while 3 fires on the third qualifying trade.
// The status is not changed here, so a due trigger that the caller leaves waiting keeps counting
// and is reported again.
std::vector<long> TriggerDesk::onTrade(const std::string& instrument, double price) {
    std::vector<long> due;
    for (auto& [n, t] : triggers_) {
        if (t.status != trigger_status::kWaiting || instrument != t.request.instrumentID) continue;
        if (!meets(t.request.compareFlag, price, t.request.comparePrice)) continue;
        if (++t.hits >= std::max(1, t.request.breakDownTimes)) due.push_back(n);
    }
    return due;
}

VenueTrigger* TriggerDesk::get(long number) {
    auto it = triggers_.find(number);
    return it == triggers_.end() ? nullptr : &it->second;
}

// A number of 0 or less returns all of the account's triggers.
std::vector<VenueTrigger> TriggerDesk::of(const std::string& account, long number) const {
    std::vector<VenueTrigger> out;
    for (const auto& [n, t] : triggers_) {
        if (account == t.request.accountID && (number <= 0 || n == number)) out.push_back(t);
    }
    return out;
}

// The caller supplies the code, so the same record serves each extended-order answer.
std::string extOrderAnswerLine(int code, long localOrderID, long zphOrderID, long extZphOrderID,
                               short status, long requestID, int extOrderType,
                               const std::string& account) {
    TALVOExtOrderRspDataField a{};
    a.localOrderID = localOrderID;
    a.zphOrderID = zphOrderID;
    a.extZphOrderID = extZphOrderID;
    a.orderStatus = status;
    a.lRequestID = requestID;
    a.extOrderType = extOrderType;
    copyText(a.accountID, account);
    return encodeTradeLine(TALVOAPI::kExtOrderAnswerLayout, code, a);
}

// The last flag sits between the head and tail layouts, 1 only on the final entry of a query, so
// the client can tell where the answer ends.
std::string triggerQueryLine(const VenueTrigger& trigger, bool last) {
    const TALVOPricesTriggerField& r = trigger.request;
    TALVOQryPricesTriggerField q{};
    copyText(q.accountID, r.accountID);
    q.localOrderID = r.localOrderID;
    copyText(q.instrumentID, r.instrumentID);
    q.insertPrice = r.insertPrice;
    q.orderAmount = r.orderAmount;
    q.speculator = r.speculator;
    q.extOrderPriceType = r.extOrderPriceType;
    q.buySellType = r.buySellType;
    q.openCloseType = r.openCloseType;
    q.lRequestID = r.lRequestID;
    q.compareFlag = r.compareFlag;
    q.comparePrice = r.comparePrice;
    q.priceReference = r.priceReference;
    q.breakDownTimes = r.breakDownTimes;
    copyText(q.validate, r.validate);
    q.reservedLong1 = trigger.number;  // the condition order's own number
    // The fired order's number goes in reservedLong3 here, whereas the trigger return below uses
    // reservedLong4.
    q.reservedLong3 = trigger.firedOrder;
    q.orderStatus = trigger.status;
    char buffer[2048];
    TALVOAPI::FieldEncoder enc(buffer, sizeof buffer);
    enc.AddCode(kQueryAnswer);
    TALVOAPI::EncodeFields(TALVOAPI::kQryPricesTriggerHead, q, enc);
    enc.AddInt(last ? 1 : 0);
    TALVOAPI::EncodeFields(TALVOAPI::kQryPricesTriggerTail, q, enc);
    int length = enc.Finish();
    return length < 0 ? std::string() : std::string(buffer, static_cast<size_t>(length));
}

std::string triggerReturnLine(const VenueTrigger& trigger) {
    const TALVOPricesTriggerField& r = trigger.request;
    TALVOPricesTriggerRtnField t{};
    copyText(t.accountID, r.accountID);
    t.localOrderID = r.localOrderID;
    copyText(t.instrumentID, r.instrumentID);
    t.insertPrice = r.insertPrice;
    t.orderAmount = r.orderAmount;
    t.speculator = r.speculator;
    t.extOrderPriceType = r.extOrderPriceType;
    t.buySellType = r.buySellType;
    t.openCloseType = r.openCloseType;
    t.compareFlag = r.compareFlag;
    t.comparePrice = r.comparePrice;
    t.priceReference = r.priceReference;
    t.breakDownTimes = r.breakDownTimes;
    copyText(t.validate, r.validate);
    t.reservedLong1 = trigger.number;
    t.reservedLong4 = trigger.firedOrder;
    t.orderStatus = trigger.status;
    // The refusal text travels in reservedText3 and is cut to the member's width.
    copyText(t.reservedText3, trigger.refusal);
    return encodeTradeLine(TALVOAPI::kPricesTriggerReturnLayout, kTriggerReturn, t);
}

}  // namespace talvo::sim
