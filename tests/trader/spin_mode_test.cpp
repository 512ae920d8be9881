// The spinning mode, chosen through TALVO_SPIN before Init: the reading thread spins for a
// while or for ever and still delivers every front line in order, on one thread; Release
// ends it; a CPU that does not exist is refused with a log line and the mode runs unpinned.
#include <sched.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "TraderFixture.h"

using namespace std::chrono_literals;
using talvo::test::TraderFixture;

namespace {

// An order return whose localOrderID is `id`.
std::string orderReturn(int id) {
    return "25|" + std::to_string(id) +
           "|9001|4|77|09:30:01|SYS123|cu1601|SHFE|1|2|7|3|4|3456.78|000000123456|IGN|5|22|"
           "Queued|888|5|CUST|12.5|6|33|CLI001|9|8|42";
}

class SpinModeTest : public TraderFixture, public ::testing::WithParamInterface<std::string> {
  protected:
    void SetUp() override {
        TraderFixture::SetUp();
        logPath_ = std::filesystem::temp_directory_path() /
                   ("talvo_spin_" + std::to_string(::getpid()) + ".log");
        std::filesystem::remove(logPath_);
        ASSERT_EQ(api_->OpenApiLog(logPath_.c_str()), 0);
    }
    void TearDown() override {
        TraderFixture::TearDown();
        ::unsetenv("TALVO_SPIN");
        std::filesystem::remove(logPath_);
    }
    // The mode applies from the Init that starts the reading thread.
    void connectSpinning(const std::string& value) {
        ::setenv("TALVO_SPIN", value.c_str(), 1);
        connect();
    }
    void sendReturns(int from, int count) {
        std::string burst;
        for (int i = from; i < from + count; ++i) burst += orderReturn(i) + "\r\n";
        burst.resize(burst.size() - 2);  // sendLine ends the last one
        ASSERT_TRUE(front_->sendLine(*front_->newestSession(), burst));
    }
    bool waitReturns(size_t count) {
        for (int i = 0; i < 500 && spi_.orderReturns().size() < count; ++i)
            std::this_thread::sleep_for(10ms);
        return spi_.orderReturns().size() == count;
    }
    std::string log() const {
        std::ifstream in(logPath_);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    std::filesystem::path logPath_;
};

// Spinning for ever, spinning 200 us then blocking (the pause between bursts outlasts it),
// and the same pinned to the first CPU the test may use.
TEST_P(SpinModeTest, DeliversEveryLineInOrderOnOneThread) {
    connectSpinning(GetParam());
    sendReturns(0, 300);
    ASSERT_TRUE(waitReturns(300));
    std::this_thread::sleep_for(20ms);
    sendReturns(300, 300);
    ASSERT_TRUE(waitReturns(600));
    const auto returns = spi_.orderReturns();
    for (int i = 0; i < 600; ++i) ASSERT_EQ(returns[i].localOrderID, i);
    const auto threads = spi_.threads();
    for (const auto& id : threads) EXPECT_EQ(id, threads.front());
}

std::string firstAllowedCpu(const char* spin) {
    cpu_set_t set;
    sched_getaffinity(0, sizeof set, &set);
    int cpu = 0;
    while (!CPU_ISSET(cpu, &set)) ++cpu;
    return std::string(spin) + "," + std::to_string(cpu);
}

INSTANTIATE_TEST_SUITE_P(Modes, SpinModeTest,
                         ::testing::Values("forever", "200", firstAllowedCpu("200")));

TEST_F(SpinModeTest, ReleaseEndsTheSpinningThread) {
    connectSpinning("forever");
    sendReturns(0, 10);
    ASSERT_TRUE(waitReturns(10));
    const auto start = std::chrono::steady_clock::now();
    release();
    EXPECT_LT(std::chrono::steady_clock::now() - start, 2s);
    const size_t seen = spi_.count();
    std::this_thread::sleep_for(50ms);
    EXPECT_EQ(spi_.count(), seen);  // nothing after Release
}

TEST_F(SpinModeTest, ACpuThatDoesNotExistIsRefusedAndTheModeRunsUnpinned) {
    connectSpinning("forever,100000");
    sendReturns(0, 50);
    ASSERT_TRUE(waitReturns(50));
    const std::string text = log();
    EXPECT_NE(text.find("spin: CPU 100000 does not exist or may not be used"), std::string::npos)
        << text;
    EXPECT_NE(text.find("the reading thread is not pinned"), std::string::npos);
    EXPECT_NE(text.find("spin: the reading thread spins and never blocks"), std::string::npos);
}

TEST_F(SpinModeTest, AnUnreadableValueIsLoggedAndTheDefaultModeKept) {
    connectSpinning("sometimes");
    sendReturns(0, 20);
    ASSERT_TRUE(waitReturns(20));
    const std::string text = log();
    EXPECT_NE(text.find("spin: the value of TALVO_SPIN is not understood"), std::string::npos)
        << text;
    EXPECT_EQ(text.find("reading thread spins"), std::string::npos);
}

}  // namespace
