// The md front's combined-instrument subscriptions (see MdCombinations.h).
#include "sim/md/MdCombinations.h"

#include <algorithm>

namespace talvo::sim {

bool MdCombinations::add(SessionId session, const std::vector<std::string>& legs, long requestID) {
    std::lock_guard<std::mutex> lock(mutex_);
    // operator[] creates an empty list for a session new to the set.
    auto& list = bySession_[session];
    for (const Combination& c : list) {
        // Legs compare in order, so the same instruments in another order form a separate
        // combination.
        if (c.legs == legs) return false;
    }
    list.push_back(Combination{legs, requestID});
    return true;
}

bool MdCombinations::remove(SessionId session, const std::vector<std::string>& legs) {
    std::lock_guard<std::mutex> lock(mutex_);
    auto found = bySession_.find(session);
    if (found == bySession_.end()) return false;
    auto& list = found->second;
    const auto it = std::find_if(list.begin(), list.end(),
                                 [&](const Combination& c) { return c.legs == legs; });
    if (it == list.end()) return false;
    // At most one entry can match, as add never stores equal legs twice for a session.
    list.erase(it);
    return true;
}

void MdCombinations::forget(SessionId session) {
    std::lock_guard<std::mutex> lock(mutex_);
    // Drops all of the session's combinations at once; for an unknown session it does nothing.
    bySession_.erase(session);
}

size_t MdCombinations::count(SessionId session) const {
    std::lock_guard<std::mutex> lock(mutex_);
    const auto found = bySession_.find(session);
    return found == bySession_.end() ? 0 : found->second.size();
}

std::vector<std::pair<SessionId, long>> MdCombinations::followers(
    const std::string& instrument) const {
    std::lock_guard<std::mutex> lock(mutex_);
    std::vector<std::pair<SessionId, long>> out;
    for (const auto& [session, list] : bySession_) {
        for (const Combination& c : list) {
            if (std::find(c.legs.begin(), c.legs.end(), instrument) == c.legs.end()) continue;
            out.emplace_back(session, c.requestID);
            // There is one entry per session even when several of its combinations contain the
            // instrument; the request ID is that of the earliest one added, and sessions come in
            // SessionId order.
            break;
        }
    }
    return out;
}

}  // namespace talvo::sim
