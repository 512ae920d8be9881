// The log of every line the fronts received, in arrival order, for tests to assert on what
// a client sent. Written by the front's io thread, read and waited on by any thread.
// Each line gets a sequence number that keeps growing even when old lines are dropped
// (the log keeps at most `capacity` lines), so "lines after mark" stays meaningful.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace talvo::sim {

using SessionId = std::uint64_t;

struct ReceivedLine {
    std::uint64_t seq = 0;    // 0, 1, 2, ... over the front's life
    SessionId session = 0;    // the connection it came on
    std::optional<int> code;  // the first field when it is a decimal number
    std::string text;         // without the line end
    bool crlf = true;         // false when the line ended in a bare "\n"
};

class ReceivedLog {
  public:
    using Predicate = std::function<bool(const ReceivedLine&)>;

    explicit ReceivedLog(size_t capacity = 100000) : capacity_(capacity) {}

    using Observer = std::function<void(const ReceivedLine&)>;
    // Records a line (one writer at a time: the front's io thread). The observer, if any, sees
    // the line before waiters can: whoever waited for a line knows the observer has run.
    ReceivedLine add(SessionId session, std::string_view text, bool crlf,
                     const Observer& observer = nullptr);

    // The sequence number the next line will get: take it before acting, then wait from it.
    std::uint64_t mark() const;
    std::vector<ReceivedLine> all() const;
    std::vector<ReceivedLine> forSession(SessionId session) const;
    std::vector<ReceivedLine> matching(const Predicate& predicate, std::uint64_t fromSeq = 0) const;
    void clear();

    // The first line with seq >= fromSeq that matches, waiting up to timeout for it.
    std::optional<ReceivedLine> waitFor(const Predicate& predicate,
                                        std::chrono::milliseconds timeout,
                                        std::uint64_t fromSeq = 0) const;
    // Session 0 means any session.
    std::optional<ReceivedLine> waitForCode(int code, std::chrono::milliseconds timeout,
                                            std::uint64_t fromSeq = 0, SessionId session = 0) const;
    std::optional<ReceivedLine> waitForPrefix(std::string_view prefix,
                                              std::chrono::milliseconds timeout,
                                              std::uint64_t fromSeq = 0,
                                              SessionId session = 0) const;

  private:
    std::optional<ReceivedLine> findLocked(const Predicate& predicate, std::uint64_t fromSeq) const;

    size_t capacity_;
    mutable std::mutex mutex_;
    mutable std::condition_variable changed_;
    std::deque<ReceivedLine> lines_;
    std::uint64_t nextSeq_ = 0;       // the next seq to hand out
    std::uint64_t publishedSeq_ = 0;  // every line below this seq is in lines_ (or dropped)
};

}  // namespace talvo::sim
