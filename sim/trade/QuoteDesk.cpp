// The venue's market-maker quotes and their lines (see QuoteDesk.h).
#include "sim/trade/QuoteDesk.h"

#include <cstdlib>

#include "common/ErrorCatalogue.h"
#include "public/protocol/MessageCodes.h"
#include "public/protocol/OrderLayouts.h"
#include "public/protocol/QuoteLayouts.h"
#include "sim/trade/TradeLines.h"
#include "sim/trade/VenueConfig.h"

namespace talvo::sim {
namespace {

// Local names for the protocol's quote message codes.
constexpr int kQuoteInsert = TALVOAPI::trade_code::kQuoteInsert;
constexpr int kQuoteCancel = TALVOAPI::trade_code::kQuoteCancel;
constexpr int kQuoteReturn = TALVOAPI::trade_code::kQuoteReturn;
constexpr int kQuoteCanceledReturn = TALVOAPI::trade_code::kQuoteCancelReturn;
constexpr int kQuoteMatchReturn = TALVOAPI::trade_code::kQuoteMatchReturn;
constexpr int kQuoteCancelFailed = TALVOAPI::trade_code::kErrQuoteCancelReturn;

// Encodes into a fixed 2048-byte buffer. A negative length from the encoder gives an empty string.
template <class L>
std::string withTopic(const L& layout, long code, const typename L::Record& record, int topic) {
    char buffer[2048];
    int length = TALVOAPI::EncodeLineWithTopic(layout, code, record, topic, buffer, sizeof buffer);
    return length < 0 ? std::string() : std::string(buffer, static_cast<size_t>(length));
}

// Insert and cancel answers share this record and differ only in status. zphOrderID carries the
// quote number.
TALVOQuoteRspField answerRecord(const VenueQuote& quote, long requestID, short status) {
    const TALVOQuoteInsertField& r = quote.request;
    TALVOQuoteRspField a{};
    a.localOrderID = r.localOrderID;
    a.zphOrderID = quote.quoteNumber;
    a.lRequestID = requestID;
    copyText(a.orderTime, quote.insertTime);
    a.orderStatus = status;
    copyText(a.customCategory, r.customCategory);
    copyText(a.instrumentID, r.instrumentID);
    copyText(a.accountID, r.accountID);
    copyText(a.quoteID, r.quoteID);
    a.sessionID = quote.sessionNumber;
    return a;
}

}  // namespace

// A quote with the same number replaces the earlier entry. Both leg order numbers map to the
// quote. Only a local number above 0 is indexed, so a quote without one cannot be found by local
// number, and it does not mark any number as used.
void QuoteDesk::add(const VenueQuote& quote) {
    quotes_[quote.quoteNumber] = quote;
    legs_[quote.bidOrder] = quote.quoteNumber;
    legs_[quote.askOrder] = quote.quoteNumber;
    if (quote.request.localOrderID > 0) {
        byLocalID_[LocalKey{quote.request.accountID, quote.sessionNumber,
                            quote.request.localOrderID}] = quote.quoteNumber;
    }
}

// Two lookups: from the leg to the quote number, then from the number to the quote. It gives null
// if either lookup misses.
const VenueQuote* QuoteDesk::byLeg(long orderNumber) const {
    auto leg = legs_.find(orderNumber);
    if (leg == legs_.end()) return nullptr;
    auto it = quotes_.find(leg->second);
    return it == quotes_.end() ? nullptr : &it->second;
}

// The key is chosen in a fixed order: zphOrderID above 0 first, then OrderSysID, then the local
// key.
const VenueQuote* QuoteDesk::find(const std::string& account, long zphOrderID,
                                  const std::string& orderSysID, long localOrderID,
                                  long sessionNumber) const {
    long number = 0;
    if (zphOrderID > 0) {
        number = zphOrderID;
    } else if (!orderSysID.empty()) {
        char* end = nullptr;
        // OrderSysID must be all decimal digits. For example, "12" gives 12, while "12a" falls
        // back to 0.
        number = std::strtol(orderSysID.c_str(), &end, 10);
        if (end == nullptr || *end != '\0') number = 0;
    } else {
        // If no quote has this account, session and local number, the number stays 0.
        auto it = byLocalID_.find(LocalKey{account, sessionNumber, localOrderID});
        if (it != byLocalID_.end()) number = it->second;
    }
    auto it = quotes_.find(number);
    // Another account's quote is as unknown as a number never given out.
    if (it == quotes_.end() || account != it->second.request.accountID) return nullptr;
    return &it->second;
}

// Only quotes added with a local number above 0 count as using one.
bool QuoteDesk::localNumberUsed(const std::string& account, long sessionNumber,
                                long localOrderID) const {
    return byLocalID_.count(LocalKey{account, sessionNumber, localOrderID}) != 0;
}

// Scans every quote. The result is ordered by ascending quote number.
std::vector<VenueQuote> QuoteDesk::quotesOf(const std::string& account) const {
    std::vector<VenueQuote> out;
    for (const auto& [number, quote] : quotes_) {
        if (account == quote.request.accountID) out.push_back(quote);
    }
    return out;
}

// Answer 1121 with status accepted.
std::string quoteInsertAnswerLine(const VenueQuote& quote, long requestID) {
    return encodeTradeLine(TALVOAPI::kQuoteInsertAnswerLayout, kQuoteInsert,
                           answerRecord(quote, requestID, order_status::kAccepted));
}

// Answer 1122 with status cancelled.
std::string quoteCancelAnswerLine(const VenueQuote& quote, long requestID) {
    return encodeTradeLine(TALVOAPI::kQuoteCancelAnswerLayout, kQuoteCancel,
                           answerRecord(quote, requestID, order_status::kCancelled));
}

// Return 121. OrderSysID is the quote number as decimal text, the same value as zphOrderID.
// suspendTime carries the insert time, and speculator is taken from the bid side.
std::string quoteReturnLine(const VenueQuote& quote, int topic) {
    const TALVOQuoteInsertField& r = quote.request;
    TALVOQuoteRtnField q{};
    copyText(q.exchangeID, quote.exchangeID);
    copyText(q.orderSysID, std::to_string(quote.quoteNumber));
    copyText(q.instrumentID, r.instrumentID);
    q.localOrderID = r.localOrderID;
    q.bOpenCloseType = r.bOpenCloseType;
    q.sOpenCloseType = r.sOpenCloseType;
    q.speculator = r.bSpeculator;
    q.bOrderAmount = r.bOrderAmount;
    q.sOrderAmount = r.sOrderAmount;
    q.bInsertPrice = r.bInsertPrice;
    q.sInsertPrice = r.sInsertPrice;
    q.zphOrderID = quote.quoteNumber;
    q.orderStatus = order_status::kAccepted;
    copyText(q.accountID, r.accountID);
    q.instrumentType = r.instrumentType;
    copyText(q.suspendTime, quote.insertTime);
    q.sessionID = quote.sessionNumber;
    copyText(q.quoteID, r.quoteID);
    copyText(q.errorMsg, "accepted");
    copyText(q.customCategory, r.customCategory);
    return withTopic(TALVOAPI::kQuoteReturnLayout, kQuoteReturn, q, topic);
}

// A trade gives 123. Its zphOrderID is the quote number and its OrderSysID is the leg's own order
// number, which tells the two legs apart. A cancellation gives 122, with the amount cancelled on
// that leg.
std::string quoteLegReturnLine(const VenueQuote& quote, const VenueEvent& event, int topic) {
    const TALVOQuoteInsertField& r = quote.request;
    const VenueOrder& leg = event.order;
    if (event.kind == VenueEventKind::Trade) {
        TALVOQuoteMatchRtnField m{};
        copyText(m.exchangeID, quote.exchangeID);
        copyText(m.instrumentID, r.instrumentID);
        m.localOrderID = r.localOrderID;
        m.openCloseType = leg.request.openCloseType;
        m.speculator = leg.request.speculator;
        m.zphOrderID = quote.quoteNumber;
        copyText(m.OrderSysID, std::to_string(leg.zphOrderID));
        copyText(m.matchID, event.trade.matchID);
        m.matchedAmount = event.trade.amount;
        m.matchedPrice = event.trade.price;
        copyText(m.accountID, r.accountID);
        copyText(m.matchedTime, event.trade.time);
        m.insertPrice = leg.request.insertPrice;
        m.orderAmount = leg.request.orderAmount;
        m.orderStatus = leg.status;
        m.buySellType = leg.request.buySellType;
        m.instrumentType = r.instrumentType;
        m.sessionID = quote.sessionNumber;
        copyText(m.quoteID, r.quoteID);
        copyText(m.customCategory, r.customCategory);
        return withTopic(TALVOAPI::kQuoteMatchLayout, kQuoteMatchReturn, m, topic);
    }
    if (event.kind == VenueEventKind::Cancelled) {
        TALVOQuoteCanceledRtnField c{};
        copyText(c.exchangeID, quote.exchangeID);
        copyText(c.orderSysID, std::to_string(quote.quoteNumber));
        copyText(c.instrumentID, r.instrumentID);
        copyText(c.accountID, r.accountID);
        c.sessionID = quote.sessionNumber;
        c.localOrderID = r.localOrderID;
        c.bOpenCloseType = r.bOpenCloseType;
        c.sOpenCloseType = r.sOpenCloseType;
        c.speculator = leg.request.speculator;
        c.zphOrderID = quote.quoteNumber;
        c.orderStatus = order_status::kCancelled;
        c.cancelAmount = leg.cancelled;
        c.buySellType = leg.request.buySellType;
        // The cancellation time is the local time when the line is built.
        copyText(c.canceledTime, localTimeText());
        copyText(c.quoteID, r.quoteID);
        copyText(c.customCategory, r.customCategory);
        return withTopic(TALVOAPI::kQuoteCanceledLayout, kQuoteCanceledReturn, c, topic);
    }
    // Any other event kind gives an empty line, which the caller has to leave unsent.
    return {};
}

std::string quoteCancelFailedLine(const TALVOCancelOrderField& request, const std::string& reason) {
    TALVOErrQuoteCancelRtnField e{};
    copyText(e.accountID, request.accountID);
    e.zphOrderID = request.zphOrderID;
    e.localOrderID = request.localOrderID;
    copyText(e.instrumentID, request.instrumentID);
    e.reservedInt1 = TALVOAPI::INVAL_ORD_ID.code;
    copyText(e.exchangeID, request.exchangeID);
    copyText(e.reservedText1, reason);
    return encodeTradeLine(TALVOAPI::kErrQuoteCancelLayout, kQuoteCancelFailed, e);
}

}  // namespace talvo::sim
