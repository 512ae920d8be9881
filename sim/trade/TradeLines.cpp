// Encoding of the trade front's answers and returns (see TradeLines.h).
#include "sim/trade/TradeLines.h"

#include <tuple>

#include "public/protocol/ErrorLayouts.h"
#include "public/protocol/MessageCodes.h"
#include "public/protocol/OrderLayouts.h"
#include "sim/trade/VenueConfig.h"

namespace talvo::sim {

namespace trade_code = TALVOAPI::trade_code;

namespace {

// Encoders signal that a line did not fit the buffer with a negative length, and this function
// turns that into an empty string, the result the header promises for an overlong line.
std::string finish(char* buffer, int length) {
    return length < 0 ? std::string() : std::string(buffer, static_cast<size_t>(length));
}

// This has the same 2048-byte stack buffer as encodeTradeLine but appends the topic ID, which the
// private returns end with.
template <class L>
std::string withTopic(const L& layout, long code, const typename L::Record& record, int topic) {
    char buffer[2048];
    return finish(
        buffer, TALVOAPI::EncodeLineWithTopic(layout, code, record, topic, buffer, sizeof buffer));
}

// The insertion and cancellation answers share this record, so both carry identical fields. The
// request ID comes from the request being answered, not from the order, and cancelAmount is the
// quantity already cancelled on the order.
TALVOOrderRspDataRtnField answerRecord(const VenueOrder& order, long requestID) {
    const TALVOInsertOrderField& r = order.request;
    TALVOOrderRspDataRtnField a{};
    a.localOrderID = r.localOrderID;
    a.zphOrderID = order.zphOrderID;
    a.orderStatus = order.status;
    a.lRequestID = requestID;
    copyText(a.customCategory, r.customCategory);
    copyText(a.accountID, r.accountID);
    copyText(a.instrumentID, r.instrumentID);
    a.sessionID = order.sessionNumber;
    copyText(a.exchangeID, order.exchangeID);
    a.buySellType = r.buySellType;
    a.openCloseType = r.openCloseType;
    a.instrumentType = r.instrumentType;
    a.speculator = r.speculator;
    a.insertPrice = r.insertPrice;
    a.profitLossPrice = r.profitLossPrice;
    a.cancelAmount = order.cancelled;
    a.orderAmount = r.orderAmount;
    a.insertType = r.insertType;
    a.orderType = r.orderType;
    a.orderProperty = r.orderProperty;
    return a;
}

// A status outside these four yields an empty text, so statusMsg goes out blank instead of holding
// a guess.
const char* statusText(short status) {
    switch (status) {
        case order_status::kAccepted:
            return "accepted";
        case order_status::kPartlyFilled:
            return "partly filled";
        case order_status::kFilled:
            return "filled";
        case order_status::kCancelled:
            return "cancelled";
    }
    return "";
}

}  // namespace

// The catalogue entry's text is picked by language and arg is substituted into it. The result is
// bounded by the 256-byte buffer.
std::string catalogueText(const TALVOAPI::CodeMsgPair& entry, bool chinese,
                          const std::string& arg) {
    char text[256];
    TALVOAPI::FormatCatalogueFormat(text, sizeof text,
                                    chinese ? entry.chineseText : entry.englishText, arg.c_str());
    return text;
}

// The layout is the code, then the error record in kErrorLayout order, then the literal text
// "err". It comes out empty if the whole line exceeds 1024 bytes.
std::string errorLine(int code, const TALVOErrorRtnField& error) {
    char buffer[1024];
    TALVOAPI::FieldEncoder enc(buffer, sizeof buffer);
    enc.AddCode(code);
    TALVOAPI::EncodeFields(TALVOAPI::kErrorLayout, error, enc);
    enc.AddText("err");
    return finish(buffer, enc.Finish());
}

std::string insertAnswerLine(const VenueOrder& order, long requestID) {
    return encodeTradeLine(TALVOAPI::kInsertAnswerLayout, trade_code::kInsertAnswer,
                           answerRecord(order, requestID));
}

std::string cancelAnswerLine(const VenueOrder& order, long requestID) {
    return encodeTradeLine(TALVOAPI::kCancelAnswerLayout, trade_code::kCancelAnswer,
                           answerRecord(order, requestID));
}

// Most fields are copied from the original request. Status, session, exchange and cancelled
// quantity come from the order's current state.
std::string orderReturnLine(const VenueOrder& order, int topic) {
    const TALVOInsertOrderField& r = order.request;
    TALVOOrderRtnField o{};
    o.localOrderID = r.localOrderID;
    o.zphOrderID = order.zphOrderID;
    // OrderSysID is the decimal text of zphOrderID, so order number 42 goes out as "42".
    copyText(o.OrderSysID, std::to_string(order.zphOrderID));
    o.orderStatus = order.status;
    o.sessionID = order.sessionNumber;
    copyText(o.instrumentID, r.instrumentID);
    copyText(o.exchangeID, order.exchangeID);
    o.buySellType = r.buySellType;
    o.openCloseType = r.openCloseType;
    o.instrumentType = r.instrumentType;
    o.speculator = r.speculator;
    o.insertPrice = r.insertPrice;
    o.profitLossPrice = r.profitLossPrice;
    copyText(o.accountID, r.accountID);
    o.cancelAmount = order.cancelled;
    o.orderAmount = r.orderAmount;
    o.insertType = r.insertType;
    o.orderType = r.orderType;
    o.reservedType2 = r.reservedType2;
    copyText(o.customCategory, r.customCategory);
    o.orderProperty = r.orderProperty;
    o.minMatchAmount = r.minMatchAmount;
    copyText(o.statusMsg, statusText(order.status));
    return withTopic(TALVOAPI::kOrderReturnLayout, trade_code::kOrderReturn, o, topic);
}

// Price, amount and time come from this one trade, while orderAmount stays the request's full
// quantity. A 10-lot order filled 3 at a time therefore sends matchedAmount 3 with orderAmount 10
// on each return.
std::string matchReturnLine(const VenueOrder& order, const VenueTrade& trade, int topic) {
    const TALVOInsertOrderField& r = order.request;
    TALVOMatchRtnField m{};
    m.localOrderID = r.localOrderID;
    copyText(m.OrderSysID, std::to_string(order.zphOrderID));
    copyText(m.matchID, trade.matchID);
    copyText(m.instrumentID, r.instrumentID);
    m.buySellType = r.buySellType;
    m.openCloseType = r.openCloseType;
    m.matchedPrice = trade.price;
    m.orderAmount = r.orderAmount;
    m.matchedAmount = trade.amount;
    copyText(m.matchedTime, trade.time);
    m.insertPrice = r.insertPrice;
    m.zphOrderID = order.zphOrderID;
    m.speculator = r.speculator;
    copyText(m.exchangeID, order.exchangeID);
    m.sessionID = order.sessionNumber;
    m.instrumentType = r.instrumentType;
    copyText(m.accountID, r.accountID);
    m.orderStatus = order.status;
    copyText(m.customCategory, r.customCategory);
    m.orderType = r.orderType;
    m.insertType = r.insertType;
    return withTopic(TALVOAPI::kMatchReturnLayout, trade_code::kMatchReturn, m, topic);
}

std::string canceledReturnLine(const VenueOrder& order, int topic) {
    const TALVOInsertOrderField& r = order.request;
    TALVOOrderCanceledRtnField c{};
    c.localOrderID = r.localOrderID;
    copyText(c.OrderSysID, std::to_string(order.zphOrderID));
    copyText(c.instrumentID, r.instrumentID);
    c.insertPrice = r.insertPrice;
    c.buySellType = r.buySellType;
    c.openCloseType = r.openCloseType;
    c.cancelAmount = order.cancelled;
    c.zphOrderID = order.zphOrderID;
    c.speculator = r.speculator;
    copyText(c.exchangeID, order.exchangeID);
    // The cancellation time is stamped when the line is encoded, since the order carries no time
    // of its own.
    copyText(c.canceledTime, localTimeText());
    c.sessionID = order.sessionNumber;
    c.orderStatus = order.status;
    c.instrumentType = r.instrumentType;
    copyText(c.accountID, r.accountID);
    c.orderAmount = r.orderAmount;
    copyText(c.customCategory, r.customCategory);
    c.profitLossPrice = r.profitLossPrice;
    c.minMatchAmount = r.minMatchAmount;
    c.insertType = r.insertType;
    copyText(c.statusMsg, statusText(order.status));
    c.orderProperty = r.orderProperty;
    return withTopic(TALVOAPI::kCanceledReturnLayout, trade_code::kCanceledReturn, c, topic);
}

// The Status kind, and any kind not listed, falls through to the plain order return (25).
std::string eventReturnLine(const VenueEvent& event, int topic) {
    switch (event.kind) {
        case VenueEventKind::Trade:
            return matchReturnLine(event.order, event.trade, topic);
        case VenueEventKind::Cancelled:
            return canceledReturnLine(event.order, topic);
        case VenueEventKind::Status:
            break;
    }
    return orderReturnLine(event.order, topic);
}

// Unlike the private returns, this line has no topic ID, so it goes through encodeTradeLine.
std::string errCancelLine(const TALVOErrCancelOrderRtnField& record) {
    return encodeTradeLine(TALVOAPI::kErrCancelReturnLayout, trade_code::kErrCancelReturn, record);
}

}  // namespace talvo::sim
