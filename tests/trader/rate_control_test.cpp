// The front's window counters, the per-query interval and the client address.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "RecordingSpi.h"
#include "public/rate_control/CAddrConf.h"
#include "public/rate_control/CRateControl.h"
#include "trader/requests/QueryThrottle.h"
#include "trader/session/CSessionHandle.h"

namespace {

using namespace std::chrono_literals;
using TALVOAPI::CRateRule;

TEST(RateControl, ZeroWindowsNeverRefuse) {
    CRateRule r;
    r.configure(1, 1, 0, 0);
    for (int i = 0; i < 100; ++i) {
        EXPECT_TRUE(r.RateCtrlOrd());
        EXPECT_TRUE(r.RateCtrlQry());
    }
}

TEST(RateControl, OrderWindowAllowsItsCountThenStartsAfresh) {
    CRateRule r;
    r.configure(0, 5, 0, 1000000);
    int allowed = 0;
    for (int i = 0; i < 6; ++i) allowed += r.RateCtrlOrd() ? 1 : 0;
    EXPECT_EQ(allowed, 5);
    EXPECT_FALSE(r.RateCtrlOrd());  // refusals keep counting until the window ends
    std::this_thread::sleep_for(1010ms);
    EXPECT_TRUE(r.RateCtrlOrd());
    EXPECT_EQ(r.m_cur_order_num.load(), 1u);
}

TEST(RateControl, QueryAndOrderWindowsAreIndependent) {
    CRateRule r;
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
    s.spi = &spi;
    TALVOAPI::QuerySlot slot;
    EXPECT_FALSE(TALVOAPI::IsQryLimit(s, slot, 1030, "acc", 1, -1, -1, "x", 246));
    std::this_thread::sleep_for(100ms);
    EXPECT_TRUE(TALVOAPI::IsQryLimit(s, slot, 1030, "acc", 2, -1, -1, "x", 246));
    TALVOAPI::data_node* n = nullptr;
    ASSERT_TRUE(s.popEvent(n));
    EXPECT_STREQ(
        n->buffer,
        "1030|2|-1|acc|-11|-1|-00000001|Query frequency is too fast, this query operation is "
        "failed|x|err\r\n");
    s.recycle(n);
    std::this_thread::sleep_for(200ms);
    EXPECT_FALSE(TALVOAPI::IsQryLimit(s, slot, 1030, "acc", 3, -1, -1, "x", 246));
    s.spi = nullptr;
}

TEST(ClientAddress, LoopbackGivesTwelveZerosAndUnknownAddressKeepsThem) {
    TALVOAPI::CAddrConf a;
    EXPECT_EQ(a.getMac("127.0.0.1"), 0);
    EXPECT_STREQ(a.macBuff, "000000000000");
    EXPECT_EQ(a.getMac("203.0.113.77"), 0);
    EXPECT_STREQ(a.macBuff, "000000000000");
}

}  // namespace
