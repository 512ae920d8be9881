// A trader instance wired to an in-process simulated trade front on loopback,
// with a recording callback object. Each test gets a fresh front and instance.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "RecordingSpi.h"
#include "sim/trade/TradeFront.h"
#include "talvo/TALVOTraderApiEx.h"
#include "trader/testing/TraderApiForTest.h"

namespace talvo::test {

class TraderFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        front_ = std::make_unique<talvo::sim::TradeFront>(frontConfig());
        ASSERT_EQ(front_->start(), 0) << front_->lastError();
        api_ = static_cast<CTALVOTraderApiEx*>(
            TALVOZEPHRAAPI::TALVOTraderApi::CreateTALVOTraderApi(flowPath()));
    }
    void TearDown() override {
        if (api_ != nullptr) api_->Release();
        front_->stop();
    }

    virtual talvo::sim::TradeFrontConfig frontConfig() { return {}; }
    virtual const char* flowPath() { return nullptr; }

    std::string url() const { return front_->url(); }
    int init(const std::string& list) {
        std::string copy = list;
        return api_->Init(copy.data(), &spi_);
    }
    // Init against the front and wait for OnFrontConnected.
    void connect() {
        ASSERT_EQ(init(url()), 0);
        ASSERT_TRUE(spi_.waitFor("OnFrontConnected"));
    }
    void release() {
        api_->Release();
        api_ = nullptr;
    }

    std::unique_ptr<talvo::sim::TradeFront> front_;
    CTALVOTraderApiEx* api_ = nullptr;
    RecordingSpi spi_;
};

}  // namespace talvo::test
