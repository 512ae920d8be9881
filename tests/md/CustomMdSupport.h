// Test support for combined market data: a recording callback object that also keeps every
// combined quote, and a fixture with a simulated md front listing spread and butterfly legs
// and one logged-in md instance. Callbacks arrive on library threads; the recorder locks.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "MdTestSupport.h"
#include "sim/md/MdFeed.h"

namespace mdtest {

// Adds a list of combined quotes to the base recorder's events; its own mutex guards only that
// list.
class CustomSpi : public RecordingSpi {
  public:
    // Copies the record under the lock and wakes any waitForQuotes caller.
    void OnCustomMarketData(TALVOCustomMarketDataField* data) override {
        std::lock_guard<std::mutex> lock(mutex_);
        quotes_.push_back(*data);
        changed_.notify_all();
    }
    // Returns a copy, so a test can read it while callbacks keep adding.
    std::vector<TALVOCustomMarketDataField> quotes() const {
        std::lock_guard<std::mutex> lock(mutex_);
        return quotes_;
    }
    size_t quoteCount() const {
        std::lock_guard<std::mutex> lock(mutex_);
        return quotes_.size();
    }
    // n counts every quote since the object was made, so a caller waiting for more passes
    // quoteCount() plus the number expected. Returns false on timeout.
    bool waitForQuotes(size_t n, std::chrono::milliseconds timeout) {
        std::unique_lock<std::mutex> lock(mutex_);
        return changed_.wait_for(lock, timeout, [&] { return quotes_.size() >= n; });
    }

  private:
    // Mutable so that the const readers can lock it.
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<TALVOCustomMarketDataField> quotes_;
};

// One leg's best quote as a front snapshot.
inline TALVODepthMarketDataField legSnapshot(const char* instrument, const char* exchange,
                                             double bid, int bidVolume, double ask, int askVolume,
                                             double last) {
    // Value-initialised, so every member not set below is zero.
    TALVODepthMarketDataField s{};
    std::snprintf(s.instrumentID, sizeof s.instrumentID, "%s", instrument);
    std::snprintf(s.exchangeID, sizeof s.exchangeID, "%s", exchange);
    // Every leg gets the same fixed trading day and update time.
    std::snprintf(s.tradingDay, sizeof s.tradingDay, "%s", "20261214");
    std::snprintf(s.UpdateTime, sizeof s.UpdateTime, "%s", "09:30:00.000");
    s.BidPrice1 = bid;
    s.BidVolume1 = bidVolume;
    s.AskPrice1 = ask;
    s.AskVolume1 = askVolume;
    s.lastPrice = last;
    return s;
}

inline talvo::sim::MdFrontConfig combinedFront() {
    talvo::sim::MdFrontConfig config;
    config.feed.instruments = {"IF1509", "IF1512", "a1509", "a1601", "a1605", "m1601"};
    config.feed.exchange = "DCE";
    // The two IF legs belong to CFFEX; every other listed instrument takes the feed's default
    // exchange, DCE.
    config.feed.exchangeOf = {{"IF1509", "CFFEX"}, {"IF1512", "CFFEX"}};
    return config;
}

class CustomMdFixture : public ::testing::Test {
  protected:
    // Releases the md instance while its front still runs, then stops the front.
    void TearDown() override {
        release();
        front_.reset();
    }
    // An ASSERT failure here returns only from this helper; the caller's later steps still run.
    void startFront(talvo::sim::MdFrontConfig config = combinedFront()) {
        front_ = std::make_unique<talvo::sim::MdFront>(config);
        ASSERT_EQ(front_->start(), 0) << front_->lastError();
    }
    TALVOMdAPIEx* api() {
        // Created on first use; the cast takes for granted that the factory's object is a
        // TALVOMdAPIEx.
        if (api_ == nullptr) api_ = static_cast<TALVOMdAPIEx*>(TALVOMdApi::CreateTALVOMdApi());
        return api_;
    }
    void connectAndLogin() {
        // Init takes a writable char pointer, so the URL is copied into a local string.
        std::string address = front_->url();
        ASSERT_EQ(api()->Init(&address[0], &spi_), 0);
        ASSERT_TRUE(spi_.waitFor("connected", 1, 2s));
        login();
    }
    void login() {
        // Counting first lets the wait ask for one more login answer than before, so a second
        // login in the same test waits for its own answer.
        const size_t before = spi_.count("login");
        TALVOUserLoginField req{};
        req.lRequestID = 1;
        // req{} zeroed the fields and strncpy stops a byte short, so the text stays terminated.
        std::strncpy(req.accountID, "123", sizeof req.accountID - 1);
        std::strncpy(req.passwd, "secret", sizeof req.passwd - 1);
        ASSERT_EQ(api()->ReqUserLogin(&req), 0);
        ASSERT_TRUE(spi_.waitFor("login", before + 1, 2s));
    }
    // Subscribes a combined instrument and waits for the answer (of any kind).
    int subscribe(const char* combined, int requestID) {
        const size_t before = spi_.count("sub");
        std::string text = combined;
        // The library's return value is handed back; the wait only checks that some answer
        // arrived.
        const int result = api()->SubscribeCustomMktData(&text[0], requestID);
        EXPECT_TRUE(spi_.waitFor("sub", before + 1, 2s)) << combined;
        return result;
    }
    int unsubscribe(const char* combined, int requestID) {
        const size_t before = spi_.count("unsub");
        std::string text = combined;
        const int result = api()->UnSubscribeCustomMktData(&text[0], requestID);
        EXPECT_TRUE(spi_.waitFor("unsub", before + 1, 2s)) << combined;
        return result;
    }
    // A leg quote (1018) to every session that follows the leg.
    void legQuote(const char* instrument, const char* exchange, double bid, int bidVolume,
                  double ask, int askVolume, double last) {
        // The test fails unless publishLegQuote reports 1.
        ASSERT_EQ(front_->publishLegQuote(
                      legSnapshot(instrument, exchange, bid, bidVolume, ask, askVolume, last)),
                  1u)
            << instrument;
    }
    Event lastOf(const std::string& kind) { return spi_.of(kind).back(); }
    // The session the front created most recently.
    talvo::sim::SessionId session() { return *front_->newestSession(); }

    std::unique_ptr<talvo::sim::MdFront> front_;
    CustomSpi spi_;
    TALVOMdAPIEx* api_ = nullptr;
    // Nulls the pointer so that a later TearDown does not release the same instance twice.
    void release() {
        if (api_ != nullptr) api_->Release();
        api_ = nullptr;
    }
};

}  // namespace mdtest
