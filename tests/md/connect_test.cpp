// Init against the simulated md front: the front-address rules, the check-connect answer
// accepted or refused, a repeated Init, and the UDP-only modes' local check answer.
#include <string>

#include "MdTestSupport.h"
#include "common/ErrorCatalogue.h"
#include "mdapi/global/TALVOGlobal.h"

namespace mdtest {
namespace {

using talvo::sim::MdCheckReply;

class MdConnectTest : public MdFixture {};

TEST_F(MdConnectTest, AcceptedCheckRaisesConnectedAndSendsTheCheckRequest) {
    startFront();
    // Marks the current end of the front's receive record, so the wait below sees only what Init
    // sends.
    const auto mark = front_->received().mark();
    ASSERT_EQ(init(url()), 0);
    EXPECT_TRUE(spi_.waitFor("connected", 1, 2s));
    auto check = front_->received().waitForCode(1002, 1s, mark);
    ASSERT_TRUE(check);
    // The check request carries the API version, the language and -1 after the code 1002.
    EXPECT_EQ(check->text, "1002|15.15.1|1|cpp|-1");
    auto* g = TALVOAPI::GlobalForTest(api());
    EXPECT_TRUE(g->isConnected());
    // After an accepted check, the global state holds the trading day from the front's answer and
    // the local address of the connection.
    EXPECT_EQ(tradingDay(g), "20261214");
    EXPECT_STREQ(g->localIP(), "127.0.0.1");
}

TEST_F(MdConnectTest, RefusedChecksReportTheirErrorAndFailInit) {
    struct Case {
        MdCheckReply reply;
        int code;
        std::string text;
    };
    // Each refusal type the front can give maps to its own error code and text.
    const Case cases[] = {
        {MdCheckReply::NotMdFront, -17, TALVOAPI::INVAL_MD_FRONT.englishText},
        {MdCheckReply::ApiTooOld, -14, "The API version is too low, please upgrade v15"},
        {MdCheckReply::FrontTooOld, -15, TALVOAPI::LOW_FRONT.englishText},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        talvo::sim::MdFrontConfig config;
        config.checkReply = c.reply;
        talvo::sim::MdFront front(config);
        ASSERT_EQ(front.start(), 0);
        RecordingSpi spi;
        auto* md = static_cast<TALVOMdAPIEx*>(TALVOMdApi::CreateTALVOMdApi());
        std::string address = front.url();
        // Init waits for the check answer and returns -1 once the check is refused; the error
        // callback arrives on its own thread.
        EXPECT_EQ(md->Init(&address[0], &spi), -1);
        ASSERT_TRUE(spi.waitFor("error", 1, 2s));
        const Event e = spi.of("error").back();
        EXPECT_EQ(e.code, c.code);
        // Only the first 63 characters of the catalogue text reach the callback, so the expected
        // text is cut to the same length.
        EXPECT_EQ(e.text, c.text.substr(0, 63));
        EXPECT_EQ(spi.count("connected"), 0u);
        EXPECT_TRUE(TALVOAPI::GlobalForTest(md)->link().checkRefused());
        md->Release();
    }
}

TEST_F(MdConnectTest, UnansweredCheckFailsInitAfterTheCheckWait) {
    // The check wait is counted in microseconds: 5000000 is 5 s, and the 300000 set below makes it
    // 0.3 s.
    EXPECT_EQ(TALVOAPI::TimingsForTest(api()).checkWait.load(), 5000000);  // 5 s unless shortened
    TALVOAPI::TimingsForTest(api()).checkWait = 300000;
    talvo::sim::MdFrontConfig config;
    config.checkReply = MdCheckReply::NoAnswer;
    startFront(config);
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(init(url()), -1);
    const auto waited = std::chrono::steady_clock::now() - start;
    // The lower bound of 290 ms shows Init really waited out the shortened check wait, not failing
    // at once.
    EXPECT_GE(waited, 290ms);
    EXPECT_LT(waited, 2s);
    // A check with no answer raises no callback at all, not even an error.
    EXPECT_EQ(spi_.total(), 0u);
}

TEST_F(MdConnectTest, UnusableAddressesFailWithoutConnecting) {
    startFront();
    const std::string port = std::to_string(front_->port());
    // A null address and a null callback object are both refused before any connection is
    // attempted.
    EXPECT_EQ(api()->Init(nullptr, &spi_), -1);
    std::string address = url();
    EXPECT_EQ(api()->Init(&address[0], nullptr), -1);
    // Port 0, a missing port, a bare scheme and an empty string are each rejected.
    EXPECT_EQ(init("tcp://127.0.0.1:0"), -1);
    EXPECT_EQ(init("tcp://127.0.0.1"), -1);
    EXPECT_EQ(init("tcp:"), -1);
    EXPECT_EQ(init(""), -1);
    // An unknown scheme ends the search: the usable entry behind it is never tried.
    EXPECT_EQ(init("ftp://h:1;tcp://127.0.0.1:" + port), -1);
    // The front never accepted a connection, which proves none of these addresses got as far as
    // connecting.
    EXPECT_EQ(front_->acceptedCount(), 0u);
}

TEST_F(MdConnectTest, SkipsUnreachableAndEmptyEntriesAndAcceptsUpperCaseScheme) {
    startFront();
    // A port nobody listens on: bind one, then let it go.
    auto spare = std::make_unique<talvo::sim::MdFront>();
    ASSERT_EQ(spare->start(), 0);
    const std::string dead = spare->url();
    spare.reset();
    // The leading empty entry, port 0 and the dead port are skipped in turn, and the upper-case
    // TCP entry is the one that connects.
    const std::string address =
        ";tcp://127.0.0.1:0;" + dead + ";TCP://127.0.0.1:" + std::to_string(front_->port());
    EXPECT_EQ(init(address), 0);
    EXPECT_TRUE(spi_.waitFor("connected", 1, 2s));
    // The whole list is stored exactly as given, including the entries that were skipped.
    EXPECT_EQ(TALVOAPI::GlobalForTest(api())->link().storedList(), address);
}

TEST_F(MdConnectTest, SecondInitOnAHealthyConnectionKeepsIt) {
    startFront();
    connect();
    ASSERT_EQ(init(url()), 0);
    // A second connected callback is raised, yet the front still has only one accepted connection
    // and one session.
    EXPECT_TRUE(spi_.waitFor("connected", 2, 2s));
    EXPECT_EQ(front_->acceptedCount(), 1u);
    EXPECT_EQ(front_->sessions().size(), 1u);
}

TEST_F(MdConnectTest, UdpOnlyModesAnswerTheCheckLocally) {
    ASSERT_EQ(init("udpb://127.0.0.1:5000"), 0);
    ASSERT_TRUE(spi_.waitFor("connected", 1, 2s));
    EXPECT_EQ(TALVOAPI::GlobalForTest(api())->mode(), TALVOAPI::kModeUdpBroadcast);
    // No front answers in UDP broadcast mode, so the check is answered locally and no trading day
    // is set.
    EXPECT_EQ(tradingDay(TALVOAPI::GlobalForTest(api())), "");
}

TEST_F(MdConnectTest, MulticastGroupOutOfRangeIsReportedAndTheNextEntryUsed) {
    ASSERT_EQ(init("udpm://240.0.0.1:5000;udpm://230.1.1.1:5000,192.168.1.5"), 0);
    ASSERT_TRUE(spi_.waitFor("connected", 1, 2s));
    const auto events = spi_.all();
    ASSERT_GE(events.size(), 2u);
    EXPECT_EQ(events[0].kind, "error");
    EXPECT_EQ(events[0].code, -5);
    // The error is not tied to any request, so its requestID is -1.
    EXPECT_EQ(events[0].requestID, -1);
    EXPECT_EQ(events[0].text, "Invalid multicast ip address");
    EXPECT_EQ(events[1].kind, "connected");
    EXPECT_EQ(TALVOAPI::GlobalForTest(api())->mode(), TALVOAPI::kModeUdpMulticast);
    EXPECT_STREQ(TALVOAPI::GlobalForTest(api())->localIP(), "192.168.1.5");
}

TEST_F(MdConnectTest, MulticastLocalInterfaceMayFollowTheGroup) {
    ASSERT_EQ(init("udpm://239.255.255.255,10.0.0.9:5000"), 0);
    EXPECT_STREQ(TALVOAPI::GlobalForTest(api())->localIP(), "10.0.0.9");
    EXPECT_EQ(init("udpm://239.255.255.256:5000"), -1);  // compared as text: above the range
}

TEST_F(MdConnectTest, FailedFirstInitKeepsItsErrorQueuedForTheNextOne) {
    EXPECT_EQ(init("udpm://240.0.0.1:5000"), -1);
    // The -5 error stays queued because no dispatch task exists yet to deliver it.
    EXPECT_EQ(spi_.total(), 0u);  // no dispatch task yet
    ASSERT_EQ(init("udpb://127.0.0.1:5000"), 0);
    ASSERT_TRUE(spi_.waitFor("connected", 1, 2s));
    // The second Init starts delivery, and the queued error from the first Init is the first event
    // seen.
    EXPECT_EQ(spi_.all().front().code, -5);
}

}  // namespace
}  // namespace mdtest
