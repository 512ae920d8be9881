// A recording callback object for the quote and condition-order tests: each callback of
// those families becomes one text line with the members the tests look at, and the quote
// returns keep a copy of their record. Callback thread writes; test thread reads.
#pragma once

#include <fstream>
#include <string>

#include "OrdersFixture.h"

namespace talvo::test {

// Quote and condition-order callbacks join the base class's line log; response callbacks end with
// error(e), so "err=null" marks success in the line itself. Only the quote match also keeps its
// record, in lastMatch_.
class QuoteConditionSpi : public RecordingSpi {
  public:
    // quoteRsp ends with a space, so the error text follows it directly.
    void OnRspQuoteInsert(TALVOQuoteRspField* r, TALVOErrorRtnField* e) override {
        add("OnRspQuoteInsert " + quoteRsp(r) + error(e));
    }
    void OnRspQuoteCancel(TALVOQuoteRspField* r, TALVOErrorRtnField* e) override {
        add("OnRspQuoteCancel " + quoteRsp(r) + error(e));
    }
    // Only the listed members go into the line, so a test can match on exactly those.
    void OnRtnQuoteInsert(TALVOQuoteRtnField* r) override {
        add("OnRtnQuoteInsert " +
            RecordText(*r, {"exchangeID",   "clientID",     "orderSysID",     "instrumentID",
                            "localOrderID", "seatCode",     "bOpenCloseType", "sOpenCloseType",
                            "speculator",   "bOrderAmount", "sOrderAmount",   "bInsertPrice",
                            "sInsertPrice", "zphOrderID",   "accountID",      "instrumentType",
                            "suspendTime",  "entrusTeller", "orderStatus",    "sessionID",
                            "quoteID",      "errorMsg",     "customCategory"}));
    }
    // Cancel returns are logged the same way, with their own member list.
    void OnRtnQuoteCancel(TALVOQuoteCanceledRtnField* r) override {
        add("OnRtnQuoteCancel " +
            RecordText(*r, {"exchangeID",    "orderSysID",   "instrumentID",   "accountID",
                            "sessionID",     "localOrderID", "bOpenCloseType", "sOpenCloseType",
                            "speculator",    "zphOrderID",   "orderStatus",    "cancelAmount",
                            "fee",           "margin",       "seatCode",       "clientID",
                            "entrusTeller",  "buySellType",  "canceledTime",   "quoteID",
                            "customCategory"}));
    }
    // The line is built before the lock is taken, so RecordText runs outside recordsMutex_.
    void OnRtnQuoteMatchedInfo(TALVOQuoteMatchRtnField* r) override {
        std::string line =
            "OnRtnQuoteMatchedInfo " +
            RecordText(*r, {"instrumentID", "localOrderID", "zphOrderID", "OrderSysID", "matchID",
                            "matchedAmount", "matchedPrice", "accountID", "buySellType",
                            "orderStatus", "sessionID", "quoteID", "customCategory"});
        {
            // Stored before the line, so whoever waited for the line sees it.
            std::lock_guard<std::mutex> lock(recordsMutex_);
            // Each match overwrites the previous one; after several matches lastMatch() returns
            // only the newest.
            lastMatch_ = *r;
        }
        // add takes the base class's lock, never held together with recordsMutex_.
        add(line);
    }
    void OnRtnErrQuoteCancel(TALVOErrQuoteCancelRtnField* r) override {
        add("OnRtnErrQuoteCancel " +
            RecordText(
                *r, {"accountID", "zphOrderID", "localOrderID", "instrumentID", "reservedInt1",
                     "reservedLong1", "reservedShort1", "customCategory", "quoteID", "exchangeID",
                     "reservedText1", "reservedText2", "reservedInt2"}));
    }
    void OnRspExtInsertOrder(TALVOExtOrderRspDataField* r, TALVOErrorRtnField* e) override {
        add("OnRspExtInsertOrder " + extRsp(r) + error(e));
    }
    void OnRspCancelExtOrder(TALVOExtOrderRspDataField* r, TALVOErrorRtnField* e) override {
        add("OnRspCancelExtOrder " + extRsp(r) + error(e));
    }
    // Condition-order query answers carry a last flag, written as "last=1 " or "last=0 " right
    // after the callback name.
    void OnRspQryExtOrder(TALVOQryPricesTriggerField* r, TALVOErrorRtnField* e,
                          bool last) override {
        add(std::string("OnRspQryExtOrder last=") + (last ? "1 " : "0 ") +
            RecordText(
                *r, {"accountID", "localOrderID", "instrumentID", "insertPrice", "orderAmount",
                     "buySellType", "lRequestID", "compareFlag", "comparePrice", "priceReference",
                     "breakDownTimes", "validate", "reservedText1", "reservedText4",
                     "reservedLong3", "orderStatus", "reservedInt3", "reservedInt6"}) +
            " " + error(e));
    }
    // Condition-order returns have no error record, so the line ends with the record text.
    void OnRtnExtOrder(TALVOPricesTriggerRtnField* r) override {
        add("OnRtnExtOrder " +
            RecordText(*r, {"accountID", "localOrderID", "instrumentID", "insertPrice",
                            "orderAmount", "buySellType", "compareFlag", "comparePrice",
                            "priceReference", "breakDownTimes", "validate", "orderStatus",
                            "reservedLong4", "reservedText3", "reservedInt5"}));
    }

    // A copy under the lock; until the first match arrives it is the zero-initialised record.
    TALVOQuoteMatchRtnField lastMatch() {
        std::lock_guard<std::mutex> lock(recordsMutex_);
        return lastMatch_;
    }

  private:
    // Shared by the quote insert and cancel answers, so both lines list the same members.
    static std::string quoteRsp(const TALVOQuoteRspField* r) {
        return RecordText(*r, {"localOrderID", "zphOrderID", "lRequestID", "fee", "margin",
                               "orderTime", "orderStatus", "customCategory", "instrumentID",
                               "accountID", "quoteID", "sessionID", "clientID"}) +
               " ";
    }
    // Shared by the condition-order insert and cancel answers.
    static std::string extRsp(const TALVOExtOrderRspDataField* r) {
        return RecordText(*r, {"localOrderID", "zphOrderID", "extZphOrderID", "orderStatus",
                               "lRequestID", "frozenMargin", "extOrderType", "accountID"}) +
               " ";
    }

    // Guards only lastMatch_; the text lines have their own lock in the base class.
    std::mutex recordsMutex_;
    TALVOQuoteMatchRtnField lastMatch_{};
};

// A trader instance against the simulated front whose quote and condition-order answers
// are played by each test (the front's own handlers of those codes are switched off).
class QuoteConditionFixture : public OrdersFixture {
  protected:
    // On top of the order codes OrdersFixture already clears, each of these codes gets a
    // default-constructed handler, leaving the answers to the lines each test injects.
    void SetUp() override {
        OrdersFixture::SetUp();
        for (int code : {1121, 1122, 1321, 1322, 1323, 1324, 1331, 1332, 1333, 1334, 1340, 1342})
            front_->setHandler(code, talvo::sim::LineHandler());
    }
    // Inits api_ with qspi_ rather than the base spi_; tests of this fixture call start() or
    // loginQ(), since the base connect() would route every callback to spi_.
    void start() {
        std::string u = url();
        ASSERT_EQ(api_->Init(u.data(), &qspi_), 0);
        ASSERT_TRUE(qspi_.waitFor("OnFrontConnected"));
    }
    // Logged in with session number 77.
    void loginQ() {
        // The login answer is injected by the test rather than produced by the front.
        start();
        inject("1051|1|000000000123|0|100|77|||||");
        ASSERT_TRUE(qspi_.waitFor("OnRspUserLogin"));
    }
    // The next callback line starting with prefix after `from`, or "" after `timeout`.
    std::string next(const std::string& prefix, size_t from,
                     std::chrono::milliseconds timeout = std::chrono::seconds(2)) {
        // from is an index into qspi_'s lines, e.g. qspi_.count() taken before a request, so older
        // lines are skipped; an empty string means the timeout passed.
        auto e = qspi_.waitFor(prefix, timeout, from);
        return e ? *e : std::string();
    }

    // Receives every callback of api_ once start() has run.
    QuoteConditionSpi qspi_;
};

// The topic number stored in an account's flow file (bytes 2-5 of its record), or -1.
inline int storedFlowTopic(const std::string& dir, const std::string& account) {
    // The path is dir + "/DTRADE_" + account + ".dat"; a missing file reads as a failed read
    // below.
    std::ifstream in(dir + "/DTRADE_" + account + ".dat", std::ios::binary);
    unsigned char record[6] = {};
    // Fewer than 6 bytes, or no file at all, gives -1.
    if (!in.read(reinterpret_cast<char*>(record), sizeof record)) return -1;
    int topic = 0;
    // memcpy rather than a pointer cast, since offset 2 need not be aligned for int; with a 4-byte
    // int, bytes 2 to 5 fill it exactly, in host byte order.
    std::memcpy(&topic, record + 2, sizeof topic);
    return topic;
}

}  // namespace talvo::test
