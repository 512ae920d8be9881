// quote_demo: a market maker and a taker meet through a trade front and its md front.
// The market maker follows quote-request notices of one instrument on the md front and
// answers each with a two-sided quote on the trade front; the taker asks for a quote, waits
// for it, buys one lot at its ask, and the market maker then cancels what is left of it.
// Every callback is printed as one line.
//
// Usage: quote_demo [trade tcp://127.0.0.1:17001] [md tcp://127.0.0.1:17002]
//                   [taker account] [taker password] [maker account] [maker password]
//                   [instrument] [mid price] [tick]
// Exits 0 once the quote has traded with the taker and its rest has been cancelled.
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>

#include "talvo/TALVOMdApi.h"
#include "talvo/TALVOTraderApi.h"

using TALVOZEPHRAAPI::TALVOTraderApi;
using TALVOZEPHRAAPI::TALVOTraderSpi;
using TALVOZEPHRAMDAPI::TALVOMdApi;
using TALVOZEPHRAMDAPI::TALVOMdSpi;

namespace {

// What main waits for; the callbacks of all three instances note their progress here.
struct Progress {
    // Guards every field below. Callbacks change the fields only through note, and main reads them
    // inside waitUntil or under its own lock_guard.
    std::mutex mutex;
    std::condition_variable cv;
    // connected and loggedIn count answers from all three instances (maker trade, taker trade,
    // maker md), so main waits for each to reach 3. subscribed counts quote-request subscription
    // answers.
    int connected = 0, loggedIn = 0, subscribed = 0;
    // failed is sticky: once any refusal sets it, every later waitUntil returns at once.
    bool failed = false, quoted = false, takerTraded = false, makerTraded = false;
    // Counts cancellation returns, which are printed per side as bid or ask. Main waits for at
    // least two.
    int quoteCancels = 0;
    // Both are kept for ReqQuoteCancel. quoteNumber is the quote's zphOrderID from its insert
    // return, and makerSession is the sessionID from the maker's trade login.
    long quoteNumber = 0, makerSession = 0;

    // Flushes the callback's printed line before taking the lock, then applies the change and
    // wakes every waiter while still holding the mutex.
    template <class F>
    void note(F change) {
        std::fflush(stdout);
        std::lock_guard<std::mutex> lock(mutex);
        change();
        cv.notify_all();
    }
    // Returns true when done() holds or failed is set, and false only on timeout. A failure
    // therefore also ends the wait with true; the final check in main is what sees it.
    template <class F>
    bool waitUntil(F done, int seconds = 5) {
        std::unique_lock<std::mutex> lock(mutex);
        return cv.wait_for(lock, std::chrono::seconds(seconds), [&] { return done() || failed; });
    }
};

struct Market {
    std::string maker, taker, instrument;
    double mid = 4000.0, tick = 0.2;
};

// The market maker's trade side: its quotes' answers and returns.
class MakerTradeSpi : public TALVOTraderSpi {
  public:
    explicit MakerTradeSpi(Progress& p) : p_(p) {}
    void OnFrontConnected() override {
        p_.note([&] { ++p_.connected; });
    }
    // The session ID saved here is what the later quote cancel must carry.
    void OnRspUserLogin(TALVOUserLoginInfoRtnField* r, TALVOErrorRtnField* e) override {
        std::printf("maker OnRspUserLogin account=%s err=%d\n", r->accountID, e ? e->nErrorID : 0);
        p_.note([&] {
            if (e != nullptr) p_.failed = true;
            ++p_.loggedIn;
            p_.makerSession = r->sessionID;
        });
    }
    // A refusal marks failure. Acceptance alone changes nothing; the run moves on only when
    // OnRtnQuoteInsert arrives.
    void OnRspQuoteInsert(TALVOQuoteRspField* r, TALVOErrorRtnField* e) override {
        std::printf("maker OnRspQuoteInsert local=%ld quote=%ld quoteID=%s err=%d %s\n",
                    r->localOrderID, r->zphOrderID, r->quoteID, e ? e->nErrorID : 0,
                    e ? e->errorMsg : "");
        p_.note([&] {
            if (e != nullptr) p_.failed = true;
        });
    }
    // Setting quoted releases main to send the taker's buy. The zphOrderID stored here is the
    // number the cancel will name.
    void OnRtnQuoteInsert(TALVOQuoteRtnField* r) override {
        std::printf(
            "maker OnRtnQuoteInsert quote=%ld %s bid %ld @ %.4f ask %ld @ %.4f quoteID=%s\n",
            r->zphOrderID, r->instrumentID, r->bOrderAmount, r->bInsertPrice, r->sOrderAmount,
            r->sInsertPrice, r->quoteID);
        p_.note([&] {
            p_.quoted = true;
            p_.quoteNumber = r->zphOrderID;
        });
    }
    // buySellType 1 prints as bought and anything else as sold. Any fill of the quote sets
    // makerTraded.
    void OnRtnQuoteMatchedInfo(TALVOQuoteMatchRtnField* r) override {
        std::printf("maker OnRtnQuoteMatchedInfo quote=%ld match=%s %s %ld @ %.4f quoteID=%s\n",
                    r->zphOrderID, r->matchID, r->buySellType == 1 ? "bought" : "sold",
                    r->matchedAmount, r->matchedPrice, r->quoteID);
        p_.note([&] { p_.makerTraded = true; });
    }
    void OnRspQuoteCancel(TALVOQuoteRspField* r, TALVOErrorRtnField* e) override {
        std::printf("maker OnRspQuoteCancel quote=%ld err=%d %s\n", r->zphOrderID,
                    e ? e->nErrorID : 0, e ? e->errorMsg : "");
        p_.note([&] {
            if (e != nullptr) p_.failed = true;
        });
    }
    // Each return counts once toward the two cancellations main waits for.
    void OnRtnQuoteCancel(TALVOQuoteCanceledRtnField* r) override {
        std::printf("maker OnRtnQuoteCancel quote=%ld %s cancelled=%ld\n", r->zphOrderID,
                    r->buySellType == 1 ? "bid" : "ask", r->cancelAmount);
        p_.note([&] { ++p_.quoteCancels; });
    }
    // A failed cancellation marks the run as failed.
    void OnRtnErrQuoteCancel(TALVOErrQuoteCancelRtnField* r) override {
        std::printf("maker OnRtnErrQuoteCancel quote=%ld %s\n", r->zphOrderID, r->reservedText1);
        p_.note([&] { p_.failed = true; });
    }

  private:
    Progress& p_;
};

// The market maker's md side: answers every quote request with a two-sided quote.
class MakerMdSpi : public TALVOMdSpi {
  public:
    // trader_ refers to main's maker pointer variable itself, which is read only when a
    // quote-request notice arrives.
    MakerMdSpi(Progress& p, TALVOTraderApi*& trader, const Market& m)
        : p_(p), trader_(trader), m_(m) {}
    void OnFrontConnected() override {
        p_.note([&] { ++p_.connected; });
    }
    void OnRspUserLogin(TALVOUserLoginInfoRtnField*, TALVOErrorRtnField* e) override {
        std::printf("maker md OnRspUserLogin err=%d\n", e ? e->nErrorID : 0);
        p_.note([&] {
            if (e != nullptr) p_.failed = true;
            ++p_.loggedIn;
        });
    }
    void OnRspSubForQuoteRsp(TALVOSpecificInstrumentField* r, TALVOErrorRtnField* e) override {
        std::printf("maker md OnRspSubForQuoteRsp %s err=%d\n", r->instrumentID,
                    e ? e->nErrorID : 0);
        p_.note([&] {
            if (e != nullptr) p_.failed = true;
            ++p_.subscribed;
        });
    }
    // A callback may issue requests: the quote goes out from here.
    void OnRtnForQuoteRsp(TALVOQuoteSubscribeRtnField* r) override {
        std::printf("maker md OnRtnForQuoteRsp quoteID=%s %s %s at %s\n", r->quoteID, r->exchangeID,
                    r->instrumentID, r->quoteTime);
        // Zeroing leaves every field not set below at 0.
        TALVOQuoteInsertField q;
        std::memset(&q, 0, sizeof q);
        std::snprintf(q.accountID, sizeof q.accountID, "%s", m_.maker.c_str());
        // Each notice gets the next number, used both as the request ID and the local order ID:
        // the first notice gives 1, the second 2.
        q.lRequestID = ++requests_;
        q.localOrderID = requests_;
        q.insertType = 1;
        std::snprintf(q.instrumentID, sizeof q.instrumentID, "%s", r->instrumentID);
        // Copying the notice's quoteID ties this quote to the taker's request.
        std::snprintf(q.quoteID, sizeof q.quoteID, "%s", r->quoteID);
        // Two lots on each side. After the taker buys one lot, the bid keeps two lots and the ask
        // keeps one.
        q.bOrderAmount = 2;
        q.sOrderAmount = 2;
        q.bInsertPrice = m_.mid - m_.tick;
        q.sInsertPrice = m_.mid + m_.tick;
        q.bOpenCloseType = 1;
        q.sOpenCloseType = 1;
        q.bSpeculator = 1;
        q.sSpeculator = 1;
        std::snprintf(q.customCategory, sizeof q.customCategory, "demo-mm");
        // The quote is sent from inside the md callback through the maker's trade instance. A
        // non-zero result is only printed, so main then times out waiting for quoted.
        std::printf("maker ReqQuoteInsert -> %d\n", trader_->ReqQuoteInsert(&q));
        std::fflush(stdout);
    }

  private:
    Progress& p_;
    TALVOTraderApi*& trader_;
    const Market& m_;
    long requests_ = 0;
};

// The taker: asks for a quote and trades against it.
class TakerSpi : public TALVOTraderSpi {
  public:
    explicit TakerSpi(Progress& p) : p_(p) {}
    void OnFrontConnected() override {
        p_.note([&] { ++p_.connected; });
    }
    void OnRspUserLogin(TALVOUserLoginInfoRtnField* r, TALVOErrorRtnField* e) override {
        std::printf("taker OnRspUserLogin account=%s err=%d\n", r->accountID, e ? e->nErrorID : 0);
        p_.note([&] {
            if (e != nullptr) p_.failed = true;
            ++p_.loggedIn;
        });
    }
    // Acknowledges the taker's ReqForQuote. The notice itself reaches the maker through the md
    // front.
    void OnRspForQuote(TALVOForQuoteRspField* r, TALVOErrorRtnField* e) override {
        std::printf("taker OnRspForQuote request=%ld quote request number=%ld err=%d\n",
                    r->lRequestID, r->reservedLong1, e ? e->nErrorID : 0);
        p_.note([&] {
            if (e != nullptr) p_.failed = true;
        });
    }
    void OnRspInsertOrder(TALVOOrderRspDataRtnField* r, TALVOErrorRtnField* e) override {
        std::printf("taker OnRspInsertOrder local=%ld order=%ld err=%d %s\n", r->localOrderID,
                    r->zphOrderID, e ? e->nErrorID : 0, e ? e->errorMsg : "");
        p_.note([&] {
            if (e != nullptr) p_.failed = true;
        });
    }
    // Only the taker's own fills set takerTraded.
    void OnRtnMatchedInfo(TALVOMatchRtnField* r) override {
        std::printf("taker OnRtnMatchedInfo match=%s %s %ld @ %.4f\n", r->matchID,
                    r->buySellType == 1 ? "bought" : "sold", r->matchedAmount, r->matchedPrice);
        p_.note([&] { p_.takerTraded = true; });
    }

  private:
    Progress& p_;
};

// Returns only whether the request was sent. The answer arrives later through OnRspUserLogin.
bool login(TALVOTraderApi* api, const std::string& account, const char* password) {
    TALVOUserLoginField f;
    std::memset(&f, 0, sizeof f);
    f.lRequestID = 1;
    std::snprintf(f.accountID, sizeof f.accountID, "%s", account.c_str());
    std::snprintf(f.passwd, sizeof f.passwd, "%s", password);
    return api->ReqUserLogin(&f) == 0;
}

}  // namespace

// Every argument is positional with a default, so the taker and the maker default to the same
// account.
int main(int argc, char** argv) {
    std::string tradeFront = argc > 1 ? argv[1] : "tcp://127.0.0.1:17001";
    std::string mdFront = argc > 2 ? argv[2] : "tcp://127.0.0.1:17002";
    Market m;
    m.taker = argc > 3 ? argv[3] : "123";
    const char* takerPassword = argc > 4 ? argv[4] : "secret";
    m.maker = argc > 5 ? argv[5] : "123";
    const char* makerPassword = argc > 6 ? argv[6] : "secret";
    m.instrument = argc > 7 ? argv[7] : "IF2612";
    // atof gives 0 for text that is not a number, which would quote at 0 ± tick.
    m.mid = argc > 8 ? std::atof(argv[8]) : 4000.0;
    m.tick = argc > 9 ? std::atof(argv[9]) : 0.2;

    Progress p;
    TALVOTraderApi* maker = TALVOTraderApi::CreateTALVOTraderApi(nullptr);
    TALVOTraderApi* taker = TALVOTraderApi::CreateTALVOTraderApi(nullptr);
    TALVOMdApi* md = TALVOMdApi::CreateTALVOMdApi();
    MakerTradeSpi makerSpi(p);
    MakerMdSpi mdSpi(p, maker, m);
    TakerSpi takerSpi(p);
    // Releases all three instances. Every return after they are created goes through it.
    auto finish = [&](int rc) {
        md->Release();
        taker->Release();
        maker->Release();
        return rc;
    };

    // Each Init gets its own writable copy of the address, since it takes a char pointer.
    std::string a = tradeFront, b = tradeFront, c = mdFront;
    // Short-circuits, so a failed Init skips the remaining ones. Only three OnFrontConnected calls
    // within five seconds let the run continue.
    if (maker->Init(&a[0], &makerSpi) != 0 || taker->Init(&b[0], &takerSpi) != 0 ||
        md->Init(&c[0], &mdSpi) != 0 || !p.waitUntil([&] { return p.connected == 3; })) {
        std::fprintf(stderr, "quote_demo: fronts not reachable\n");
        return finish(1);
    }
    // The md login leaves lRequestID at 0 from the memset, unlike the trade logins, which use 1.
    TALVOUserLoginField mdLogin;
    std::memset(&mdLogin, 0, sizeof mdLogin);
    std::snprintf(mdLogin.accountID, sizeof mdLogin.accountID, "%s", m.maker.c_str());
    std::snprintf(mdLogin.passwd, sizeof mdLogin.passwd, "%s", makerPassword);
    // All three logins are sent before waiting. A refusal still counts toward three and sets
    // failed, which ends the wait with true, so the run continues and finishes as incomplete.
    if (!login(maker, m.maker, makerPassword) || !login(taker, m.taker, takerPassword) ||
        md->ReqUserLogin(&mdLogin) != 0 || !p.waitUntil([&] { return p.loggedIn == 3; })) {
        std::fprintf(stderr, "quote_demo: login failed\n");
        return finish(1);
    }
    std::string entry = m.instrument;
    char* ids[] = {&entry[0]};
    // The send result is not checked; the wait on subscribed decides whether the run continues.
    md->SubscribeForQuoteRsp(ids, 1, 2);
    if (!p.waitUntil([&] { return p.subscribed == 1; })) {
        std::fprintf(stderr, "quote_demo: no quote-request subscription\n");
        return finish(1);
    }

    // The taker asks; the maker's md callback answers with a quote.
    TALVOForQuoteField ask;
    std::memset(&ask, 0, sizeof ask);
    // 10 keeps this request ID apart from the logins' 1.
    ask.lRequestID = 10;
    std::snprintf(ask.accountID, sizeof ask.accountID, "%s", m.taker.c_str());
    std::snprintf(ask.instrumentID, sizeof ask.instrumentID, "%s", m.instrument.c_str());
    std::printf("taker ReqForQuote -> %d\n", taker->ReqForQuote(&ask));
    // quoted is set by the maker's insert return, not by the taker's OnRspForQuote.
    if (!p.waitUntil([&] { return p.quoted; })) {
        std::fprintf(stderr, "quote_demo: no quote arrived\n");
        return finish(1);
    }

    // The taker lifts the quote's ask.
    TALVOInsertOrderField buy;
    std::memset(&buy, 0, sizeof buy);
    std::snprintf(buy.accountID, sizeof buy.accountID, "%s", m.taker.c_str());
    std::snprintf(buy.instrumentID, sizeof buy.instrumentID, "%s", m.instrument.c_str());
    buy.localOrderID = 1000;
    buy.lRequestID = 11;
    // The buy price equals the maker's ask, mid + tick, so the two can trade: 4000.2 with the
    // defaults.
    buy.insertPrice = m.mid + m.tick;
    buy.orderAmount = 1;
    buy.buySellType = 1;
    buy.openCloseType = 1;
    buy.speculator = 1;
    std::printf("taker ReqInsertOrder buy 1 @ %.4f -> %d\n", buy.insertPrice,
                taker->ReqInsertOrder(&buy));
    // The result is ignored here; the final check judges whether both sides traded.
    p.waitUntil([&] { return p.takerTraded && p.makerTraded; });

    // The maker withdraws what is left of its quote.
    TALVOCancelOrderField cancel;
    std::memset(&cancel, 0, sizeof cancel);
    std::snprintf(cancel.accountID, sizeof cancel.accountID, "%s", m.maker.c_str());
    std::snprintf(cancel.instrumentID, sizeof cancel.instrumentID, "%s", m.instrument.c_str());
    cancel.lRequestID = 12;
    {
        // The callbacks write these two fields from the libraries' threads, so they are read under
        // the lock.
        std::lock_guard<std::mutex> lock(p.mutex);
        cancel.zphOrderID = p.quoteNumber;
        cancel.sessionID = p.makerSession;
    }
    std::printf("maker ReqQuoteCancel -> %d\n", maker->ReqQuoteCancel(&cancel));
    // Waits for the returns of the remaining bid and ask. A cancel error sets failed, which ends
    // this wait early.
    p.waitUntil([&] { return p.quoteCancels >= 2; });

    bool ok;
    {
        std::lock_guard<std::mutex> lock(p.mutex);
        // Done only if both fills arrived, both sides were cancelled and nothing failed along the
        // way.
        ok = p.takerTraded && p.makerTraded && p.quoteCancels >= 2 && !p.failed;
    }
    std::printf("quote_demo: %s\n", ok ? "done" : "incomplete");
    return finish(ok ? 0 : 1);
}
