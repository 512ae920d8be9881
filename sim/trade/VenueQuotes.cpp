// Market-maker quotes of the simulated venue (see VenueState.h and QuoteDesk.h): a quote is
// checked whole, then rests as a bid and an ask order of the matching engine.
#include "common/ErrorCatalogue.h"
#include "sim/trade/TradeLines.h"
#include "sim/trade/VenueState.h"

namespace talvo::sim {
namespace {

// One leg as an engine order: no local number of its own (the quote keeps it).
TALVOInsertOrderField legOrder(const TALVOQuoteInsertField& q, Side side) {
    const bool bid = side == Side::Buy;
    TALVOInsertOrderField o{};
    copyText(o.accountID, q.accountID);
    copyText(o.instrumentID, q.instrumentID);
    o.insertPrice = bid ? q.bInsertPrice : q.sInsertPrice;
    o.orderAmount = bid ? q.bOrderAmount : q.sOrderAmount;
    // Side's underlying values are the buySellType codes the venue reads: 1 for buy, 2 for sell.
    o.buySellType = static_cast<short>(side);
    o.openCloseType = bid ? q.bOpenCloseType : q.sOpenCloseType;
    o.speculator = bid ? q.bSpeculator : q.sSpeculator;
    o.insertType = 1;
    o.orderProperty = '0';
    o.instrumentType = q.instrumentType;
    o.lRequestID = q.lRequestID;
    copyText(o.customCategory, q.customCategory);
    return o;
}

// The trades of a list of events, once per match.
void collectTrades(const std::vector<VenueEvent>& events, std::vector<VenueTrade>& trades) {
    // A match can appear as two Trade events, one per side. Only the last kept matchID is
    // compared, so a second copy is dropped only when it directly follows the first.
    for (const VenueEvent& e : events) {
        if (e.kind == VenueEventKind::Trade &&
            (trades.empty() || trades.back().matchID != e.trade.matchID)) {
            trades.push_back(e.trade);
        }
    }
}

}  // namespace

VenueState::QuoteOutcome VenueState::insertQuote(const TALVOQuoteInsertField& request,
                                                 long sessionNumber) {
    // The lock is held for the whole quote, so no other venue operation can run between the checks
    // and the two inserts.
    std::lock_guard<std::mutex> lock(mutex_);
    QuoteOutcome outcome;
    const TALVOInsertOrderField bid = legOrder(request, Side::Buy);
    const TALVOInsertOrderField ask = legOrder(request, Side::Sell);
    // A leg's price refusal is renamed to the field the quote actually sent. Other arguments pass
    // through unchanged.
    if (Refusal r = engine_.check(bid, sessionNumber)) {
        if (r.arg == "insertPrice") r.arg = "bInsertPrice";
        outcome.refusal = r;
        return outcome;
    }
    if (Refusal r = engine_.check(ask, sessionNumber)) {
        if (r.arg == "insertPrice") r.arg = "sInsertPrice";
        outcome.refusal = r;
        return outcome;
    }
    // A quote whose bid reaches its ask would trade with itself.
    if (!(request.bInsertPrice < request.sInsertPrice)) {
        outcome.refusal = {&TALVOAPI::INVAL_PRICE, "bInsertPrice"};
        return outcome;
    }
    // Local numbers of 0 or below are never checked for duplicates.
    if (request.localOrderID > 0 &&
        quotes_.localNumberUsed(request.accountID, sessionNumber, request.localOrderID)) {
        outcome.refusal = {&TALVOAPI::DUP_LOCAL_ID, ""};
        return outcome;
    }

    // The bid is inserted first and may trade before the ask rests. The ask is inserted even if
    // the bid has already filled.
    auto bidResult = engine_.insert(bid, sessionNumber);
    auto askResult = engine_.insert(ask, sessionNumber);
    VenueQuote quote;
    quote.request = request;
    // The quote takes its bid leg's venue number as its own.
    quote.quoteNumber = bidResult.order.zphOrderID;
    quote.sessionNumber = sessionNumber;
    quote.exchangeID = bidResult.order.exchangeID;
    quote.bidOrder = bidResult.order.zphOrderID;
    quote.askOrder = askResult.order.zphOrderID;
    quote.insertTime = bidResult.order.insertTime;
    // The quote is stored before any leg event is published, so publishLocked's byLeg lookup finds
    // it and reports those events as the quote's.
    quotes_.add(quote);
    outcome.quote = quote;

    // The quote's own return goes out before its legs' events, so the account sees the quote
    // before any trade it made.
    flow_.publish(
        request.accountID, [&quote](int topic) { return quoteReturnLine(quote, topic); },
        outcome.returns);
    // The bid's events are published before the ask's, so outcome.trades lists the bid's trades
    // first.
    for (const auto* events : {&bidResult.events, &askResult.events}) {
        Deliveries d = publishLocked(*events);
        outcome.returns.insert(outcome.returns.end(), d.begin(), d.end());
        collectTrades(*events, outcome.trades);
    }
    // The legs' trades are counted against condition orders on the instrument. Any that fire
    // append more returns and trades to the outcome.
    fireTriggersLocked(request.instrumentID, outcome.trades, outcome.returns);
    return outcome;
}

VenueState::QuoteCancelOutcome VenueState::cancelQuote(const CancelKey& key) {
    std::lock_guard<std::mutex> lock(mutex_);
    QuoteCancelOutcome outcome;
    const VenueQuote* quote = quotes_.find(key.account, key.zphOrderID, key.orderSysID,
                                           key.localOrderID, key.sessionNumber);
    // When nothing matches, the outcome has no quote and cancelled stays false.
    if (quote == nullptr) return outcome;
    outcome.quote = *quote;
    std::vector<VenueEvent> events;
    for (long leg : {quote->bidOrder, quote->askOrder}) {
        // The leg key carries only the account and the leg's venue number, so the engine looks the
        // leg up by zphOrderID alone.
        CancelKey legKey;
        legKey.account = key.account;
        legKey.zphOrderID = leg;
        auto result = engine_.cancel(legKey);
        // The result is true if either leg was still working; a filled leg leaves the answer to
        // the other one.
        outcome.cancelled = outcome.cancelled || result.cancelled;
        events.insert(events.end(), result.events.begin(), result.events.end());
    }
    // The events of both legs are published together, after both cancels have run.
    outcome.returns = publishLocked(events);
    return outcome;
}

std::vector<VenueQuote> VenueState::quotesOf(const std::string& account) const {
    std::lock_guard<std::mutex> lock(mutex_);
    return quotes_.quotesOf(account);
}

}  // namespace talvo::sim
