// Speed of the order paths through the library's own code: building the 1021
// line, the whole ReqInsertOrder up to the socket (checks, rate control, encode;
// the instance is not connected, so the write returns at once), and decoding
// the 1023 answer and the 25/26/27 returns. Each benchmark also counts heap
// allocations per operation and fails if the path allocates.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>

#include "CountingNew.h"
#include "public/protocol/OrderLayouts.h"
#include "talvo/TALVOTraderApiEx.h"
#include "trader/errors/LocalErrors.h"
#include "trader/orders/ApiCanncelRtnFormat.h"
#include "trader/orders/ApiCommissionFormat.h"
#include "trader/orders/ApiDealRtnFormat.h"
#include "trader/orders/OrderLineEncoders.h"
#include "trader/session/CSessionHandle.h"
#include "trader/testing/TraderApiForTest.h"

using talvo::bench::g_allocations;

namespace {

using namespace TALVOAPI;

// Runs body once per iteration and reports allocations per operation.
template <class Body>
void measure(benchmark::State& state, Body body) {
    // Reads the shared allocation counter before the loop, so allocations made while setting up
    // the benchmark stay out of the total; the difference after the loop covers all iterations
    // together.
    const long before = g_allocations.load();
    for (auto _ : state) body();
    const long allocations = g_allocations.load() - before;
    // kAvgIterations divides the total by the iteration count, so 0 allocations over 1,000,000
    // iterations reports 0 allocs/op.
    state.counters["allocs/op"] =
        benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
    // Even one allocation over millions of iterations marks the run as failed.
    if (allocations != 0) state.SkipWithError("the path allocated");
}

TALVOInsertOrderField sampleOrder() {
    TALVOInsertOrderField o;
    // Zeroing first leaves every field not set below, including the tails of the strings, at zero,
    // so each call encodes the same bytes.
    std::memset(&o, 0, sizeof o);
    std::strcpy(o.accountID, "000000123456");
    o.localOrderID = 11;
    std::strcpy(o.instrumentID, "cu1601");
    o.insertPrice = 3456.78;
    o.orderAmount = 22;
    o.buySellType = 1;
    o.openCloseType = 2;
    o.speculator = 3;
    o.insertType = 4;
    o.orderType = 5;
    o.orderProperty = '6';
    o.instrumentType = 7;
    o.lRequestID = 44;
    std::strcpy(o.customCategory, "CUST");
    o.minMatchAmount = 33;
    o.reservedType2 = 8;
    o.profitLossPrice = 12.5;
    return o;
}

void BM_EncodeInsertOrderLine(benchmark::State& state) {
    // The order is built once outside measure, so its construction is neither timed nor counted as
    // an allocation.
    const TALVOInsertOrderField order = sampleOrder();
    char line[1024];
    measure(state, [&] {
        benchmark::DoNotOptimize(EncodeInsertOrderLine(order, line, sizeof line));
        // ClobberMemory makes the writes into line count as observed, so the encode is not
        // dropped.
        benchmark::ClobberMemory();
    });
}
BENCHMARK(BM_EncodeInsertOrderLine);

void BM_ReqInsertOrderUpToTheSocket(benchmark::State& state) {
    // Init is never called, so the instance has no connection and the write at the end of
    // ReqInsertOrder fails at once.
    auto* api = static_cast<CTALVOTraderApiEx*>(
        TALVOZEPHRAAPI::TALVOTraderApi::CreateTALVOTraderApi(nullptr));
    // A login is added to the instance's session before any order is sent, ahead of
    // ReqInsertOrder's checks.
    TALVOAPI::SessionForTest(api)->logins().add();
    TALVOInsertOrderField order = sampleOrder();
    // Holds the result of the last call, checked after the loop.
    int rv = 0;
    measure(state, [&] {
        rv = api->ReqInsertOrder(&order);
        benchmark::DoNotOptimize(rv);
    });
    // Any result other than -1 is reported as an error, since the timing is meant to cover the
    // full path up to the failed write.
    if (rv != -1) state.SkipWithError("expected the unconnected write to fail with -1");
    api->Release();
}
BENCHMARK(BM_ReqInsertOrderUpToTheSocket);

// The field values repeat those of sampleOrder (local id 11, account, instrument cu1601, price
// 3456.78).
const std::string kInsertAnswer =
    "1023|11|9001|3|44|1.5|2000.25|CUST|000000123456|cu1601|77|SHFE|1|2|7|3|3456.78|12.5|5|22|4|5|"
    "6|CLI001";
const std::string kOrderLine =
    "25|11|9001|4|77|09:30:01|SYS123|cu1601|SHFE|1|2|7|3|4|3456.78|000000123456|IGN|5|22|Partly "
    "traded|888|5|"
    "CUST|12.5|6|33|CLI001|9|8|42";
const std::string kMatchLine =
    "26|11|M0001|cu1601|1|2|3456.5|22|10|09:30:02|3456.78|9001|1|3|SHFE|2.25|77|7|SYS123|4|"
    "000000123456|2|"
    "1500.5|100.25|ADJ|CUST|34565|5|CLI001|-12.75|123456789012|43";
const std::string kCanceledLine =
    "27|11|cu1601|1|2|12|9001|3|SHFE|09:31:00|3456.78|77|SYS123|6|7|4|000000123456|IGN17|22|"
    "Cancelled|0.5|1.25|"
    "CUST|33|12.5|CLI001|6|IGN27|44";

// The answer handler's work: the error-line test, then the field decode.
void BM_DecodeInsertAnswer(benchmark::State& state) {
    // Both records live outside the lambda and are reused on every iteration.
    TALVOOrderRspDataRtnField rsp;
    TALVOErrorRtnField err;
    const int len = static_cast<int>(kInsertAnswer.size());
    measure(state, [&] {
        // The error test runs first; only when it returns false is the line decoded, so for this
        // answer line each iteration pays for both steps.
        if (!CErrMsgRsp::SpiFromFront(&err, kInsertAnswer.c_str(), len, 15)) {
            DecodeLine(kInsertAnswerLayout, kInsertAnswer.c_str(), kInsertAnswer.size(), &rsp);
        }
        benchmark::DoNotOptimize(rsp);
    });
}
BENCHMARK(BM_DecodeInsertAnswer);

// Decoder is a format class whose static SpiFromFront fills a Record and sets topic from one
// return line.
template <class Decoder, class Record>
void decodeReturn(benchmark::State& state, const std::string& line) {
    Record rec;
    // Written by the decoder on each call; kept outside the lambda so it is reused.
    int topic = 0;
    measure(state, [&] {
        Decoder::SpiFromFront(&rec, topic, line.c_str(), static_cast<int>(line.size()));
        benchmark::DoNotOptimize(rec);
        benchmark::DoNotOptimize(topic);
    });
}

void BM_DecodeOrderReturn(benchmark::State& state) {
    // Pairs each format class with its record type and a sample line of that return.
    decodeReturn<ApiCommissionFormat, TALVOOrderRtnField>(state, kOrderLine);
}
BENCHMARK(BM_DecodeOrderReturn);

void BM_DecodeMatchReturn(benchmark::State& state) {
    decodeReturn<ApiDealRtnFormat, TALVOMatchRtnField>(state, kMatchLine);
}
BENCHMARK(BM_DecodeMatchReturn);

void BM_DecodeCanceledReturn(benchmark::State& state) {
    decodeReturn<ApiCanncelRtnFormat, TALVOOrderCanceledRtnField>(state, kCanceledLine);
}
BENCHMARK(BM_DecodeCanceledReturn);

}  // namespace
