// Throughput of the receive side: the simulated front writes a burst of order
// returns (25) as fast as loopback takes them; the benchmark ends each burst when
// the last OnRtnOrder has been raised. It covers the receive task, the event
// queue, line reassembly, decoding, the flow-file topic write and the callback.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>

#include "ReturnBurst.h"
#include "public/protocol/MessageCodes.h"
#include "public/protocol/OrderLayouts.h"
#include "sim/trade/TradeFront.h"
#include "talvo/TALVOTraderApi.h"

namespace {

class CountingSpi : public TALVOZEPHRAAPI::TALVOTraderSpi {
  public:
    void OnFrontConnected() override { connected = true; }
    void OnRtnOrder(TALVOOrderRtnField*) override {
        if (count.fetch_add(1, std::memory_order_relaxed) + 1 ==
            target.load(std::memory_order_relaxed)) {
            std::lock_guard<std::mutex> lock(m);
            cv.notify_one();
        }
    }
    std::atomic<bool> connected{false};
    std::atomic<long> count{0};
    std::atomic<long> target{-1};
    std::mutex m;
    std::condition_variable cv;
};

void BM_OrderReturnStream(benchmark::State& state) {
    const long burst = state.range(0);
    talvo::sim::TradeFront front;
    if (front.start() != 0) {
        state.SkipWithError("simulator did not start");
        return;
    }
    auto flow =
        std::filesystem::temp_directory_path() / ("talvo_bench_flow_" + std::to_string(::getpid()));
    std::string flowDir = flow.string();
    CountingSpi spi;
    auto* api = TALVOZEPHRAAPI::TALVOTraderApi::CreateTALVOTraderApi(flowDir.c_str());
    std::string url = front.url();
    if (api->Init(url.data(), &spi) != 0) {
        state.SkipWithError("no connection");
        api->Release();
        return;
    }
    while (!spi.connected) std::this_thread::sleep_for(std::chrono::milliseconds(1));

    // One burst of order returns as the front would write them.
    const std::string bytes = talvo::bench::OrderReturnBurst(burst);
    auto id = *front.newestSession();
    for (auto _ : state) {
        spi.count = 0;
        spi.target = burst;
        front.send(id, bytes);
        std::unique_lock<std::mutex> lock(spi.m);
        if (!spi.cv.wait_for(lock, std::chrono::seconds(10),
                             [&] { return spi.count.load() >= burst; })) {
            state.SkipWithError("returns lost");
            break;
        }
    }
    state.SetItemsProcessed(state.iterations() * burst);
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(bytes.size()));
    api->Release();
    front.stop();
    std::filesystem::remove_all(flow);
}
BENCHMARK(BM_OrderReturnStream)->Arg(10000)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace
