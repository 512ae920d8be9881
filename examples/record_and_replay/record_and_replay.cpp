// record_and_replay: records an md front's market data into a capture file, then backtests a
// small strategy against a simulator that replays the file.
//
// Step 1, record (any md front; here the simulator's random walk):
//   record_and_replay record MD_URL ACCOUNT PASSWORD SECONDS DIR
// turns capture on for its md instance (TALVO_CAPTURE=DIR, made if missing), subscribes to
// everything for SECONDS and prints "capture file PATH".
//
// Step 2, replay the file in a second simulator and trade against it:
//   talvo-front-sim --trade tcp://127.0.0.1:0 --md tcp://127.0.0.1:0 --replay PATH --speed max
//   record_and_replay backtest TRADE_URL MD_URL ACCOUNT PASSWORD INSTRUMENT
// follows INSTRUMENT's replayed snapshots and trades it (see MovingAverage and decide below):
// long one lot while the last price is at or above its moving average, short one lot while
// below. Each order is a limit order at the recorded best price on the other side (the ask for a
// buy, the bid for a sell), which the replaying venue fills at that price; an order still open at
// the next snapshot is cancelled. Every order, cancellation and trade is printed as one line;
// once the replay has been quiet for a second, the profit and loss. The replay begins when this
// program subscribes. At --speed max an order meets whatever recorded prices the venue has
// reached when it arrives; at a pace the strategy keeps up with (say --speed 10) it meets the
// prices it was decided on.
// Exits 0 when the backtest traded at least once.
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include "talvo/TALVOMdApi.h"
#include "talvo/TALVOTraderApi.h"

using TALVOZEPHRAAPI::TALVOTraderApi;
using TALVOZEPHRAAPI::TALVOTraderSpi;
using TALVOZEPHRAMDAPI::TALVOMdApi;
using TALVOZEPHRAMDAPI::TALVOMdSpi;

namespace {

constexpr short kBuy = 1, kSell = 2;  // buySellType
constexpr int kOpen = 1, kClose = 2;  // openCloseType: a close opens what it cannot close
constexpr auto kQuiet = std::chrono::seconds(1);  // the replay is over after this long without data

TALVOUserLoginField loginOf(const char* account, const char* password) {
    TALVOUserLoginField login;
    std::memset(&login, 0, sizeof login);
    login.lRequestID = 1;
    std::snprintf(login.accountID, sizeof login.accountID, "%s", account);
    std::snprintf(login.passwd, sizeof login.passwd, "%s", password);
    return login;
}

// ---- Step 1: record ----------------------------------------------------------------------

class RecordingSpi : public TALVOMdSpi {
  public:
    void OnRspUserLogin(TALVOUserLoginInfoRtnField*, TALVOErrorRtnField* err) override {
        if (err != nullptr) std::printf("login refused: %d %s\n", err->nErrorID, err->errorMsg);
        loggedIn = err == nullptr;
        loginDone = true;
    }
    void OnMarketData(TALVODepthMarketDataField*) override { ++snapshots; }
    std::atomic<bool> loginDone{false}, loggedIn{false};
    std::atomic<long> snapshots{0};
};

// The capture files this process's first md instance wrote into dir, in the order they were
// written: "<prefix>YYYYMMDD.tcap", then "<prefix>YYYYMMDD-2.tcap", ... (a day that turns
// during the recording starts a new file, and so does a size limit, TALVO_CAPTURE_MAX_MB).
std::vector<std::string> captureFilesOf(const std::string& dir) {
    const std::string prefix = "talvo-md-" + std::to_string(getpid()) + "-1-";
    std::vector<std::tuple<std::string, long, std::string>> found;  // day, part, name
    if (DIR* d = opendir(dir.c_str())) {
        while (const dirent* entry = readdir(d)) {
            const std::string name = entry->d_name;
            if (name.rfind(prefix, 0) != 0 || name.size() < prefix.size() + 13 ||
                name.compare(name.size() - 5, 5, ".tcap") != 0) {
                continue;
            }
            const std::string rest = name.substr(prefix.size(), name.size() - prefix.size() - 5);
            const long part = rest.size() > 9 && rest[8] == '-' ? std::atol(&rest[9]) : 1;
            found.emplace_back(rest.substr(0, 8), part, name);
        }
        closedir(d);
    }
    std::sort(found.begin(), found.end());
    std::vector<std::string> files;
    for (const auto& file : found) files.push_back(dir + "/" + std::get<2>(file));
    return files;
}

int record(std::string front, const char* account, const char* password, int seconds,
           const std::string& dir) {
    struct stat st;
    if (mkdir(dir.c_str(), 0700) != 0 && (stat(dir.c_str(), &st) != 0 || !S_ISDIR(st.st_mode))) {
        std::fprintf(stderr, "record_and_replay: %s is not a directory\n", dir.c_str());
        return 1;
    }
    // Capture is read from the environment when the instance first connects.
    setenv("TALVO_CAPTURE", dir.c_str(), 1);

    RecordingSpi spi;
    TALVOMdApi* api = TALVOMdApi::CreateTALVOMdApi();
    if (api->Init(&front[0], &spi) != 0) {
        std::fprintf(stderr, "record_and_replay: no md front at %s\n", front.c_str());
        api->Release();
        return 1;
    }
    TALVOUserLoginField login = loginOf(account, password);
    api->ReqUserLogin(&login);
    for (int i = 0; i < 500 && !spi.loginDone; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    if (!spi.loggedIn) {
        std::fprintf(stderr, "record_and_replay: login failed\n");
        api->Release();
        return 1;
    }
    char everything[] = "*";
    char* ids[] = {everything};
    api->SubscribeMarketData(ids, 1, 2);
    std::printf("recording %s for %d seconds into %s\n", front.c_str(), seconds, dir.c_str());
    std::fflush(stdout);
    std::this_thread::sleep_for(std::chrono::seconds(seconds));
    api->Release();  // closes the capture file

    const std::vector<std::string> files = captureFilesOf(dir);
    std::printf("recorded %ld snapshots\n", spi.snapshots.load());
    for (const std::string& file : files) std::printf("capture file %s\n", file.c_str());
    if (files.empty())
        std::fprintf(stderr, "record_and_replay: no capture file in %s\n", dir.c_str());
    return files.empty() || spi.snapshots == 0 ? 1 : 0;
}

// ---- Step 2: backtest --------------------------------------------------------------------

// The average of the last kWindow last prices, the newest included.
class MovingAverage {
  public:
    static constexpr size_t kWindow = 3;
    void add(double price) {
        prices_.push_back(price);
        if (prices_.size() > kWindow) prices_.pop_front();
    }
    bool ready() const { return prices_.size() == kWindow; }
    double value() const {
        double sum = 0;
        for (double p : prices_) sum += p;
        return sum / static_cast<double>(prices_.size());
    }

  private:
    std::deque<double> prices_;
};

// The position and its profit and loss, in price points times lots (the contract multiplier
// is not applied). Fills that reduce the position realise against its average opening price.
class Book {
  public:
    void fill(short side, long volume, double price) {
        const long signedVolume = side == kBuy ? volume : -volume;
        if (position_ != 0 && (position_ > 0) != (signedVolume > 0)) {
            const long closed = std::min(std::labs(position_), volume);
            realised_ +=
                static_cast<double>(closed) * (price - average_) * (position_ > 0 ? 1 : -1);
            position_ += signedVolume > 0 ? closed : -closed;
            volume -= closed;
            if (position_ == 0) average_ = 0;
        }
        if (volume > 0) {  // opens, or adds to the position
            const long before = std::labs(position_);
            average_ =
                (average_ * static_cast<double>(before) + price * static_cast<double>(volume)) /
                static_cast<double>(before + volume);
            position_ += side == kBuy ? volume : -volume;
        }
    }
    long position() const { return position_; }
    double realised() const { return realised_; }
    // What the open position would realise at `last` (+ 0.0: a short position at its own price
    // prints 0, not -0).
    double open(double last) const {
        return static_cast<double>(position_) * (last - average_) + 0.0;
    }

  private:
    long position_ = 0;
    double average_ = 0;
    double realised_ = 0;
};

struct Tick {
    std::string time;  // the recorded HH:MM:SS.mmm
    double last, bid, ask;
};

// The one order the strategy may have open at a time.
struct WorkingOrder {
    long localID = 0, zphOrderID = 0, amount = 0, filled = 0;
    short side = kBuy;
    double price = 0;
    bool done = true, cancelSent = false;
};

// What the callbacks tell main; guarded by mutex. Callbacks run on the libraries' threads:
// they print, note and wake main, and leave every request to main.
struct Backtest {
    std::mutex mutex;
    std::condition_variable cv;
    bool traderUp = false, mdUp = false, traderIn = false, mdIn = false, failed = false;
    long sessionID = 0, nextLocalID = 1;
    std::deque<Tick> ticks;  // received, not yet looked at by main
    std::string marketTime;  // of the newest snapshot received: the time printed with a trade
    WorkingOrder order;
    Book book;
    int trades = 0;

    template <class F>
    void note(F change) {
        std::fflush(stdout);
        {
            std::lock_guard<std::mutex> lock(mutex);
            change();
        }
        cv.notify_all();
    }
    template <class F>
    bool waitUntil(F done, std::chrono::milliseconds timeout = std::chrono::seconds(5)) {
        std::unique_lock<std::mutex> lock(mutex);
        return cv.wait_for(lock, timeout, [&] { return done() || failed; }) && !failed;
    }
};

class TraderSide : public TALVOTraderSpi {
  public:
    explicit TraderSide(Backtest& b) : b_(b) {}
    void OnFrontConnected() override {
        b_.note([&] { b_.traderUp = true; });
    }
    void OnRspUserLogin(TALVOUserLoginInfoRtnField* r, TALVOErrorRtnField* e) override {
        if (e != nullptr) std::printf("trade login refused: %d %s\n", e->nErrorID, e->errorMsg);
        b_.note([&] {
            b_.failed = b_.failed || e != nullptr;
            b_.traderIn = e == nullptr;
            b_.sessionID = r->sessionID;
            b_.nextLocalID = r->initLocalOrderID;
        });
    }
    void OnRspInsertOrder(TALVOOrderRspDataRtnField* r, TALVOErrorRtnField* e) override {
        if (e != nullptr) std::printf("order refused: %d %s\n", e->nErrorID, e->errorMsg);
        b_.note([&] {
            if (r->localOrderID != b_.order.localID) return;
            b_.order.zphOrderID = r->zphOrderID;
            if (e != nullptr) b_.order.done = true;
        });
    }
    void OnRtnMatchedInfo(TALVOMatchRtnField* r) override {
        b_.note([&] {
            if (r->localOrderID != b_.order.localID) return;
            b_.book.fill(r->buySellType, r->matchedAmount, r->matchedPrice);
            ++b_.trades;
            std::printf("trade  %s %-4s %ld @ %.4f  position %ld\n", b_.marketTime.c_str(),
                        r->buySellType == kBuy ? "buy" : "sell", r->matchedAmount, r->matchedPrice,
                        b_.book.position());
            b_.order.filled += r->matchedAmount;
            if (b_.order.filled >= b_.order.amount) b_.order.done = true;
        });
    }
    void OnRtnCancelOrder(TALVOOrderCanceledRtnField* r) override {
        b_.note([&] {
            if (r->localOrderID == b_.order.localID) b_.order.done = true;
        });
    }
    void OnRspCancelOrder(TALVOOrderRspDataRtnField* r, TALVOErrorRtnField* e) override {
        // Refused: the order filled or ended before the cancellation reached it.
        if (e != nullptr) std::printf("cancel refused: %d %s\n", e->nErrorID, e->errorMsg);
        b_.note([&] {
            if (e != nullptr && r->localOrderID == b_.order.localID) b_.order.cancelSent = false;
        });
    }
    void OnRtnErrorMsg(TALVOErrorRtnField* e) override {
        std::printf("trade error: %d %s\n", e->nErrorID, e->errorMsg);
    }

  private:
    Backtest& b_;
};

class MarketSide : public TALVOMdSpi {
  public:
    MarketSide(Backtest& b, std::string instrument) : b_(b), instrument_(std::move(instrument)) {}
    void OnFrontConnected() override {
        b_.note([&] { b_.mdUp = true; });
    }
    void OnRspUserLogin(TALVOUserLoginInfoRtnField*, TALVOErrorRtnField* e) override {
        if (e != nullptr) std::printf("md login refused: %d %s\n", e->nErrorID, e->errorMsg);
        b_.note([&] {
            b_.failed = b_.failed || e != nullptr;
            b_.mdIn = e == nullptr;
        });
    }
    void OnRspSubMarketData(TALVOSpecificInstrumentField* r, TALVOErrorRtnField* e) override {
        if (e != nullptr) {
            std::printf("not subscribed: %s %d %s\n", r->instrumentID, e->nErrorID, e->errorMsg);
        }
    }
    void OnMarketData(TALVODepthMarketDataField* md) override {
        if (instrument_ != md->instrumentID) return;
        char time[32];
        std::snprintf(time, sizeof time, "%s.%03d", md->UpdateTime, md->UpdateMillisec);
        b_.note([&] {
            b_.marketTime = time;
            b_.ticks.push_back(Tick{time, md->lastPrice, md->BidPrice1, md->AskPrice1});
        });
    }

  private:
    Backtest& b_;
    const std::string instrument_;
};

TALVOInsertOrderField limitOrder(const char* account, const char* instrument, long localID,
                                 short side, long amount, double price, int openClose) {
    TALVOInsertOrderField f;
    std::memset(&f, 0, sizeof f);
    std::snprintf(f.accountID, sizeof f.accountID, "%s", account);
    std::snprintf(f.instrumentID, sizeof f.instrumentID, "%s", instrument);
    f.localOrderID = localID;
    f.lRequestID = localID;
    f.insertPrice = price;
    f.orderAmount = amount;
    f.buySellType = side;
    f.openCloseType = openClose;
    f.speculator = 1;
    f.insertType = 1;
    f.orderType = 1;
    return f;
}

// What main does about one snapshot; decided under the lock, sent after it.
struct Action {
    enum { None, Insert, Cancel } kind = None;
    TALVOInsertOrderField insert;
    TALVOCancelOrderField cancel;
};

// Withdraws the open order once its number is known. `b` is locked.
Action cancelOpenOrder(Backtest& b, const std::string& time, const char* account,
                       const char* instrument) {
    Action a;
    WorkingOrder& o = b.order;
    if (o.done || o.zphOrderID == 0 || o.cancelSent) return a;
    o.cancelSent = true;
    a.kind = Action::Cancel;
    std::memset(&a.cancel, 0, sizeof a.cancel);
    std::snprintf(a.cancel.accountID, sizeof a.cancel.accountID, "%s", account);
    std::snprintf(a.cancel.instrumentID, sizeof a.cancel.instrumentID, "%s", instrument);
    a.cancel.zphOrderID = o.zphOrderID;
    a.cancel.localOrderID = o.localID;
    a.cancel.sessionID = b.sessionID;
    a.cancel.lRequestID = b.nextLocalID++;
    std::printf("cancel %s order %ld: %ld of %ld open at %.4f\n", time.c_str(), o.localID,
                o.amount - o.filled, o.amount, o.price);
    return a;
}

// The strategy. `b` is locked. An order still open from the last snapshot missed its price:
// cancel it and decide again at the next snapshot. Otherwise aim for one lot long while the
// last price is at or above its moving average, one lot short while below, and trade the
// difference.
Action decide(Backtest& b, const Tick& tick, const MovingAverage& average, const char* account,
              const char* instrument) {
    Action a;
    WorkingOrder& o = b.order;
    if (!o.done) return cancelOpenOrder(b, tick.time, account, instrument);
    if (!average.ready()) return a;
    const double mean = average.value();
    const long position = b.book.position();
    const long target = tick.last >= mean ? 1 : -1;
    if (target == position) return a;
    const short side = target > position ? kBuy : kSell;
    const double price = side == kBuy ? tick.ask : tick.bid;
    if (!(price > 0)) return a;  // no recorded price on that side
    const long amount = std::labs(target - position);
    // Against a position on the other side the order closes it (and opens the rest).
    const bool closes = position != 0 && (position > 0) != (side == kBuy);
    o = WorkingOrder{};
    o.localID = b.nextLocalID++;
    o.amount = amount;
    o.side = side;
    o.price = price;
    o.done = false;
    a.kind = Action::Insert;
    a.insert =
        limitOrder(account, instrument, o.localID, side, amount, price, closes ? kClose : kOpen);
    std::printf("order  %s %-4s %ld @ %.4f: last %.4f %s its average %.4f\n", tick.time.c_str(),
                side == kBuy ? "buy" : "sell", amount, price, tick.last,
                side == kBuy ? "at or above" : "below", mean);
    return a;
}

void send(TALVOTraderApi* api, Action& a) {
    if (a.kind == Action::Insert && api->ReqInsertOrder(&a.insert) != 0) {
        std::printf("order not sent\n");
    } else if (a.kind == Action::Cancel && api->ReqCancelOrder(&a.cancel) != 0) {
        std::printf("cancel not sent\n");
    }
}

int backtest(std::string tradeFront, std::string mdFront, const char* account, const char* password,
             std::string instrument) {
    Backtest b;
    TraderSide traderSpi(b);
    MarketSide marketSpi(b, instrument);
    TALVOTraderApi* trader = TALVOTraderApi::CreateTALVOTraderApi(nullptr);
    TALVOMdApi* md = TALVOMdApi::CreateTALVOMdApi();
    auto finish = [&](int rc) {
        md->Release();
        trader->Release();
        return rc;
    };
    trader->SubscribePrivateTopic(TALVOZEPHRAAPI::RESUME_NEW_ONLY);
    if (trader->Init(&tradeFront[0], &traderSpi) != 0 || md->Init(&mdFront[0], &marketSpi) != 0 ||
        !b.waitUntil([&] { return b.traderUp && b.mdUp; })) {
        std::fprintf(stderr, "record_and_replay: fronts not reachable\n");
        return finish(1);
    }
    TALVOUserLoginField login = loginOf(account, password);
    TALVOUserLoginField mdLogin = login;
    trader->ReqUserLogin(&login);
    md->ReqUserLogin(&mdLogin);
    if (!b.waitUntil([&] { return b.traderIn && b.mdIn; })) {
        std::fprintf(stderr, "record_and_replay: login failed\n");
        return finish(1);
    }
    char* ids[] = {&instrument[0]};
    md->SubscribeMarketData(ids, 1, 2);

    // One snapshot at a time, until the replay has been quiet for a moment.
    MovingAverage average;
    double last = 0;
    long snapshots = 0;
    for (;;) {
        Action action;
        {
            std::unique_lock<std::mutex> lock(b.mutex);
            const auto wait = snapshots > 0 ? kQuiet : std::chrono::seconds(10);
            if (!b.cv.wait_for(lock, wait, [&] { return !b.ticks.empty(); })) break;
            ++snapshots;
            const Tick tick = b.ticks.front();
            b.ticks.pop_front();
            last = tick.last;
            average.add(tick.last);
            action = decide(b, tick, average, account, instrument.c_str());
        }
        std::fflush(stdout);
        send(trader, action);
    }
    if (snapshots == 0) {
        std::fprintf(stderr, "record_and_replay: no market data of %s\n", instrument.c_str());
        return finish(1);
    }

    // What is still open does not trade any more: withdraw it.
    Action action;
    {
        std::lock_guard<std::mutex> lock(b.mutex);
        action = cancelOpenOrder(b, b.marketTime, account, instrument.c_str());
    }
    send(trader, action);
    b.waitUntil([&] { return b.order.done; }, std::chrono::seconds(2));

    std::lock_guard<std::mutex> lock(b.mutex);
    const double open = b.book.open(last);
    std::printf(
        "P&L realised %.4f, open %.4f (position %ld at last %.4f), marked to market %.4f "
        "(price points x lots)\n",
        b.book.realised(), open, b.book.position(), last, b.book.realised() + open);
    std::printf("backtest: %ld snapshots of %s, %d trades\n", snapshots, instrument.c_str(),
                b.trades);
    return finish(b.trades > 0 ? 0 : 1);
}

int usage() {
    std::fprintf(stderr,
                 "usage: record_and_replay record MD_URL ACCOUNT PASSWORD SECONDS DIR\n"
                 "       record_and_replay backtest TRADE_URL MD_URL ACCOUNT PASSWORD "
                 "INSTRUMENT\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string step = argc > 1 ? argv[1] : "";
    if (step == "record" && argc == 7) {
        const int seconds = std::atoi(argv[5]);
        if (seconds <= 0) return usage();
        return record(argv[2], argv[3], argv[4], seconds, argv[6]);
    }
    if (step == "backtest" && argc == 7)
        return backtest(argv[2], argv[3], argv[4], argv[5], argv[6]);
    return usage();
}
