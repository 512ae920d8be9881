// Query throttle slots under concurrent callers: two threads query the same kinds on
// one instance, and on two instances sharing the library-wide exchange-rate slot, at
// once. Run under ThreadSanitizer (scripts/test --tsan) this shows the slots race-free;
// in any build every call ends in a sent line or a local refusal.
#include <gtest/gtest.h>

#include <atomic>

#include "QueryFixture.h"

namespace talvo::test {
namespace {

class ConcurrentQueryTest : public QueryFixture {};

TEST_F(ConcurrentQueryTest, TwoThreadsQueryingAtOnceEachGetASendOrARefusal) {
    login();
    auto* other = newApi();
    QuerySpi& otherSpi = newSpi();
    connect(other, otherSpi);
    constexpr int kRounds = 300;
    std::atomic<int> unexpected{0};
    auto run = [&](int id) {
        for (int i = 0; i < kRounds; ++i) {
            auto c = zeroed<TALVOCapitalField>();
            std::strcpy(c.accountID, (i + id) % 3 ? "123" : "456");
            auto p = zeroed<TALVOPositionField>();
            std::strcpy(p.accountID, "123");
            std::strcpy(p.instrumentID, i % 2 ? "" : (id ? "IF2612" : "cu2601"));
            auto d = zeroed<TALVOPositionDetailField>();
            std::strcpy(d.accountID, "123");
            auto r = zeroed<TALVOQryExchangeRateField>();
            std::strcpy(r.fromCurrencyID, "GBP");
            std::strcpy(r.toCurrencyID, i % 2 ? "CNY" : "USD");
            for (int rv :
                 {api_->ReqQryCustomerCapital(&c), api_->ReqQryPosition(&p),
                  api_->ReqQryPositionDetail(&d), (id ? other : api_)->ReqQryExchangeRate(&r)}) {
                if (rv != 0 && rv != -11) ++unexpected;
            }
        }
    };
    std::thread a(run, 0), b(run, 1);
    a.join();
    b.join();
    EXPECT_EQ(unexpected.load(), 0);
}

}  // namespace
}  // namespace talvo::test
