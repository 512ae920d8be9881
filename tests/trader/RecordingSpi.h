// A callback object that records every callback as one text line ("OnRspUserLogin
// lRequestID=1 ... nErrorID=-2 ...", members spelled as RecordText spells them) so tests can
// wait for and assert on what the program saw. Callbacks arrive on the instance's callback
// thread; tests read from their own.
#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "support/RecordText.h"
#include "talvo/TALVOTraderApi.h"

namespace talvo::test {

// Every callback ends in add(), which appends under mutex_ and wakes all waiters; waitFor scans
// from an index, so tests take count() before a request and wait from there. Order callbacks also
// copy their record through keep(), which stores it before the line.
class RecordingSpi : public TALVOZEPHRAAPI::TALVOTraderSpi {
  public:
    using Clock = std::chrono::steady_clock;

    void OnFrontConnected() override { add("OnFrontConnected"); }
    // The reason code is appended as decimal text after one space.
    void OnFrontDisconnected(int nReason) override {
        add("OnFrontDisconnected " + std::to_string(nReason));
    }
    void OnRtnErrorMsg(TALVOErrorRtnField* e) override { add("OnRtnErrorMsg " + error(e)); }
    // Record members, one space, then the error text; a successful login line ends in "err=null",
    // which the login helpers look for.
    void OnRspUserLogin(TALVOUserLoginInfoRtnField* r, TALVOErrorRtnField* e) override {
        add("OnRspUserLogin " +
            RecordText(*r, {"lRequestID", "accountID", "loginResult", "sessionID",
                            "initLocalOrderID", "loginExtInfo"}) +
            " " + error(e));
    }
    void OnRspUserLogout(TALVOUserLogoutInfoRtnField* r, TALVOErrorRtnField* e) override {
        add("OnRspUserLogout " + RecordText(*r, {"lRequestID", "accountID", "logoutResult"}) + " " +
            error(e));
    }
    void OnRspTradingDay(TALVOTradingDayRtnField* r) override {
        add("OnRspTradingDay " + RecordText(*r));
    }

    // --- orders: a text line per callback plus a copy of each record ---
    struct OrderAnswer {
        // The record copy; err is set only when the library passed an error record.
        TALVOOrderRspDataRtnField rsp;
        std::optional<TALVOErrorRtnField> err;
    };
    struct CancelAllAnswer {
        TALVOCancelAllOrderRspField rsp;
        std::optional<TALVOErrorRtnField> err;
    };
    // keep stores the answer before adding the line, so a test that saw the line finds it in
    // insertAnswers().
    void OnRspInsertOrder(TALVOOrderRspDataRtnField* r, TALVOErrorRtnField* e) override {
        keep(insertAnswers_, OrderAnswer{*r, copyOf(e)},
             "OnRspInsertOrder " + orderRsp(r) + error(e));
    }
    void OnRspCancelOrder(TALVOOrderRspDataRtnField* r, TALVOErrorRtnField* e) override {
        keep(cancelAnswers_, OrderAnswer{*r, copyOf(e)},
             "OnRspCancelOrder " + orderRsp(r) + error(e));
    }
    void OnRspCancelAllOrder(TALVOCancelAllOrderRspField* r, TALVOErrorRtnField* e) override {
        keep(cancelAllAnswers_, CancelAllAnswer{*r, copyOf(e)},
             "OnRspCancelAllOrder " + RecordText(*r) + " " + error(e));
    }
    // The line shows only localOrderID; the full record is in orderReturns().
    void OnRtnOrder(TALVOOrderRtnField* r) override {
        keep(orderReturns_, *r, "OnRtnOrder " + RecordText(*r, {"localOrderID"}));
    }
    void OnRtnMatchedInfo(TALVOMatchRtnField* r) override {
        keep(matchReturns_, *r, "OnRtnMatchedInfo " + RecordText(*r, {"localOrderID"}));
    }
    void OnRtnCancelOrder(TALVOOrderCanceledRtnField* r) override {
        keep(canceledReturns_, *r, "OnRtnCancelOrder " + RecordText(*r, {"localOrderID"}));
    }
    void OnRtnErrCancelOrder(TALVOErrCancelOrderRtnField* r) override {
        keep(errCancelReturns_, *r, "OnRtnErrCancelOrder " + RecordText(*r, {"localOrderID"}));
    }

    // Each accessor returns a snapshot taken under mutex_.
    std::vector<OrderAnswer> insertAnswers() const { return copy(insertAnswers_); }
    std::vector<OrderAnswer> cancelAnswers() const { return copy(cancelAnswers_); }
    std::vector<CancelAllAnswer> cancelAllAnswers() const { return copy(cancelAllAnswers_); }
    std::vector<TALVOOrderRtnField> orderReturns() const { return copy(orderReturns_); }
    std::vector<TALVOMatchRtnField> matchReturns() const { return copy(matchReturns_); }
    std::vector<TALVOOrderCanceledRtnField> canceledReturns() const {
        return copy(canceledReturns_);
    }
    std::vector<TALVOErrCancelOrderRtnField> errCancelReturns() const {
        return copy(errCancelReturns_);
    }

    // The trailing space separates the record text from the error text that callers append.
    static std::string orderRsp(const TALVOOrderRspDataRtnField* r) {
        return RecordText(*r, {"lRequestID", "localOrderID", "zphOrderID", "sessionID", "accountID",
                               "instrumentID"}) +
               " ";
    }
    // A copy of the error record, or nullopt for a null pointer.
    static std::optional<TALVOErrorRtnField> copyOf(const TALVOErrorRtnField* e) {
        return e != nullptr ? std::optional<TALVOErrorRtnField>(*e) : std::nullopt;
    }

    // A null error record becomes "err=null", the text every success check searches for.
    static std::string error(const TALVOErrorRtnField* e) {
        if (e == nullptr) return "err=null";
        return RecordText(*e, {"nErrorID", "requestID", "sessionID", "accountID", "localOrderID",
                               "zphOrderID", "errorMsg", "instrumentID"});
    }

    // threads_ grows in step with events_, so threads()[i] names the thread that delivered
    // events()[i]; notify_all wakes every waiter, since each may wait for a different prefix.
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
        // The predicate runs before any wait, so a line already present returns at once;
        // rfind(prefix, 0) == 0 is a starts-with test. E.g. with lines ["OnFrontConnected",
        // "OnRspUserLogin ..."], waitFor("OnRsp", 3s, 1) returns the second; a from at or past the
        // end finds nothing until a new line arrives, and a timeout gives nullopt.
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
    // Tests pass this as the from index before issuing a request.
    size_t count() const {
        std::lock_guard<std::mutex> lock(mutex_);
        return events_.size();
    }
    std::vector<std::string> events() const {
        std::lock_guard<std::mutex> lock(mutex_);
        return events_;
    }
    // Parallel to events(): same length, same order.
    std::vector<std::thread::id> threads() const {
        std::lock_guard<std::mutex> lock(mutex_);
        return threads_;
    }

  private:
    // Stores the record before the text line, so whoever waited for the line sees it.
    template <class T>
    void keep(std::vector<T>& list, T item, std::string line) {
        {
            // The lock is released before add, which takes the same mutex again; holding it across
            // add would deadlock.
            std::lock_guard<std::mutex> lock(mutex_);
            list.push_back(std::move(item));
        }
        add(std::move(line));
    }
    // Copies under the lock, so the callback thread cannot append during the copy.
    template <class T>
    std::vector<T> copy(const std::vector<T>& list) const {
        std::lock_guard<std::mutex> lock(mutex_);
        return list;
    }

    std::vector<OrderAnswer> insertAnswers_;
    std::vector<OrderAnswer> cancelAnswers_;
    std::vector<CancelAllAnswer> cancelAllAnswers_;
    std::vector<TALVOOrderRtnField> orderReturns_;
    std::vector<TALVOMatchRtnField> matchReturns_;
    std::vector<TALVOOrderCanceledRtnField> canceledReturns_;
    std::vector<TALVOErrCancelOrderRtnField> errCancelReturns_;

    // Mutable so const accessors can lock; guards the event lines, thread ids and every record
    // list.
    mutable std::mutex mutex_;
    // Notified by add after each new line.
    std::condition_variable changed_;
    std::vector<std::string> events_;
    std::vector<std::thread::id> threads_;
};

}  // namespace talvo::test
