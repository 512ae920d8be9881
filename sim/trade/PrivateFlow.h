// The private flows of the venue's accounts: every private return (order, trade and cancel
// returns) gets the account's next topic ID (1, 2, 3, ...), is kept for replays and goes to
// every session where the account is logged in. A login subscribes its session and receives
// the kept returns after the topic ID it asked for. Not thread-safe: VenueState's mutex
// guards it.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "sim/net/ReceivedLog.h"

namespace talvo::sim {

// Bytes (whole lines with "\r\n") for one session.
struct Delivery {
    SessionId session = 0;
    std::string bytes;
};
using Deliveries = std::vector<Delivery>;

class PrivateFlow {
  public:
    // Builds the account's next return with its topic ID, keeps it and adds it for each of the
    // account's sessions to out. Returns the topic ID.
    int publish(const std::string& account, const std::function<std::string(int topic)>& encode,
                Deliveries& out);
    // The session follows the account from now on; out receives, for that session, the kept
    // returns with a topic ID above afterTopic (0: all of them; below 0: none).
    void subscribe(SessionId session, const std::string& account, int afterTopic, Deliveries& out);
    // Adds bytes for each of the account's sessions to out, unnumbered and not kept (returns
    // that carry no topic ID, like the condition-order return 131).
    void sendUnnumbered(const std::string& account, const std::string& bytes,
                        Deliveries& out) const;
    void unsubscribe(SessionId session);              // from every account
    int lastTopic(const std::string& account) const;  // 0 before the first return

  private:
    struct AccountFlow {
        std::vector<std::string> returns;  // returns[i] carries topic ID i + 1
        std::vector<SessionId> sessions;
    };
    std::map<std::string, AccountFlow> accounts_;
};

}  // namespace talvo::sim
