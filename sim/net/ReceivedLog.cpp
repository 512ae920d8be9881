// Received-line log with waits (see ReceivedLog.h).
#include "sim/net/ReceivedLog.h"

#include <algorithm>

#include "sim/net/LineFields.h"

namespace talvo::sim {

// The sequence number is taken under the lock, the observer runs unlocked, and only after it
// returns is the line appended and published, so an observer sees each line before any reader or
// waiter can.
ReceivedLine ReceivedLog::add(SessionId session, std::string_view text, bool crlf,
                              const Observer& observer) {
    ReceivedLine line;
    line.session = session;
    line.code = lineCode(text);
    line.text.assign(text.data(), text.size());
    line.crlf = crlf;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        line.seq = nextSeq_++;
    }
    if (observer) observer(line);  // outside the lock: it may read the log
    {
        std::lock_guard<std::mutex> lock(mutex_);
        lines_.push_back(line);
        // publishedSeq_ tells waitFor which lines it has already searched; past capacity, the
        // oldest lines are dropped from the front.
        publishedSeq_ = line.seq + 1;
        while (lines_.size() > capacity_) lines_.pop_front();
    }
    changed_.notify_all();
    return line;
}

// The seq the next line will get; passed as fromSeq, it makes a wait skip every line numbered
// before this call.
std::uint64_t ReceivedLog::mark() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return nextSeq_;
}

std::vector<ReceivedLine> ReceivedLog::all() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return {lines_.begin(), lines_.end()};
}

std::vector<ReceivedLine> ReceivedLog::forSession(SessionId session) const {
    return matching([session](const ReceivedLine& l) { return l.session == session; });
}

std::vector<ReceivedLine> ReceivedLog::matching(const Predicate& predicate,
                                                std::uint64_t fromSeq) const {
    std::lock_guard<std::mutex> lock(mutex_);
    std::vector<ReceivedLine> out;
    for (const auto& line : lines_) {
        if (line.seq >= fromSeq && predicate(line)) out.push_back(line);
    }
    return out;
}

// Sequence numbers keep counting, so marks taken before a clear stay valid.
void ReceivedLog::clear() {
    std::lock_guard<std::mutex> lock(mutex_);
    lines_.clear();
}

// Caller holds mutex_; returns the earliest retained match.
std::optional<ReceivedLine> ReceivedLog::findLocked(const Predicate& predicate,
                                                    std::uint64_t fromSeq) const {
    for (const auto& line : lines_) {
        if (line.seq >= fromSeq && predicate(line)) return line;
    }
    return std::nullopt;
}

std::optional<ReceivedLine> ReceivedLog::waitFor(const Predicate& predicate,
                                                 std::chrono::milliseconds timeout,
                                                 std::uint64_t fromSeq) const {
    auto deadline = std::chrono::steady_clock::now() + timeout;
    std::unique_lock<std::mutex> lock(mutex_);
    std::uint64_t searchedTo = fromSeq;
    while (true) {
        // Only lines that arrived since the last look need checking.
        auto found = findLocked(predicate, searchedTo);
        if (found) return found;
        searchedTo = std::max(searchedTo, publishedSeq_);
        // A spurious wake just searches again; on timeout one last search catches a line published
        // as the deadline passed.
        if (changed_.wait_until(lock, deadline) == std::cv_status::timeout) {
            return findLocked(predicate, searchedTo);
        }
    }
}

std::optional<ReceivedLine> ReceivedLog::waitForCode(int code, std::chrono::milliseconds timeout,
                                                     std::uint64_t fromSeq,
                                                     SessionId session) const {
    return waitFor(
        [code, session](const ReceivedLine& l) {
            // Session 0 matches any session; a line without a code never equals code.
            return l.code == code && (session == 0 || l.session == session);
        },
        timeout, fromSeq);
}

std::optional<ReceivedLine> ReceivedLog::waitForPrefix(std::string_view prefix,
                                                       std::chrono::milliseconds timeout,
                                                       std::uint64_t fromSeq,
                                                       SessionId session) const {
    // The prefix is copied so the caller's view need not outlive the wait; compare returns nonzero
    // for lines shorter than the prefix.
    std::string wanted(prefix);
    return waitFor(
        [wanted, session](const ReceivedLine& l) {
            return l.text.compare(0, wanted.size(), wanted) == 0 &&
                   (session == 0 || l.session == session);
        },
        timeout, fromSeq);
}

}  // namespace talvo::sim
