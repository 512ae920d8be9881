// Test support for the md library: a callback object that records every callback and lets a
// test wait for them, and a fixture that runs a simulated md front on loopback and one md
// instance against it. Callbacks arrive on library threads; the recorder locks.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cstring>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "mdapi/global/TALVOGlobal.h"
#include "mdapi/testing/MdApiForTest.h"
#include "sim/md/MdFront.h"
#include "talvo/TALVOMdApiEx.h"

namespace mdtest {

using namespace std::chrono_literals;
using TALVOZEPHRAMDAPI::TALVOMdApi;
using TALVOZEPHRAMDAPI::TALVOMdAPIEx;

struct Event {
    explicit Event(std::string k = "") : kind(std::move(k)) {}
    // connected, disconnected, login, logout, error, md, tradingday, sub, unsub, subquote,
    // unsubquote, forquote
    std::string kind;
    int code = 0;  // reason or error code
    long requestID = 0;
    int result = 0;  // login/logout result field of the answer record
    bool hasError = false;
    std::string account;
    std::string text;
    TALVODepthMarketDataField md{};
    TALVOSpecificInstrumentField instrument{};  // the subscription answers' record
    long errorRequestID = 0;                    // the error record's requestID
    TALVOQuoteSubscribeRtnField quote{};
};

class RecordingSpi : public TALVOZEPHRAMDAPI::TALVOMdSpi {
  public:
    void OnFrontConnected() override { add(Event("connected")); }
    void OnFrontDisconnected(int reason) override {
        Event e("disconnected");
        e.code = reason;
        add(e);
    }
    void OnRspUserLogin(TALVOUserLoginInfoRtnField* rsp, TALVOErrorRtnField* err) override {
        Event e("login");
        e.requestID = rsp->lRequestID;
        e.account = rsp->accountID;
        e.result = rsp->loginResult;
        fillError(e, err);
        add(e);
    }
    void OnRspUserLogout(TALVOUserLogoutInfoRtnField* rsp, TALVOErrorRtnField* err) override {
        Event e("logout");
        e.requestID = rsp->lRequestID;
        e.account = rsp->accountID;
        e.result = rsp->logoutResult;
        fillError(e, err);
        add(e);
    }
    void OnRtnErrorMsg(TALVOErrorRtnField* err) override {
        Event e("error");
        fillError(e, err);
        e.requestID = err->requestID;
        add(e);
    }
    void OnMarketData(TALVODepthMarketDataField* data) override {
        Event e("md");
        e.md = *data;
        add(e);
    }
    void OnRspSubMarketData(TALVOSpecificInstrumentField* rsp, TALVOErrorRtnField* err) override {
        addInstrument("sub", rsp, err);
    }
    void OnRspUnSubMarketData(TALVOSpecificInstrumentField* rsp, TALVOErrorRtnField* err) override {
        addInstrument("unsub", rsp, err);
    }
    void OnRspSubForQuoteRsp(TALVOSpecificInstrumentField* rsp, TALVOErrorRtnField* err) override {
        addInstrument("subquote", rsp, err);
    }
    void OnRspUnSubForQuoteRsp(TALVOSpecificInstrumentField* rsp,
                               TALVOErrorRtnField* err) override {
        addInstrument("unsubquote", rsp, err);
    }
    void OnRtnForQuoteRsp(TALVOQuoteSubscribeRtnField* rtn) override {
        Event e("forquote");
        e.quote = *rtn;
        add(e);
    }
    void OnRspTradingDay(TALVOTradingDayRtnField* rsp) override {
        Event e("tradingday");
        e.requestID = rsp->lRequestID;
        e.text = rsp->date;
        add(e);
    }

    size_t count(const std::string& kind) const {
        std::lock_guard<std::mutex> lock(mutex_);
        size_t n = 0;
        for (const Event& e : events_) n += e.kind == kind ? 1 : 0;
        return n;
    }
    size_t total() const {
        std::lock_guard<std::mutex> lock(mutex_);
        return events_.size();
    }
    std::vector<Event> of(const std::string& kind) const {
        std::lock_guard<std::mutex> lock(mutex_);
        std::vector<Event> out;
        for (const Event& e : events_) {
            if (e.kind == kind) out.push_back(e);
        }
        return out;
    }
    std::vector<Event> all() const {
        std::lock_guard<std::mutex> lock(mutex_);
        return events_;
    }
    // Waits until at least n events of kind arrived.
    bool waitFor(const std::string& kind, size_t n, std::chrono::milliseconds timeout) {
        std::unique_lock<std::mutex> lock(mutex_);
        return changed_.wait_for(lock, timeout, [&] {
            size_t c = 0;
            for (const Event& e : events_) c += e.kind == kind ? 1 : 0;
            return c >= n;
        });
    }

  private:
    static void fillError(Event& e, TALVOErrorRtnField* err) {
        e.hasError = err != nullptr;
        if (err != nullptr) {
            e.code = err->nErrorID;
            e.text = err->errorMsg;
        }
    }
    void addInstrument(const char* kind, TALVOSpecificInstrumentField* rsp,
                       TALVOErrorRtnField* err) {
        Event e(kind);
        e.instrument = *rsp;
        e.requestID = rsp->lRequestID;
        fillError(e, err);
        if (err != nullptr) e.errorRequestID = err->requestID;
        add(e);
    }
    void add(const Event& e) {
        std::lock_guard<std::mutex> lock(mutex_);
        events_.push_back(e);
        changed_.notify_all();
    }

    mutable std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<Event> events_;
};

inline std::string tradingDay(TALVOAPI::TALVOGlobal* g) {
    char day[16];
    g->copyTradingDay(day, sizeof day);
    return day;
}

// A simulated md front on a free loopback port and one md instance (released in TearDown).
class MdFixture : public ::testing::Test {
  protected:
    void TearDown() override {
        release();
        front_.reset();
    }

    void startFront(talvo::sim::MdFrontConfig config = {}) {
        front_ = std::make_unique<talvo::sim::MdFront>(config);
        ASSERT_EQ(front_->start(), 0) << front_->lastError();
    }
    std::string url() const { return front_->url(); }

    TALVOMdAPIEx* api() {
        if (api_ == nullptr) api_ = static_cast<TALVOMdAPIEx*>(TALVOMdApi::CreateTALVOMdApi());
        return api_;
    }
    // Shortens the heartbeat task's waits (ms) so that no test sits out the real 10 s and 3 s.
    void shortenHeartbeat(long heartbeatMs, long reconnectMs) {
        TALVOAPI::TimingsForTest(api()).heartbeatWait = heartbeatMs * 1000;
        TALVOAPI::TimingsForTest(api()).reconnectWait = reconnectMs * 1000;
    }
    int init(const std::string& address) {
        std::string copy = address;
        return api()->Init(&copy[0], &spi_);
    }
    // Init against the front and wait for OnFrontConnected.
    void connect() {
        ASSERT_EQ(init(url()), 0);
        ASSERT_TRUE(spi_.waitFor("connected", 1, 2s));
    }
    int login(const char* account, long requestID, const char* password = "secret") {
        TALVOUserLoginField req{};
        req.lRequestID = requestID;
        std::memcpy(req.accountID, account, ::strnlen(account, sizeof req.accountID));
        std::strncpy(req.passwd, password, sizeof req.passwd - 1);
        return api()->ReqUserLogin(&req);
    }
    // Connects and logs in; waits for a session on the front that is logged in.
    void connectAndLogin() {
        connect();
        ASSERT_EQ(login("123", 1), 0);
        ASSERT_TRUE(spi_.waitFor("login", 1, 2s));
    }
    // Subscribes to everything ("*") and waits for the front's answer.
    void subscribeEverything() {
        char star[] = "*";
        char* ids[] = {star};
        const size_t before = spi_.count("sub");
        ASSERT_EQ(api()->SubscribeMarketData(ids, 1, 90), 0);
        ASSERT_TRUE(spi_.waitFor("sub", before + 1, 2s));
    }
    void release() {
        if (api_ != nullptr) api_->Release();
        api_ = nullptr;
    }

    std::unique_ptr<talvo::sim::MdFront> front_;
    RecordingSpi spi_;
    TALVOMdAPIEx* api_ = nullptr;
};

}  // namespace mdtest
