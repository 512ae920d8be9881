// The venue's market-maker quotes: each quote rests in its instrument's book as two orders of
// the matching engine (its bid and ask legs, placed without a local number of their own), and
// the desk knows which engine orders are legs, so their trades and cancellations are reported
// as quote returns (123, 122) instead of order returns. Not thread-safe: VenueState's mutex
// guards it.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "sim/trade/VenueOrder.h"
#include "talvo/TALVOApiStruct.h"

namespace talvo::sim {

struct VenueQuote {
    TALVOQuoteInsertField request{};  // as received; accountID padded
    long quoteNumber = 0;             // the quote's zphOrderID: its bid leg's order number
    long sessionNumber = -1;
    std::string exchangeID;
    long bidOrder = 0;  // engine order numbers of the legs
    long askOrder = 0;
    std::string insertTime;  // HH:MM:SS
};

class QuoteDesk {
  public:
    void add(const VenueQuote& quote);
    // The quote one of whose legs is this engine order, or null.
    const VenueQuote* byLeg(long orderNumber) const;
    // A quote of the account named by its number (above 0), else OrderSysID, else its
    // local number with the session number it was placed under; null when none.
    const VenueQuote* find(const std::string& account, long zphOrderID,
                           const std::string& orderSysID, long localOrderID,
                           long sessionNumber) const;
    bool localNumberUsed(const std::string& account, long sessionNumber, long localOrderID) const;
    // Every quote of the account, oldest first (for quote queries).
    std::vector<VenueQuote> quotesOf(const std::string& account) const;

  private:
    using LocalKey = std::tuple<std::string, long, long>;  // account, session, localOrderID
    std::map<long, VenueQuote> quotes_;                    // by quote number
    std::map<long, long> legs_;                            // leg order number -> quote number
    std::map<LocalKey, long> byLocalID_;
};

// The quote's lines: the answers 1121 and 1122, the returns 121 (accepted), 122 (a leg
// cancelled), 123 (a leg traded) with their topic ID, and 124 (cancellation failed).
std::string quoteInsertAnswerLine(const VenueQuote& quote, long requestID);
std::string quoteCancelAnswerLine(const VenueQuote& quote, long requestID);
std::string quoteReturnLine(const VenueQuote& quote, int topic);
// The return of a leg's event: 123 for a trade, 122 for a cancellation, "" for a status change
// (a quote's state is reported by 121 and those two).
std::string quoteLegReturnLine(const VenueQuote& quote, const VenueEvent& event, int topic);
std::string quoteCancelFailedLine(const TALVOCancelOrderField& request, const std::string& reason);

}  // namespace talvo::sim
