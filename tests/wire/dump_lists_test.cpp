// The dump lists kept beside their wire layouts: each names a member once, and it differs
// from the wire layout only by the members it is meant to add or leave out, so a member
// added to a layout is not silently missing from its dump.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "public/protocol/ErrorLayouts.h"
#include "public/protocol/LoginLayouts.h"
#include "public/protocol/OrderLayouts.h"
#include "public/protocol/QuoteLayouts.h"

namespace TALVOAPI {
namespace {

template <class L>
std::vector<std::string> Names(const L& layout) {
    std::vector<std::string> names;
    for (const FieldSlot& slot : layout.slots) {
        if (slot.kind != WireKind::kSkip) names.push_back(slot.name);
    }
    return names;
}

std::set<std::string> Minus(const std::vector<std::string>& a, const std::vector<std::string>& b) {
    std::set<std::string> out;
    for (const std::string& n : a) {
        if (std::find(b.begin(), b.end(), n) == b.end()) out.insert(n);
    }
    return out;
}

struct DumpCase {
    const char* name;
    std::vector<std::string> dump;
    std::vector<std::string> wire;
    std::set<std::string> notOnTheWire;  // shown although the line does not carry them
    std::set<std::string> notShown;      // carried by the line but left out of the dump
};

TEST(DumpLists, NameEachMemberOnceAndDifferFromTheWireOnlyAsMeant) {
    const DumpCase cases[] = {
        {"error", Names(kErrorDump), Names(kErrorLayout), {}, {}},
        {"insert order", Names(kInsertOrderDump), Names(kInsertOrderLayout), {}, {}},
        {"order return", Names(kOrderReturnDump), Names(kOrderReturnLayout), {}, {}},
        {"match return", Names(kMatchReturnDump), Names(kMatchReturnLayout), {}, {}},
        {"canceled return", Names(kCanceledReturnDump), Names(kCanceledReturnLayout), {}, {}},
        {"quote return", Names(kQuoteReturnDump), Names(kQuoteReturnLayout), {}, {}},
        {"quote canceled return", Names(kQuoteCanceledDump), Names(kQuoteCanceledLayout), {}, {}},
        {"quote answer", Names(kQuoteRspDump), Names(kQuoteInsertAnswerLayout), {}, {}},
        {"login answer",
         Names(kLoginAnswerDump),
         [] {
             std::vector<std::string> both = Names(kLoginAcceptedLayout);
             for (const std::string& n : Names(kLoginRefusedLayout)) {
                 if (std::find(both.begin(), both.end(), n) == both.end()) both.push_back(n);
             }
             return both;
         }(),
         {"loginResult"},
         {}},
    };
    for (const DumpCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::set<std::string> unique(c.dump.begin(), c.dump.end());
        EXPECT_EQ(unique.size(), c.dump.size()) << "a member is shown twice";
        EXPECT_EQ(Minus(c.dump, c.wire), c.notOnTheWire);
        EXPECT_EQ(Minus(c.wire, c.dump), c.notShown);
    }
}

TEST(DumpLists, TheLoginRequestDumpLeavesThePasswordOut) {
    const std::vector<std::string> names = Names(kLoginRequestDump);
    EXPECT_EQ(std::count(names.begin(), names.end(), "passwd"), 0);
    EXPECT_EQ(names, (std::vector<std::string>{"lRequestID", "accountID", "companyID"}));
}

TEST(DumpLists, TheAnswerDumpIsTheInsertionAnswersLeadingFields) {
    const std::vector<std::string> wire = Names(kInsertAnswerLayout);
    const std::vector<std::string> dump = Names(kOrderRspDump);
    ASSERT_EQ(dump.size(), 10u);
    EXPECT_TRUE(std::equal(dump.begin(), dump.end(), wire.begin()));
    EXPECT_EQ(dump.back(), "sessionID");
}

}  // namespace
}  // namespace TALVOAPI
