// Passwords and bank passwords never reach a log: with the instance log at its most verbose
// and the simulator's log on, a login, transfers in both directions, a password change and a
// transfer on a connection the front has just reset leave neither the clear texts nor their
// Base64 forms in the instance log or the simulator's output.
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "AccountServiceFixture.h"
#include "sim/net/SimLog.h"

using namespace std::chrono_literals;

namespace {

class SecretsTest : public talvo::test::AccountServiceFixture {
  protected:
    void configure(talvo::sim::TradeFrontConfig& c) override {
        c.versionAnswer.queryInterval = "100";
    }
    std::string readLog() {
        std::ifstream in(path_, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    std::filesystem::path path_ = std::filesystem::temp_directory_path() /
                                  ("talvo_secrets_" + std::to_string(::getpid()) + ".log");
};

TEST_F(SecretsTest, NoPasswordInAnyLog) {
    std::filesystem::remove(path_);
    ASSERT_EQ(api_->OpenApiLog(path_.c_str()), 0);
    ASSERT_EQ(api_->OpenApiLog(nullptr), 0);  // every level from 3 up is written
    talvo::sim::setSimLogEnabled(true);
    ::testing::internal::CaptureStderr();

    auto mark = front_->received().mark();
    ASSERT_NE(login().find("err=null"), std::string::npos);
    TALVOReqTransferField t;
    std::memset(&t, 0, sizeof t);
    std::strcpy(t.bankID, "B01");
    std::strcpy(t.bankAccount, "6222000000000001");
    std::strcpy(t.bankPassword, "654321");
    std::strcpy(t.accountID, "123");
    std::strcpy(t.passwd, "secret");
    std::strcpy(t.currency, "CNY");
    t.tradeAmount = 50;
    t.lRequestID = 2;
    TALVOReqTransferField copy = t;
    ASSERT_EQ(api_->ReqFromBankToFutureByFuture(&copy), 0);
    copy = t;
    std::strcpy(copy.bankPassword, "bad-bank-pw");  // refused by the venue
    ASSERT_EQ(api_->ReqFromFutureToBankByFuture(&copy), 0);
    ASSERT_TRUE(spi_.waitFor("OnRspFromFutureToBankByFuture"));
    std::this_thread::sleep_for(120ms);
    TALVOResetPwdField r;
    std::memset(&r, 0, sizeof r);
    r.lRequestID = 3;
    std::strcpy(r.accountID, "123");
    std::strcpy(r.oldPasswd, "secret");
    std::strcpy(r.newPasswd, "Fresh2pw");
    ASSERT_EQ(api_->ReqResetPassword(&r), 0);
    ASSERT_TRUE(spi_.waitFor("OnRspResetPassword"));

    // The Base64 forms as they travelled.
    std::vector<std::string> secrets = {"secret", "654321", "bad-bank-pw", "Fresh2pw"};
    for (const auto& line : front_->received().matching(
             [](const talvo::sim::ReceivedLine& l) {
                 return l.code && (*l.code == 1063 || *l.code == 1050 || *l.code == 1051);
             },
             mark)) {
        std::vector<std::string> fields;
        std::stringstream in(line.text);
        for (std::string f; std::getline(in, f, '|');) fields.push_back(f);
        std::vector<size_t> at = *line.code == 1063   ? std::vector<size_t>{3, 6}
                                 : *line.code == 1050 ? std::vector<size_t>{3, 4}
                                                      : std::vector<size_t>{5};
        for (size_t i : at) {
            ASSERT_LT(i, fields.size()) << line.text;
            secrets.push_back(fields[i]);
        }
    }
    ASSERT_EQ(secrets.size(), 4u + 2 * 2 + 2 + 1);

    // A send on a connection the front has just reset: a failing send logs no line either.
    front_->reset(*front_->newestSession());
    for (int i = 0; i < 50; ++i) {
        copy = t;
        if (api_->ReqFromBankToFutureByFuture(&copy) != 0) break;
        std::this_thread::sleep_for(10ms);
    }
    api_->Release();
    api_ = nullptr;
    std::string simOutput = ::testing::internal::GetCapturedStderr();
    talvo::sim::setSimLogEnabled(false);
    std::string apiLog = readLog();
    std::filesystem::remove(path_);
    EXPECT_NE(simOutput.find("transfer 1 of 000000000123"), std::string::npos) << simOutput;
    EXPECT_NE(apiLog.find("log created"), std::string::npos);
    for (const std::string& s : secrets) {
        ASSERT_FALSE(s.empty());
        EXPECT_EQ(apiLog.find(s), std::string::npos) << s;
        EXPECT_EQ(simOutput.find(s), std::string::npos) << s;
    }
}

}  // namespace
