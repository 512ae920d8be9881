// The trader factory and version query through the public interface: version
// without an instance, instances with and without a flow directory, requests
// on an instance that was never connected, and Release.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstring>

#include "talvo/TALVOTraderApi.h"
#include "talvo/TALVOTraderApiEx.h"

namespace {

using TALVOZEPHRAAPI::TALVOTraderApi;

TEST(FactoryTest, VersionNeedsNoInstance) {
    int major = 0;
    int minor = 0;
    const char* text = TALVOTraderApi::GetVersion(major, minor);
    ASSERT_NE(text, nullptr);
    EXPECT_STREQ(text, "v1.0.15.4");
    EXPECT_EQ(major, 15);
    EXPECT_EQ(minor, 4);
}

TEST(FactoryTest, CreatesDistinctInstancesWithAndWithoutFlowPath) {
    TALVOTraderApi* a = TALVOTraderApi::CreateTALVOTraderApi(nullptr);
    char dir[] = "/tmp/talvo_factory_XXXXXX";
    ASSERT_NE(mkdtemp(dir), nullptr);
    TALVOTraderApi* b = TALVOTraderApi::CreateTALVOTraderApi(dir);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_NE(a, b);
    // The implementation class is reachable for its extra requests.
    EXPECT_NE(dynamic_cast<CTALVOTraderApiEx*>(a), nullptr);
    a->Release();
    b->Release();
    EXPECT_EQ(rmdir(dir), 0) << "the directory must still exist and stay empty";
}

// Requests that no local check can refuse must report "not sent" (-1) while the
// instance has never been connected; nothing reaches any front.
TEST(FactoryTest, RequestsBeforeInitAreNotSent) {
    TALVOTraderApi* api = TALVOTraderApi::CreateTALVOTraderApi(nullptr);
    api->SubscribePrivateTopic(static_cast<TALVOZEPHRAAPI::TALVO_TE_RESUME_TYPE>(7));

    TALVOTradingDayField day{};
    day.lRequestID = 5;
    EXPECT_EQ(api->ReqTradingDay(&day), -1);

    TALVOUserLoginField login{};
    login.lRequestID = 6;
    std::strcpy(login.accountID, "123");
    std::strcpy(login.passwd, "secret");
    EXPECT_EQ(api->ReqUserLogin(&login), -1);
    api->Release();
}

TEST(FactoryTest, InitFailsWhenNoFrontAnswers) {
    TALVOTraderApi* api = TALVOTraderApi::CreateTALVOTraderApi(nullptr);
    TALVOZEPHRAAPI::TALVOTraderSpi spi;  // every callback does nothing by default
    char fronts[] = "tcp://127.0.0.1:1";
    EXPECT_EQ(api->Init(fronts, &spi), -1);
    api->Release();
}

}  // namespace
