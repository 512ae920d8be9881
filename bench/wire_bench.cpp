// Wire codec speed: decoding a 30-field order-return line through a layout
// against a hand-written decoder of the same record, and encoding an order
// line with the appender (by hand and through a layout).
#include <benchmark/benchmark.h>

#include <cstring>
#include <string>

#include "public/protocol/MessageCodes.h"
#include "public/wire/FieldDecode.h"
#include "public/wire/FieldEncoder.h"
#include "public/wire/LayoutCodec.h"

namespace {

using namespace TALVOAPI;

// Both decoders fill these 30 members in declaration order from fields 2 to 31 of a line. The char
// arrays hold the text fields. The mixed member widths leave padding between members, and the byte
// comparison in DecodersAgree covers that padding too.
struct OrderReturn {
    long localOrderID;
    long zphOrderID;
    char OrderSysID[64];
    short orderStatus;
    long sessionID;
    char SuspendTime[13];
    char instrumentID[64];
    char exchangeID[8];
    short buySellType;
    int openCloseType;
    int instrumentType;
    int speculator;
    double insertPrice;
    double profitLossPrice;
    char accountID[13];
    long cancelAmount;
    long orderAmount;
    int insertType;
    int orderType;
    long extZphOrderID;
    int reservedType2;
    char customCategory[32];
    char orderProperty;
    long minMatchAmount;
    char clientID[13];
    char statusMsg[64];
    int extOrderType;
    double fee;
    double margin;
    long matchedAmount;
};

// Each F(m) names one member for the layout. The order of this list is the order of fields on the
// line, and it must match the order in which HandDecode reads them.
#define F(m) TALVO_FIELD(OrderReturn, m)
// The preset puts '0' in orderProperty, which is the value HandDecode stores before reading any
// field, so both decoders start from the same record.
constexpr auto kOrderReturnLayout =
    MakeLayout<OrderReturn>(
        F(localOrderID), F(zphOrderID), F(OrderSysID), F(orderStatus), F(sessionID), F(SuspendTime),
        F(instrumentID), F(exchangeID), F(buySellType), F(openCloseType), F(instrumentType),
        F(speculator), F(insertPrice), F(profitLossPrice), F(accountID), F(cancelAmount),
        F(orderAmount), F(insertType), F(orderType), F(extZphOrderID), F(reservedType2),
        F(customCategory), F(orderProperty), F(minMatchAmount), F(clientID), F(statusMsg),
        F(extOrderType), F(fee), F(margin), F(matchedAmount))
        .WithPreset([](OrderReturn* r) { r->orderProperty = '0'; });
#undef F

const std::string kLine =
    "25|11|880001234|  1234567|3|77665544|09:31:02|cu1601|SHFE|1|0|1|1|3456.7800|0.0000|"
    "000000123456|0|22|1|0|-1|0|CUST|0|0|00012345|all traded|0|12.3400|4500.0000|22";

// Zeroes the whole record, padding included, then sets orderProperty to '0'. A line that runs out
// of fields returns at the first failed Next, leaving every later member at those starting values.
void HandDecode(const char* line, size_t len, OrderReturn* r) {
    std::memset(r, 0, sizeof *r);
    r->orderProperty = '0';
    FieldScanner sc(line, len);
    FieldView f;
    // Drops the line's first field, which maps to no member.
    sc.Skip(1);
    if (!sc.Next(&f)) return;
    r->localOrderID = FieldToLong(f);
    if (!sc.Next(&f)) return;
    r->zphOrderID = FieldToLong(f);
    if (!sc.Next(&f)) return;
    FieldToText(f, r->OrderSysID);
    if (!sc.Next(&f)) return;
    r->orderStatus = FieldToShort(f);
    if (!sc.Next(&f)) return;
    r->sessionID = FieldToLong(f);
    if (!sc.Next(&f)) return;
    FieldToText(f, r->SuspendTime);
    if (!sc.Next(&f)) return;
    FieldToText(f, r->instrumentID);
    if (!sc.Next(&f)) return;
    FieldToText(f, r->exchangeID);
    if (!sc.Next(&f)) return;
    r->buySellType = FieldToShort(f);
    if (!sc.Next(&f)) return;
    r->openCloseType = FieldToInt(f);
    if (!sc.Next(&f)) return;
    r->instrumentType = FieldToInt(f);
    if (!sc.Next(&f)) return;
    r->speculator = FieldToInt(f);
    if (!sc.Next(&f)) return;
    r->insertPrice = FieldToDouble(f);
    if (!sc.Next(&f)) return;
    r->profitLossPrice = FieldToDouble(f);
    if (!sc.Next(&f)) return;
    FieldToText(f, r->accountID);
    if (!sc.Next(&f)) return;
    r->cancelAmount = FieldToLong(f);
    if (!sc.Next(&f)) return;
    r->orderAmount = FieldToLong(f);
    if (!sc.Next(&f)) return;
    r->insertType = FieldToInt(f);
    if (!sc.Next(&f)) return;
    r->orderType = FieldToInt(f);
    if (!sc.Next(&f)) return;
    r->extZphOrderID = FieldToLong(f);
    if (!sc.Next(&f)) return;
    r->reservedType2 = FieldToInt(f);
    if (!sc.Next(&f)) return;
    FieldToText(f, r->customCategory);
    if (!sc.Next(&f)) return;
    FieldToChar(f, &r->orderProperty);
    if (!sc.Next(&f)) return;
    r->minMatchAmount = FieldToLong(f);
    if (!sc.Next(&f)) return;
    FieldToText(f, r->clientID);
    if (!sc.Next(&f)) return;
    FieldToText(f, r->statusMsg);
    if (!sc.Next(&f)) return;
    r->extOrderType = FieldToInt(f);
    if (!sc.Next(&f)) return;
    r->fee = FieldToDouble(f);
    if (!sc.Next(&f)) return;
    r->margin = FieldToDouble(f);
    if (!sc.Next(&f)) return;
    r->matchedAmount = FieldToLong(f);
}

// Both decoders must agree, or the comparison means nothing.
bool DecodersAgree() {
    OrderReturn a;
    OrderReturn b;
    std::memset(&a, 0x11, sizeof a);  // padding bytes equal in both
    std::memset(&b, 0x11, sizeof b);
    DecodeLine(kOrderReturnLayout, kLine.c_str(), kLine.size(), &a);
    HandDecode(kLine.c_str(), kLine.size(), &b);
    // The two spot checks catch a case memcmp cannot: both decoders stopping early would agree on
    // an almost all-zero record.
    return std::memcmp(&a, &b, sizeof a) == 0 && a.matchedAmount == 22 && a.fee == 12.34;
}

void BM_DecodeOrderReturnLayout(benchmark::State& state) {
    // Only this benchmark checks agreement. Called before the loop, SkipWithError stops the loop
    // body from running, so the run reports the error instead of a time.
    if (!DecodersAgree()) state.SkipWithError("layout and hand decoders disagree");
    OrderReturn r;
    for (auto _ : state) {
        // DoNotOptimize keeps the result, and ClobberMemory makes the writes into r count as
        // observed, so the compiler cannot drop the decode as dead work.
        benchmark::DoNotOptimize(DecodeLine(kOrderReturnLayout, kLine.c_str(), kLine.size(), &r));
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_DecodeOrderReturnLayout);

// The form the order-return and market-data handlers use: every member expanded in place.
void BM_DecodeOrderReturnInline(benchmark::State& state) {
    OrderReturn r;
    for (auto _ : state) {
        // Uses the same layout, line and record as BM_DecodeOrderReturnLayout but skips the
        // agreement check, which that benchmark performs.
        benchmark::DoNotOptimize(
            DecodeLineInline(kOrderReturnLayout, kLine.c_str(), kLine.size(), &r));
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_DecodeOrderReturnInline);

void BM_DecodeOrderReturnByHand(benchmark::State& state) {
    OrderReturn r;
    for (auto _ : state) {
        HandDecode(kLine.c_str(), kLine.size(), &r);
        // HandDecode returns nothing, so the address of r is what is kept alive.
        benchmark::DoNotOptimize(&r);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_DecodeOrderReturnByHand);

// The default values make every encode identical. Each text leaves room for its NUL, for example
// the 12-character account in 13 bytes. The members are not in wire order: lRequestID and
// customCategory come after minMatchAmount and reservedType2 here.
struct Order {
    char accountID[13] = "000000123456";
    long localOrderID = 11;
    char instrumentID[64] = "cu1601";
    double insertPrice = 3456.78;
    long orderAmount = 22;
    short buySellType = 1;
    int openCloseType = 2;
    int speculator = 3;
    int insertType = 4;
    int orderType = 5;
    char orderProperty = '6';
    int instrumentType = 7;
    long minMatchAmount = 33;
    int reservedType2 = 8;
    long lRequestID = 44;
    char customCategory[32] = "CUST";
    double profitLossPrice = 12.5;
};

void BM_EncodeOrderAppender(benchmark::State& state) {
    Order o;
    // Hides the values of o from the optimizer, so the encoding cannot be folded into a constant
    // line at compile time.
    benchmark::DoNotOptimize(&o);
    for (auto _ : state) {
        char buf[FieldEncoder::kDefaultCapacity];
        FieldEncoder enc(buf);
        // The code comes first, then the members in the same order as kOrderLayout, so this loop
        // and the two layout benchmarks build the same line.
        enc.AddCode(trade_code::kInsertOrder);
        enc.AddText(o.accountID);
        enc.AddInt(o.localOrderID);
        enc.AddText(o.instrumentID);
        enc.AddPrice(o.insertPrice);
        enc.AddInt(o.orderAmount);
        enc.AddInt(o.buySellType);
        enc.AddInt(o.openCloseType);
        enc.AddInt(o.speculator);
        enc.AddInt(o.insertType);
        enc.AddInt(o.orderType);
        enc.AddChar(o.orderProperty);
        enc.AddInt(o.instrumentType);
        enc.AddInt(o.lRequestID);
        enc.AddText(o.customCategory);
        enc.AddInt(o.minMatchAmount);
        enc.AddInt(o.reservedType2);
        enc.AddPrice(o.profitLossPrice);
        // Keeping the result of Finish stops the appends from being discarded.
        benchmark::DoNotOptimize(enc.Finish());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_EncodeOrderAppender);

#define O(m) TALVO_FIELD(Order, m)
// There is no preset here, so encoding reads o as it is. The list follows the appender's order,
// not the struct's.
constexpr auto kOrderLayout = MakeLayout<Order>(
    O(accountID), O(localOrderID), O(instrumentID), O(insertPrice), O(orderAmount), O(buySellType),
    O(openCloseType), O(speculator), O(insertType), O(orderType), O(orderProperty),
    O(instrumentType), O(lRequestID), O(customCategory), O(minMatchAmount), O(reservedType2),
    O(profitLossPrice));
#undef O

void BM_EncodeOrderLayout(benchmark::State& state) {
    Order o;
    benchmark::DoNotOptimize(&o);
    for (auto _ : state) {
        char buf[FieldEncoder::kDefaultCapacity];
        // Unlike the appender, EncodeLine is given the buffer's size explicitly.
        benchmark::DoNotOptimize(
            EncodeLine(kOrderLayout, trade_code::kInsertOrder, o, buf, sizeof buf));
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_EncodeOrderLayout);

// The form ReqInsertOrder uses.
void BM_EncodeOrderInline(benchmark::State& state) {
    Order o;
    benchmark::DoNotOptimize(&o);
    for (auto _ : state) {
        char buf[FieldEncoder::kDefaultCapacity];
        benchmark::DoNotOptimize(
            EncodeLineInline(kOrderLayout, trade_code::kInsertOrder, o, buf, sizeof buf));
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_EncodeOrderInline);

}  // namespace
