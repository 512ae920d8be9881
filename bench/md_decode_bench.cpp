// The md dispatch path's cost per market-data line: decoding a 1015 line in place into the
// reused snapshot (what the dispatch task does before raising OnMarketData).
#include <benchmark/benchmark.h>

#include <cstring>
#include <string>

#include "public/protocol/MarketDataLayout.h"

namespace {

const char kLine[] =
    "1015||ag2412|20261214|SHFE|5001.5|5000|4999|1200|4990|5010|4980|345|1725000.25|1300|5002|"
    "5003|09:30:01.500||5001|7|5002|9|5001.25|5500|4500|12345";

void BM_DecodeMarketDataLine(benchmark::State& state) {
    TALVODepthMarketDataField snapshot;
    const size_t length = sizeof kLine - 1;
    for (auto _ : state) {
        const bool ok = TALVOAPI::DecodeMarketDataLine(kLine, length, &snapshot);
        benchmark::DoNotOptimize(ok);
        benchmark::DoNotOptimize(snapshot);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_DecodeMarketDataLine);

// The front's side, for comparison: encoding one snapshot from the same layout.
void BM_EncodeMarketDataLine(benchmark::State& state) {
    TALVODepthMarketDataField snapshot;
    TALVOAPI::DecodeMarketDataLine(kLine, sizeof kLine - 1, &snapshot);
    std::strcpy(snapshot.UpdateTime, "09:30:01.500");
    char buffer[1024];
    for (auto _ : state) {
        benchmark::DoNotOptimize(TALVOAPI::EncodeMarketDataLine(snapshot, buffer, sizeof buffer));
    }
}
BENCHMARK(BM_EncodeMarketDataLine);

}  // namespace
