// What each session of the simulated md front subscribed: market data and quote-request
// notices, each by instrument, by whole exchange or everything ("*"). The listed instruments
// (with their exchanges) decide which entries are known. Any thread; one mutex.
#pragma once

#include <map>
#include <mutex>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "sim/net/ReceivedLog.h"

namespace talvo::sim {

enum class MdTopic { MarketData, QuoteRequests };

class MdSubscriptions {
  public:
    enum class EntryKind { Everything, Exchange, Instrument, Unknown };
    struct Entry {
        EntryKind kind = EntryKind::Unknown;
        std::string exchange;  // the instrument's exchange, or the exchange itself
    };

    // instrument -> exchange
    explicit MdSubscriptions(std::map<std::string, std::string> listings);

    // "*", an exchange name (the five the library knows, or one a listing is on), a listed
    // instrument, or unknown.
    Entry classify(std::string_view entry) const;

    // Both return whether the entry was subscribed before the call. Unknown entries are
    // never subscribed.
    bool subscribe(SessionId session, MdTopic topic, std::string_view entry);
    bool unsubscribe(SessionId session, MdTopic topic, std::string_view entry);
    // Whether the session gets what is published for this instrument on this exchange.
    bool wants(SessionId session, MdTopic topic, const std::string& instrument,
               const std::string& exchange) const;
    std::vector<SessionId> sessionsWanting(MdTopic topic, const std::string& instrument,
                                           const std::string& exchange) const;
    void forget(SessionId session);  // logout or a closed connection

  private:
    struct Wanted {
        bool everything = false;
        std::set<std::string> exchanges;
        std::set<std::string> instruments;
    };
    using Key = std::pair<SessionId, MdTopic>;
    static bool matches(const Wanted& w, const std::string& instrument,
                        const std::string& exchange);

    const std::map<std::string, std::string> listings_;
    mutable std::mutex mutex_;
    std::map<Key, Wanted> wanted_;
};

}  // namespace talvo::sim
