// A trader program against a running simulated venue for the end-to-end tests of quotes and
// condition orders: one instance with a recording callback object, connected and logged in
// with a real account and password. Test thread; callbacks on the instance's thread.
#pragma once

#include <cstdio>
#include <cstring>
#include <string>

#include "QuoteConditionSpi.h"

namespace talvo::test {

class VenueProgram {
  public:
    explicit VenueProgram(const std::string& url) : url_(url) {
        api_ = static_cast<CTALVOTraderApiEx*>(
            TALVOZEPHRAAPI::TALVOTraderApi::CreateTALVOTraderApi(nullptr));
    }
    ~VenueProgram() { api_->Release(); }
    VenueProgram(const VenueProgram&) = delete;
    VenueProgram& operator=(const VenueProgram&) = delete;

    // Connects and logs in; true when the venue accepted the login.
    bool start(const char* account, const char* password) {
        std::string copy = url_;
        if (api_->Init(copy.data(), &spi) != 0 || !spi.waitFor("OnFrontConnected")) return false;
        TALVOUserLoginField f;
        std::memset(&f, 0, sizeof f);
        f.lRequestID = 1;
        std::snprintf(f.accountID, sizeof f.accountID, "%s", account);
        std::snprintf(f.passwd, sizeof f.passwd, "%s", password);
        if (api_->ReqUserLogin(&f) != 0) return false;
        auto e = spi.waitFor("OnRspUserLogin");
        return e && e->find("err=null") != std::string::npos;
    }
    int order(const char* account, const char* instrument, long localID, double price, long amount,
              short side) {
        TALVOInsertOrderField f;
        std::memset(&f, 0, sizeof f);
        std::snprintf(f.accountID, sizeof f.accountID, "%s", account);
        std::snprintf(f.instrumentID, sizeof f.instrumentID, "%s", instrument);
        f.localOrderID = localID;
        f.lRequestID = localID;
        f.insertPrice = price;
        f.orderAmount = amount;
        f.buySellType = side;
        f.openCloseType = 1;
        f.speculator = 1;
        return api_->ReqInsertOrder(&f);
    }
    // The first callback line starting with prefix after `from`, or "".
    std::string next(const std::string& prefix, size_t from = 0) {
        auto e = spi.waitFor(prefix, std::chrono::seconds(3), from);
        return e ? *e : std::string();
    }
    CTALVOTraderApiEx* api() { return api_; }

    QuoteConditionSpi spi;

  private:
    std::string url_;
    CTALVOTraderApiEx* api_;
};

}  // namespace talvo::test
