// Latency from the front's send() to the callback, for each library, beside its
// floor: one thread that reads the same kind of stream, splits the lines and
// decodes them. Each mode runs beside the floor of that mode: the default mode
// beside a thread blocked in recv(), the spinning mode (TALVO_SPIN=forever) beside
// a thread spinning on recv(MSG_DONTWAIT); both quiet and with two busy loops
// beside them ("busy"). Single lines are written about 50 µs apart by a bare front
// in this program; each line carries its sequence number, so the callback (or the
// floor) stamps its arrival. Each library also runs with capture on ("/capture",
// TALVO_CAPTURE to a temporary directory) right after it ran without. Also counts heap
// allocations per line, measures lines per second to the callback for a burst, beside the
// blocking floor and with capture off and on ("capture:0/1"), and the CPU both libraries use
// while connected to a silent front.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "BenchFront.h"
#include "CountingNew.h"
#include "public/protocol/MarketDataLayout.h"
#include "public/protocol/OrderLayouts.h"
#include "sim/md/MdFrontConfig.h"
#include "sim/md/MdHandlers.h"
#include "sim/trade/TradeFrontConfig.h"
#include "sim/trade/TradeHandlers.h"
#include "talvo/TALVOMdApi.h"
#include "talvo/TALVOTraderApi.h"

using talvo::bench::g_allocations;

namespace {

using talvo::bench::BenchFront;
using talvo::bench::BusyLoops;
using talvo::bench::CaptureScope;
using talvo::bench::Mode;
using talvo::bench::nowNs;
using talvo::bench::SpinScope;

constexpr size_t kLines = 20000;
constexpr long kGapNs = 50000;

// Builds count order return lines that differ only in localOrderID (the line's index) and topic
// number (index + 1); TraderStamp and the floor use that localOrderID as the slot in received.
std::vector<std::string> orderReturns(size_t count) {
    TALVOOrderRtnField r{};
    r.zphOrderID = 123456;
    std::strcpy(r.OrderSysID, "123456");
    r.orderStatus = 1;
    r.sessionID = 1001;
    std::strcpy(r.instrumentID, "IF2612");
    std::strcpy(r.exchangeID, "CFFEX");
    r.buySellType = 1;
    r.insertPrice = 4012.4;
    std::strcpy(r.accountID, "000000000123");
    r.orderAmount = 5;
    std::strcpy(r.statusMsg, "accepted");
    std::vector<std::string> lines;
    char line[1024];
    for (size_t i = 0; i < count; ++i) {
        r.localOrderID = static_cast<long>(i);
        // The code 25 is a literal here, and the trader floors skip any line whose leading number
        // is not 25, so these must agree.
        int n = TALVOAPI::EncodeLineWithTopic(TALVOAPI::kOrderReturnLayout, 25, r,
                                              static_cast<int>(i + 1), line, sizeof line);
        lines.emplace_back(line, static_cast<size_t>(n));
    }
    return lines;
}

// Builds count 1015 lines by hand: each pass of f appends a '|' and then the field, so when a line
// is split on '|' field f sits at index f and index 1 stays empty; for i = 3, index 12 holds "3",
// which comes back as Volume and names slot 3.
std::vector<std::string> marketData(size_t count) {
    std::vector<std::string> lines;
    for (size_t i = 0; i < count; ++i) {
        std::string line = "1015|";
        for (int f = 2; f < 27; ++f) {
            line += '|';
            if (f == 2) line += "ag2412";
            if (f == 5) line += "5012.5";
            if (f == 12) line += std::to_string(i);  // Volume carries the sequence
            if (f == 17) line += "09:30:01.500";
            if (f == 19) line += "5012";
            if (f == 21) line += "5013";
        }
        // The "\r\n" ending is what floorClient splits lines on.
        lines.push_back(line + "\r\n");
    }
    return lines;
}

// Fills the latency counters from the stamped slots; for example 20000 sent with 19998 stamped
// gives lost = 2. Floors pass allocations = -1, which leaves allocs/line out.
void report(benchmark::State& state, const std::vector<long>& sent,
            const std::vector<long>& received, long allocations) {
    auto p = talvo::bench::percentiles(sent, received);
    size_t got = 0;
    // A slot still at 0 was never stamped: the vectors start zeroed and only arrivals write them.
    for (long t : received) got += t > 0 ? 1 : 0;
    state.counters["p50_us"] = p.p50;
    state.counters["p90_us"] = p.p90;
    state.counters["p99_us"] = p.p99;
    state.counters["p999_us"] = p.p999;
    state.counters["lost"] = static_cast<double>(sent.size() - got);
    if (allocations >= 0)
        state.counters["allocs/line"] = static_cast<double>(allocations) / sent.size();
}

// Waits up to about 2 s for the last slot only; earlier lines still missing are not waited for and
// end up counted as lost.
void waitAll(const std::vector<long>& received) {
    for (int i = 0; i < 2000 && received.back() == 0; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

// --- trader ---

class TraderStamp : public TALVOZEPHRAAPI::TALVOTraderSpi {
  public:
    // Keeps a reference to the caller's vector, which must outlive this object.
    explicit TraderStamp(std::vector<long>& received) : received_(received) {}
    void OnFrontConnected() override { connected = true; }
    // The time is read first so the bounds check falls after the stamp; a localOrderID outside
    // received is dropped.
    void OnRtnOrder(TALVOOrderRtnField* r) override {
        long now = nowNs();
        if (r->localOrderID >= 0 && static_cast<size_t>(r->localOrderID) < received_.size())
            received_[static_cast<size_t>(r->localOrderID)] = now;
    }
    std::atomic<bool> connected{false};

  private:
    std::vector<long>& received_;
};

// The check answer line without its ending: BenchFront appends "\r\n".
std::string tradeAnswer() {
    return talvo::sim::versionCheckAnswerLine(talvo::sim::VersionCheckAnswer{},
                                              talvo::sim::VersionCheckReply::Pass);
}

void traderLatency(benchmark::State& state, Mode mode, bool busy, bool capture) {
    auto lines = orderReturns(kLines);
    std::vector<long> sent(kLines), received(kLines);
    long allocations = 0;
    for (auto _ : state) {
        // Created before the instance so TALVO_CAPTURE is set when Init runs, and declared first
        // in the pass so its directory is removed only after Release.
        CaptureScope captured(capture);
        BenchFront front(tradeAnswer());
        TraderStamp spi(received);
        TALVOZEPHRAAPI::TALVOTraderApi* api = nullptr;
        {
            // The spin setting lives only across CreateTALVOTraderApi and Init, then is unset, so
            // no later instance in the run picks it up.
            SpinScope spin(mode);
            api = TALVOZEPHRAAPI::TALVOTraderApi::CreateTALVOTraderApi(nullptr);
            std::string url = front.url();
            // A failed Init ends the whole benchmark function, so report() is not called.
            if (api->Init(url.data(), &spi) != 0) {
                state.SkipWithError("no connection");
                api->Release();
                return;
            }
        }
        while (!spi.connected) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        // The busy threads start only once connected, so they compete during pacing and waiting,
        // and stop at the end of the pass, after Release.
        BusyLoops loops(busy);
        // The allocation count spans the paced send and the wait for the last callback.
        long before = g_allocations.load();
        front.pace(lines, kGapNs, sent);
        waitAll(received);
        allocations = g_allocations.load() - before;
        api->Release();
    }
    // Each run is registered with one iteration, so sent and received hold that single pass.
    report(state, sent, received, allocations);
}

// The same paced stream through the same front, but read by floorClient's thread, which splits and
// decodes the lines itself; capture does not apply, so the last argument is unnamed.
void traderLatencyFloor(benchmark::State& state, Mode mode, bool busy, bool) {
    auto lines = orderReturns(kLines);
    std::vector<long> sent(kLines), received(kLines);
    for (auto _ : state) {
        BenchFront front(tradeAnswer());
        std::atomic<bool> stop{false};
        int fd = -1;
        TALVOOrderRtnField r{};
        std::thread reader = talvo::bench::floorClient(
            front.port(), stop, fd,
            [&](const char* line, size_t len) {
                long now = nowNs();
                // atoi stops at the first '|', giving the line's leading code; any line whose code
                // is not 25 is skipped.
                if (std::atoi(line) != 25) return;
                TALVOAPI::DecodeLine(TALVOAPI::kOrderReturnLayout, line, len, &r);
                if (r.localOrderID >= 0 && static_cast<size_t>(r.localOrderID) < kLines)
                    received[static_cast<size_t>(r.localOrderID)] = now;
            },
            mode);
        // Waiting for the check also means the front has accepted the client, so client_ is set
        // before pace() writes to it.
        front.waitChecked();
        BusyLoops loops(busy);
        front.pace(lines, kGapNs, sent);
        waitAll(received);
        // stop is set before the shutdown so a spinning reader leaves its retry loop, while a
        // blocked recv() returns 0 on the shutdown; either way the thread returns.
        stop = true;
        ::shutdown(fd, SHUT_RDWR);
        // Joined before close so the descriptor is not closed while the reader may still use it.
        reader.join();
        ::close(fd);
    }
    report(state, sent, received, -1);
}

// --- md ---

class MdStamp : public TALVOZEPHRAMDAPI::TALVOMdSpi {
  public:
    explicit MdStamp(std::vector<long>& received) : received_(received) {}
    void OnFrontConnected() override { connected = true; }
    // Volume carries the line's sequence number, set by marketData, so it indexes received the way
    // localOrderID does for the trader.
    void OnMarketData(TALVODepthMarketDataField* d) override {
        long now = nowNs();
        if (d->Volume >= 0 && static_cast<size_t>(d->Volume) < received_.size())
            received_[static_cast<size_t>(d->Volume)] = now;
    }
    std::atomic<bool> connected{false};

  private:
    std::vector<long>& received_;
};

// The md counterpart of traderLatency, with the same order of capture, spin scope, connection,
// busy loops and measurement.
void mdLatency(benchmark::State& state, Mode mode, bool busy, bool capture) {
    auto lines = marketData(kLines);
    std::vector<long> sent(kLines), received(kLines);
    long allocations = 0;
    for (auto _ : state) {
        CaptureScope captured(capture);
        // BenchFront answers the check with the line built from a default MdFrontConfig.
        BenchFront front(talvo::sim::mdCheckAnswerLine(talvo::sim::MdFrontConfig{}));
        MdStamp spi(received);
        TALVOZEPHRAMDAPI::TALVOMdApi* api = nullptr;
        {
            SpinScope spin(mode);
            api = TALVOZEPHRAMDAPI::TALVOMdApi::CreateTALVOMdApi();
            std::string url = front.url();
            if (api->Init(url.data(), &spi) != 0) {
                state.SkipWithError("no connection");
                api->Release();
                return;
            }
        }
        while (!spi.connected) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        BusyLoops loops(busy);
        long before = g_allocations.load();
        front.pace(lines, kGapNs, sent);
        waitAll(received);
        allocations = g_allocations.load() - before;
        api->Release();
    }
    report(state, sent, received, allocations);
}

void mdLatencyFloor(benchmark::State& state, Mode mode, bool busy, bool) {
    auto lines = marketData(kLines);
    std::vector<long> sent(kLines), received(kLines);
    for (auto _ : state) {
        BenchFront front(talvo::sim::mdCheckAnswerLine(talvo::sim::MdFrontConfig{}));
        std::atomic<bool> stop{false};
        int fd = -1;
        TALVODepthMarketDataField d{};
        std::thread reader = talvo::bench::floorClient(
            front.port(), stop, fd,
            [&](const char* line, size_t len) {
                long now = nowNs();
                // Only lines whose leading code is 1015 and that DecodeMarketDataLine accepts
                // reach the stamp.
                if (std::atoi(line) != 1015 || !TALVOAPI::DecodeMarketDataLine(line, len, &d))
                    return;
                if (d.Volume >= 0 && static_cast<size_t>(d.Volume) < kLines)
                    received[static_cast<size_t>(d.Volume)] = now;
            },
            mode);
        front.waitChecked();
        BusyLoops loops(busy);
        front.pace(lines, kGapNs, sent);
        waitAll(received);
        stop = true;
        ::shutdown(fd, SHUT_RDWR);
        reader.join();
        ::close(fd);
    }
    report(state, sent, received, -1);
}

// Each library run right after its floor of the same mode and load, so that the two share
// what the machine was doing: quiet first, then beside the busy loops.
// The library runs once more with capture on ("/capture"), right after it ran without.
using LatencyRun = void (*)(benchmark::State&, Mode, bool busy, bool capture);
// Runs during static initialisation, before main, and registers 2 loads × 2 modes × 2 libraries ×
// 3 variants = 24 benchmarks in this order: BM_TraderReturnLatencyFloor/block/quiet,
// BM_TraderReturnLatency/block/quiet, BM_TraderReturnLatency/block/quiet/capture, then the md
// three, then the spin runs, then the busy ones.
const bool g_latencyRegistered = [] {
    struct Pair {
        const char* name;
        LatencyRun floor;
        LatencyRun library;
    };
    const Pair pairs[] = {{"TraderReturnLatency", traderLatencyFloor, traderLatency},
                          {"MdLatency", mdLatencyFloor, mdLatency}};
    for (bool busy : {false, true}) {
        for (Mode mode : {Mode::kBlocking, Mode::kSpinning}) {
            for (const Pair& pair : pairs) {
                const std::string tail = std::string(mode == Mode::kSpinning ? "/spin" : "/block") +
                                         (busy ? "/busy" : "/quiet");
                for (int variant : {0, 1, 2}) {  // floor, library, library with capture
                    const bool floor = variant == 0;
                    const bool capture = variant == 2;
                    LatencyRun run = floor ? pair.floor : pair.library;
                    const std::string name = std::string("BM_") + pair.name +
                                             (floor ? "Floor" : "") + tail +
                                             (capture ? "/capture" : "");
                    // The lambda holds its own copies of run, mode, busy and capture, since the
                    // loop variables are gone by the time the benchmark runs.
                    benchmark::RegisterBenchmark(
                        name.c_str(),
                        [run, mode, busy, capture](benchmark::State& state) {
                            run(state, mode, busy, capture);
                        })
                        ->Iterations(1)
                        ->UseRealTime()
                        ->Unit(benchmark::kMillisecond);
                }
            }
        }
    }
    return true;
}();

// --- idle: both libraries connected to a front that sends nothing ---

double processCpuSeconds() {
    // RUSAGE_SELF sums the user and system time of every thread of the process.
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    // For example 1 s 250000 µs of user time and 0 s 500000 µs of system time give 1.75 s.
    return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// The CPU the whole process uses while a trader and an md instance sit connected and idle, in
// percent of one core (the bare fronts' threads are blocked in recv() meanwhile).
void BM_IdleCpu(benchmark::State& state) {
    double percent = 0;
    for (auto _ : state) {
        BenchFront tradeFront(tradeAnswer());
        BenchFront mdFront(talvo::sim::mdCheckAnswerLine(talvo::sim::MdFrontConfig{}));
        std::vector<long> unused(1);
        TraderStamp traderSpi(unused);
        MdStamp mdSpi(unused);
        auto* trader = TALVOZEPHRAAPI::TALVOTraderApi::CreateTALVOTraderApi(nullptr);
        auto* md = TALVOZEPHRAMDAPI::TALVOMdApi::CreateTALVOMdApi();
        std::string tradeUrl = tradeFront.url();
        std::string mdUrl = mdFront.url();
        if (trader->Init(tradeUrl.data(), &traderSpi) != 0 || md->Init(mdUrl.data(), &mdSpi) != 0) {
            state.SkipWithError("no connection");
        } else {
            // The 200 ms pause keeps connection start-up out of the 3 s window.
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
            const double before = processCpuSeconds();
            const long start = nowNs();
            std::this_thread::sleep_for(std::chrono::seconds(3));
            // CPU seconds over wall seconds, in percent of one core: 0.03 s of CPU in 3 s gives
            // 1%; the two fronts' threads count too.
            percent = 100.0 * (processCpuSeconds() - before) / ((nowNs() - start) / 1e9);
        }
        // Both instances are released on either path, including after a failed Init.
        md->Release();
        trader->Release();
    }
    state.counters["cpu_%"] = percent;
}
BENCHMARK(BM_IdleCpu)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);

// --- throughput: a burst written as fast as loopback takes it, to the last callback ---

constexpr size_t kBurst = 200000;

// The whole burst as one string, so blast() can hand it to send() in as few calls as the socket
// allows.
std::string joined(const std::vector<std::string>& lines) {
    std::string all;
    for (const std::string& l : lines) all += l;
    return all;
}

// state.range(0): capture off (0) or on (1).
template <class Spi, class MakeApi>
void libraryThroughput(benchmark::State& state, const std::string& answer,
                       const std::vector<std::string>& lines, MakeApi makeApi) {
    // The burst is joined once; received is indexed by the same sequence fields as in the latency
    // runs.
    const std::string bytes = joined(lines);
    std::vector<long> received(lines.size());
    double seconds = 0;
    long allocations = 0;
    for (auto _ : state) {
        CaptureScope captured(state.range(0) != 0);
        BenchFront front(answer);
        Spi spi(received);
        auto* api = makeApi();
        std::string url = front.url();
        if (api->Init(url.data(), &spi) != 0) {
            state.SkipWithError("no connection");
            api->Release();
            return;
        }
        while (!spi.connected) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        // Allocations and time are taken just before the first byte goes out.
        long before = g_allocations.load();
        long start = nowNs();
        front.blast(bytes);
        waitAll(received);
        // Elapsed time ends at the last line's callback stamp, so it covers that line's decode and
        // callback; for example 200000 lines in 0.5 s report 400000 lines/s.
        seconds = (received.back() - start) / 1e9;
        allocations = g_allocations.load() - before;
        api->Release();
    }
    // Only the last pass's time and allocations are reported; the benchmark runs one iteration.
    state.counters["lines/s"] = lines.size() / seconds;
    state.counters["allocs/line"] = static_cast<double>(allocations) / lines.size();
}

// Sends the same burst to floorClient's thread instead of a library; decode returns whether the
// line counts, and the time of the line that brings the count to lines.size() ends the
// measurement.
template <class Decode>
void floorThroughput(benchmark::State& state, const std::string& answer,
                     const std::vector<std::string>& lines, Decode decode) {
    const std::string bytes = joined(lines);
    double seconds = 0;
    for (auto _ : state) {
        BenchFront front(answer);
        std::atomic<bool> stop{false};
        std::atomic<long> last{0};
        // count is touched only by the reader thread; last is atomic because this thread polls it.
        size_t count = 0;
        int fd = -1;
        std::thread reader =
            talvo::bench::floorClient(front.port(), stop, fd, [&](const char* line, size_t len) {
                if (decode(line, len) && ++count == lines.size()) last = nowNs();
            });
        front.waitChecked();
        long start = nowNs();
        front.blast(bytes);
        // Waits up to about 5 s for the last counted line.
        for (int i = 0; i < 5000 && last == 0; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        seconds = (last - start) / 1e9;
        // Same shutdown order as the latency floors: stop, shutdown to wake recv(), join, then
        // close.
        stop = true;
        ::shutdown(fd, SHUT_RDWR);
        reader.join();
        ::close(fd);
    }
    state.counters["lines/s"] = lines.size() / seconds;
}

// A burst of 200000 order returns; the capture argument comes from state.range(0) inside
// libraryThroughput.
void BM_TraderReturnThroughput(benchmark::State& state) {
    libraryThroughput<TraderStamp>(state, tradeAnswer(), orderReturns(kBurst), [] {
        return TALVOZEPHRAAPI::TALVOTraderApi::CreateTALVOTraderApi(nullptr);
    });
}
BENCHMARK(BM_TraderReturnThroughput)
    ->ArgName("capture")
    ->Arg(0)
    ->Arg(1)
    ->Iterations(1)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

void BM_TraderReturnThroughputFloor(benchmark::State& state) {
    TALVOOrderRtnField r{};
    floorThroughput(state, tradeAnswer(), orderReturns(kBurst), [&](const char* line, size_t len) {
        // Every line with code 25 counts, whatever DecodeLine returns.
        if (std::atoi(line) != 25) return false;
        TALVOAPI::DecodeLine(TALVOAPI::kOrderReturnLayout, line, len, &r);
        return true;
    });
}
BENCHMARK(BM_TraderReturnThroughputFloor)
    ->Iterations(1)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

void BM_MdThroughput(benchmark::State& state) {
    libraryThroughput<MdStamp>(state, talvo::sim::mdCheckAnswerLine(talvo::sim::MdFrontConfig{}),
                               marketData(kBurst),
                               [] { return TALVOZEPHRAMDAPI::TALVOMdApi::CreateTALVOMdApi(); });
}
BENCHMARK(BM_MdThroughput)
    ->ArgName("capture")
    ->Arg(0)
    ->Arg(1)
    ->Iterations(1)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

void BM_MdThroughputFloor(benchmark::State& state) {
    TALVODepthMarketDataField d{};
    floorThroughput(state, talvo::sim::mdCheckAnswerLine(talvo::sim::MdFrontConfig{}),
                    marketData(kBurst), [&](const char* line, size_t len) {
                        // Only lines with code 1015 that DecodeMarketDataLine accepts count toward
                        // the burst.
                        return std::atoi(line) == 1015 &&
                               TALVOAPI::DecodeMarketDataLine(line, len, &d);
                    });
}
BENCHMARK(BM_MdThroughputFloor)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace
