// The front's window counters, the per-query interval and the client address.
#include <gtest/gtest.h>

#include "RecordingSpi.h"
#include "public/clock/SteadyClock.h"
#include "public/link/FrontLink.h"
#include "public/rate_control/CAddrConf.h"
#include "public/rate_control/CRateControl.h"
#include "trader/requests/QueryThrottle.h"
#include "trader/session/CSessionHandle.h"

namespace {

using TALVOAPI::CRateRule;

TEST(RateControl, ZeroWindowsNeverRefuse) {
    CRateRule r;
    // configure takes the query count, order count, query window and order window, as the later
    // tests show. Both windows are 0 here, so a limit of one is never applied, even over 100
    // calls.
    r.configure(1, 1, 0, 0);
    for (int i = 0; i < 100; ++i) {
        EXPECT_TRUE(r.RateCtrlOrd());
        EXPECT_TRUE(r.RateCtrlQry());
    }
}

TEST(RateControl, OrderWindowAllowsItsCountThenStartsAfresh) {
    CRateRule r;
    // The limit is five orders in a 1 s window (1000000 µs). The sixth call in the loop is
    // refused.
    r.configure(0, 5, 0, 1000000);
    int allowed = 0;
    for (int i = 0; i < 6; ++i) allowed += r.RateCtrlOrd() ? 1 : 0;
    EXPECT_EQ(allowed, 5);
    EXPECT_FALSE(r.RateCtrlOrd());  // refusals keep counting until the window ends
    // At 990000 µs the window is still open, so the refusal stands. At 1010000 µs a new window
    // starts and its count restarts at 1.
    TALVOAPI::TEST_AdvanceClock(990000);
    EXPECT_FALSE(r.RateCtrlOrd());
    TALVOAPI::TEST_AdvanceClock(20000);
    EXPECT_TRUE(r.RateCtrlOrd());
    EXPECT_EQ(r.m_cur_order_num.load(), 1u);
}

// The windows run on the steady clock: where the wall clock is stepped back, a window end
// taken from it would refuse every order until the wall clock caught up again.
TEST(RateControl, WindowEndsOnTheSteadyClockNotTheWallClock) {
    CRateRule r;
    r.configure(3, 3, 2000000, 1000000);
    ASSERT_TRUE(r.RateCtrlOrd());
    ASSERT_TRUE(r.RateCtrlQry());
    // The window ends are stored as steady-clock microseconds, each at most now plus its window:
    // 1000000 for orders and 2000000 for queries.
    const int64_t now = TALVOAPI::SteadyMicros();
    EXPECT_GT(r.m_cur_order_time.load(), now);
    EXPECT_LE(r.m_cur_order_time.load(), now + 1000000);
    EXPECT_GT(r.m_cur_query_time.load(), now);
    EXPECT_LE(r.m_cur_query_time.load(), now + 2000000);
}

TEST(RateControl, QueryAndOrderWindowsAreIndependent) {
    CRateRule r;
    // Two queries and one order are allowed. Using up the order count does not take from the query
    // count, and the reverse also holds.
    r.configure(2, 1, 5000000, 5000000);
    EXPECT_TRUE(r.RateCtrlOrd());
    EXPECT_FALSE(r.RateCtrlOrd());
    EXPECT_TRUE(r.RateCtrlQry());
    EXPECT_TRUE(r.RateCtrlQry());
    EXPECT_FALSE(r.RateCtrlQry());
}

TEST(QueryInterval, SecondQueryWithinTheIntervalIsRefusedWithALine) {
    talvo::test::RecordingSpi spi;
    TALVOAPI::CSessionHandle s;
    s.setCallback(&spi);
    TALVOAPI::QuerySlot slot;
    // IsQryLimit returns true when it refuses. The first query on an empty slot passes.
    EXPECT_FALSE(TALVOAPI::IsQryLimit(s, slot, 1030, "acc", 1, -1, -1, "x", 246));
    TALVOAPI::TEST_AdvanceClock(100000);
    // A second query 100 ms later is refused. An error line for request 2 is pushed onto the
    // session's ring, with -11 and the fixed message.
    EXPECT_TRUE(TALVOAPI::IsQryLimit(s, slot, 1030, "acc", 2, -1, -1, "x", 246));
    TALVOAPI::data_node* n = nullptr;
    ASSERT_TRUE(s.link().ring().pop(n));
    EXPECT_STREQ(
        n->buffer,
        "1030|2|-1|acc|-11|-1|-00000001|Query frequency is too fast, this query operation is "
        "failed|x|err\r\n");
    // The node read back from the ring is returned to it, so the ring is not left short of a node.
    s.link().ring().recycle(n);
    TALVOAPI::TEST_AdvanceClock(150000);
    // At 250 ms after the first query, the third query passes again.
    EXPECT_FALSE(TALVOAPI::IsQryLimit(s, slot, 1030, "acc", 3, -1, -1, "x", 246));
    s.setCallback(nullptr);
}

TEST(ClientAddress, LoopbackGivesTwelveZerosAndUnknownAddressKeepsThem) {
    TALVOAPI::CAddrConf a;
    // getMac returns 0 and leaves twelve '0' characters in macBuff, both for loopback and for an
    // address no local interface has.
    EXPECT_EQ(a.getMac("127.0.0.1"), 0);
    EXPECT_STREQ(a.macBuff, "000000000000");
    EXPECT_EQ(a.getMac("203.0.113.77"), 0);
    EXPECT_STREQ(a.macBuff, "000000000000");
}

}  // namespace
