// Failover along the address list: whatever way the first front fails (refused,
// a front of another kind, no answer to the version check, closed during it),
// Init goes on to the next front, connects there and returns 0.
#include <chrono>
#include <memory>
#include <string>

#include "TraderFixture.h"
#include "public/link/FrontLink.h"
#include "sim/net/FrontSession.h"
#include "trader/session/CSessionHandle.h"

using namespace std::chrono_literals;
using talvo::sim::VersionCheckReply;
using talvo::test::TraderFixture;

namespace {

enum class FirstFront { Refuses, AnotherKind, Silent, ClosesDuringCheck };

class FailoverTest : public TraderFixture, public ::testing::WithParamInterface<FirstFront> {
  protected:
    // The failing first front; the fixture's own front is the good second one.
    std::string firstFrontUrl() {
        switch (GetParam()) {
            case FirstFront::Refuses:
                return "tcp://127.0.0.1:1";
            case FirstFront::AnotherKind:
                first_ = std::make_unique<talvo::sim::TradeFront>();
                first_->setVersionCheckReply(VersionCheckReply::NotTradeFront);
                break;
            case FirstFront::Silent:
                first_ = std::make_unique<talvo::sim::TradeFront>();
                first_->setVersionCheckReply(VersionCheckReply::NoAnswer);
                TALVOAPI::TimingsForTest(api_).checkWait = 300000;  // not the real 5 s
                break;
            case FirstFront::ClosesDuringCheck:
                first_ = std::make_unique<talvo::sim::TradeFront>();
                first_->setHandler(1002, [](talvo::sim::FrontSession& session,
                                            const talvo::sim::LineFields&) { session.close(); });
                break;
        }
        EXPECT_EQ(first_->start(), 0);
        return first_->url();
    }
    void TearDown() override {
        TraderFixture::TearDown();
        if (first_) first_->stop();
    }
    std::unique_ptr<talvo::sim::TradeFront> first_;
};

TEST_P(FailoverTest, InitReachesTheSecondFront) {
    std::string list = firstFrontUrl() + ";" + url();
    auto start = std::chrono::steady_clock::now();
    ASSERT_EQ(init(list), 0);
    auto waited = std::chrono::steady_clock::now() - start;
    EXPECT_LT(waited, 2s);
    auto connected = spi_.waitFor("OnFrontConnected", 2s);
    ASSERT_TRUE(connected);
    EXPECT_TRUE(TALVOAPI::SessionForTest(api_)->connected());
    EXPECT_TRUE(front_->waitForSessions(1, 1s));
    auto events = spi_.events();
    if (GetParam() == FirstFront::AnotherKind) {
        // The refusal is reported first, then the second front's connection.
        ASSERT_GE(events.size(), 2u);
        EXPECT_EQ(events[0].rfind("OnRtnErrorMsg nErrorID=-16 ", 0), 0u) << events[0];
    }
    EXPECT_EQ(events.back(), "OnFrontConnected");

    // The connection is the second front's: it answers requests.
    auto mark = front_->received().mark();
    TALVOTradingDayField req{};
    req.lRequestID = 5;
    EXPECT_EQ(api_->ReqTradingDay(&req), 0);
    EXPECT_TRUE(front_->received().waitForCode(1003, 2s, mark));
}

INSTANTIATE_TEST_SUITE_P(EveryFailure, FailoverTest,
                         ::testing::Values(FirstFront::Refuses, FirstFront::AnotherKind,
                                           FirstFront::Silent, FirstFront::ClosesDuringCheck));

}  // namespace
