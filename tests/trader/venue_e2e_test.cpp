// End to end against the simulated venue: two programs with their own accounts
// log in with real passwords, trade with each other, cancel, and a later login
// resumes its private returns from the topic kept in the flow file.
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>

#include "RecordingSpi.h"
#include "sim/trade/TradeFront.h"
#include "talvo/TALVOTraderApiEx.h"
#include "trader/flow/TALVOTopicMaster.h"

using namespace std::chrono_literals;
using talvo::test::RecordingSpi;

namespace {

class Program {
  public:
    // The flow directory goes to CreateTALVOTraderApi. Tests that do not resume pass nullptr. The
    // resume test passes one directory to two instances in turn, so the later instance starts from
    // what the earlier one kept there.
    Program(const std::string& url, const char* flowDir) : url_(url) {
        api_ = TALVOZEPHRAAPI::TALVOTraderApi::CreateTALVOTraderApi(flowDir);
    }
    ~Program() {
        if (api_ != nullptr) api_->Release();
    }
    // Releases the instance early and nulls the pointer, so the destructor does not release it a
    // second time. After this, connect, login, order and api() must not be called.
    void release() {
        api_->Release();
        api_ = nullptr;
    }
    bool connect() {
        // Init takes a non-const char*, so the URL is copied into a local string rather than
        // handing over url_'s buffer. The result is true only if Init returns 0 and
        // OnFrontConnected is recorded.
        std::string copy = url_;
        return api_->Init(copy.data(), &spi) == 0 && spi.waitFor("OnFrontConnected").has_value();
    }
    std::string login(const char* account, const char* password) {
        TALVOUserLoginField f;
        // Zeroing first leaves the copied strings terminated and every field not set below at
        // zero.
        std::memset(&f, 0, sizeof f);
        f.lRequestID = 1;
        std::snprintf(f.accountID, sizeof f.accountID, "%s", account);
        std::snprintf(f.passwd, sizeof f.passwd, "%s", password);
        // Only answers recorded after this point count. The first test logs in twice on one
        // connection, and without this the second wait would find the first refusal.
        size_t from = spi.count();
        if (api_->ReqUserLogin(&f) != 0) return "not sent";
        auto e = spi.waitFor("OnRspUserLogin", 3s, from);
        // Callers search the returned text for "loginResult=0" or "loginResult=1". The strings
        // "not sent" and "no answer" contain neither, so those outcomes fail the checks.
        return e ? *e : "no answer";
    }
    // side goes into buySellType; the tests use 1 to buy and 2 to sell. The instrument is always
    // IF2612, and the request ID reuses the local order ID.
    int order(const char* account, long localID, double price, long amount, short side) {
        TALVOInsertOrderField f;
        std::memset(&f, 0, sizeof f);
        std::snprintf(f.accountID, sizeof f.accountID, "%s", account);
        std::strcpy(f.instrumentID, "IF2612");
        f.localOrderID = localID;
        f.lRequestID = localID;
        f.insertPrice = price;
        f.orderAmount = amount;
        f.buySellType = side;
        f.openCloseType = 1;
        f.speculator = 1;
        f.insertType = 1;
        f.orderType = 1;
        return api_->ReqInsertOrder(&f);
    }
    TALVOZEPHRAAPI::TALVOTraderApi* api() { return api_; }

    // Public so tests can wait on and read the recorded events directly.
    RecordingSpi spi;

  private:
    std::string url_;
    TALVOZEPHRAAPI::TALVOTraderApi* api_ = nullptr;
};

class VenueTest : public ::testing::Test {
  protected:
    // Two accounts, each with its own password, are served by a front started before each test.
    // The flow directory is named by process ID and emptied, so a topic left by an earlier run
    // cannot change what a resume replays.
    void SetUp() override {
        talvo::sim::TradeFrontConfig c;
        c.accounts = {{"000000000001", "alpha"}, {"000000000002", "beta"}};
        front_ = std::make_unique<talvo::sim::TradeFront>(c);
        ASSERT_EQ(front_->start(), 0);
        flow_ =
            std::filesystem::temp_directory_path() / ("talvo_venue_" + std::to_string(::getpid()));
        std::filesystem::remove_all(flow_);
    }
    void TearDown() override {
        front_->stop();
        std::filesystem::remove_all(flow_);
    }

    std::unique_ptr<talvo::sim::TradeFront> front_;
    std::filesystem::path flow_;
};

// The same connection is first refused for the wrong password and then accepted with the right
// one. The short account "1" is expected to log in to the configured account "000000000001".
TEST_F(VenueTest, WrongPasswordIsRefusedAndTheRightOneAccepted) {
    Program p(front_->url(), nullptr);
    ASSERT_TRUE(p.connect());
    EXPECT_NE(p.login("1", "wrong").find("loginResult=1"), std::string::npos);
    EXPECT_NE(p.login("1", "alpha").find("loginResult=0"), std::string::npos);
}

TEST_F(VenueTest, TwoProgramsTradeWithEachOtherAndCancel) {
    Program a(front_->url(), nullptr), b(front_->url(), nullptr);
    ASSERT_TRUE(a.connect());
    ASSERT_TRUE(b.connect());
    ASSERT_NE(a.login("1", "alpha").find("loginResult=0"), std::string::npos);
    ASSERT_NE(b.login("2", "beta").find("loginResult=0"), std::string::npos);

    ASSERT_EQ(a.order("1", 10, 4000.2, 3, 1), 0);  // buy 3
    // Waiting for A's insert answer before B sends keeps A's buy resting, so the trade takes A's
    // price.
    ASSERT_TRUE(a.spi.waitFor("OnRspInsertOrder"));
    ASSERT_EQ(b.order("2", 20, 4000.0, 2, 2), 0);  // sell 2 below: trades at the resting price
    ASSERT_TRUE(a.spi.waitFor("OnRtnMatchedInfo localOrderID=10"));
    ASSERT_TRUE(b.spi.waitFor("OnRtnMatchedInfo localOrderID=20"));
    // Trace: A buys 3 at 4000.2, and B sells 2 at 4000.0. Two lots trade at the resting 4000.2,
    // and one lot stays on A's order. Both sides' match returns carry the same matchID but their
    // own full account IDs.
    auto am = a.spi.matchReturns().at(0);
    auto bm = b.spi.matchReturns().at(0);
    EXPECT_DOUBLE_EQ(am.matchedPrice, 4000.2);
    EXPECT_DOUBLE_EQ(bm.matchedPrice, 4000.2);
    EXPECT_EQ(am.matchedAmount, 2);
    EXPECT_STREQ(am.matchID, bm.matchID);
    EXPECT_STREQ(am.accountID, "000000000001");
    EXPECT_STREQ(bm.accountID, "000000000002");

    // The rest of A's buy is cancelled by its order number.
    long zph = a.spi.insertAnswers().at(0).rsp.zphOrderID;
    // The cancel names A's order by the zphOrderID from its insert answer and by its localOrderID
    // 10, under a new request ID of 11.
    TALVOCancelOrderField c;
    std::memset(&c, 0, sizeof c);
    std::strcpy(c.accountID, "1");
    std::strcpy(c.instrumentID, "IF2612");
    c.zphOrderID = zph;
    c.localOrderID = 10;
    c.lRequestID = 11;
    ASSERT_EQ(a.api()->ReqCancelOrder(&c), 0);
    ASSERT_TRUE(a.spi.waitFor("OnRtnCancelOrder localOrderID=10"));
    // The cancel returns what was left: 3 ordered minus 2 matched is 1.
    EXPECT_EQ(a.spi.canceledReturns().at(0).cancelAmount, 1);
    // A second cancel of the finished order is refused by the front.
    c.lRequestID = 12;
    // The send still returns 0; the refusal arrives from the front afterwards as
    // OnRtnErrCancelOrder.
    ASSERT_EQ(a.api()->ReqCancelOrder(&c), 0);
    EXPECT_TRUE(a.spi.waitFor("OnRtnErrCancelOrder"));
}

TEST_F(VenueTest, LoginResumesFromTheTopicKeptInTheFlowFile) {
    std::string dir = flow_.string();
    {
        // Only A keeps a flow file; B needs none because it never reconnects.
        Program a(front_->url(), dir.c_str());
        Program b(front_->url(), nullptr);
        ASSERT_TRUE(a.connect());
        ASSERT_TRUE(b.connect());
        ASSERT_NE(a.login("1", "alpha").find("loginResult=0"), std::string::npos);
        ASSERT_NE(b.login("2", "beta").find("loginResult=0"), std::string::npos);
        ASSERT_EQ(a.order("1", 1, 4000.0, 1, 1), 0);
        // A has received its own order return before release, so that return is part of what A has
        // already seen.
        ASSERT_TRUE(a.spi.waitFor("OnRtnOrder localOrderID=1"));
        a.release();  // A is gone; its next returns wait at the front
        // B sells 1 at 4000.0 against A's resting buy of 1, so A's match return is produced while
        // A is away.
        ASSERT_EQ(b.order("2", 2, 4000.0, 1, 2), 0);
        ASSERT_TRUE(b.spi.waitFor("OnRtnMatchedInfo localOrderID=2"));
    }
    // A comes back resuming from its last topic: only what it missed is replayed.
    Program again(front_->url(), dir.c_str());
    // The resume mode is chosen before connect, so it is in effect for the login that follows.
    again.api()->SubscribePrivateTopic(TALVOZEPHRAAPI::RESUME_FROM_LAST);
    ASSERT_TRUE(again.connect());
    ASSERT_NE(again.login("1", "alpha").find("loginResult=0"), std::string::npos);
    ASSERT_TRUE(again.spi.waitFor("OnRtnMatchedInfo localOrderID=1"));
    // The pause gives any further replayed returns time to arrive. After it, no insert answer may
    // be present, and no order return may have orderStatus 1, which this test treats as a return
    // that came again.
    std::this_thread::sleep_for(200ms);
    EXPECT_TRUE(again.spi.insertAnswers().empty());
    for (const auto& o : again.spi.orderReturns())
        EXPECT_NE(o.orderStatus, 1) << "an old return came again";
}

}  // namespace
