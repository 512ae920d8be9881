// What the simulated front's query handlers share: answer lines with their last-record
// flag, multi-record answers that end with the flag (an empty one is a single record
// carrying the request's keys), and the logged-in check. Handlers' io thread only.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "common/ErrorCatalogue.h"
#include "sim/net/FrontSession.h"
#include "sim/trade/TradeLines.h"
#include "sim/trade/VenueConfig.h"
#include "sim/trade/handlers/HandlerSupport.h"

namespace talvo::sim {

// The record's line with "1" or "0" in its flag field (which the layout leaves empty).
template <class L>
std::string flaggedLine(const L& layout, int code, const typename L::Record& record,
                        size_t flagField, bool last) {
    std::string line = encodeTradeLine(layout, code, record);
    size_t at = 0;
    for (size_t bars = 0; bars < flagField && at != std::string::npos; ++bars) {
        at = line.find('|', at == 0 && bars == 0 ? 0 : at + 1);
    }
    if (at != std::string::npos) line.insert(at + 1, last ? "1" : "0");
    return line;
}

// Sends one line per record, the last one flagged; `empty` when there is none.
template <class L>
void sendRecords(FrontSession& session, const L& layout, int code,
                 const std::vector<typename L::Record>& records, size_t flagField,
                 const typename L::Record& empty) {
    if (records.empty()) {
        session.send(flaggedLine(layout, code, empty, flagField, true));
        return;
    }
    for (size_t i = 0; i < records.size(); ++i) {
        session.send(flaggedLine(layout, code, records[i], flagField, i + 1 == records.size()));
    }
}

// The padded account when the session is logged in with it; otherwise nullopt (the caller
// refuses with NOT_LOGIN).
inline std::optional<std::string> loggedInAccount(const FrontSession& session,
                                                  const char* account) {
    auto id = normaliseAccountId(account);
    if (!id || session.account() != *id) return std::nullopt;
    return id;
}

}  // namespace talvo::sim
