// A client of the simulated venue for tests: a LineClient over loopback that passes the
// version check, logs in with an encrypted password, sends orders encoded by the library's
// own layouts and decodes what comes back with them. One thread per client.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <memory>
#include <string>

#include "common/EncryptOpt.h"
#include "public/protocol/ErrorLayouts.h"
#include "public/protocol/LoginLayouts.h"
#include "public/protocol/OrderLayouts.h"
#include "public/wire/ErrorLine.h"
#include "public/wire/LayoutCodec.h"
#include "sim/testing/LineClient.h"
#include "sim/trade/TradeFront.h"

namespace talvo::sim::venue_test {

using namespace std::chrono_literals;
constexpr auto kWait = 3s;
constexpr auto kQuiet = 200ms;

inline std::string encrypt(const std::string& key, const std::string& text) {
    char buffer[64] = {};
    std::strncpy(buffer, text.c_str(), 40);
    return TALVOAPI::CEncryptOpt::encrypt(key.c_str(), buffer, sizeof buffer);
}

// Decodes a received line (without "\r\n") with a library layout.
template <class L>
typename L::Record decode(const L& layout, const std::string& line) {
    typename L::Record record;
    TALVOAPI::DecodeLine(layout, line.c_str(), line.size(), &record);
    return record;
}
template <class L>
typename L::Record decodeReturn(const L& layout, const std::string& line, int* topic) {
    typename L::Record record;
    TALVOAPI::DecodeLineWithTopic(layout, line.c_str(), line.size(), &record, topic);
    return record;
}
inline TALVOErrorRtnField decodeError(const std::string& line) {
    EXPECT_TRUE(TALVOAPI::IsErrorLine(line.c_str(), line.size())) << line;
    return decode(TALVOAPI::kErrorLayout, line);
}

inline TALVOInsertOrderField order(long localID, const char* instrument, double price, long amount,
                                   short side) {
    TALVOInsertOrderField o;
    std::memset(&o, 0, sizeof o);
    std::strcpy(o.accountID, "000000000123");
    o.localOrderID = localID;
    std::strcpy(o.instrumentID, instrument);
    o.insertPrice = price;
    o.orderAmount = amount;
    o.buySellType = side;
    o.insertType = 1;
    o.orderProperty = '0';
    o.lRequestID = 100 + localID;
    std::strcpy(o.customCategory, "desk7");
    return o;
}

class VenueClient {
  public:
    // Connects and passes the version check (language 1: English texts).
    explicit VenueClient(TradeFront& front) {
        EXPECT_TRUE(client_.connect(front.port()));
        client_.sendLine("1002|15.15.4|1|cpp|-1|0");
        auto answer = client_.readLine(kWait);
        EXPECT_TRUE(answer) << "no version-check answer";
        if (answer) key_ = answer->substr(answer->find('|', 5) + 1);
        key_ = key_.substr(0, key_.find('|'));
    }

    // Sends a login and returns its answer line.
    std::string login(const std::string& account, const std::string& password, int topic = 0,
                      long requestID = 1) {
        send("1051|" + std::to_string(requestID) + "|579|579|" + account + "|" +
             encrypt(key_, password) + "|0|" + encrypt(key_, "127.0.0.1") + "|" +
             encrypt(key_, "00:00:00:00:00:00") + "||" + std::to_string(topic));
        return next();
    }
    // Logs in and expects acceptance; returns the answer record.
    TALVOUserLoginInfoRtnField loginOk(const std::string& account, const std::string& password,
                                       int topic = -1) {
        std::string line = login(account, password, topic);
        auto answer = decode(TALVOAPI::kLoginAcceptedLayout, line);
        EXPECT_EQ(answer.nErrorID, 0) << line;
        return answer;
    }
    void insert(TALVOInsertOrderField o) {
        std::strcpy(o.accountID, account_.c_str());
        char buffer[1024];
        int n = TALVOAPI::EncodeLine(TALVOAPI::kInsertOrderLayout, 1021, o, buffer, sizeof buffer);
        ASSERT_GT(n, 0);
        client_.sendRaw(std::string(buffer, static_cast<size_t>(n)));
    }
    void send(const std::string& line) { client_.sendLine(line); }

    // The next line, whatever it is ("" after the wait).
    std::string next() { return client_.readLine(kWait).value_or(std::string()); }
    // The next line, which must have this code.
    std::string next(int code) {
        std::string line = next();
        EXPECT_EQ(line.substr(0, line.find('|')), std::to_string(code)) << line;
        return line;
    }
    // The next line if one comes within the short wait, else "".
    std::string poll() { return client_.readLine(kQuiet).value_or(std::string()); }
    bool quiet() { return !client_.readLine(kQuiet); }

    void setAccount(const std::string& account) { account_ = account; }
    const std::string& key() const { return key_; }

  private:
    testing::LineClient client_;
    std::string key_;
    std::string account_ = "000000000123";
};

// A front with accounts 000000000123 ("secret") and 000000000456 ("pass2"), the default
// instruments, session numbers from 1001 and trading day 20261214.
class VenueTest : public ::testing::Test {
  protected:
    void SetUp() override {
        TradeFrontConfig config;
        config.listen.port = 0;
        config.accounts = {{"000000000123", "secret"}, {"000000000456", "pass2"}};
        config.tradingDay = "20261214";
        front_ = std::make_unique<TradeFront>(config);
        ASSERT_EQ(front_->start(), 0) << front_->lastError();
    }
    std::unique_ptr<VenueClient> client() { return std::make_unique<VenueClient>(*front_); }
    // A client logged in with account 123 (or 456) that wants no old returns.
    std::unique_ptr<VenueClient> trader(const std::string& account = "000000000123") {
        auto c = client();
        c->setAccount(account);
        c->loginOk(account, account == "000000000123" ? "secret" : "pass2");
        return c;
    }

    std::unique_ptr<TradeFront> front_;
};

}  // namespace talvo::sim::venue_test
