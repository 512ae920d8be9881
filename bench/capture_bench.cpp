// Capture's cost, beside capture off in the same run:
// - BM_ReturnStreamCapture/0 and /1: a burst of 10,000 order returns from the simulated front
//   to OnRtnOrder, capture off and on (TALVO_CAPTURE); items/s and heap allocations per line
//   while the bursts run (allocs/line).
// - BM_CaptureWriter: lines/s the writer thread puts into a file, from the first line captured
//   to the file closed, with the number of lines lost (must be 0).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <new>
#include <string>
#include <thread>

#include "CountingNew.h"
#include "ReturnBurst.h"
#include "public/capture/Capture.h"
#include "public/protocol/MessageCodes.h"
#include "public/protocol/OrderLayouts.h"
#include "sim/trade/TradeFront.h"
#include "talvo/TALVOCapture.h"
#include "talvo/TALVOTraderApi.h"

using talvo::bench::g_allocations;

namespace {

namespace fs = std::filesystem;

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

void BM_ReturnStreamCapture(benchmark::State& state) {
    constexpr long kBurst = 10000;
    const bool capture = state.range(0) != 0;
    const fs::path dir =
        fs::temp_directory_path() / ("talvo_bench_cap_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    if (capture) {
        ::setenv("TALVO_CAPTURE", dir.c_str(), 1);
    } else {
        ::unsetenv("TALVO_CAPTURE");
    }
    talvo::sim::TradeFront front;
    if (front.start() != 0) {
        state.SkipWithError("simulator did not start");
        return;
    }
    CountingSpi spi;
    const std::string flow = (dir / "flow").string();
    auto* api = TALVOZEPHRAAPI::TALVOTraderApi::CreateTALVOTraderApi(flow.c_str());
    std::string url = front.url();
    if (api->Init(url.data(), &spi) != 0) {
        state.SkipWithError("no connection");
        api->Release();
        return;
    }
    while (!spi.connected) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    const std::string bytes = talvo::bench::OrderReturnBurst(kBurst);
    auto id = *front.newestSession();
    long allocations = 0;
    for (auto _ : state) {
        spi.count = 0;
        spi.target = kBurst;
        const long before = g_allocations.load();
        front.send(id, bytes);
        std::unique_lock<std::mutex> lock(spi.m);
        if (!spi.cv.wait_for(lock, std::chrono::seconds(10),
                             [&] { return spi.count.load() >= kBurst; })) {
            state.SkipWithError("returns lost");
            break;
        }
        // The front's own send allocates once per burst (its copy of the bytes); the rest is
        // the library's, on the reading thread.
        allocations += g_allocations.load() - before;
    }
    state.SetItemsProcessed(state.iterations() * kBurst);
    state.counters["allocs/line"] =
        static_cast<double>(allocations) / static_cast<double>(state.iterations() * kBurst);
    api->Release();
    front.stop();
    ::unsetenv("TALVO_CAPTURE");
    fs::remove_all(dir);
}
BENCHMARK(BM_ReturnStreamCapture)->Arg(0)->Arg(1)->UseRealTime()->Unit(benchmark::kMillisecond);

void BM_CaptureWriter(benchmark::State& state) {
    constexpr long kLines = 500000;
    const fs::path dir =
        fs::temp_directory_path() / ("talvo_bench_capw_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    const std::string line =
        talvo::bench::OrderReturnBurst(1).substr(0, talvo::bench::OrderReturnBurst(1).size() - 2);
    uint64_t lost = 0;
    for (auto _ : state) {
        std::string path;
        {
            // Room for every line: what is measured is the writer, not the ring.
            TALVOAPI::Capture capture(dir.string(), talvo::capture::Library::kTrader,
                                      size_t{256} << 20);
            for (long i = 0; i < kLines; ++i) capture.received(1, line.data(), line.size());
            path = capture.path();
        }
        state.PauseTiming();
        talvo::capture::Reader reader;
        reader.open(path.c_str());
        talvo::capture::Record r;
        while (reader.next(&r)) {
            if (r.kind == talvo::capture::Kind::kLost) lost += r.lost;
        }
        fs::remove(path);
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kLines);
    state.counters["lost"] = static_cast<double>(lost);
    state.counters["line_bytes"] = static_cast<double>(line.size());
    fs::remove_all(dir);
}
BENCHMARK(BM_CaptureWriter)->UseRealTime()->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
