// Maps a message code to its handler. A front fills its table in one place at construction;
// afterwards it is read on the front's io thread only (changes go through that thread too).
#pragma once

#include <functional>
#include <unordered_map>

namespace talvo::sim {

class FrontSession;
class LineFields;

// Runs on the front's io thread for every received line of its code.
using LineHandler = std::function<void(FrontSession& session, const LineFields& fields)>;

class LineDispatcher {
  public:
    // Adds or replaces the handler of a code; an empty handler removes it.
    void set(int code, LineHandler handler);
    bool has(int code) const { return handlers_.count(code) != 0; }
    // False when the line has no code or no handler for its code.
    bool dispatch(FrontSession& session, const LineFields& fields) const;

  private:
    std::unordered_map<int, LineHandler> handlers_;
};

}  // namespace talvo::sim
