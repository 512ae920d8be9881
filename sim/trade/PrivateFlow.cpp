// Numbered private returns per account, with replay (see PrivateFlow.h).
#include "sim/trade/PrivateFlow.h"

#include <algorithm>

namespace talvo::sim {

// The topic is the count of kept returns plus one, so the first return is 1 and returns[i] holds
// topic i + 1. encode receives that topic before its line is kept. operator[] creates an unknown
// account.
int PrivateFlow::publish(const std::string& account,
                         const std::function<std::string(int topic)>& encode, Deliveries& out) {
    AccountFlow& flow = accounts_[account];
    int topic = static_cast<int>(flow.returns.size()) + 1;
    flow.returns.push_back(encode(topic));
    // Only sessions already subscribed get the new return. Later ones get it through subscribe's
    // replay.
    for (SessionId session : flow.sessions) out.push_back({session, flow.returns.back()});
    return topic;
}

// A session is added only once, so a repeated subscribe does not double later deliveries. The
// replay starts at index afterTopic. For example, with 5 kept returns and afterTopic 3, indexes 3
// and 4 are sent, which are topics 4 and 5. An afterTopic at or past the count sends nothing.
void PrivateFlow::subscribe(SessionId session, const std::string& account, int afterTopic,
                            Deliveries& out) {
    AccountFlow& flow = accounts_[account];
    if (std::find(flow.sessions.begin(), flow.sessions.end(), session) == flow.sessions.end()) {
        flow.sessions.push_back(session);
    }
    // The session stays subscribed even when no replay is wanted.
    if (afterTopic < 0) return;
    for (size_t i = static_cast<size_t>(afterTopic); i < flow.returns.size(); ++i) {
        out.push_back({session, flow.returns[i]});
    }
}

// Unlike publish, this does not create an account, so an unknown account gets nothing.
void PrivateFlow::sendUnnumbered(const std::string& account, const std::string& bytes,
                                 Deliveries& out) const {
    auto it = accounts_.find(account);
    if (it == accounts_.end()) return;
    for (SessionId session : it->second.sessions) out.push_back({session, bytes});
}

// Scans every account, because a session can follow several.
void PrivateFlow::unsubscribe(SessionId session) {
    for (auto& [account, flow] : accounts_) {
        flow.sessions.erase(std::remove(flow.sessions.begin(), flow.sessions.end(), session),
                            flow.sessions.end());
    }
}

int PrivateFlow::lastTopic(const std::string& account) const {
    auto it = accounts_.find(account);
    return it == accounts_.end() ? 0 : static_cast<int>(it->second.returns.size());
}

}  // namespace talvo::sim
