// Per-session subscriptions of the simulated md front (see MdSubscriptions.h).
#include "sim/md/MdSubscriptions.h"

#include <utility>

namespace talvo::sim {

namespace {

bool standardExchange(std::string_view name) {
    return name == "DCE" || name == "SHFE" || name == "CFFEX" || name == "CZCE" || name == "INE";
}

}  // namespace

MdSubscriptions::MdSubscriptions(std::map<std::string, std::string> listings)
    : listings_(std::move(listings)) {}

// Checked in this order: "*", a listed instrument name, one of the five standard exchanges, then
// any exchange some listing is on (a linear scan); a listed instrument named like an exchange is
// therefore an Instrument. For an exchange the entry's own text is returned as its exchange.
MdSubscriptions::Entry MdSubscriptions::classify(std::string_view entry) const {
    if (entry == "*") return {EntryKind::Everything, ""};
    const std::string text(entry);
    auto listed = listings_.find(text);
    if (listed != listings_.end()) return {EntryKind::Instrument, listed->second};
    if (standardExchange(entry)) return {EntryKind::Exchange, text};
    for (const auto& [instrument, exchange] : listings_) {
        if (exchange == text) return {EntryKind::Exchange, text};
    }
    return {EntryKind::Unknown, ""};
}

// classify reads only the const listings, so it runs before the lock. operator[] creates an empty
// Wanted for the key even when the entry turns out Unknown.
bool MdSubscriptions::subscribe(SessionId session, MdTopic topic, std::string_view entry) {
    const Entry e = classify(entry);
    std::lock_guard<std::mutex> lock(mutex_);
    Wanted& w = wanted_[{session, topic}];
    switch (e.kind) {
        case EntryKind::Everything:
            // std::exchange returns the old flag, which is whether "*" was already held.
            return std::exchange(w.everything, true);
        case EntryKind::Exchange:
            // insert's second is false when the name was already in the set, so its negation means
            // "subscribed before".
            return !w.exchanges.insert(e.exchange).second;
        case EntryKind::Instrument:
            return !w.instruments.insert(std::string(entry)).second;
        case EntryKind::Unknown:
            break;
    }
    return false;
}

// find rather than operator[], so a session holding nothing on the topic gets false and no entry
// is created.
bool MdSubscriptions::unsubscribe(SessionId session, MdTopic topic, std::string_view entry) {
    const Entry e = classify(entry);
    std::lock_guard<std::mutex> lock(mutex_);
    auto found = wanted_.find({session, topic});
    if (found == wanted_.end()) return false;
    Wanted& w = found->second;
    switch (e.kind) {
        case EntryKind::Everything: {
            // "*" ends every subscription of the topic.
            const bool had = w.everything || !w.exchanges.empty() || !w.instruments.empty();
            // Clearing "*" also resets exchanges and instruments, while removing an instrument
            // leaves "*" set: after "*" and "rb2405", unsubscribing "rb2405" returns true yet
            // wants() still holds for rb2405.
            w = Wanted{};
            return had;
        }
        case EntryKind::Exchange:
            return w.exchanges.erase(e.exchange) != 0;
        case EntryKind::Instrument:
            return w.instruments.erase(std::string(entry)) != 0;
        case EntryKind::Unknown:
            break;
    }
    return false;
}

bool MdSubscriptions::matches(const Wanted& w, const std::string& instrument,
                              const std::string& exchange) {
    return w.everything || w.exchanges.count(exchange) != 0 || w.instruments.count(instrument) != 0;
}

bool MdSubscriptions::wants(SessionId session, MdTopic topic, const std::string& instrument,
                            const std::string& exchange) const {
    std::lock_guard<std::mutex> lock(mutex_);
    auto found = wanted_.find({session, topic});
    return found != wanted_.end() && matches(found->second, instrument, exchange);
}

// Scans every (session, topic) key; each key is unique, so a session appears at most once, in the
// map's key order.
std::vector<SessionId> MdSubscriptions::sessionsWanting(MdTopic topic,
                                                        const std::string& instrument,
                                                        const std::string& exchange) const {
    std::vector<SessionId> out;
    std::lock_guard<std::mutex> lock(mutex_);
    for (const auto& [key, w] : wanted_) {
        if (key.second == topic && matches(w, instrument, exchange)) out.push_back(key.first);
    }
    return out;
}

// Drops the subscriptions of both topics under one lock.
void MdSubscriptions::forget(SessionId session) {
    std::lock_guard<std::mutex> lock(mutex_);
    wanted_.erase({session, MdTopic::MarketData});
    wanted_.erase({session, MdTopic::QuoteRequests});
}

}  // namespace talvo::sim
