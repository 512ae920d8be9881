// Round trip of an order over loopback: ReqInsertOrder on the program's thread,
// through the simulated front, to OnRspInsertOrder on the callback thread. It
// measures the library's receive and callback path plus the loopback socket and
// the simulator's handling, so it is an upper bound for the library's share.
// Its floor, in the same run: a TCP ping-pong of request- and answer-sized
// messages between two threads that block in recv(). The spinning mode
// (TALVO_SPIN=forever, the program thread also spinning for its answer) runs
// beside a ping-pong whose client spins on recv(MSG_DONTWAIT). All report p50, p90
// and p99.
#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "BenchFront.h"
#include "sim/trade/TradeFront.h"
#include "talvo/TALVOTraderApi.h"

namespace {

using talvo::bench::Mode;

// Counts the answers; the program thread waits for the next one blocked on a condition
// variable, or, in the spinning mode, spinning on the count.
class WaitingSpi : public TALVOZEPHRAAPI::TALVOTraderSpi {
  public:
    explicit WaitingSpi(Mode mode) : mode_(mode) {}
    void OnFrontConnected() override { signal(); }
    void OnRspUserLogin(TALVOUserLoginInfoRtnField*, TALVOErrorRtnField*) override { signal(); }
    void OnRspInsertOrder(TALVOOrderRspDataRtnField*, TALVOErrorRtnField*) override { signal(); }
    bool wait() {
        if (mode_ == Mode::kSpinning) {
            const long deadline = talvo::bench::nowNs() + 5000000000L;
            while (count_.load(std::memory_order_acquire) == taken_) {
                if (talvo::bench::nowNs() > deadline) return false;
                talvo::bench::cpuRelax();
            }
            ++taken_;
            return true;
        }
        std::unique_lock<std::mutex> lock(m_);
        bool ok = cv_.wait_for(lock, std::chrono::seconds(5), [&] { return count_ > taken_; });
        if (ok) ++taken_;
        return ok;
    }

  private:
    void signal() {
        if (mode_ == Mode::kSpinning) {
            count_.fetch_add(1, std::memory_order_release);
            return;
        }
        std::lock_guard<std::mutex> lock(m_);
        count_.fetch_add(1, std::memory_order_relaxed);
        cv_.notify_one();
    }
    const Mode mode_;
    std::mutex m_;
    std::condition_variable cv_;
    std::atomic<long> count_{0};
    long taken_ = 0;  // the program thread's own
};

void reportPercentiles(benchmark::State& state, std::vector<long>& took) {
    if (took.empty()) return;
    std::sort(took.begin(), took.end());
    auto at = [&](size_t percent) {
        return took[std::min(took.size() - 1, took.size() * percent / 100)] / 1000.0;
    };
    state.counters["p50_us"] = at(50);
    state.counters["p90_us"] = at(90);
    state.counters["p99_us"] = at(99);
}

void orderRoundTrip(benchmark::State& state, Mode mode) {
    talvo::sim::TradeFront front;
    if (front.start() != 0) {
        state.SkipWithError("simulator did not start");
        return;
    }
    WaitingSpi spi(mode);
    TALVOZEPHRAAPI::TALVOTraderApi* api = nullptr;
    {
        talvo::bench::SpinScope spin(mode);
        api = TALVOZEPHRAAPI::TALVOTraderApi::CreateTALVOTraderApi(nullptr);
        std::string url = front.url();
        if (api->Init(url.data(), &spi) != 0 || !spi.wait()) {
            state.SkipWithError("no connection");
            api->Release();
            return;
        }
    }
    TALVOUserLoginField login{};
    std::strcpy(login.accountID, "123");
    std::strcpy(login.passwd, "secret");
    api->ReqUserLogin(&login);
    spi.wait();
    TALVOInsertOrderField order{};
    std::strcpy(order.accountID, "123");
    std::strcpy(order.instrumentID, "IF2612");
    order.orderAmount = 1;
    order.buySellType = 1;
    long id = 1;
    std::vector<long> took;
    took.reserve(1 << 20);
    for (auto _ : state) {
        order.localOrderID = id++;
        order.insertPrice = 3000.0 + static_cast<double>(id % 100) * 0.2;  // rests, never trades
        long start = talvo::bench::nowNs();
        if (api->ReqInsertOrder(&order) != 0 || !spi.wait()) {
            state.SkipWithError("order lost");
            break;
        }
        took.push_back(talvo::bench::nowNs() - start);
    }
    reportPercentiles(state, took);
    api->Release();
    front.stop();
}

// The floor: request-sized bytes one way, answer-sized bytes back, each side a
// thread blocking in recv() on a loopback TCP connection with TCP_NODELAY.
constexpr size_t kRequestBytes = 200;
constexpr size_t kAnswerBytes = 300;

bool recvAll(int fd, char* buf, size_t n, Mode mode = Mode::kBlocking) {
    static const std::atomic<bool> never{false};
    size_t got = 0;
    while (got < n) {
        ssize_t r = talvo::bench::recvIn(mode, fd, buf + got, n - got, never);
        if (r <= 0) return false;
        got += static_cast<size_t>(r);
    }
    return true;
}

// The client reads in `mode`; the echo side always blocks, as the simulator does.
void tcpPingPong(benchmark::State& state, Mode mode) {
    int listener = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(listener, reinterpret_cast<sockaddr*>(&a), sizeof a);
    ::listen(listener, 1);
    socklen_t len = sizeof a;
    ::getsockname(listener, reinterpret_cast<sockaddr*>(&a), &len);
    std::thread echo([listener] {
        int fd = ::accept(listener, nullptr, nullptr);
        talvo::bench::setNoDelay(fd);
        char in[kRequestBytes];
        char out[kAnswerBytes] = {};
        while (recvAll(fd, in, sizeof in)) ::send(fd, out, sizeof out, MSG_NOSIGNAL);
        ::close(fd);
    });
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    ::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
    talvo::bench::setNoDelay(fd);
    char request[kRequestBytes] = {};
    char answer[kAnswerBytes];
    std::vector<long> took;
    took.reserve(1 << 20);
    for (auto _ : state) {
        long start = talvo::bench::nowNs();
        ::send(fd, request, sizeof request, MSG_NOSIGNAL);
        if (!recvAll(fd, answer, sizeof answer, mode)) {
            state.SkipWithError("echo lost");
            break;
        }
        took.push_back(talvo::bench::nowNs() - start);
    }
    reportPercentiles(state, took);
    ::shutdown(fd, SHUT_RDWR);
    ::close(fd);
    echo.join();
    ::close(listener);
}

// Each mode right after its floor.
void BM_TcpPingPong(benchmark::State& state) { tcpPingPong(state, Mode::kBlocking); }
BENCHMARK(BM_TcpPingPong)->UseRealTime()->Unit(benchmark::kMicrosecond);
void BM_OrderRoundTrip(benchmark::State& state) { orderRoundTrip(state, Mode::kBlocking); }
BENCHMARK(BM_OrderRoundTrip)->UseRealTime()->Unit(benchmark::kMicrosecond);
void BM_SpinPingPong(benchmark::State& state) { tcpPingPong(state, Mode::kSpinning); }
BENCHMARK(BM_SpinPingPong)->UseRealTime()->Unit(benchmark::kMicrosecond);
void BM_OrderRoundTripSpin(benchmark::State& state) { orderRoundTrip(state, Mode::kSpinning); }
BENCHMARK(BM_OrderRoundTripSpin)->UseRealTime()->Unit(benchmark::kMicrosecond);

}  // namespace
