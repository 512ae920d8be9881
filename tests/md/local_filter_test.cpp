// The UDP broadcast and multicast modes, where there is no front: subscriptions change the
// instance's own filter and are answered locally. Also the entry classification helpers.
#include <string>
#include <vector>

#include "MdTestSupport.h"
#include "mdapi/subscriptions/SubscriptionFilter.h"
#include "mdapi/subscriptions/SubscriptionNames.h"

namespace mdtest {
namespace {

// Only exact uppercase exchange names map to a flag (2, 4, 8, 16, 32); lowercase names or a
// trailing space give 0. Exchanges and "*" count as wildcards. The type is 1 for "IF2612-C-4000"
// and "12345678", 0 for the other named entries, and -1 for an empty or null entry.
TEST(MdSubscriptionNamesTest, ExchangeFlagsWildcardsAndInstrumentTypes) {
    struct Case {
        const char* entry;
        int flag;
        bool wildcard;
        int type;
    };
    const Case cases[] = {
        {"DCE", 2, true, 0},
        {"SHFE", 4, true, 0},
        {"CFFEX", 8, true, 0},
        {"CZCE", 16, true, 0},
        {"INE", 32, true, 0},
        {"*", 0, true, 0},
        {"dce", 0, false, 0},
        {"DCE ", 0, false, 0},
        {"IF1509", 0, false, 0},
        {"IF2612-C-4000", 0, false, 1},
        {"ASP m2605&m2609", 0, false, 0},
        {"", 0, false, -1},
        {nullptr, 0, false, -1},
        {"12345678", 0, false, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entry == nullptr ? "(null)" : c.entry);
        EXPECT_EQ(TALVOAPI::APIJysToSubFlag(c.entry), c.flag);
        EXPECT_EQ(TALVOAPI::IsWildcharContract(c.entry), c.wildcard);
        EXPECT_EQ(TALVOAPI::GetInstrumentType(c.entry), c.type);
    }
}

// Multicast mode has no front: Init still reports a connection, and every request is answered
// locally.
class MdLocalFilterTest : public MdFixture {
  protected:
    void SetUp() override {
        ASSERT_EQ(init("udpm://239.1.2.3:5000"), 0);
        ASSERT_TRUE(spi_.waitFor("connected", 1, 2s));
    }
    // Hands the vector's const pointers over as char** through const_cast; nullptr entries are
    // passed through as they are. Every request uses request ID 4.
    int change(bool subscribe, std::vector<const char*> ids) {
        auto** array = const_cast<char**>(ids.data());
        const int count = static_cast<int>(ids.size());
        return subscribe ? api()->SubscribeMarketData(array, count, 4)
                         : api()->UnSubscribeMarketData(array, count, 4);
    }
    // Queries the instance's own filter directly, so a check does not wait for the local answer
    // callbacks.
    bool passes(const char* exchange, const char* instrument) {
        return TALVOAPI::GlobalForTest(api())->filter().passes(exchange, instrument);
    }
};

// Trace: "*" admits even an unknown exchange such as XYZ. Removing "*" clears everything,
// including the CZCE added while it was active. That gives three subscribe answers (DCE, *, CZCE)
// and two unsubscribe answers (DCE, *).
TEST_F(MdLocalFilterTest, WholeExchangeAndEverything) {
    EXPECT_FALSE(passes("DCE", "m2605"));  // nothing before a subscription
    ASSERT_EQ(change(true, {"DCE"}), 0);
    EXPECT_TRUE(passes("DCE", "m2605"));
    EXPECT_FALSE(passes("SHFE", "cu2601"));
    ASSERT_EQ(change(false, {"DCE"}), 0);
    EXPECT_FALSE(passes("DCE", "m2605"));
    ASSERT_EQ(change(true, {"*"}), 0);
    EXPECT_TRUE(passes("DCE", "m2605"));
    EXPECT_TRUE(passes("XYZ", "anything"));
    ASSERT_EQ(change(true, {"CZCE"}), 0);  // an exchange after "*" narrows nothing
    EXPECT_TRUE(passes("SHFE", "cu2601"));
    ASSERT_EQ(change(false, {"*"}), 0);
    EXPECT_FALSE(passes("DCE", "m2605"));
    EXPECT_FALSE(passes("CZCE", "SR605"));

    // Every usable entry is answered locally: record type by length, no exchange, no error.
    ASSERT_TRUE(spi_.waitFor("sub", 3, 2s));
    ASSERT_TRUE(spi_.waitFor("unsub", 2, 2s));
    // A local answer echoes the entry as instrumentID, leaves exchangeID empty, and types a short
    // entry as 0.
    const Event first = spi_.of("sub")[0];
    EXPECT_STREQ(first.instrument.instrumentID, "DCE");
    EXPECT_STREQ(first.instrument.exchangeID, "");
    EXPECT_EQ(first.instrument.instrumentType, 0);
    EXPECT_EQ(first.requestID, 4);
    EXPECT_FALSE(first.hasError);
    EXPECT_FALSE(spi_.of("unsub")[0].hasError);
}

TEST_F(MdLocalFilterTest, InstrumentsAndOverLongEntries) {
    const std::string sixty(60, 'i');
    const std::string sixtyOne(61, 'j');
    // A 60-character entry is filtered, while a 61-character one is answered with its full text
    // but never added. The combined entry is answered as well.
    ASSERT_EQ(change(true, {"cu2601", sixty.c_str(), sixtyOne.c_str(), "ASP m2605&m2609"}), 0);
    EXPECT_TRUE(passes("SHFE", "cu2601"));
    EXPECT_FALSE(passes("SHFE", "cu2602"));
    EXPECT_TRUE(passes("", sixty.c_str()));
    EXPECT_FALSE(passes("", sixtyOne.c_str()));  // answered, but never filtered
    ASSERT_TRUE(spi_.waitFor("sub", 4, 2s));
    const auto subs = spi_.of("sub");
    EXPECT_EQ(subs[0].instrument.instrumentType, 0);  // shorter than 8 characters
    EXPECT_EQ(subs[1].instrument.instrumentType, 1);
    EXPECT_EQ(std::string(subs[2].instrument.instrumentID), sixtyOne);
    EXPECT_STREQ(subs[3].instrument.instrumentID, "ASP m2605&m2609");

    // Removing cu2601 leaves the 60-character entry in place, so removal touches only the entries
    // it names.
    ASSERT_EQ(change(false, {"cu2601"}), 0);
    EXPECT_FALSE(passes("SHFE", "cu2601"));
    EXPECT_TRUE(passes("", sixty.c_str()));
}

// Once "*" is active, the later entries in the same request are not stored, so removing "*" leaves
// cu2601 unfiltered.
TEST_F(MdLocalFilterTest, StarDecidesForTheEntriesAfterIt) {
    ASSERT_EQ(change(true, {"*", "cu2601"}), 0);
    ASSERT_EQ(change(false, {"*"}), 0);
    EXPECT_FALSE(passes("SHFE", "cu2601"));   // never added: "*" came first
    ASSERT_TRUE(spi_.waitFor("sub", 2, 2s));  // still both answered
}

// Empty and null entries return 0 and produce no callback. Once the m2605 answer arrives, a count
// of 1 shows that no earlier answers were raised.
TEST_F(MdLocalFilterTest, EmptyEntriesReturnZeroAndRaiseNothing) {
    EXPECT_EQ(change(true, {"", nullptr}), 0);
    EXPECT_EQ(change(false, {""}), 0);
    ASSERT_EQ(change(true, {"m2605"}), 0);  // a marker behind them
    ASSERT_TRUE(spi_.waitFor("sub", 1, 2s));
    EXPECT_EQ(spi_.count("sub"), 1u);
    EXPECT_EQ(spi_.count("unsub"), 0u);
    EXPECT_STREQ(spi_.of("sub")[0].instrument.instrumentID, "m2605");
}

// The quote-response subscription returns -31 before a login and -1 after one. The filter is empty
// as soon as ReqUserLogout returns, without waiting for any callback.
TEST_F(MdLocalFilterTest, LocalLogoutEmptiesTheFilterAndQuoteSubscriptionsNeedALogin) {
    char star[] = "*";
    char* ids[] = {star};
    EXPECT_EQ(api()->SubscribeForQuoteRsp(ids, 1, 6), -31);
    ASSERT_EQ(login("123", 1), 0);
    ASSERT_TRUE(spi_.waitFor("login", 1, 2s));
    EXPECT_EQ(api()->SubscribeForQuoteRsp(ids, 1, 6), -1);  // no front to send it to
    ASSERT_EQ(change(true, {"DCE", "cu2601"}), 0);
    EXPECT_TRUE(passes("DCE", "m2605"));
    TALVOUserLogoutField out{};
    std::strcpy(out.accountID, "123");
    ASSERT_EQ(api()->ReqUserLogout(&out), 0);
    EXPECT_FALSE(passes("DCE", "m2605"));
    EXPECT_FALSE(passes("SHFE", "cu2601"));
}

// After Release and a fresh Init in broadcast mode, the same filter rules apply.
TEST_F(MdLocalFilterTest, BroadcastModeKeepsTheSameFilter) {
    release();
    ASSERT_EQ(init("udpb://127.0.0.1:5001"), 0);
    ASSERT_EQ(change(true, {"SHFE"}), 0);
    EXPECT_TRUE(passes("SHFE", "cu2601"));
    EXPECT_FALSE(passes("DCE", "m2605"));
}

}  // namespace
}  // namespace mdtest

namespace mdtest {
namespace {

// The local answers arrive after later requests have changed the filter again;
// they must not replay an older request over a newer one.
TEST_F(MdLocalFilterTest, LateLocalAnswersDoNotUndoNewerRequests) {
    // The filter must reflect the last request (DCE only), whatever the timing of the answers. The
    // 50 ms pause gives late local answers time to run before the check.
    ASSERT_EQ(change(true, {"*"}), 0);
    ASSERT_EQ(change(false, {"*"}), 0);
    ASSERT_EQ(change(true, {"DCE"}), 0);
    ASSERT_TRUE(spi_.waitFor("sub", 2, 2s));
    ASSERT_TRUE(spi_.waitFor("unsub", 1, 2s));
    std::this_thread::sleep_for(50ms);
    EXPECT_TRUE(passes("DCE", "m2605"));
    EXPECT_FALSE(passes("SHFE", "cu2601"));
}

}  // namespace
}  // namespace mdtest
