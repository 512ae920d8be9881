// The order (1032), trade (1033) and quote order (1136) queries, answered from the
// venue's orders and trades of the day for the session's account, each answer ending
// with the last-record flag; an empty answer is one empty record that carries the flag.
#include <string>

#include "public/protocol/MessageCodes.h"
#include "public/protocol/OrderQueryLayouts.h"
#include "sim/net/LineDispatcher.h"
#include "sim/trade/TradeFront.h"
#include "sim/trade/TradeHandlers.h"
#include "sim/trade/handlers/QueryAnswerLines.h"

namespace talvo::sim {

namespace code = TALVOAPI::trade_code;

namespace {

// Builds one order record from the venue order and the account's fills, which are passed in once
// per query and scanned here for this order's own fills.
TALVOOrderCommRtnField orderRecord(const VenueOrder& o, const std::vector<AccountBook::Fill>& fills,
                                   long requestID) {
    const TALVOInsertOrderField& r = o.request;
    TALVOOrderCommRtnField c{};
    c.lRequestID = requestID;
    c.zphOrderID = o.zphOrderID;
    c.orderStatus = o.status;
    copyText(c.instrumentID, r.instrumentID);
    c.buySellType = r.buySellType;
    c.openClose = r.openCloseType;
    c.insertPrice = r.insertPrice;
    c.orderAmount = r.orderAmount;
    // The average matched price is turnover over the filled amount: fills of 2 at 100 and 3 at 105
    // give 515 over 5, that is 103; the fee is the sum of those fills' fees.
    double turnover = 0.0;
    for (const auto& f : fills) {
        if (f.order.zphOrderID != o.zphOrderID) continue;
        turnover += f.trade.price * static_cast<double>(f.trade.amount);
        c.fee += f.fee;
    }
    c.matchedAmount = o.filled;
    // An order with no fill reports price 0 instead of dividing by zero.
    c.matchedPrice = o.filled > 0 ? turnover / static_cast<double>(o.filled) : 0.0;
    c.cancelAmount = o.cancelled;
    c.insertType = r.insertType;
    c.speculator = r.speculator;
    // The insert time stands for both commit and submit time, and the account ID stands for the
    // client ID.
    copyText(c.commTime, o.insertTime);
    copyText(c.submitTime, o.insertTime);
    copyText(c.clientID, r.accountID);
    copyText(c.exchangeID, o.exchangeID);
    copyText(c.accountID, r.accountID);
    c.instrumentType = r.instrumentType;
    c.sessionId = o.sessionNumber;
    c.reservedType2 = r.reservedType2;
    // The system order ID is the decimal text of zphOrderID, for example 42 becomes "42".
    copyText(c.OrderSysID, std::to_string(o.zphOrderID));
    copyText(c.customCategory, r.customCategory);
    c.localOrderID = r.localOrderID;
    c.profitLossPrice = r.profitLossPrice;
    c.orderType = r.orderType;
    c.orderProperty = r.orderProperty;
    return c;
}

// Builds one trade record per fill, taking price, amount, time, match ID and fee from the fill and
// the rest from the order's request.
TALVOMatchedRtnField matchRecord(const AccountBook::Fill& f, long requestID) {
    const TALVOInsertOrderField& r = f.order.request;
    TALVOMatchedRtnField m{};
    m.lRequestID = requestID;
    m.zphOrderID = f.order.zphOrderID;
    copyText(m.accountID, r.accountID);
    copyText(m.exchangeID, f.order.exchangeID);
    copyText(m.instrumentID, r.instrumentID);
    m.buySellType = r.buySellType;
    m.openClose = r.openCloseType;
    m.matchedPrice = f.trade.price;
    m.matchedAmount = f.trade.amount;
    m.speculator = r.speculator;
    copyText(m.matchedTime, f.trade.time);
    copyText(m.matchedID, f.trade.matchID);
    m.localOrderID = r.localOrderID;
    copyText(m.clientID, r.accountID);
    m.instrumentType = r.instrumentType;
    m.sessionId = f.order.sessionNumber;
    m.reservedType2 = r.reservedType2;
    copyText(m.customCategory, r.customCategory);
    m.fee = f.fee;
    m.orderType = r.orderType;
    copyText(m.OrderSysID, std::to_string(f.order.zphOrderID));
    return m;
}

// An empty filter matches every instrument; otherwise the comparison is exact.
bool sameInstrument(const char* wanted, const char* instrument) {
    return wanted[0] == '\0' || std::string(wanted) == instrument;
}

// A quote as its two legs stand now: what each side ordered, filled and cancelled.
TALVOQuoteOrderRtnField quoteRecord(const VenueQuote& q, const VenueState& venue, long requestID) {
    // Copies both sides of the quote request, then reads each leg's current state from the venue
    // by its order number.
    const TALVOQuoteInsertField& r = q.request;
    TALVOQuoteOrderRtnField c{};
    c.lRequestID = requestID;
    c.zphOrderID = q.quoteNumber;
    copyText(c.instrumentID, r.instrumentID);
    c.localOrderID = r.localOrderID;
    copyText(c.accountID, r.accountID);
    copyText(c.commTime, q.insertTime);
    copyText(c.submitTime, q.insertTime);
    copyText(c.exchangeID, q.exchangeID);
    c.bOrderAmount = r.bOrderAmount;
    c.bInsertPrice = r.bInsertPrice;
    c.bOpenCloseType = r.bOpenCloseType;
    c.sOrderAmount = r.sOrderAmount;
    c.sInsertPrice = r.sInsertPrice;
    c.sOpenCloseType = r.sOpenCloseType;
    c.sessionID = q.sessionNumber;
    copyText(c.quoteID, r.quoteID);
    copyText(c.customCategory, r.customCategory);
    bool working = false, anyFill = false;
    // A leg the venue does not find leaves its matched and cancelled amounts at zero and does not
    // count as working.
    if (auto bid = venue.order(q.bidOrder)) {
        c.bMatchedAmount = bid->filled;
        c.bCancelAmount = bid->cancelled;
        // The matched price shown is the leg's insert price, not an average of its trades.
        if (bid->filled > 0) c.bMatchedPrice = r.bInsertPrice;
        working |= bid->working();
        anyFill |= bid->filled > 0;
    }
    if (auto ask = venue.order(q.askOrder)) {
        c.sMatchedAmount = ask->filled;
        c.sCancelAmount = ask->cancelled;
        if (ask->filled > 0) c.sMatchedPrice = r.sInsertPrice;
        working |= ask->working();
        anyFill |= ask->filled > 0;
    }
    // While either leg works, the status is partly filled if any leg has a fill, else accepted;
    // once neither works, it is filled only when both legs matched their full amounts, else
    // cancelled. For example, bid 5 filled 5 and ask 5 filled 2 with 3 cancelled gives cancelled.
    if (working) {
        c.orderStatus = anyFill ? order_status::kPartlyFilled : order_status::kAccepted;
    } else {
        const bool allFilled =
            c.bMatchedAmount == c.bOrderAmount && c.sMatchedAmount == c.sOrderAmount;
        c.orderStatus = allFilled ? order_status::kFilled : order_status::kCancelled;
    }
    return c;
}

}  // namespace

void registerOrderQueryHandlers(LineDispatcher& table, TradeFront& front) {
    // Each filter is optional: an empty instrument, or an order number or local order ID of zero
    // or less, matches every order of the account.
    table.set(code::kQryOrder, [&front](FrontSession& session, const LineFields& f) {
        auto req = decodeRequest(TALVOAPI::kQryOrderInfoLayout, f);
        auto account = loggedInAccount(session, req.accountID);
        if (!account) {
            session.send(refusalLine(code::kQryOrder, session, req.lRequestID, req.accountID,
                                     TALVOAPI::NOT_LOGIN, "", req.localOrderID, req.zphOrderID,
                                     req.instrumentID));
            return;
        }
        const AccountBook& book = front.venue().accounts();
        // The fills are fetched once for the whole query and shared by every record.
        auto fills = book.fills(*account);
        std::vector<TALVOOrderCommRtnField> records;
        for (const VenueOrder& o : book.orders(*account)) {
            if (!sameInstrument(req.instrumentID, o.request.instrumentID)) continue;
            if (req.zphOrderID > 0 && o.zphOrderID != req.zphOrderID) continue;
            if (req.localOrderID > 0 && o.request.localOrderID != req.localOrderID) continue;
            records.push_back(orderRecord(o, fills, req.lRequestID));
        }
        // With no match, the single flagged record carries the request number and the account.
        TALVOOrderCommRtnField empty{};
        empty.lRequestID = req.lRequestID;
        copyText(empty.accountID, *account);
        sendRecords(session, TALVOAPI::kOrderInfoAnswerLayout, code::kQryOrder, records,
                    TALVOAPI::kOrderInfoFlagField, empty);
    });

    // Trades can be filtered by instrument and order number but not by local order ID, and the
    // refusal passes -1 for it.
    table.set(code::kQryMatch, [&front](FrontSession& session, const LineFields& f) {
        auto req = decodeRequest(TALVOAPI::kQryMatchInfoLayout, f);
        auto account = loggedInAccount(session, req.accountID);
        if (!account) {
            session.send(refusalLine(code::kQryMatch, session, req.lRequestID, req.accountID,
                                     TALVOAPI::NOT_LOGIN, "", -1, req.zphOrderID,
                                     req.instrumentID));
            return;
        }
        std::vector<TALVOMatchedRtnField> records;
        for (const auto& fill : front.venue().accounts().fills(*account)) {
            if (!sameInstrument(req.instrumentID, fill.order.request.instrumentID)) continue;
            if (req.zphOrderID > 0 && fill.order.zphOrderID != req.zphOrderID) continue;
            records.push_back(matchRecord(fill, req.lRequestID));
        }
        TALVOMatchedRtnField empty{};
        empty.lRequestID = req.lRequestID;
        copyText(empty.accountID, *account);
        sendRecords(session, TALVOAPI::kMatchInfoAnswerLayout, code::kQryMatch, records,
                    TALVOAPI::kMatchInfoFlagField, empty);
    });

    // Quotes are matched by quote number against the request's zphOrderID and by local order ID,
    // each filter off when it is zero or less.
    table.set(code::kQryQuoteOrder, [&front](FrontSession& session, const LineFields& f) {
        auto req = decodeRequest(TALVOAPI::kQryQuoteOrderLayout, f);
        auto account = loggedInAccount(session, req.accountID);
        if (!account) {
            session.send(refusalLine(code::kQryQuoteOrder, session, req.lRequestID, req.accountID,
                                     TALVOAPI::NOT_LOGIN, "", req.localOrderID, req.zphOrderID,
                                     req.instrumentID));
            return;
        }
        std::vector<TALVOQuoteOrderRtnField> records;
        for (const VenueQuote& q : front.venue().quotesOf(*account)) {
            if (!sameInstrument(req.instrumentID, q.request.instrumentID)) continue;
            if (req.zphOrderID > 0 && q.quoteNumber != req.zphOrderID) continue;
            if (req.localOrderID > 0 && q.request.localOrderID != req.localOrderID) continue;
            // Each record reads the quote's leg orders from the venue as they stand at the time of
            // the query.
            records.push_back(quoteRecord(q, front.venue(), req.lRequestID));
        }
        TALVOQuoteOrderRtnField empty{};
        empty.lRequestID = req.lRequestID;
        copyText(empty.accountID, *account);
        sendRecords(session, TALVOAPI::kQuoteOrderAnswerLayout, code::kQryQuoteOrder, records,
                    TALVOAPI::kQuoteOrderFlagField, empty);
    });
}

}  // namespace talvo::sim
