// Code-to-handler table of a front (see LineDispatcher.h).
#include "sim/net/LineDispatcher.h"

#include "sim/net/LineFields.h"

namespace talvo::sim {

void LineDispatcher::set(int code, LineHandler handler) {
    // An empty handler is erased rather than stored, so dispatch never finds an empty function,
    // whose call would throw std::bad_function_call.
    if (handler) {
        handlers_[code] = std::move(handler);
    } else {
        handlers_.erase(code);
    }
}

bool LineDispatcher::dispatch(FrontSession& session, const LineFields& fields) const {
    auto code = fields.code();
    if (!code) return false;
    auto it = handlers_.find(*code);
    if (it == handlers_.end()) return false;
    // True means a handler ran, whatever that handler did with the line.
    it->second(session, fields);
    return true;
}

}  // namespace talvo::sim
