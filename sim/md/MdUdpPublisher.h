// The simulated md front's UDP output: binary snapshots to a broadcast address and to a
// multicast group (one datagram per snapshot, not filtered: receivers filter), and text
// lines to the unicast ports that "udp" mode sessions announced. Plain POSIX sockets, opened
// at construction; publish and send may be called from any thread (the sockets are only
// written, and a datagram is sent whole).
#pragma once

#include <netinet/in.h>

#include <cstdint>
#include <string>
#include <vector>

#include "sim/md/MdFeed.h"
#include "sim/md/MdFrontConfig.h"

namespace talvo::sim {

class MdUdpPublisher {
  public:
    explicit MdUdpPublisher(const MdUdpConfig& config);
    ~MdUdpPublisher();
    MdUdpPublisher(const MdUdpPublisher&) = delete;
    MdUdpPublisher& operator=(const MdUdpPublisher&) = delete;

    // Empty when every configured output opened; else why one did not.
    const std::string& error() const { return error_; }
    bool publishesSnapshots() const { return broadcastFd_ >= 0 || multicastFd_ >= 0; }

    // One binary snapshot per line, to the broadcast address and the group; datagrams sent.
    size_t publishSnapshots(const std::vector<MdFeedLine>& lines);
    // One text line ("\r\n" added) in one datagram to host:port. False when it was not sent.
    bool sendLine(const std::string& host, int port, const std::string& line);

    // The time value of a snapshot whose UpdateTime holds "HH:MM:SS.mmm": HHMMSSmmm.
    static std::int32_t clockValue(const char* updateTime);

  private:
    void openBroadcast(const MdUdpConfig& config);
    void openMulticast(const MdUdpConfig& config);

    int broadcastFd_ = -1;
    sockaddr_in broadcastTo_{};
    int multicastFd_ = -1;
    sockaddr_in multicastTo_{};
    int unicastFd_ = -1;
    std::string error_;
};

}  // namespace talvo::sim
