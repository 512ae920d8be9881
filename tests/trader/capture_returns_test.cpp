// decodeOrderReturn / decodeTradeReturn on captured trader records: the front's 25 and 26
// lines (with their topic number) decode into the records the callbacks get; other codes,
// cut lines, sent lines and md records are refused without touching the output.
#include <cstring>
#include <string>

#include "public/protocol/MessageCodes.h"
#include "public/protocol/OrderLayouts.h"
#include "talvo/TALVOCaptureDecode.h"

namespace {

using talvo::capture::decodeOrderReturn;
using talvo::capture::decodeTradeReturn;
using talvo::capture::Direction;
using talvo::capture::Kind;
using talvo::capture::Library;
using talvo::capture::Record;

// Encodes rec with the library's own layout, the given code and topic 7, then drops the two bytes
// the encoder appends; EXPECT_GT(n, 2) fails the test if encoding produced nothing.
template <class L>
std::string returnLine(const L& layout, long code, const typename L::Record& rec) {
    char buf[2048];
    const int n = TALVOAPI::EncodeLineWithTopic(layout, code, rec, 7, buf, sizeof buf);
    EXPECT_GT(n, 2);
    return std::string(buf, static_cast<size_t>(n) - 2);  // captured without "\r\n"
}

// Value-initialised, so unset members are zero and each strcpy'd text is terminated; the set
// members hold distinct values that the decoded record is checked against.
TALVOOrderRtnField orderReturn() {
    TALVOOrderRtnField o{};
    o.localOrderID = 41;
    o.zphOrderID = 900001;
    std::strcpy(o.OrderSysID, "900001");
    o.orderStatus = 2;
    o.sessionID = 5;
    std::strcpy(o.instrumentID, "cu2601");
    std::strcpy(o.exchangeID, "SHFE");
    o.buySellType = 1;
    o.insertPrice = 71230.5;
    std::strcpy(o.accountID, "acct1");
    o.orderAmount = 3;
    std::strcpy(o.statusMsg, "queued");
    o.orderProperty = '0';
    return o;
}

// Same scheme for a trade return, sharing localOrderID, zphOrderID and the instrument with
// orderReturn().
TALVOMatchRtnField tradeReturn() {
    TALVOMatchRtnField m{};
    m.localOrderID = 41;
    std::strcpy(m.matchID, "M77");
    std::strcpy(m.instrumentID, "cu2601");
    m.matchedPrice = 71230.5;
    m.matchedAmount = 2;
    std::strcpy(m.matchedTime, "09:30:02");
    m.zphOrderID = 900001;
    std::strcpy(m.exchangeID, "SHFE");
    m.fee = 1.25;
    return m;
}

// By default an incoming trader line; r.data points into payload, so payload must outlive the
// Record.
Record record(const std::string& payload, Direction direction = Direction::kIn,
              Library library = Library::kTrader) {
    Record r;
    r.kind = Kind::kLine;
    r.direction = direction;
    r.library = library;
    r.data = payload.data();
    r.length = payload.size();
    return r;
}

TEST(CaptureDecodeReturns, OrderAndTradeReturnLines) {
    const std::string order =
        returnLine(TALVOAPI::kOrderReturnLayout, TALVOAPI::trade_code::kOrderReturn, orderReturn());
    const std::string trade =
        returnLine(TALVOAPI::kMatchReturnLayout, TALVOAPI::trade_code::kMatchReturn, tradeReturn());
    // o and m are left uninitialised, so every checked member must have been written by the
    // decoder.
    TALVOOrderRtnField o;
    ASSERT_TRUE(decodeOrderReturn(record(order), &o));
    EXPECT_EQ(o.localOrderID, 41);
    EXPECT_EQ(o.zphOrderID, 900001);
    EXPECT_STREQ(o.OrderSysID, "900001");
    EXPECT_EQ(o.orderStatus, 2);
    EXPECT_STREQ(o.instrumentID, "cu2601");
    EXPECT_EQ(o.insertPrice, 71230.5);
    EXPECT_STREQ(o.statusMsg, "queued");
    EXPECT_EQ(o.orderProperty, '0');

    TALVOMatchRtnField m;
    ASSERT_TRUE(decodeTradeReturn(record(trade), &m));
    EXPECT_STREQ(m.matchID, "M77");
    EXPECT_EQ(m.matchedPrice, 71230.5);
    EXPECT_EQ(m.matchedAmount, 2);
    EXPECT_STREQ(m.matchedTime, "09:30:02");
    EXPECT_EQ(m.fee, 1.25);

    // Each refuses the other's line.
    EXPECT_FALSE(decodeOrderReturn(record(trade), &o));
    EXPECT_FALSE(decodeTradeReturn(record(order), &m));
}

// Each refused case must return false and leave the output untouched.
TEST(CaptureDecodeReturns, RefusesJunkCutLinesAndOtherRecords) {
    const std::string order =
        returnLine(TALVOAPI::kOrderReturnLayout, TALVOAPI::trade_code::kOrderReturn, orderReturn());
    // The payloads live in the table: a record only points at its bytes.
    const struct {
        const char* what;
        std::string payload;
        Direction direction;
        Library library;
        Kind kind;
    } cases[] = {
        {"cut in the middle", order.substr(0, order.size() / 2), Direction::kIn, Library::kTrader,
         Kind::kLine},
        {"code only", "25", Direction::kIn, Library::kTrader, Kind::kLine},
        {"junk", std::string("25|\xff\0\x01", 6), Direction::kIn, Library::kTrader, Kind::kLine},
        {"another code", "1000|", Direction::kIn, Library::kTrader, Kind::kLine},
        {"sent, not received", order, Direction::kOut, Library::kTrader, Kind::kLine},
        {"an md record", order, Direction::kIn, Library::kMd, Kind::kLine},
        {"a lost record", "", Direction::kIn, Library::kTrader, Kind::kLost},
    };
    // record() always sets kLine, so kind is overwritten afterwards for the lost-record case.
    for (const auto& c : cases) {
        Record r = record(c.payload, c.direction, c.library);
        r.kind = c.kind;
        TALVOOrderRtnField o;
        // Filling with 0x5a makes any write visible; instrumentID[0] serves as the witness.
        std::memset(&o, 0x5a, sizeof o);
        EXPECT_FALSE(decodeOrderReturn(r, &o)) << c.what;
        EXPECT_EQ(o.instrumentID[0], 0x5a) << c.what << ": written though refused";
    }
    // A null output pointer is refused even for a valid order line.
    EXPECT_FALSE(decodeOrderReturn(record(order), nullptr));
}

}  // namespace
