// A caller's text can never add a field or a second request to a line: '|',
// CR and LF in any checked text field are refused before anything is sent.
#include <chrono>
#include <cstring>

#include "TraderFixture.h"
#include "trader/errors/LocalErrors.h"

using namespace std::chrono_literals;
using talvo::test::TraderFixture;

namespace {

TEST(LineBreakingText, Table) {
    struct Case {
        const char* text;
        bool refused;
    } cases[] = {{"IF2612", false}, {"", false},    {"a|b", true},
                 {"a\rb", true},    {"a\nb", true}, {"x\r\n1022|1|2", true}};
    for (const auto& c : cases) EXPECT_EQ(TALVOAPI::HasBar(c.text), c.refused) << c.text;
}

class LineInjectionTest : public TraderFixture {};

TEST_F(LineInjectionTest, OrderWithLineBreakInItsCategoryIsRefusedAndNothingIsSent) {
    front_->setHandler(1021, {});
    connect();
    front_->sendLine(*front_->newestSession(), "1051|1|000000000123|0|1|7||||||");
    ASSERT_TRUE(spi_.waitFor("OnRspUserLogin"));
    auto mark = front_->received().mark();
    TALVOInsertOrderField f;
    std::memset(&f, 0, sizeof f);
    std::strcpy(f.accountID, "123");
    std::strcpy(f.instrumentID, "IF2612");
    std::strcpy(f.customCategory, "x\r\n1222|9|000000000123|");
    f.insertPrice = 4000;
    f.orderAmount = 1;
    EXPECT_EQ(api_->ReqInsertOrder(&f), -3);
    auto e = spi_.waitFor("OnRspInsertOrder");
    ASSERT_TRUE(e);
    EXPECT_NE(e->find("errorMsg=customCategory contains invalid charactor"), std::string::npos)
        << *e;
    EXPECT_FALSE(front_->received().waitFor([](const talvo::sim::ReceivedLine&) { return true; },
                                            200ms, mark));
}

}  // namespace
