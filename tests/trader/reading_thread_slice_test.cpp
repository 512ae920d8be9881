// The callback thread, which reads the front, runs with the short scheduler slice that lets it
// take the CPU from busy threads when its data arrives; the program's threads keep theirs.
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <thread>

#include "TraderFixture.h"
#include "public/link/ShortSlice.h"

using talvo::test::RecordingSpi;
using talvo::test::TraderFixture;

namespace {

// The calling thread's requested slice in nanoseconds (0: the default), or -1.
long currentSlice() {
    struct {
        uint32_t size;
        uint32_t policy;
        uint64_t flags;
        int32_t nice;
        uint32_t priority;
        uint64_t runtime, deadline, period;
    } attr{};
    if (syscall(SYS_sched_getattr, 0, &attr, sizeof attr, 0) != 0) return -1;
    return static_cast<long>(attr.runtime);
}

class SliceSpi : public RecordingSpi {
  public:
    void OnFrontConnected() override {
        callbackSlice = currentSlice();
        RecordingSpi::OnFrontConnected();
    }
    std::atomic<long> callbackSlice{-2};
};

using ReadingThreadSliceTest = TraderFixture;

TEST_F(ReadingThreadSliceTest, CallbackThreadAsksForTheShortSliceAndTheProgramKeepsItsOwn) {
    bool granted = false;
    std::thread probe([&] { granted = TALVOAPI::AskShortSlice(); });
    probe.join();
    if (!granted) GTEST_SKIP() << "this kernel grants no per-thread slice";

    const long programSlice = currentSlice();
    SliceSpi spi;
    std::string list = url();
    ASSERT_EQ(api_->Init(list.data(), &spi), 0);
    ASSERT_TRUE(spi.waitFor("OnFrontConnected"));
    EXPECT_EQ(spi.callbackSlice.load(), static_cast<long>(TALVOAPI::kShortSliceNs));
    EXPECT_EQ(currentSlice(), programSlice);
}

}  // namespace
