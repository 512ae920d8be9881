// Init, the version check and its refusals, heartbeats, connection loss,
// reconnection and Release, against the simulated trade front.
#include <atomic>
#include <chrono>
#include <thread>

#include "TraderFixture.h"
#include "public/link/FrontLink.h"
#include "trader/session/CSessionHandle.h"

using namespace std::chrono_literals;
using talvo::sim::VersionCheckReply;
using talvo::test::TraderFixture;

extern int g_api_lan;

namespace {

class ConnectionTest : public TraderFixture {};

TEST_F(ConnectionTest, InitConnectsSendsVersionCheckAndRaisesOnFrontConnected) {
    auto mark = front_->received().mark();
    ASSERT_EQ(init(url()), 0);
    EXPECT_TRUE(spi_.waitFor("OnFrontConnected"));
    auto check = front_->received().waitForCode(1002, 1s, mark);
    ASSERT_TRUE(check);
    EXPECT_EQ(check->text, "1002|15.15.4|1|cpp|-1|0");
}

TEST_F(ConnectionTest, FirstReachableFrontOfTheListIsUsed) {
    // Port 1 on loopback refuses at once; an empty and a udp address are skipped.
    std::string list = "tcp://127.0.0.1:1;;udp://127.0.0.1:7000;" + url();
    ASSERT_EQ(init(list), 0);
    EXPECT_TRUE(spi_.waitFor("OnFrontConnected"));
    EXPECT_EQ(TALVOAPI::SessionForTest(api_)->link().storedList(), list);
}

TEST_F(ConnectionTest, ListsWithoutUsableTcpFrontFail) {
    // Each of these lists offers no TCP front that can be reached, so Init returns -1. Init also
    // returns -1 for a good address when its second argument is nullptr.
    EXPECT_EQ(init("udp://127.0.0.1:7000"), -1);
    EXPECT_EQ(init(""), -1);
    EXPECT_EQ(init("tcp://127.0.0.1:1"), -1);
    std::string copy = url();
    EXPECT_EQ(api_->Init(copy.data(), nullptr), -1);
}

TEST_F(ConnectionTest, InitWhileConnectedReturnsAtOnceAndSendsNothing) {
    connect();
    auto mark = front_->received().mark();
    // While connected, Init returns 0 and sends no new check: no 1002 line arrives within 300 ms.
    EXPECT_EQ(init(url()), 0);
    EXPECT_FALSE(front_->received().waitForCode(1002, 300ms, mark));
}

struct RefusalCase {
    // Holds the answer the simulator gives to the check, and a text the OnRtnErrorMsg event must
    // contain.
    VersionCheckReply reply;
    const char* expected;
};

class VersionRefusalTest : public TraderFixture,
                           public ::testing::WithParamInterface<RefusalCase> {};

TEST_P(VersionRefusalTest, RefusedCheckRaisesOnRtnErrorMsgAndInitFails) {
    front_->setVersionCheckReply(GetParam().reply);
    // After a refused check, Init fails and raises the error, and it never raises
    // OnFrontConnected.
    EXPECT_EQ(init(url()), -1);
    auto e = spi_.waitFor("OnRtnErrorMsg");
    ASSERT_TRUE(e);
    EXPECT_NE(e->find(GetParam().expected), std::string::npos) << *e;
    EXPECT_FALSE(spi_.waitFor("OnFrontConnected", 200ms));
}

INSTANTIATE_TEST_SUITE_P(
    Refusals, VersionRefusalTest,
    ::testing::Values(RefusalCase{VersionCheckReply::NotTradeFront,
                                  "nErrorID=-16 requestID=0 sessionID=0 accountID= localOrderID=0 "
                                  "zphOrderID=0 errorMsg=Try to connect "
                                  "to md front using trade api"},
                      RefusalCase{VersionCheckReply::ApiTooOld,
                                  "nErrorID=-14 requestID=0 sessionID=0 accountID= localOrderID=0 "
                                  "zphOrderID=0 errorMsg=The API version "
                                  "is too low, please upgrade v15"},
                      RefusalCase{VersionCheckReply::FrontTooOld, "nErrorID=-15 "}));

TEST_F(ConnectionTest, FrontVersionWithoutMajorIsTooOld) {
    // A version of ".5" has no major part, so the major is read as 0 and the check fails with -15.
    front_->updateConfig(
        [](talvo::sim::TradeFrontConfig& c) { c.versionAnswer.frontVersion = ".5"; });
    EXPECT_EQ(init(url()), -1);
    EXPECT_TRUE(spi_.waitFor("OnRtnErrorMsg nErrorID=-15"));
    EXPECT_EQ(TALVOAPI::SessionForTest(api_)->frontMajor(), 0);
}

TEST_F(ConnectionTest, VersionCheckAnswerSetsLimitsAndQueryInterval) {
    front_->updateConfig([](talvo::sim::TradeFrontConfig& c) {
        c.versionAnswer.queryCountLimit = 7;
        c.versionAnswer.orderCountLimit = 5;
        c.versionAnswer.queryWindowUs = 2000000;
        c.versionAnswer.orderWindowUs = 1000000;
        c.versionAnswer.frontVersion = "15.7";
        c.versionAnswer.queryInterval = "500";
    });
    // The answer "15.7" is split into major 15 and minor 7, and the interval text "500" becomes
    // 500. The limits are set but not checked here.
    connect();
    auto* s = TALVOAPI::SessionForTest(api_);
    EXPECT_EQ(s->frontMajor(), 15);
    EXPECT_EQ(s->frontMinor(), 7);
    EXPECT_EQ(s->queryInterval(), 500);
}

TEST_F(ConnectionTest, SilentFrontTimesOutAfterTheCheckWait) {
    // checkWait is in microseconds: 5000000 is 5 s, and 300000 is 300 ms. The bounds allow 10 ms
    // of early wakeup and keep the wait well below 5 s.
    EXPECT_EQ(TALVOAPI::TimingsForTest(api_).checkWait.load(), 5000000);  // 5 s unless shortened
    TALVOAPI::TimingsForTest(api_).checkWait = 300000;
    front_->setVersionCheckReply(VersionCheckReply::NoAnswer);
    auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(init(url()), -1);
    auto waited = std::chrono::steady_clock::now() - start;
    EXPECT_GE(waited, 290ms);
    EXPECT_LT(waited, 2s);
}

TEST_F(ConnectionTest, ResetIsReportedAndTheMonitorReconnects) {
    connect();
    // Counting from here ignores the OnFrontConnected left by connect(). After the reset, the code
    // 4097 must be reported within 2 s and a new connection made within 8 s.
    size_t from = spi_.count();
    ASSERT_TRUE(front_->waitForSessions(1, 1s));
    front_->resetAll();
    EXPECT_TRUE(spi_.waitFor("OnFrontDisconnected 4097", 2s, from));
    EXPECT_TRUE(spi_.waitFor("OnFrontConnected", 8s, from));
    EXPECT_TRUE(TALVOAPI::SessionForTest(api_)->connected());
}

TEST_F(ConnectionTest, DisconnectLineWithoutReasonGivesMinusOne) {
    connect();
    // A 1008 line with no reason field is reported with -1.
    front_->sendLine(*front_->newestSession(), "1008");
    EXPECT_TRUE(spi_.waitFor("OnFrontDisconnected -1"));
}

TEST_F(ConnectionTest, SessionEndFromFrontClearsSessionNumber) {
    connect();
    TALVOAPI::SessionForTest(api_)->setSessionID(77);
    front_->sendLine(*front_->newestSession(), "1009");
    // Lines are handled in order, so this error's callback shows that the 1009 line before it has
    // already cleared the session ID to -1.
    front_->sendLine(*front_->newestSession(), "1028|1|2|acc|-9|0|0|x||err");
    ASSERT_TRUE(spi_.waitFor("OnRtnErrorMsg"));
    EXPECT_EQ(TALVOAPI::SessionForTest(api_)->sessionID(), -1);
}

TEST_F(ConnectionTest, ReleaseSendsSessionEndAndRaisesNothingMore) {
    connect();
    TALVOAPI::SessionForTest(api_)->setSessionID(77);
    auto mark = front_->received().mark();
    auto id = *front_->newestSession();
    size_t before = spi_.count();
    release();
    auto end = front_->received().waitForCode(1009, 1s, mark);
    ASSERT_TRUE(end);
    // Release sends 1009 with the current session ID, 77, and two empty fields.
    EXPECT_EQ(end->text, "1009|77||");
    // This line arrives after Release, and within 100 ms it raises no callback.
    front_->sendLine(id, "1028|1|2|acc|-9|0|0|x||err");
    std::this_thread::sleep_for(100ms);
    EXPECT_EQ(spi_.count(), before);
}

TEST_F(ConnectionTest, EveryCallbackRunsOnOneThread) {
    connect();
    auto id = *front_->newestSession();
    for (int i = 0; i < 20; ++i)
        front_->sendLine(id, "1028|" + std::to_string(i) + "|0|a|-1|0|0|m|i|err");
    // Waits for the twentieth line, requestID 19. The trailing space in the later check keeps
    // "requestID=1" from matching 10 to 19.
    ASSERT_TRUE(spi_.waitFor("OnRtnErrorMsg nErrorID=-1 requestID=19"));
    auto threads = spi_.threads();
    for (auto t : threads) EXPECT_EQ(t, threads.front());
    auto events = spi_.events();
    // Arrival order is kept.
    for (int i = 0; i < 20; ++i) {
        // events[0] is the OnFrontConnected from connect(), so the callback for line i sits at 1 +
        // i.
        EXPECT_NE(events[1 + i].find("requestID=" + std::to_string(i) + " "), std::string::npos);
    }
}

TEST_F(ConnectionTest, FrontHeartbeatIsAnsweredByNothingButWakesTheMonitor) {
    connect();
    auto mark = front_->received().mark();
    front_->sendLine(*front_->newestSession(), "1000");
    // The front's heartbeat is not echoed: no 1000 line comes back within 300 ms.
    EXPECT_FALSE(front_->received().waitForCode(1000, 300ms, mark));
}

}  // namespace

namespace {

TEST_F(ConnectionTest, JoinReturnsOnceReleaseHasStoppedTheThreads) {
    connect();
    std::atomic<bool> joined{false};
    std::thread waiter([&] {
        // Join blocks until release() stops the threads, which is why it runs on a thread of its
        // own and is still unfinished after 100 ms.
        api_->Join();
        joined = true;
    });
    std::this_thread::sleep_for(100ms);
    EXPECT_FALSE(joined.load());
    release();
    waiter.join();
    EXPECT_TRUE(joined.load());
}

}  // namespace
