// A quote request travels end to end through one simulated venue: a trader program (trader
// library) asks for a quote at the trade front, which answers it (1221), reports it back
// (223) and, through the venue link, notifies the md sessions subscribed to quote requests of
// the instrument (120), where a market maker's md library raises OnRtnForQuoteRsp.
#include <cstring>
#include <memory>
#include <string>

#include "MdTestSupport.h"
#include "sim/link/VenueLink.h"
#include "sim/trade/TradeFront.h"
#include "talvo/TALVOTraderApi.h"

namespace mdtest {
namespace {

// The trader program's side: waits for the few callbacks the test needs.
class TraderSpi : public TALVOZEPHRAAPI::TALVOTraderSpi {
  public:
    void OnFrontConnected() override { note(connected_); }
    void OnRspUserLogin(TALVOUserLoginInfoRtnField*, TALVOErrorRtnField* err) override {
        note(err == nullptr ? loggedIn_ : refused_);
    }
    void OnRspForQuote(TALVOForQuoteRspField* rsp, TALVOErrorRtnField* err) override {
        std::lock_guard<std::mutex> lock(mutex_);
        answer_ = *rsp;
        answerError_ = err != nullptr ? err->nErrorID : 0;
        ++answers_;
        changed_.notify_all();
    }
    void OnRtnForQuote(TALVOForQuoteRtnField* rtn) override {
        std::lock_guard<std::mutex> lock(mutex_);
        own_ = *rtn;
        ++returns_;
        changed_.notify_all();
    }
    bool waitFor(const int& counter, int n) {
        std::unique_lock<std::mutex> lock(mutex_);
        return changed_.wait_for(lock, 3s, [&] { return counter >= n; });
    }

    int connected_ = 0, loggedIn_ = 0, refused_ = 0, answers_ = 0, returns_ = 0;
    int answerError_ = 0;
    TALVOForQuoteRspField answer_{};
    TALVOForQuoteRtnField own_{};

  private:
    void note(int& counter) {
        std::lock_guard<std::mutex> lock(mutex_);
        ++counter;
        changed_.notify_all();
    }
    std::mutex mutex_;
    std::condition_variable changed_;
};

class QuoteRequestE2ETest : public MdFixture {
  protected:
    void SetUp() override {
        talvo::sim::TradeFrontConfig tradeConfig;
        talvo::sim::MdFrontConfig mdConfig;
        talvo::sim::linkFronts(tradeConfig, mdConfig);
        trade_ = std::make_unique<talvo::sim::TradeFront>(tradeConfig);
        ASSERT_EQ(trade_->start(), 0) << trade_->lastError();
        startFront(mdConfig);
        connectAndLogin();

        trader_ = TALVOZEPHRAAPI::TALVOTraderApi::CreateTALVOTraderApi(nullptr);
        std::string address = trade_->url();
        ASSERT_EQ(trader_->Init(&address[0], &traderSpi_), 0);
        ASSERT_TRUE(traderSpi_.waitFor(traderSpi_.connected_, 1));
        TALVOUserLoginField login{};
        login.lRequestID = 1;
        std::strcpy(login.accountID, "123");
        std::strcpy(login.passwd, "secret");
        ASSERT_EQ(trader_->ReqUserLogin(&login), 0);
        ASSERT_TRUE(traderSpi_.waitFor(traderSpi_.loggedIn_, 1));
    }
    void TearDown() override {
        if (trader_ != nullptr) trader_->Release();
        MdFixture::TearDown();
        trade_.reset();
    }
    void subscribeQuotes(TALVOMdAPIEx* md, RecordingSpi& spi, const char* entry) {
        char copy[64];
        std::strcpy(copy, entry);
        char* ids[] = {copy};
        const size_t before = spi.count("subquote");
        ASSERT_EQ(md->SubscribeForQuoteRsp(ids, 1, 5), 0);
        ASSERT_TRUE(spi.waitFor("subquote", before + 1, 2s));
    }
    int askForQuote(const char* instrument, long requestID) {
        TALVOForQuoteField request{};
        request.lRequestID = requestID;
        std::strcpy(request.accountID, "123");
        std::strcpy(request.instrumentID, instrument);
        return trader_->ReqForQuote(&request);
    }

    std::unique_ptr<talvo::sim::TradeFront> trade_;
    TALVOZEPHRAAPI::TALVOTraderApi* trader_ = nullptr;
    TraderSpi traderSpi_;
};

TEST_F(QuoteRequestE2ETest, ReachesTheSubscribedMarketMakerOnly) {
    subscribeQuotes(api(), spi_, "IF2612");
    // A second market maker follows another instrument and hears nothing of this one.
    RecordingSpi otherSpi;
    auto* other = static_cast<TALVOMdAPIEx*>(TALVOMdApi::CreateTALVOMdApi());
    std::string address = url();
    ASSERT_EQ(other->Init(&address[0], &otherSpi), 0);
    TALVOUserLoginField login{};
    std::strcpy(login.accountID, "456");
    ASSERT_EQ(other->ReqUserLogin(&login), 0);
    ASSERT_TRUE(otherSpi.waitFor("login", 1, 2s));
    subscribeQuotes(other, otherSpi, "cu2601");

    ASSERT_EQ(askForQuote("IF2612", 31), 0);
    ASSERT_TRUE(traderSpi_.waitFor(traderSpi_.answers_, 1));
    ASSERT_TRUE(traderSpi_.waitFor(traderSpi_.returns_, 1));
    EXPECT_EQ(traderSpi_.answerError_, 0);
    EXPECT_EQ(traderSpi_.answer_.lRequestID, 31);
    EXPECT_STREQ(traderSpi_.answer_.accountID, "000000000123");
    EXPECT_STREQ(traderSpi_.own_.instrumentID, "IF2612");
    EXPECT_STREQ(traderSpi_.own_.exchangeID, "CFFEX");

    ASSERT_TRUE(spi_.waitFor("forquote", 1, 2s));
    const TALVOQuoteSubscribeRtnField notice = spi_.of("forquote")[0].quote;
    EXPECT_EQ(std::string(notice.quoteID), std::to_string(traderSpi_.answer_.reservedLong1));
    EXPECT_STREQ(notice.exchangeID, "CFFEX");
    EXPECT_STREQ(notice.instrumentID, "IF2612");
    EXPECT_EQ(notice.source, 1);
    EXPECT_EQ(std::strlen(notice.quoteTime), 8u);  // HH:MM:SS

    // A quote request for cu2601 reaches only the other one; then both have had exactly one.
    ASSERT_EQ(askForQuote("cu2601", 32), 0);
    ASSERT_TRUE(otherSpi.waitFor("forquote", 1, 2s));
    other->Release();
    EXPECT_STREQ(otherSpi.of("forquote")[0].quote.instrumentID, "cu2601");
    EXPECT_EQ(otherSpi.count("forquote"), 1u);
    EXPECT_EQ(spi_.count("forquote"), 1u);
}

TEST_F(QuoteRequestE2ETest, UnsubscribedOrUnknownInstrumentsNotifyNobody) {
    subscribeQuotes(api(), spi_, "*");
    char star[] = "*";
    char* ids[] = {star};
    ASSERT_EQ(api()->UnSubscribeForQuoteRsp(ids, 1, 6), 0);
    ASSERT_TRUE(spi_.waitFor("unsubquote", 1, 2s));
    ASSERT_EQ(askForQuote("m2605", 33), 0);
    ASSERT_TRUE(traderSpi_.waitFor(traderSpi_.returns_, 1));
    ASSERT_EQ(askForQuote("XX9999", 34), 0);  // not listed: a 1221 error answer
    ASSERT_TRUE(traderSpi_.waitFor(traderSpi_.answers_, 2));
    EXPECT_EQ(traderSpi_.answerError_, -38);
    // The trade front told the md front before its second answer; the md session's answer to a
    // new subscription therefore follows any notice it was sent.
    subscribeQuotes(api(), spi_, "DCE");
    EXPECT_EQ(spi_.count("forquote"), 0u);
    ASSERT_EQ(askForQuote("m2605", 35), 0);
    ASSERT_TRUE(spi_.waitFor("forquote", 1, 2s));
    EXPECT_EQ(spi_.count("forquote"), 1u);
    EXPECT_STREQ(spi_.of("forquote")[0].quote.instrumentID, "m2605");
}

}  // namespace
}  // namespace mdtest
