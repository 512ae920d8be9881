// The md library over TCP against a front replaying a capture: the subscribed instrument's
// recorded snapshots arrive in recorded order with the recorded prices and times; "max" does not
// wait, a speed of 10 keeps a tenth of the recorded gaps; a looping replay comes round again.
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "MdTestSupport.h"
#include "sim/md/MdReplay.h"
#include "support/ReplayCapture.h"

namespace mdtest {
namespace {

using Clock = std::chrono::steady_clock;

// Six snapshots 100 ms apart (half a recorded second): IF2612 four times, zz9 twice.
struct Tape {
    std::vector<TALVODepthMarketDataField> recorded;
    std::shared_ptr<talvo::test::ReplayCapture> capture;  // the file the replay reads
    std::shared_ptr<const talvo::sim::MdReplay> replay;
};

const Tape& tape() {
    static const Tape made = [] {
        Tape t;
        using talvo::test::replaySnapshot;
        t.recorded = {
            replaySnapshot("IF2612", "CFFEX", 4000.2, 4000.0, 4000.4, 3, "09:30:00.100"),
            replaySnapshot("zz9", "DCE", 12.5, 12.0, 13.0, 4, "09:30:00.300"),
            replaySnapshot("IF2612", "CFFEX", 4000.6, 4000.4, 4000.8, 5, "09:30:00.500"),
            replaySnapshot("IF2612", "CFFEX", 3999.8, 3999.6, 4000.0, 6, "09:30:00.700"),
            replaySnapshot("zz9", "DCE", 13.5, 13.0, 14.0, 7, "09:30:00.900"),
            replaySnapshot("IF2612", "CFFEX", 4001.0, 4000.8, 4001.2, 8, "09:30:01.100"),
        };
        t.capture = std::make_shared<talvo::test::ReplayCapture>();
        for (size_t i = 0; i < t.recorded.size(); ++i) {
            if (i > 0) std::this_thread::sleep_for(100ms);
            t.capture->received(t.recorded[i]);
        }
        auto replay = std::make_shared<talvo::sim::MdReplay>();
        std::string error;
        EXPECT_TRUE(replay->load(t.capture->finish(), error)) << error;
        t.replay = replay;
        return t;
    }();
    return made;
}

class ReplayTcpTest : public MdFixture {
  protected:
    // A front replaying the tape from now on (started_); the library subscribed to IF2612 only.
    void startReplaying(double speed, bool loop) {
        talvo::sim::MdFrontConfig config;
        config.listen.port = 0;
        config.replay.replay = tape().replay;
        config.replay.speed = speed;
        config.replay.loop = loop;
        startFront(config);
        connectAndLogin();
        char id[] = "IF2612";
        char* ids[] = {id};
        ASSERT_EQ(api()->SubscribeMarketData(ids, 1, 2), 0);
        ASSERT_TRUE(spi_.waitFor("sub", 1, 2s));
        ASSERT_EQ(spi_.of("sub")[0].hasError, false);
        started_ = Clock::now();
        ASSERT_TRUE(front_->startReplay());
    }
    // The IF2612 snapshots of the tape, in order.
    static std::vector<TALVODepthMarketDataField> subscribed() {
        std::vector<TALVODepthMarketDataField> out;
        for (const auto& s : tape().recorded) {
            if (std::string(s.instrumentID) == "IF2612") out.push_back(s);
        }
        return out;
    }

    Clock::time_point started_;
};

TEST_F(ReplayTcpTest, SubscribedSnapshotsInRecordedOrderAtMaxSpeed) {
    startReplaying(0, false);
    const auto want = subscribed();
    ASSERT_TRUE(spi_.waitFor("md", want.size(), 3s));
    // Not paced: less than the recorded half second.
    EXPECT_LT(Clock::now() - started_, 350ms);
    std::this_thread::sleep_for(100ms);
    const auto got = spi_.of("md");
    ASSERT_EQ(got.size(), want.size());  // zz9 was not subscribed
    for (size_t i = 0; i < want.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_STREQ(got[i].md.instrumentID, "IF2612");
        EXPECT_STREQ(got[i].md.exchangeID, "CFFEX");
        EXPECT_DOUBLE_EQ(got[i].md.lastPrice, want[i].lastPrice);
        EXPECT_DOUBLE_EQ(got[i].md.BidPrice1, want[i].BidPrice1);
        EXPECT_DOUBLE_EQ(got[i].md.AskPrice1, want[i].AskPrice1);
        EXPECT_EQ(got[i].md.AskVolume1, want[i].AskVolume1);
        EXPECT_EQ(std::string(got[i].md.UpdateTime), std::string(want[i].UpdateTime, 8));
        EXPECT_EQ(got[i].md.UpdateMillisec, std::atoi(want[i].UpdateTime + 9));
    }
    EXPECT_TRUE(front_->replayEnded());
    EXPECT_EQ(front_->replayed(), tape().recorded.size());
}

TEST_F(ReplayTcpTest, SpeedTenKeepsATenthOfTheRecordedGaps) {
    startReplaying(10, false);
    const auto want = subscribed();
    std::vector<Clock::time_point> arrivals;
    const auto until = Clock::now() + 3s;
    while (arrivals.size() < want.size() && Clock::now() < until) {
        if (spi_.count("md") > arrivals.size()) {
            arrivals.push_back(Clock::now());
        } else {
            std::this_thread::sleep_for(1ms);
        }
    }
    ASSERT_EQ(arrivals.size(), want.size());
    // The first and last IF2612 were recorded 500 ms apart: 50 ms at speed 10.
    const auto span = arrivals.back() - arrivals.front();
    EXPECT_GE(span, 40ms);
    EXPECT_LT(span, 400ms);
}

TEST_F(ReplayTcpTest, LoopStartsAgainFromTheFirstSnapshot) {
    startReplaying(0, true);
    const auto want = subscribed();
    ASSERT_TRUE(spi_.waitFor("md", 3 * want.size(), 3s));
    const auto got = spi_.of("md");
    for (size_t i = 0; i < 3 * want.size(); ++i) {
        EXPECT_DOUBLE_EQ(got[i].md.lastPrice, want[i % want.size()].lastPrice) << i;
    }
    EXPECT_FALSE(front_->replayEnded());
}

}  // namespace
}  // namespace mdtest
