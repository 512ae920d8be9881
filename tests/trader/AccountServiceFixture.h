// A trader instance logged in (or not) at an in-process simulated venue with the
// account-service callbacks recorded, plus the helpers the transfer and account tests share:
// request records, the fields of a sent line and decrypting a sent password.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "AccountServiceSpi.h"
#include "common/EncryptOpt.h"
#include "sim/trade/TradeFront.h"
#include "talvo/TALVOTraderApiEx.h"

namespace talvo::test {

// A transfer of `amount` from account 123 with bank B01, request number 7.
inline TALVOReqTransferField transferRecord(double amount, const char* passwd = "secret") {
    TALVOReqTransferField f;
    std::memset(&f, 0, sizeof f);
    std::strcpy(f.bankID, "B01");
    std::strcpy(f.bankAccount, "6222000000000001");
    std::strcpy(f.bankPassword, "654321");
    std::strcpy(f.accountID, "123");
    std::snprintf(f.passwd, sizeof f.passwd, "%s", passwd);
    std::strcpy(f.currency, "CNY");
    f.tradeAmount = amount;
    f.lRequestID = 7;
    return f;
}

class AccountServiceFixture : public ::testing::Test {
  protected:
    using Millis = std::chrono::milliseconds;

    void SetUp() override {
        talvo::sim::TradeFrontConfig config;
        configure(config);
        front_ = std::make_unique<talvo::sim::TradeFront>(config);
        ASSERT_EQ(front_->start(), 0) << front_->lastError();
        api_ = static_cast<CTALVOTraderApiEx*>(
            TALVOZEPHRAAPI::TALVOTraderApi::CreateTALVOTraderApi(nullptr));
        std::string url = front_->url();
        ASSERT_EQ(api_->Init(url.data(), &spi_), 0);
        ASSERT_TRUE(spi_.waitFor("OnFrontConnected"));
    }
    void TearDown() override {
        if (api_ != nullptr) api_->Release();
        front_->stop();
    }
    virtual void configure(talvo::sim::TradeFrontConfig& /*config*/) {}

    std::string login(const char* account = "123", const char* password = "secret") {
        TALVOUserLoginField f;
        std::memset(&f, 0, sizeof f);
        f.lRequestID = 1;
        std::snprintf(f.accountID, sizeof f.accountID, "%s", account);
        std::snprintf(f.passwd, sizeof f.passwd, "%s", password);
        size_t from = spi_.count();
        if (api_->ReqUserLogin(&f) != 0) return "not sent";
        auto e = spi_.waitFor("OnRspUserLogin", std::chrono::seconds(3), from);
        return e ? *e : "no answer";
    }

    // The next line of `code` the front received from `mark` on, split at "|".
    std::vector<std::string> sentFields(int code, std::uint64_t mark) {
        auto line = front_->received().waitForCode(code, std::chrono::seconds(2), mark);
        if (!line) return {};
        std::vector<std::string> out;
        size_t start = 0;
        for (;;) {
            size_t bar = line->text.find('|', start);
            out.push_back(line->text.substr(start, bar - start));
            if (bar == std::string::npos) return out;
            start = bar + 1;
        }
    }

    // Decrypts a sent password field with the key the front handed out.
    std::string decrypt(const std::string& base64) {
        std::string key =
            TALVOAPI::CEncryptOpt::MykeyDisposs(front_->config().versionAnswer.keyText.c_str(), 16);
        char out[128] = {};
        long n = TALVOAPI::CEncryptOpt::decrypt(key.c_str(), base64.c_str(), out, sizeof out);
        return n < 0 ? std::string("<not decryptable>") : std::string(out);
    }

    void inject(const std::string& line) { front_->sendLine(*front_->newestSession(), line); }

    std::unique_ptr<talvo::sim::TradeFront> front_;
    CTALVOTraderApiEx* api_ = nullptr;
    AccountServiceSpi spi_;
};

}  // namespace talvo::test
