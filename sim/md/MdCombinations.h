// What each session of the simulated md front subscribed in combined instruments: the legs of
// every accepted combination and the request that added it. The md front sends leg quotes
// (1018) of these legs. Any thread; one mutex.
#pragma once

#include <map>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "sim/net/ReceivedLog.h"

namespace talvo::sim {

class MdCombinations {
  public:
    // Both return whether the set changed (false: present already / not there).
    bool add(SessionId session, const std::vector<std::string>& legs, long requestID);
    bool remove(SessionId session, const std::vector<std::string>& legs);
    void forget(SessionId session);  // logout, wildcard unsubscription or a closed connection
    size_t count(SessionId session) const;
    // Every session that follows the instrument as a leg, with the request of its first
    // combination that has it.
    std::vector<std::pair<SessionId, long>> followers(const std::string& instrument) const;

  private:
    struct Combination {
        std::vector<std::string> legs;
        long requestID;
    };
    mutable std::mutex mutex_;
    std::map<SessionId, std::vector<Combination>> bySession_;
};

}  // namespace talvo::sim
