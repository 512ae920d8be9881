// trader_demo: the shortest complete use of the trader library. It connects to a
// trade front, logs in from OnFrontConnected, buys and sells across the same
// price so both orders trade, rests an order and cancels it, queries its capital
// and positions, prints every callback as one line, logs out and releases the
// instance.
//
// Usage: trader_demo [tcp://127.0.0.1:17001] [account] [password] [instrument] [price] [flow dir]
// Exits 0 once it has seen its trades, its cancellation and positions that hold
// at least what it traded.
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>

#include "talvo/TALVOTraderApi.h"

using namespace TALVOZEPHRAAPI;

namespace {

// Callbacks run on the library's callback thread: they print and note progress,
// and leave the requests to main.
class DemoSpi : public TALVOTraderSpi {
  public:
    // Marks the connection under the mutex and wakes main's wait at Init; main sends the login
    // itself once it sees connected, not from inside this callback.
    void OnFrontConnected() override {
        std::printf("OnFrontConnected\n");
        note([&] { connected = true; });
    }
    void OnFrontDisconnected(int reason) override {
        std::printf("OnFrontDisconnected reason=%d\n", reason);
    }
    void OnRtnErrorMsg(TALVOErrorRtnField* e) override {
        std::printf("OnRtnErrorMsg err=%d %s\n", e->nErrorID, e->errorMsg);
    }
    void OnRspUserLogin(TALVOUserLoginInfoRtnField* r, TALVOErrorRtnField* e) override {
        std::printf("OnRspUserLogin account=%s session=%ld firstLocalOrderID=%ld err=%d %s\n",
                    r->accountID, r->sessionID, r->initLocalOrderID, e ? e->nErrorID : 0,
                    e ? e->errorMsg : "");
        // Sets loginDone even when e is set, so main's login wait ends on a rejection as well;
        // loggedIn separates success from failure. The session ID is reused for the cancel and the
        // logout, and initLocalOrderID is where main starts numbering its orders.
        note([&] {
            loginDone = true;
            loggedIn = (e == nullptr);
            sessionID = r->sessionID;
            nextLocalID = r->initLocalOrderID;
        });
    }
    void OnRspUserLogout(TALVOUserLogoutInfoRtnField* r, TALVOErrorRtnField* e) override {
        std::printf("OnRspUserLogout account=%s err=%d\n", r->accountID, e ? e->nErrorID : 0);
        note([&] { loggedOut = true; });
    }
    void OnRspInsertOrder(TALVOOrderRspDataRtnField* r, TALVOErrorRtnField* e) override {
        std::printf("OnRspInsertOrder local=%ld order=%ld status=%d err=%d %s\n", r->localOrderID,
                    r->zphOrderID, r->orderStatus, e ? e->nErrorID : 0, e ? e->errorMsg : "");
        // Any error sets failed, which ends main's current wait early and forces exit status 1.
        // Only the response whose localOrderID matches the resting order records its order ID,
        // which main needs before it can cancel.
        note([&] {
            if (e != nullptr) failed = true;
            if (r->localOrderID == restingLocalID) restingOrderID = r->zphOrderID;
        });
    }
    void OnRtnOrder(TALVOOrderRtnField* r) override {
        std::printf("OnRtnOrder local=%ld order=%ld status=%d %s %.4f x %ld\n", r->localOrderID,
                    r->zphOrderID, r->orderStatus, r->instrumentID, r->insertPrice, r->orderAmount);
    }
    void OnRtnMatchedInfo(TALVOMatchRtnField* r) override {
        std::printf("OnRtnMatchedInfo local=%ld order=%ld match=%s %s %s %ld @ %.4f\n",
                    r->localOrderID, r->zphOrderID, r->matchID,
                    r->buySellType == 1 ? "buy" : "sell", r->instrumentID, r->matchedAmount,
                    r->matchedPrice);
        // Counts each match report; main waits for at least 2, one expected from the buy and one
        // from the sell.
        note([&] { ++trades; });
    }
    void OnRspCancelOrder(TALVOOrderRspDataRtnField* r, TALVOErrorRtnField* e) override {
        std::printf("OnRspCancelOrder local=%ld order=%ld err=%d %s\n", r->localOrderID,
                    r->zphOrderID, e ? e->nErrorID : 0, e ? e->errorMsg : "");
        note([&] {
            if (e != nullptr) failed = true;
        });
    }
    void OnRtnCancelOrder(TALVOOrderCanceledRtnField* r) override {
        std::printf("OnRtnCancelOrder local=%ld order=%ld cancelled=%ld\n", r->localOrderID,
                    r->zphOrderID, r->cancelAmount);
        note([&] { cancelled = true; });
    }
    void OnRspCustomerCapital(TALVOCapitalInfoRtnField* r, TALVOErrorRtnField* e, bool) override {
        std::printf(
            "OnRspCustomerCapital account=%s equity=%.2f available=%.2f margin=%.2f "
            "fee=%.2f closeProfit=%.2f positionProfit=%.2f %s err=%d\n",
            r->accountID, r->todayEquity, r->available, r->margin, r->fee, r->closeProfitLoss,
            r->positionProfitLoss, r->currencyID, e ? e->nErrorID : 0);
        // capitalDone is set even on error, so the capital wait never runs the full timeout
        // because of a rejection.
        note([&] {
            capitalDone = true;
            if (e != nullptr) failed = true;
        });
    }
    void OnRspQryPosition(TALVOPositionInfoRtnField* r, TALVOErrorRtnField* e, bool last) override {
        if (e == nullptr && r->positionAmount > 0) {
            std::printf("OnRspQryPosition %s %s %s %ld @ %.4f margin=%.2f profit=%.2f\n",
                        r->exchangeID, r->instrumentID, r->buySellType == 1 ? "long" : "short",
                        r->positionAmount, r->openAvgPrice, r->dMargin, r->floatProfitLoss);
        }
        // Lots are summed over every record, with buySellType 1 counted as long and anything else
        // as short. Records with zero lots are added but not printed. positionsDone waits for the
        // record flagged last.
        note([&] {
            if (e != nullptr) failed = true;
            if (e == nullptr) (r->buySellType == 1 ? longLots : shortLots) += r->positionAmount;
            if (last) positionsDone = true;
        });
    }
    void OnRtnErrCancelOrder(TALVOErrCancelOrderRtnField* r) override {
        std::printf("OnRtnErrCancelOrder order=%ld\n", r->zphOrderID);
        // A rejected cancel ends the cancel wait through failed and makes the run fail.
        note([&] { failed = true; });
    }

    // Waits until `done` holds or `seconds` pass.
    template <class F>
    bool waitUntil(F done, int seconds = 5) {
        // wait_for with a predicate tests done under the lock before sleeping, so progress noted
        // before the call is not missed. It returns done's final value, which is false after the
        // default 5 s if done never held.
        std::unique_lock<std::mutex> lock(mutex);
        return cv.wait_for(lock, std::chrono::seconds(seconds), done);
    }

    // Every field below is written only inside note, under this mutex, and each change wakes all
    // waiters.
    std::mutex mutex;
    std::condition_variable cv;
    bool connected = false, loginDone = false, loggedIn = false, loggedOut = false;
    bool cancelled = false, failed = false, capitalDone = false, positionsDone = false;
    int trades = 0;
    long longLots = 0, shortLots = 0;
    long sessionID = -1, nextLocalID = 1, restingLocalID = -1, restingOrderID = 0;

  private:
    template <class F>
    void note(F change) {
        // Flushing first makes each callback's line appear before any output main prints after its
        // wait returns.
        std::fflush(stdout);
        std::lock_guard<std::mutex> lock(mutex);
        change();
        cv.notify_all();
    }
};

TALVOInsertOrderField order(const char* account, long localID, const char* instrument, double price,
                            long amount, short side) {
    TALVOInsertOrderField f;
    // Zeroing leaves every field not set here at 0. snprintf cuts account and instrument to their
    // field sizes and always ends them with NUL.
    std::memset(&f, 0, sizeof f);
    std::snprintf(f.accountID, sizeof f.accountID, "%s", account);
    std::snprintf(f.instrumentID, sizeof f.instrumentID, "%s", instrument);
    f.localOrderID = localID;
    f.insertPrice = price;
    f.orderAmount = amount;
    f.buySellType = side;  // 1 buy, 2 sell
    f.openCloseType = 1;
    f.speculator = 1;
    f.insertType = 1;
    f.orderType = 1;
    // The request ID reuses the local order ID, so each order's request ID is distinct.
    f.lRequestID = localID;
    return f;
}

}  // namespace

int main(int argc, char** argv) {
    // Each missing argument takes the default on its own line. A price that is not a number parses
    // to 0.0 through atof.
    std::string front = argc > 1 ? argv[1] : "tcp://127.0.0.1:17001";
    const char* account = argc > 2 ? argv[2] : "123";
    const char* password = argc > 3 ? argv[3] : "secret";
    const char* instrument = argc > 4 ? argv[4] : "IF2612";
    const double price = argc > 5 ? std::atof(argv[5]) : 4000.0;
    const char* flowDir = argc > 6 ? argv[6] : "./flow";

    DemoSpi spi;
    TALVOTraderApi* api = TALVOTraderApi::CreateTALVOTraderApi(flowDir);
    // The private-topic mode is chosen before Init.
    api->SubscribePrivateTopic(RESUME_NEW_ONLY);
    // A nonzero Init or no connection within 5 s both release the instance and exit 1. &front[0]
    // passes the string as a writable char*.
    if (api->Init(&front[0], &spi) != 0 || !spi.waitUntil([&] { return spi.connected; })) {
        std::fprintf(stderr, "trader_demo: no trade front at %s\n", front.c_str());
        api->Release();
        return 1;
    }

    TALVOUserLoginField login;
    std::memset(&login, 0, sizeof login);
    login.lRequestID = 1;
    std::snprintf(login.accountID, sizeof login.accountID, "%s", account);
    std::snprintf(login.passwd, sizeof login.passwd, "%s", password);
    api->ReqUserLogin(&login);
    // A timeout and a rejected login both count as failure.
    if (!spi.waitUntil([&] { return spi.loginDone; }) || !spi.loggedIn) {
        std::fprintf(stderr, "trader_demo: login failed\n");
        api->Release();
        return 1;
    }

    // A buy and a sell at the same price trade with each other.
    long id = spi.nextLocalID;
    // Both orders are 2 lots at the same price. With initLocalOrderID 10, the buy is 10, the sell
    // 11, and id is left at 12.
    TALVOInsertOrderField buy = order(account, id++, instrument, price, 2, 1);
    TALVOInsertOrderField sell = order(account, id++, instrument, price, 2, 2);
    std::printf("ReqInsertOrder buy  -> %d\n", api->ReqInsertOrder(&buy));
    std::printf("ReqInsertOrder sell -> %d\n", api->ReqInsertOrder(&sell));
    // The result is ignored; the final check at the end decides the outcome.
    spi.waitUntil([&] { return spi.trades >= 2 || spi.failed; });

    // A buy well below the market rests in the book until it is cancelled.
    {
        // The resting ID is published under the lock before the order is sent, so the insert
        // response always finds it in place.
        std::lock_guard<std::mutex> lock(spi.mutex);
        spi.restingLocalID = id;
    }
    // At 90% of the price, 4000 becomes 3600, for 1 lot; it takes ID 12 in the example above.
    TALVOInsertOrderField resting = order(account, id++, instrument, price * 0.9, 1, 1);
    std::printf("ReqInsertOrder rest -> %d\n", api->ReqInsertOrder(&resting));
    // If no order ID arrives within 5 s, the cancel is skipped, cancelled stays false and the run
    // ends incomplete.
    if (spi.waitUntil([&] { return spi.restingOrderID > 0 || spi.failed; })) {
        TALVOCancelOrderField cancel;
        std::memset(&cancel, 0, sizeof cancel);
        std::snprintf(cancel.accountID, sizeof cancel.accountID, "%s", account);
        std::snprintf(cancel.instrumentID, sizeof cancel.instrumentID, "%s", instrument);
        cancel.zphOrderID = spi.restingOrderID;
        cancel.localOrderID = resting.localOrderID;
        // In the example the cancel takes request ID 13. The capital query then gets 14, the
        // positions query 15 and the logout 16.
        cancel.lRequestID = id;
        cancel.sessionID = spi.sessionID;
        std::printf("ReqCancelOrder      -> %d\n", api->ReqCancelOrder(&cancel));
        spi.waitUntil([&] { return spi.cancelled || spi.failed; });
    }

    // The account after the trades: capital, then positions (one line per instrument and
    // direction; the bought and the sold lots each hold at least the 2 just traded).
    TALVOCapitalField capital;
    std::memset(&capital, 0, sizeof capital);
    capital.lRequestID = ++id;
    std::snprintf(capital.accountID, sizeof capital.accountID, "%s", account);
    std::snprintf(capital.currencyID, sizeof capital.currencyID, "CNY");
    std::printf("ReqQryCustomerCapital -> %d\n", api->ReqQryCustomerCapital(&capital));
    // Capital is awaited before positions are queried, so their lines print in that order.
    spi.waitUntil([&] { return spi.capitalDone; });
    TALVOPositionField positions;
    std::memset(&positions, 0, sizeof positions);
    positions.lRequestID = ++id;
    std::snprintf(positions.accountID, sizeof positions.accountID, "%s", account);
    std::printf("ReqQryPosition -> %d\n", api->ReqQryPosition(&positions));
    // If the last position record never arrives, this times out after 5 s and positionsDone stays
    // false.
    spi.waitUntil([&] { return spi.positionsDone; });

    TALVOUserLogoutField logout;
    std::memset(&logout, 0, sizeof logout);
    logout.lRequestID = id + 1;
    std::snprintf(logout.accountID, sizeof logout.accountID, "%s", account);
    // The logout field takes an int, so the stored long session ID is narrowed.
    logout.sessionID = static_cast<int>(spi.sessionID);
    api->ReqUserLogout(&logout);
    // The instance is released whether or not the logout reply came within 5 s.
    spi.waitUntil([&] { return spi.loggedOut; });
    api->Release();

    // Every step must have completed. For example, 2 trades, a cancellation, no failure and 2 long
    // plus 2 short lots give exit 0; a missing cancellation alone gives 1.
    bool ok = spi.trades >= 2 && spi.cancelled && !spi.failed && spi.capitalDone &&
              spi.positionsDone && spi.longLots >= 2 && spi.shortLots >= 2;
    std::printf("trader_demo: %s (trades=%d, cancelled=%s, long=%ld, short=%ld)\n",
                ok ? "done" : "incomplete", spi.trades, spi.cancelled ? "yes" : "no", spi.longLots,
                spi.shortLots);
    return ok ? 0 : 1;
}
