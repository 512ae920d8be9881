// Round trip of an order over loopback: ReqInsertOrder on the program's thread,
// through the simulated front, to OnRspInsertOrder on the callback thread. It
// measures the library's receive and callback path plus the loopback socket and
// the simulator's handling, so it is an upper bound for the library's share.
// Its floor, in the same run: a TCP ping-pong of request- and answer-sized
// messages between two threads that block in recv(). The same round trip with each
// order sent from the previous answer's callback (no hand-over to the program
// thread), in the default and the spinning mode (TALVO_SPIN=forever); the latter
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
#include "public/protocol/OrderLayouts.h"
#include "sim/trade/TradeFront.h"
#include "sim/trade/TradeFrontConfig.h"
#include "sim/trade/TradeHandlers.h"
#include "talvo/TALVOTraderApi.h"

namespace {

using talvo::bench::Mode;

// The orders of a run, sent either by the program thread (which waits for each answer) or
// from the callback of the previous answer, as a program that reacts on the callback thread.
struct OrderChain {
    TALVOZEPHRAAPI::TALVOTraderApi* api = nullptr;
    TALVOInsertOrderField order{};
    long start = 0;
    size_t left = 0;
    std::vector<long> took;
    std::atomic<bool> done{false};

    // Stamps and sends the next order: false when it did not go out.
    bool sendNext() {
        ++order.localOrderID;
        order.insertPrice = 3000.0 + static_cast<double>(order.localOrderID % 100) * 0.2;
        start = talvo::bench::nowNs();
        return api->ReqInsertOrder(&order) == 0;
    }
};

// Counts the answers for a program thread that waits on a condition variable; with a chain
// set, each order answer sends the next order from the callback.
class WaitingSpi : public TALVOZEPHRAAPI::TALVOTraderSpi {
  public:
    void OnFrontConnected() override { signal(); }
    void OnRspUserLogin(TALVOUserLoginInfoRtnField*, TALVOErrorRtnField*) override { signal(); }
    void OnRspInsertOrder(TALVOOrderRspDataRtnField*, TALVOErrorRtnField*) override {
        if (chain_ == nullptr) {
            signal();
            return;
        }
        chain_->took.push_back(talvo::bench::nowNs() - chain_->start);
        if (--chain_->left == 0 || !chain_->sendNext()) chain_->done = true;
    }
    bool wait() {
        std::unique_lock<std::mutex> lock(m_);
        bool ok = cv_.wait_for(lock, std::chrono::seconds(5), [&] { return count_ > 0; });
        if (ok) --count_;
        return ok;
    }
    // Set before the chain's first order; the callback thread owns the chain from then on.
    void chain(OrderChain* chain) { chain_ = chain; }

  private:
    void signal() {
        std::lock_guard<std::mutex> lock(m_);
        ++count_;
        cv_.notify_one();
    }
    std::mutex m_;
    std::condition_variable cv_;
    int count_ = 0;
    OrderChain* chain_ = nullptr;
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

// The round trip against the front at `url`; `inCallback`: each next order goes out from the
// previous answer's callback (20000 orders) instead of from the program thread.
void orderRoundTrip(benchmark::State& state, const std::string& url, Mode mode, bool inCallback) {
    WaitingSpi spi;
    OrderChain chain;
    {
        talvo::bench::SpinScope spin(mode);
        chain.api = TALVOZEPHRAAPI::TALVOTraderApi::CreateTALVOTraderApi(nullptr);
        std::string list = url;
        if (chain.api->Init(list.data(), &spi) != 0 || !spi.wait()) {
            state.SkipWithError("no connection");
            chain.api->Release();
            return;
        }
    }
    TALVOUserLoginField login{};
    std::strcpy(login.accountID, "123");
    std::strcpy(login.passwd, "secret");
    chain.api->ReqUserLogin(&login);
    spi.wait();
    std::strcpy(chain.order.accountID, "123");
    std::strcpy(chain.order.instrumentID, "IF2612");
    chain.order.orderAmount = 1;
    chain.order.buySellType = 1;  // priced to rest, never to trade
    chain.took.reserve(1 << 20);
    for (auto _ : state) {
        if (inCallback) {
            chain.left = 20000;
            spi.chain(&chain);
            if (!chain.sendNext()) chain.done = true;
            for (int i = 0; i < 60000 && !chain.done; ++i)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            if (chain.left != 0) state.SkipWithError("order lost");
            continue;
        }
        if (!chain.sendNext() || !spi.wait()) {
            state.SkipWithError("order lost");
            break;
        }
        chain.took.push_back(talvo::bench::nowNs() - chain.start);
    }
    reportPercentiles(state, chain.took);
    chain.api->Release();
}

// Through the simulated front, which checks, books and answers each order.
void simRoundTrip(benchmark::State& state, Mode mode, bool inCallback) {
    talvo::sim::TradeFront front;
    if (front.start() != 0) {
        state.SkipWithError("simulator did not start");
        return;
    }
    orderRoundTrip(state, front.url(), mode, inCallback);
    front.stop();
}

// Through a bare front whose one thread answers each line at once, like the ping-pong's echo:
// what is left beyond the ping-pong is the library's own path.
void bareRoundTrip(benchmark::State& state, Mode mode, bool inCallback) {
    TALVOOrderRspDataRtnField rsp{};
    rsp.localOrderID = 1;
    rsp.zphOrderID = 9001;
    rsp.orderStatus = 1;
    std::strcpy(rsp.accountID, "000000000123");
    std::strcpy(rsp.instrumentID, "IF2612");
    rsp.orderAmount = 1;
    char line[1024];
    const int n = TALVOAPI::EncodeLine(TALVOAPI::kInsertAnswerLayout, 1023, rsp, line, sizeof line);
    const std::string insertAnswer(line, static_cast<size_t>(n));
    const std::string loginAnswer = "1051|1|000000000123|0|100|77|||||\r\n";
    talvo::bench::BenchFront front(
        talvo::sim::versionCheckAnswerLine(talvo::sim::VersionCheckAnswer{},
                                           talvo::sim::VersionCheckReply::Pass),
        [&](const std::string& request) -> std::string {
            if (request.rfind("1021|", 0) == 0) return insertAnswer;
            if (request.rfind("1051|", 0) == 0) return loginAnswer;
            return {};
        });
    orderRoundTrip(state, front.url(), mode, inCallback);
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

// Each mode right after its floor. The spinning mode sends from the callback: a program
// thread spinning for the answer beside the spinning reader would need a third core.
void BM_TcpPingPong(benchmark::State& state) { tcpPingPong(state, Mode::kBlocking); }
BENCHMARK(BM_TcpPingPong)->UseRealTime()->Unit(benchmark::kMicrosecond);
void BM_OrderRoundTrip(benchmark::State& state) { simRoundTrip(state, Mode::kBlocking, false); }
BENCHMARK(BM_OrderRoundTrip)->UseRealTime()->Unit(benchmark::kMicrosecond);
void BM_OrderRoundTripInCallback(benchmark::State& state) {
    simRoundTrip(state, Mode::kBlocking, true);
}
BENCHMARK(BM_OrderRoundTripInCallback)->Iterations(1)->UseRealTime();
void BM_BareRoundTrip(benchmark::State& state) { bareRoundTrip(state, Mode::kBlocking, false); }
BENCHMARK(BM_BareRoundTrip)->UseRealTime()->Unit(benchmark::kMicrosecond);
void BM_BareRoundTripInCallback(benchmark::State& state) {
    bareRoundTrip(state, Mode::kBlocking, true);
}
BENCHMARK(BM_BareRoundTripInCallback)->Iterations(1)->UseRealTime();
void BM_SpinPingPong(benchmark::State& state) { tcpPingPong(state, Mode::kSpinning); }
BENCHMARK(BM_SpinPingPong)->UseRealTime()->Unit(benchmark::kMicrosecond);
void BM_OrderRoundTripSpinInCallback(benchmark::State& state) {
    simRoundTrip(state, Mode::kSpinning, true);
}
BENCHMARK(BM_OrderRoundTripSpinInCallback)->Iterations(1)->UseRealTime();
void BM_BareRoundTripSpinInCallback(benchmark::State& state) {
    bareRoundTrip(state, Mode::kSpinning, true);
}
BENCHMARK(BM_BareRoundTripSpinInCallback)->Iterations(1)->UseRealTime();

}  // namespace
