// Shared state of the simulated trade venue (see VenueState.h).
#include "sim/trade/VenueState.h"

#include <cmath>
#include <cstring>

#include "common/ErrorCatalogue.h"
#include "sim/trade/TradeLines.h"

namespace talvo::sim {
namespace {

// Compares without stopping at the first difference, so timing tells nothing.
bool samePassword(const std::string& a, const std::string& b) {
    // diff starts at 1 when the lengths differ, so a prefix such as "secret" against "secretX"
    // still fails. The loop runs over a's length and compares b's missing positions as 0.
    unsigned char diff = a.size() == b.size() ? 0 : 1;
    for (size_t i = 0; i < a.size(); ++i) {
        diff |= static_cast<unsigned char>(a[i] ^ (i < b.size() ? b[i] : 0));
    }
    return diff == 0;
}

}  // namespace

VenueState::VenueState(const TradeFrontConfig& config)
    : nextSessionNumber_(config.firstSessionNumber),
      engine_(config.instruments, config.firstOrderNumber),
      accounts_(config.accountSetup) {
    // setAccount takes mutex_ itself, so it must not be called while the lock is already held.
    // Accounts whose IDs fail normaliseAccountId are skipped without any notice.
    for (const SimAccount& account : config.accounts) setAccount(account);
}

long VenueState::takeSessionNumber() {
    std::lock_guard<std::mutex> lock(mutex_);
    // login draws from the same counter, so session numbers never repeat between these two paths.
    return nextSessionNumber_++;
}

VenueState::PasswordCheck VenueState::checkPassword(const std::string& account,
                                                    const std::string& password) const {
    // The ID is normalised before the lock is taken. An ID that fails normalisation is reported as
    // UnknownAccount, never as WrongPassword.
    auto id = normaliseAccountId(account);
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = id ? passwords_.find(*id) : passwords_.end();
    if (it == passwords_.end()) return PasswordCheck::UnknownAccount;
    return samePassword(it->second, password) ? PasswordCheck::Ok : PasswordCheck::WrongPassword;
}

void VenueState::setAccount(const SimAccount& account) {
    auto id = normaliseAccountId(account.id);
    // An invalid ID is ignored. For a known ID, the stored password is replaced.
    if (!id) return;
    std::lock_guard<std::mutex> lock(mutex_);
    passwords_[*id] = account.password;
    accounts_.openAccount(*id);
}

VenueState::LoginGrant VenueState::login(SessionId session, const std::string& account,
                                         int topicID) {
    std::lock_guard<std::mutex> lock(mutex_);
    LoginGrant grant;
    grant.sessionNumber = nextSessionNumber_++;
    grant.initLocalOrderID = engine_.nextLocalOrderID(account);
    // subscribe fills grant.replay with the kept returns that follow topicID.
    flow_.subscribe(session, account, topicID, grant.replay);
    return grant;
}

void VenueState::logout(SessionId session) {
    std::lock_guard<std::mutex> lock(mutex_);
    flow_.unsubscribe(session);
}

VenueState::InsertOutcome VenueState::insertOrder(const TALVOInsertOrderField& request,
                                                  long sessionNumber) {
    std::lock_guard<std::mutex> lock(mutex_);
    auto result = engine_.insert(request, sessionNumber);
    InsertOutcome outcome;
    outcome.refusal = result.refusal;
    outcome.order = result.order;
    // A refused order publishes nothing and fires no condition orders.
    if (!result.refusal) outcome.returns = publishLocked(result.events);
    for (const VenueEvent& e : result.events) {
        // Each match is reported to both sides; keep it once.
        if (e.kind == VenueEventKind::Trade &&
            (outcome.trades.empty() || outcome.trades.back().matchID != e.trade.matchID)) {
            outcome.trades.push_back(e.trade);
        }
    }
    if (!result.refusal) fireTriggersLocked(request.instrumentID, outcome.trades, outcome.returns);
    return outcome;
}

VenueState::CancelOutcome VenueState::cancelOrder(const CancelKey& key) {
    std::lock_guard<std::mutex> lock(mutex_);
    auto result = engine_.cancel(key);
    CancelOutcome outcome;
    outcome.order = result.order;
    outcome.cancelled = result.cancelled;
    outcome.returns = publishLocked(result.events);
    return outcome;
}

VenueState::CancelAllOutcome VenueState::cancelAll(const std::string& account,
                                                   const std::string& exchange) {
    std::lock_guard<std::mutex> lock(mutex_);
    CancelAllOutcome outcome;
    // An empty exchange means every exchange. An exchange the venue does not list is refused
    // before anything is cancelled.
    if (!exchange.empty() && !engine_.knowsExchange(exchange)) {
        outcome.refusal = {&TALVOAPI::INVAL_EXCHG, ""};
        return outcome;
    }
    auto events = engine_.cancelAll(account, exchange);
    // The count is the number of events the engine handed back.
    outcome.cancelledCount = static_cast<int>(events.size());
    outcome.returns = publishLocked(events);
    return outcome;
}

VenueState::MarketOutcome VenueState::followMarket(const TALVODepthMarketDataField& snapshot) {
    // strnlen stops at the field's size, so an instrumentID that fills the whole field without a
    // terminator is still read within bounds.
    const std::string instrument(snapshot.instrumentID,
                                 strnlen(snapshot.instrumentID, sizeof snapshot.instrumentID));
    MarketQuote quote;
    quote.bid = snapshot.BidPrice1;
    quote.ask = snapshot.AskPrice1;
    quote.bidVolume = snapshot.BidVolume1;
    quote.askVolume = snapshot.AskVolume1;
    // The snapshot is copied into quote before the lock is taken.
    std::lock_guard<std::mutex> lock(mutex_);
    auto events = engine_.followMarket(instrument, quote);
    MarketOutcome outcome;
    outcome.returns = publishLocked(events);
    for (const VenueEvent& e : events) {
        if (e.kind == VenueEventKind::Trade) outcome.trades.push_back(e.trade);
    }
    fireTriggersLocked(instrument, outcome.trades, outcome.returns);
    // The recorded last price is the market's: positions are marked at it.
    if (std::isfinite(snapshot.lastPrice) && snapshot.lastPrice > 0) {
        accounts_.noteLastPrice(instrument, snapshot.lastPrice);
    }
    return outcome;
}

Deliveries VenueState::publish(const std::string& account,
                               const std::function<std::string(int topic)>& encode) {
    // publish takes the lock itself; publishLocked expects its caller to hold it already.
    std::lock_guard<std::mutex> lock(mutex_);
    Deliveries out;
    flow_.publish(account, encode, out);
    return out;
}

int VenueState::lastTopic(const std::string& account) const {
    std::lock_guard<std::mutex> lock(mutex_);
    return flow_.lastTopic(account);
}

std::optional<VenueOrder> VenueState::order(long zphOrderID) const {
    std::lock_guard<std::mutex> lock(mutex_);
    return engine_.order(zphOrderID);
}

std::optional<MatchingEngine::Depth> VenueState::depth(const std::string& instrument,
                                                       size_t levels) const {
    std::lock_guard<std::mutex> lock(mutex_);
    return engine_.depth(instrument, levels);
}

Deliveries VenueState::publishLocked(const std::vector<VenueEvent>& events) {
    Deliveries out;
    for (const VenueEvent& event : events) {
        // Every event updates the accounts before anything is published, including quote-leg
        // status events that are not reported.
        accounts_.apply(event);
        // A quote's legs report as the quote: trades and cancellations, not status changes.
        if (const VenueQuote* quote = quotes_.byLeg(event.order.zphOrderID)) {
            if (event.kind == VenueEventKind::Status) continue;
            flow_.publish(
                event.order.request.accountID,
                [&](int topic) { return quoteLegReturnLine(*quote, event, topic); }, out);
            continue;
        }
        flow_.publish(
            event.order.request.accountID,
            [&event](int topic) { return eventReturnLine(event, topic); }, out);
    }
    return out;
}

}  // namespace talvo::sim
