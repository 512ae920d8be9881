// Failover along the md address list: whatever way the first front fails (refused,
// a front of another kind, no answer to the check, closed during it), Init goes on
// to the next front, connects there and returns 0.
#include <memory>
#include <string>

#include "MdTestSupport.h"
#include "sim/net/FrontSession.h"

namespace mdtest {
namespace {

using talvo::sim::MdCheckReply;

enum class FirstFront { Refuses, AnotherKind, Silent, ClosesDuringCheck };

class MdFailoverTest : public MdFixture, public ::testing::WithParamInterface<FirstFront> {
  protected:
    std::string firstFrontUrl() {
        talvo::sim::MdFrontConfig config;
        switch (GetParam()) {
            case FirstFront::Refuses:
                return "tcp://127.0.0.1:1";
            case FirstFront::AnotherKind:
                config.checkReply = MdCheckReply::NotMdFront;
                break;
            case FirstFront::Silent:
                config.checkReply = MdCheckReply::NoAnswer;
                TALVOAPI::TimingsForTest(api()).checkWait = 300000;  // not the real 5 s
                break;
            case FirstFront::ClosesDuringCheck:
                break;
        }
        first_ = std::make_unique<talvo::sim::MdFront>(config);
        if (GetParam() == FirstFront::ClosesDuringCheck) {
            first_->setHandler(1002, [](talvo::sim::FrontSession& session,
                                        const talvo::sim::LineFields&) { session.close(); });
        }
        EXPECT_EQ(first_->start(), 0);
        return first_->url();
    }
    void TearDown() override {
        MdFixture::TearDown();
        if (first_) first_->stop();
    }
    std::unique_ptr<talvo::sim::MdFront> first_;
};

TEST_P(MdFailoverTest, InitReachesTheSecondFront) {
    startFront();
    const std::string list = firstFrontUrl() + ";" + url();
    const auto start = std::chrono::steady_clock::now();
    ASSERT_EQ(init(list), 0);
    EXPECT_LT(std::chrono::steady_clock::now() - start, 2s);
    ASSERT_TRUE(spi_.waitFor("connected", 1, 2s));
    if (GetParam() == FirstFront::AnotherKind) {
        // The refusal comes first.
        auto errors = spi_.of("error");
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_NE(errors[0].code, 0);
    }
    // The connection is the second front's: it logs in there.
    ASSERT_EQ(login("123", 7), 0);
    ASSERT_TRUE(spi_.waitFor("login", 1, 2s));
    EXPECT_EQ(spi_.of("login")[0].requestID, 7);
    EXPECT_TRUE(front_->waitForSessions(1, 1s));
}

INSTANTIATE_TEST_SUITE_P(EveryFailure, MdFailoverTest,
                         ::testing::Values(FirstFront::Refuses, FirstFront::AnotherKind,
                                           FirstFront::Silent, FirstFront::ClosesDuringCheck));

}  // namespace
}  // namespace mdtest
