// Round trip of an order over loopback: ReqInsertOrder on the program's thread,
// through the simulated front, to OnRspInsertOrder on the callback thread. It
// measures the library's receive and callback path plus the loopback socket and
// the simulator's handling, so it is an upper bound for the library's share.
#include <benchmark/benchmark.h>

#include <chrono>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <string>

#include "sim/trade/TradeFront.h"
#include "talvo/TALVOTraderApi.h"

namespace {

class WaitingSpi : public TALVOZEPHRAAPI::TALVOTraderSpi {
  public:
    void OnFrontConnected() override { signal(); }
    void OnRspUserLogin(TALVOUserLoginInfoRtnField*, TALVOErrorRtnField*) override { signal(); }
    void OnRspInsertOrder(TALVOOrderRspDataRtnField*, TALVOErrorRtnField*) override { signal(); }
    bool wait() {
        std::unique_lock<std::mutex> lock(m_);
        bool ok = cv_.wait_for(lock, std::chrono::seconds(5), [&] { return count_ > 0; });
        if (ok) --count_;
        return ok;
    }

  private:
    void signal() {
        std::lock_guard<std::mutex> lock(m_);
        ++count_;
        cv_.notify_one();
    }
    std::mutex m_;
    std::condition_variable cv_;
    int count_ = 0;
};

void BM_OrderRoundTrip(benchmark::State& state) {
    talvo::sim::TradeFront front;
    if (front.start() != 0) {
        state.SkipWithError("simulator did not start");
        return;
    }
    WaitingSpi spi;
    auto* api = TALVOZEPHRAAPI::TALVOTraderApi::CreateTALVOTraderApi(nullptr);
    std::string url = front.url();
    if (api->Init(url.data(), &spi) != 0 || !spi.wait()) {
        state.SkipWithError("no connection");
        api->Release();
        return;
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
    for (auto _ : state) {
        order.localOrderID = id++;
        order.insertPrice = 3000.0 + static_cast<double>(id % 100) * 0.2;  // rests, never trades
        if (api->ReqInsertOrder(&order) != 0 || !spi.wait()) {
            state.SkipWithError("order lost");
            break;
        }
    }
    api->Release();
    front.stop();
}
BENCHMARK(BM_OrderRoundTrip)->UseRealTime()->Unit(benchmark::kMicrosecond);

}  // namespace
