// A logged-in trader instance against the simulated trade front for the query
// tests, with a callback object that keeps every query answer (record, error
// record, bIsLast). The front's answers are either the simulator's own or lines
// the test injects.
#pragma once

#include <chrono>
#include <cstring>
#include <deque>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "RecordingSpi.h"
#include "sim/trade/TradeFront.h"
#include "talvo/TALVOTraderApiEx.h"

namespace talvo::test {

// One query answer as QuerySpi keeps it: a copy of the record, the error record only when the
// library passed a non-null one (empty otherwise), and the last flag, so a test can check each
// record of a multi-record answer in arrival order.
template <class R>
struct QueryAnswer {
    R rsp;
    std::optional<TALVOErrorRtnField> err;
    bool last;
};

// Each query callback lands twice: its record goes into a list under this class's own mutex_, then
// a text line goes through RecordingSpi::add. Because the push happens before add, a test that has
// waited for the line always finds the record in the matching ...Copy() snapshot.
class QuerySpi final : public RecordingSpi {
  public:
    template <class R>
    using Answers = std::vector<QueryAnswer<R>>;

// Each expansion defines the override, which dereferences r (so it must not be null), keeps
// copyOf(e) and the flag, and logs e.g. "OnRspQryPosition last=1 err=null". It also defines an
// accessor named after the list plus "Copy" (capitalCopy, positionsCopy, ...) that returns a
// snapshot taken under the lock.
#define TALVO_QUERY_CALLBACK(callback, Record, list)                            \
    void callback(Record* r, TALVOErrorRtnField* e, bool last) override {       \
        {                                                                       \
            std::lock_guard<std::mutex> lock(mutex_);                           \
            list.push_back({*r, copyOf(e), last});                              \
        }                                                                       \
        add(std::string(#callback " last=") + (last ? "1 " : "0 ") + error(e)); \
    }                                                                           \
    Answers<Record> list##Copy() const {                                        \
        std::lock_guard<std::mutex> lock(mutex_);                               \
        return list;                                                            \
    }
    // Twelve callbacks share the macro; the #undef after them keeps the macro name out of every
    // file that includes this header.
    TALVO_QUERY_CALLBACK(OnRspCustomerCapital, TALVOCapitalInfoRtnField, capital)
    TALVO_QUERY_CALLBACK(OnRspQryPosition, TALVOPositionInfoRtnField, positions)
    TALVO_QUERY_CALLBACK(OnRspQryPositionDetail, TALVOPositionDetailRtnField, details)
    TALVO_QUERY_CALLBACK(OnRspQryOrderInfo, TALVOOrderCommRtnField, orders)
    TALVO_QUERY_CALLBACK(OnRspQryMatchInfo, TALVOMatchedRtnField, matches)
    TALVO_QUERY_CALLBACK(OnRspQryQuoteOrderInfo, TALVOQuoteOrderRtnField, quoteOrders)
    TALVO_QUERY_CALLBACK(OnRspQryExchangeInstrument, TALVOExchangeInstrumentRtnField, instruments)
    TALVO_QUERY_CALLBACK(OnRspArbitrageInstrument, TALVOAbiInstrumentRtnField, arbitrage)
    TALVO_QUERY_CALLBACK(OnRspQrySpecifyInstrument, TALVOInstrumentRtnField, specified)
    TALVO_QUERY_CALLBACK(OnRspQryDepthMarketData, TALVODepthMarketDataField, depth)
    TALVO_QUERY_CALLBACK(OnRspQryExchangeRate, TALVOExchangeRateRspField, rates)
    TALVO_QUERY_CALLBACK(OnRspQryTradeCode, TALVOQryTradeCodeRtnField, tradeCodes)
#undef TALVO_QUERY_CALLBACK

    void OnRspQryExchangeStatus(TALVOExchangeStatusRspField* r) override {
        {
            // Exchange status answers carry no error record or last flag, so only the bare record
            // is kept.
            std::lock_guard<std::mutex> lock(mutex_);
            statusAnswers.push_back(*r);
        }
        // exchangeID is read up to its NUL, giving e.g. "OnRspQryExchangeStatus SHFE".
        add("OnRspQryExchangeStatus " + std::string(r->exchangeID));
    }
    // Pushed statuses go to a list of their own, so a test can tell an unsolicited return from a
    // query answer.
    void OnRtnExchangeStatus(TALVOExchangeStatusRtnField* r) override {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            statusReturns.push_back(*r);
        }
        add("OnRtnExchangeStatus " + std::string(r->exchangeID));
    }
    // The copy is made under the lock, so the test thread can iterate it while the callback thread
    // keeps appending.
    std::vector<TALVOExchangeStatusRspField> statusAnswersCopy() const {
        std::lock_guard<std::mutex> lock(mutex_);
        return statusAnswers;
    }
    std::vector<TALVOExchangeStatusRtnField> statusReturnsCopy() const {
        std::lock_guard<std::mutex> lock(mutex_);
        return statusReturns;
    }

  private:
    // Mutable so the const snapshot accessors can lock it; it guards every list below and is
    // separate from the base class's lock around the text lines.
    mutable std::mutex mutex_;
    Answers<TALVOCapitalInfoRtnField> capital;
    Answers<TALVOPositionInfoRtnField> positions;
    Answers<TALVOPositionDetailRtnField> details;
    Answers<TALVOOrderCommRtnField> orders;
    Answers<TALVOMatchedRtnField> matches;
    Answers<TALVOQuoteOrderRtnField> quoteOrders;
    Answers<TALVOExchangeInstrumentRtnField> instruments;
    Answers<TALVOAbiInstrumentRtnField> arbitrage;
    Answers<TALVOInstrumentRtnField> specified;
    Answers<TALVODepthMarketDataField> depth;
    Answers<TALVOExchangeRateRspField> rates;
    Answers<TALVOQryTradeCodeRtnField> tradeCodes;
    std::vector<TALVOExchangeStatusRspField> statusAnswers;
    std::vector<TALVOExchangeStatusRtnField> statusReturns;
};

// Unlike TraderFixture, it can hold several instances on one front, each with its own QuerySpi,
// and it logs in through a real ReqUserLogin answered by the simulator.
class QueryFixture : public ::testing::Test {
  protected:
    using Clock = std::chrono::steady_clock;

    // If the front fails to start, the assertion ends SetUp with the front's lastError and api_
    // stays null; TearDown then has no instance to release.
    void SetUp() override {
        front_ = std::make_unique<talvo::sim::TradeFront>(frontConfig());
        ASSERT_EQ(front_->start(), 0) << front_->lastError();
        // The first instance is also made through newApi, so TearDown releases it together with
        // any extra ones.
        api_ = newApi();
    }
    // Every instance is released before the front stops; the callback objects are members and are
    // still alive at this point.
    void TearDown() override {
        for (auto* api : apis_) api->Release();
        front_->stop();
    }
    // Subclasses override this to configure the simulated front; the default is a
    // value-initialised config.
    virtual talvo::sim::TradeFrontConfig frontConfig() { return {}; }

    // Created without a flow path. The pointer is recorded in apis_, so TearDown releases it;
    // releasing it from a test as well would release it twice.
    CTALVOTraderApiEx* newApi() {
        auto* api = static_cast<CTALVOTraderApiEx*>(
            TALVOZEPHRAAPI::TALVOTraderApi::CreateTALVOTraderApi(nullptr));
        apis_.push_back(api);
        return api;
    }
    // Init takes a mutable char*, so the URL is copied to a local string; the call counts as
    // connected only once OnFrontConnected is recorded within the default 3 s.
    void connect(CTALVOTraderApiEx* api, QuerySpi& spi) {
        std::string url = front_->url();
        ASSERT_EQ(api->Init(url.data(), &spi), 0);
        ASSERT_TRUE(spi.waitFor("OnFrontConnected"));
    }
    void connect() { connect(api_, spi_); }
    // Logs in through the simulator (account 000000000123, password "secret").
    void login(CTALVOTraderApiEx* api, QuerySpi& spi) {
        // Login is judged by the callback line: it must contain "err=null", which error() writes
        // only when the error pointer was null.
        connect(api, spi);
        TALVOUserLoginField l;
        std::memset(&l, 0, sizeof l);
        std::strcpy(l.accountID, "123");
        std::strcpy(l.passwd, "secret");
        l.lRequestID = 1;
        ASSERT_EQ(api->ReqUserLogin(&l), 0);
        auto answer = spi.waitFor("OnRspUserLogin");
        ASSERT_TRUE(answer);
        ASSERT_NE(answer->find("err=null"), std::string::npos) << *answer;
    }
    void login() { login(api_, spi_); }
    // The line goes to whatever session newestSession() reports; the test fails when there is
    // none.
    void inject(const std::string& line) {
        auto id = front_->newestSession();
        ASSERT_TRUE(id);
        ASSERT_TRUE(front_->sendLine(*id, line));
    }
    // The next line of `code` the library sent after `mark`, or "" after a second.
    std::string sentAfter(std::uint64_t mark, int code,
                          std::chrono::milliseconds wait = std::chrono::seconds(1)) {
        // Only lines received after mark are considered, so a mark taken before a request excludes
        // all earlier traffic; wait can be raised or lowered per call.
        auto line = front_->received().waitForCode(code, wait, mark);
        return line ? line->text : std::string();
    }
    // Take this before issuing a request and pass it to sentAfter.
    std::uint64_t mark() { return front_->received().mark(); }
    // Waits until the list returned by `get` holds more than `before` items.
    template <class Get>
    static bool waitForMore(Get get, size_t before,
                            std::chrono::milliseconds timeout = std::chrono::seconds(3)) {
        // Polls every 2 ms because get may read any of the lists; with before=0 it returns true as
        // soon as the first answer is stored, false after the timeout.
        auto end = Clock::now() + timeout;
        while (Clock::now() < end) {
            if (get().size() > before) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return false;
    }

    // A callback object that outlives every instance of the test.
    QuerySpi& newSpi() { return extraSpis_.emplace_back(); }

    // Declared first, so it is destroyed after every callback object and instance pointer below.
    std::unique_ptr<talvo::sim::TradeFront> front_;
    // A deque, because emplace_back leaves references to earlier elements valid, so a QuerySpi&
    // from newSpi stays usable for the whole test.
    std::deque<QuerySpi> extraSpis_;  // destroyed after TearDown released the instances
    // Every instance made through newApi, api_ included; TearDown releases each one.
    std::vector<CTALVOTraderApiEx*> apis_;
    CTALVOTraderApiEx* api_ = nullptr;
    // Callback object of api_; the argument-free connect() and login() use it.
    QuerySpi spi_;
};

// Every byte of the returned record is zero, a starting point for requests that set only the
// members a test needs.
template <class R>
R zeroed() {
    R r;
    std::memset(&r, 0, sizeof r);
    return r;
}

}  // namespace talvo::test
