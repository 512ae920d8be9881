// A callback object that records every callback as one text line ("OnRspUserLogin
// req=1 err=-2 msg=...") so tests can wait for and assert on what the program saw.
// Callbacks arrive on the instance's callback thread; tests read from their own.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "talvo/TALVOTraderApi.h"

namespace talvo::test {

class RecordingSpi : public TALVOZEPHRAAPI::TALVOTraderSpi {
public:
    using Clock = std::chrono::steady_clock;

    void OnFrontConnected() override { add("OnFrontConnected"); }
    void OnFrontDisconnected(int nReason) override {
        add("OnFrontDisconnected " + std::to_string(nReason));
    }
    void OnRtnErrorMsg(TALVOErrorRtnField* e) override { add("OnRtnErrorMsg " + error(e)); }
    void OnRspUserLogin(TALVOUserLoginInfoRtnField* r, TALVOErrorRtnField* e) override {
        char buf[512];
        std::snprintf(buf, sizeof buf,
                      "OnRspUserLogin req=%ld acc=%s result=%d session=%ld localID=%ld ext=%s ", r->lRequestID,
                      r->accountID, r->loginResult, r->sessionID, r->initLocalOrderID, r->loginExtInfo);
        add(buf + error(e));
    }
    void OnRspUserLogout(TALVOUserLogoutInfoRtnField* r, TALVOErrorRtnField* e) override {
        char buf[256];
        std::snprintf(buf, sizeof buf, "OnRspUserLogout req=%ld acc=%s result=%d ", r->lRequestID,
                      r->accountID, r->logoutResult);
        add(buf + error(e));
    }
    void OnRspTradingDay(TALVOTradingDayRtnField* r) override {
        add("OnRspTradingDay req=" + std::to_string(r->lRequestID) + " date=" + r->date);
    }

    static std::string error(const TALVOErrorRtnField* e) {
        if (e == nullptr) return "err=null";
        char buf[400];
        std::snprintf(buf, sizeof buf, "err=%d req=%ld session=%ld acc=%s local=%ld zph=%ld msg=%s inst=%s",
                      e->nErrorID, e->requestID, e->sessionID, e->accountID, e->localOrderID,
                      e->zphOrderID, e->errorMsg, e->instrumentID);
        return buf;
    }

    void add(std::string line) {
        std::lock_guard<std::mutex> lock(mutex_);
        events_.push_back(std::move(line));
        threads_.push_back(std::this_thread::get_id());
        changed_.notify_all();
    }

    // The first event at or after `from` that starts with `prefix`.
    std::optional<std::string> waitFor(const std::string& prefix,
                                       std::chrono::milliseconds timeout = std::chrono::seconds(3),
                                       size_t from = 0) {
        std::unique_lock<std::mutex> lock(mutex_);
        std::optional<std::string> found;
        changed_.wait_for(lock, timeout, [&] {
            for (size_t i = from; i < events_.size(); ++i) {
                if (events_[i].rfind(prefix, 0) == 0) {
                    found = events_[i];
                    return true;
                }
            }
            return false;
        });
        return found;
    }
    size_t count() const {
        std::lock_guard<std::mutex> lock(mutex_);
        return events_.size();
    }
    std::vector<std::string> events() const {
        std::lock_guard<std::mutex> lock(mutex_);
        return events_;
    }
    std::vector<std::thread::id> threads() const {
        std::lock_guard<std::mutex> lock(mutex_);
        return threads_;
    }

private:
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<std::string> events_;
    std::vector<std::thread::id> threads_;
};

}  // namespace talvo::test
