// The UDP snapshot path (modes udpb/udpm) against its floor, both fed over loopback unicast to
// 127.0.0.1 by a sender on the benchmark thread:
//   Throughput: snapshots per second delivered to OnMarketData, with at most kWindow in flight
//   (the sender waits for the receiver, so the figure is the receiver's capacity, no drops).
//   Latency: one snapshot at a time, from before sendto to the callback.
// The floor is one thread doing recv on its own socket and copying the 287 bytes out.
// Every malloc/calloc/realloc of the process is counted: allocations per datagram must be 0.
#include <arpa/inet.h>
#include <benchmark/benchmark.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "public/protocol/UdpSnapshotLayout.h"
#include "talvo/TALVOMdApi.h"

extern "C" {
// glibc's own allocation entry points; the overrides below forward to them, so counting does not
// call back into the overrides.
void* __libc_malloc(size_t);
void* __libc_calloc(size_t, size_t);
void* __libc_realloc(void*, size_t);
}

namespace {
// Counts calls from every thread, the library's receive thread and the benchmark library included;
// relaxed order is enough because only totals are read.
std::atomic<long> g_allocations{0};
}  // namespace

// Defining malloc in the program replaces it for the whole process, so allocations through
// operator new are counted as well; free is not counted.
extern "C" void* malloc(size_t n) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    return __libc_malloc(n);
}
extern "C" void* calloc(size_t n, size_t size) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    return __libc_calloc(n, size);
}
extern "C" void* realloc(void* p, size_t n) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    return __libc_realloc(p, n);
}

namespace {

using Clock = std::chrono::steady_clock;
// Two ports, so the md instance and the floor each bind their own socket.
constexpr int kApiPort = 15811;
constexpr int kFloorPort = 15812;
// The most datagrams sent but not yet delivered in the throughput loop; the sender spins until the
// receiver catches up.
constexpr long kWindow = 64;
constexpr size_t kLatencySamples = 20000;

// Steady clock in nanoseconds; only differences are used, taken on both the sender and receiver
// threads.
long nowNs() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now().time_since_epoch())
        .count();
}

// What a receiver reports: datagrams delivered and when the last one arrived.
struct Delivered {
    std::atomic<long> count{0};
    std::atomic<long> lastNs{0};
    // lastNs is stored before the release increment, so a reader that acquires the new count also
    // sees this arrival time.
    void note() {
        lastNs.store(nowNs(), std::memory_order_relaxed);
        count.fetch_add(1, std::memory_order_release);
    }
};

class Sender {
  public:
    // The socket is never bound; the kernel picks a source port on the first sendto.
    explicit Sender(int port) : fd_(::socket(AF_INET, SOCK_DGRAM, 0)) {
        to_.sin_family = AF_INET;
        to_.sin_port = htons(static_cast<uint16_t>(port));
        inet_pton(AF_INET, "127.0.0.1", &to_.sin_addr);
        // The snapshot is encoded once here, so each send() costs only the sendto call.
        TALVODepthMarketDataField md{};
        std::strcpy(md.instrumentID, "cu2601");
        md.lastPrice = 5000;
        md.Volume = 1;
        TALVOAPI::EncodeUdpSnapshot(md, "SQ", 93001500, bytes_);
    }
    ~Sender() { ::close(fd_); }
    void send() {
        ::sendto(fd_, bytes_, sizeof bytes_, 0, reinterpret_cast<sockaddr*>(&to_), sizeof to_);
    }

  private:
    int fd_;
    sockaddr_in to_{};
    char bytes_[TALVOAPI::kSnapshotSize];
};

class CountingSpi : public TALVOZEPHRAMDAPI::TALVOMdSpi {
  public:
    explicit CountingSpi(Delivered& delivered) : delivered_(delivered) {}
    void OnFrontConnected() override { connected = true; }
    void OnRspSubMarketData(TALVOSpecificInstrumentField*, TALVOErrorRtnField*) override {
        subscribed = true;
    }
    // Reading lastPrice keeps the compiler from dropping access to the decoded snapshot.
    void OnMarketData(TALVODepthMarketDataField* md) override {
        benchmark::DoNotOptimize(md->lastPrice);
        delivered_.note();
    }
    std::atomic<bool> connected{false};
    std::atomic<bool> subscribed{false};

  private:
    Delivered& delivered_;
};

// An md instance in broadcast mode on 127.0.0.1:kApiPort, subscribed to everything.
class ApiReceiver {
  public:
    // spi_ is declared before api_, so it exists when passed to Init and is destroyed only after
    // the destructor has released api_.
    explicit ApiReceiver(Delivered& delivered) : spi_(delivered) {
        api_ = TALVOZEPHRAMDAPI::TALVOMdApi::CreateTALVOMdApi();
        std::string address = "udpb://127.0.0.1:" + std::to_string(kApiPort);
        // &address[0] gives the writable char* that Init takes.
        ok_ = api_->Init(&address[0], &spi_) == 0;
        char star[] = "*";
        char* ids[] = {star};
        api_->SubscribeMarketData(ids, 1, 1);
        // Polls in 1 ms steps, about 2 seconds at most, for both callbacks.
        for (int i = 0; i < 2000 && !(spi_.connected && spi_.subscribed); ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        // Success needs Init to return 0 and a confirmed subscription; the connected flag alone
        // does not count.
        ok_ = ok_ && spi_.subscribed;
    }
    ~ApiReceiver() { api_->Release(); }
    bool ok() const { return ok_; }

  private:
    CountingSpi spi_;
    TALVOZEPHRAMDAPI::TALVOMdApi* api_;
    bool ok_ = false;
};

// The floor: recv on a socket of its own and copy the snapshot out, nothing else.
class FloorReceiver {
  public:
    explicit FloorReceiver(Delivered& delivered) : delivered_(delivered) {
        fd_ = ::socket(AF_INET, SOCK_DGRAM, 0);
        // Asks for a 512 KiB receive buffer; the kernel may adjust the size it grants.
        const int bytes = 524288;
        ::setsockopt(fd_, SOL_SOCKET, SO_RCVBUF, &bytes, sizeof bytes);
        sockaddr_in at{};
        at.sin_family = AF_INET;
        at.sin_port = htons(kFloorPort);
        inet_pton(AF_INET, "127.0.0.1", &at.sin_addr);
        // A failed bind is only recorded; the thread starts either way.
        ok_ = ::bind(fd_, reinterpret_cast<sockaddr*>(&at), sizeof at) == 0;
        thread_ = std::thread([this] { loop(); });
    }
    ~FloorReceiver() {
        // stop_ is set before shutdown, so when recvfrom returns after the shutdown the loop sees
        // it and ends.
        stop_ = true;
        ::shutdown(fd_, SHUT_RDWR);
        thread_.join();
        ::close(fd_);
    }
    bool ok() const { return ok_; }

  private:
    void loop() {
        char buffer[TALVOAPI::kSnapshotSize];
        char copy[TALVOAPI::kSnapshotSize];
        while (!stop_) {
            const ssize_t n = ::recvfrom(fd_, buffer, sizeof buffer, 0, nullptr, nullptr);
            // Errors, empty returns after shutdown and datagrams of any other size are skipped
            // without counting.
            if (n != static_cast<ssize_t>(sizeof buffer)) continue;
            std::memcpy(copy, buffer, sizeof copy);
            benchmark::DoNotOptimize(copy);
            delivered_.note();
        }
    }
    Delivered& delivered_;
    int fd_ = -1;
    bool ok_ = false;
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

void throughput(benchmark::State& state, Delivered& delivered, int port) {
    Sender sender(port);
    long sent = 0;
    const long allocationsBefore = g_allocations.load();
    const long start = nowNs();
    for (auto _ : state) {
        // Acquire pairs with the release in note(), so counts and arrival times seen here are
        // current.
        while (sent - delivered.count.load(std::memory_order_acquire) >= kWindow) {
        }
        sender.send();
        ++sent;
    }
    // After the last send, waits up to 2 seconds for the rest; whatever has not arrived by then is
    // reported as lost.
    const auto until = Clock::now() + std::chrono::seconds(2);
    while (delivered.count.load() < sent && Clock::now() < until) {
    }
    const long got = delivered.count.load();
    // Rate runs from the first send to the last arrival, so draining is included; 300000 delivered
    // in 0.5 s gives 600000 per second.
    const double seconds = static_cast<double>(delivered.lastNs.load() - start) / 1e9;
    state.counters["delivered_per_s"] = static_cast<double>(got) / seconds;
    state.counters["lost"] = static_cast<double>(sent - got);
    state.counters["allocs_per_datagram"] =
        static_cast<double>(g_allocations.load() - allocationsBefore) / static_cast<double>(sent);
}

void latency(benchmark::State& state, Delivered& delivered, int port) {
    Sender sender(port);
    std::vector<long> samples;
    samples.reserve(kLatencySamples);
    const long allocationsBefore = g_allocations.load();
    for (auto _ : state) {
        for (size_t i = 0; i < kLatencySamples; ++i) {
            // The count before sending; the wait below ends when it changes or after 100 ms.
            const long before = delivered.count.load();
            const long t0 = nowNs();
            sender.send();
            const auto until = Clock::now() + std::chrono::milliseconds(100);
            while (delivered.count.load(std::memory_order_acquire) == before &&
                   Clock::now() < until) {
            }
            // The receiver's arrival time minus the time taken just before sendto.
            samples.push_back(delivered.lastNs.load() - t0);
        }
    }
    const long allocations = g_allocations.load() - allocationsBefore;
    std::sort(samples.begin(), samples.end());
    auto at = [&](double q) {
        // Index q times (n - 1), truncated: with 20000 samples p50 is index 9999 and p99 is index
        // 19799.
        return static_cast<double>(samples[static_cast<size_t>(q * (samples.size() - 1))]) / 1e3;
    };
    state.counters["p50_us"] = at(0.5);
    state.counters["p90_us"] = at(0.9);
    state.counters["p99_us"] = at(0.99);
    state.counters["allocs_per_datagram"] =
        static_cast<double>(allocations) / static_cast<double>(samples.size());
}

void BM_UdpSnapshotThroughput(benchmark::State& state) {
    Delivered delivered;
    ApiReceiver receiver(delivered);
    // SkipWithError returns void, so its result can be returned from this void function.
    if (!receiver.ok()) return state.SkipWithError("md instance did not start");
    throughput(state, delivered, kApiPort);
}
// A fixed count, so each run sends exactly 300000 datagrams.
BENCHMARK(BM_UdpSnapshotThroughput)->Iterations(300000)->UseRealTime();

void BM_UdpSnapshotThroughputFloor(benchmark::State& state) {
    Delivered delivered;
    FloorReceiver receiver(delivered);
    if (!receiver.ok()) return state.SkipWithError("floor socket did not bind");
    throughput(state, delivered, kFloorPort);
}
BENCHMARK(BM_UdpSnapshotThroughputFloor)->Iterations(300000)->UseRealTime();

void BM_UdpSnapshotLatency(benchmark::State& state) {
    Delivered delivered;
    ApiReceiver receiver(delivered);
    if (!receiver.ok()) return state.SkipWithError("md instance did not start");
    latency(state, delivered, kApiPort);
}
// One iteration, since the loop inside latency takes all kLatencySamples samples itself.
BENCHMARK(BM_UdpSnapshotLatency)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);

void BM_UdpSnapshotLatencyFloor(benchmark::State& state) {
    Delivered delivered;
    FloorReceiver receiver(delivered);
    if (!receiver.ok()) return state.SkipWithError("floor socket did not bind");
    latency(state, delivered, kFloorPort);
}
BENCHMARK(BM_UdpSnapshotLatencyFloor)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace
