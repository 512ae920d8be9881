// Combined market data's cost per leg quote: decoding a 1018 line, pricing the groups that
// have the leg (on the processor's thread, with the callback), and the whole hand-over from
// the dispatch task's feed to OnCustomMarketData on the processor's own thread.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "mdapi/custom/CustomMdProc.h"
#include "mdapi/custom/LegQuoteLine.h"
#include "mdapi/global/TALVOGlobal.h"
#include "mdapi/testing/MdApiForTest.h"
#include "talvo/TALVOMdApiEx.h"

namespace {

using namespace TALVOAPI;

const char kLegLine[] = "1018|7|IF1509|CFFEX||3500.2,10,3501.4,4,3500.8";

void BM_DecodeLegQuoteLine(benchmark::State& state) {
    custom_md quote;
    long requestID = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(
            DecodeLegQuoteLine(kLegLine, sizeof kLegLine - 1, &quote, &requestID));
        benchmark::DoNotOptimize(quote);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_DecodeLegQuoteLine);

class CountingSpi : public TALVOZEPHRAMDAPI::TALVOMdSpi {
  public:
    void OnCustomMarketData(TALVOCustomMarketDataField* data) override {
        benchmark::DoNotOptimize(data->bidPrice);
        count.fetch_add(1, std::memory_order_release);
    }
    std::atomic<long> count{0};
};

// An md instance (no front) whose processor has `groups` spreads, all with the leg "L0".
struct Bench {
    explicit Bench(int groups) {
        api = static_cast<TALVOZEPHRAMDAPI::TALVOMdAPIEx*>(
            TALVOZEPHRAMDAPI::TALVOMdApi::CreateTALVOMdApi());
        global = GlobalForTest(api);
        global->setCallback(&spi);
        processor = new CustomMdProc(global, kCustomRingCapacity);
        for (int i = 0; i < groups; ++i) {
            con_group group;
            char name[kCombinedNameSize];
            processor->ParseInstruments(name, group, {"L0", "L" + std::to_string(i + 1)});
            processor->add_group(group);
            custom_md other = quote(("L" + std::to_string(i + 1)).c_str());
            processor->handleCustomMd(other);
        }
    }
    ~Bench() {
        processor->stop();
        delete processor;
        global->setCallback(nullptr);
        api->Release();
    }
    custom_md quote(const char* id) {
        custom_md q = EmptyLegQuote();
        std::strncpy(q.instrumentID, id, sizeof q.instrumentID - 1);
        q.bidPrice = 3500;
        q.bidVolume = 10;
        q.askPrice = 3501;
        q.askVolume = 6;
        q.lastPrice = 3500.5;
        q.conId = processor->get_con_id(LegKey(q.instrumentID), true);
        return q;
    }

    TALVOZEPHRAMDAPI::TALVOMdAPIEx* api;
    TALVOGlobal* global;
    CountingSpi spi;
    CustomMdProc* processor;
};

// One leg quote priced into every group that has it (state.range(0) groups).
void BM_HandleCustomMd(benchmark::State& state) {
    Bench bench(static_cast<int>(state.range(0)));
    const custom_md leg = bench.quote("L0");
    for (auto _ : state) bench.processor->handleCustomMd(leg);
    state.SetItemsProcessed(bench.spi.count.load());
}
BENCHMARK(BM_HandleCustomMd)->Arg(1)->Arg(10)->Arg(100);

// Feed on this thread, OnCustomMarketData on the processor's: one quote at a time.
void BM_FeedToCallback(benchmark::State& state) {
    Bench bench(1);
    bench.processor->start();
    custom_md leg = bench.quote("L0");
    for (auto _ : state) {
        const long before = bench.spi.count.load(std::memory_order_acquire);
        bench.processor->feed(leg);
        while (bench.spi.count.load(std::memory_order_acquire) == before) {
        }
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_FeedToCallback)->UseRealTime();

}  // namespace
