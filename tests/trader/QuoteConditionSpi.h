// A recording callback object for the quote and condition-order tests: each callback of
// those families becomes one text line with the members the tests look at, and the quote
// returns keep a copy of their record. Callback thread writes; test thread reads.
#pragma once

#include <cstdio>
#include <fstream>
#include <string>

#include "OrdersFixture.h"

namespace talvo::test {

class QuoteConditionSpi : public RecordingSpi {
  public:
    void OnRspQuoteInsert(TALVOQuoteRspField* r, TALVOErrorRtnField* e) override {
        add("OnRspQuoteInsert " + quoteRsp(r) + error(e));
    }
    void OnRspQuoteCancel(TALVOQuoteRspField* r, TALVOErrorRtnField* e) override {
        add("OnRspQuoteCancel " + quoteRsp(r) + error(e));
    }
    void OnRtnQuoteInsert(TALVOQuoteRtnField* r) override {
        char buf[2048];
        std::snprintf(buf, sizeof buf,
                      "OnRtnQuoteInsert exch=%s client=%s sys=%s inst=%s local=%ld seat=%s "
                      "oc=%d/%d speculator=%d amt=%ld/%ld px=%.2f/%.2f zph=%ld acc=%s itype=%d "
                      "suspend=%s teller=%s status=%d session=%ld quote=%s msg=%s cat=%s",
                      r->exchangeID, r->clientID, r->orderSysID, r->instrumentID, r->localOrderID,
                      r->seatCode, r->bOpenCloseType, r->sOpenCloseType, r->speculator,
                      r->bOrderAmount, r->sOrderAmount, r->bInsertPrice, r->sInsertPrice,
                      r->zphOrderID, r->accountID, r->instrumentType, r->suspendTime,
                      r->entrusTeller, r->orderStatus, r->sessionID, r->quoteID, r->errorMsg,
                      r->customCategory);
        add(buf);
    }
    void OnRtnQuoteCancel(TALVOQuoteCanceledRtnField* r) override {
        char buf[2048];
        std::snprintf(buf, sizeof buf,
                      "OnRtnQuoteCancel exch=%s sys=%s inst=%s acc=%s session=%ld local=%ld "
                      "oc=%d/%d speculator=%d zph=%ld status=%d cancel=%ld fee=%.2f margin=%.2f "
                      "seat=%s client=%s teller=%s bs=%d time=%s quote=%s cat=%s",
                      r->exchangeID, r->orderSysID, r->instrumentID, r->accountID, r->sessionID,
                      r->localOrderID, r->bOpenCloseType, r->sOpenCloseType, r->speculator,
                      r->zphOrderID, r->orderStatus, r->cancelAmount, r->fee, r->margin,
                      r->seatCode, r->clientID, r->entrusTeller, r->buySellType, r->canceledTime,
                      r->quoteID, r->customCategory);
        add(buf);
    }
    void OnRtnQuoteMatchedInfo(TALVOQuoteMatchRtnField* r) override {
        char buf[2048];
        std::snprintf(buf, sizeof buf,
                      "OnRtnQuoteMatchedInfo inst=%s local=%ld zph=%ld sys=%s match=%s amt=%ld "
                      "px=%.2f acc=%s bs=%d status=%d session=%ld quote=%s cat=%s",
                      r->instrumentID, r->localOrderID, r->zphOrderID, r->OrderSysID, r->matchID,
                      r->matchedAmount, r->matchedPrice, r->accountID, r->buySellType,
                      r->orderStatus, r->sessionID, r->quoteID, r->customCategory);
        {
            // Stored before the line, so whoever waited for the line sees it.
            std::lock_guard<std::mutex> lock(recordsMutex_);
            lastMatch_ = *r;
        }
        add(buf);
    }
    void OnRtnErrQuoteCancel(TALVOErrQuoteCancelRtnField* r) override {
        char buf[2048];
        std::snprintf(buf, sizeof buf,
                      "OnRtnErrQuoteCancel acc=%s zph=%ld local=%ld inst=%s r1=%d rl1=%ld rs1=%d "
                      "cat=%s quote=%s exch=%s rt1=%s rt2=%s r2=%d",
                      r->accountID, r->zphOrderID, r->localOrderID, r->instrumentID,
                      r->reservedInt1, r->reservedLong1, r->reservedShort1, r->customCategory,
                      r->quoteID, r->exchangeID, r->reservedText1, r->reservedText2,
                      r->reservedInt2);
        add(buf);
    }
    void OnRspExtInsertOrder(TALVOExtOrderRspDataField* r, TALVOErrorRtnField* e) override {
        add("OnRspExtInsertOrder " + extRsp(r) + error(e));
    }
    void OnRspCancelExtOrder(TALVOExtOrderRspDataField* r, TALVOErrorRtnField* e) override {
        add("OnRspCancelExtOrder " + extRsp(r) + error(e));
    }
    void OnRspQryExtOrder(TALVOQryPricesTriggerField* r, TALVOErrorRtnField* e,
                          bool last) override {
        char buf[2048];
        std::snprintf(buf, sizeof buf,
                      "OnRspQryExtOrder last=%d acc=%s local=%ld inst=%s px=%.2f amt=%ld bs=%d "
                      "req=%ld cmp=%d cmpPx=%.2f ref=%d times=%d validate=%s rt1=%s rt4=%s "
                      "rl3=%ld status=%d ri3=%d ri6=%d ",
                      last ? 1 : 0, r->accountID, r->localOrderID, r->instrumentID, r->insertPrice,
                      r->orderAmount, r->buySellType, r->lRequestID, r->compareFlag,
                      r->comparePrice, r->priceReference, r->breakDownTimes, r->validate,
                      r->reservedText1, r->reservedText4, r->reservedLong3, r->orderStatus,
                      r->reservedInt3, r->reservedInt6);
        add(buf + error(e));
    }
    void OnRtnExtOrder(TALVOPricesTriggerRtnField* r) override {
        char buf[2048];
        std::snprintf(buf, sizeof buf,
                      "OnRtnExtOrder acc=%s local=%ld inst=%s px=%.2f amt=%ld bs=%d cmp=%d "
                      "cmpPx=%.2f ref=%d times=%d validate=%s status=%d rl4=%ld rt3=%s ri5=%d",
                      r->accountID, r->localOrderID, r->instrumentID, r->insertPrice,
                      r->orderAmount, r->buySellType, r->compareFlag, r->comparePrice,
                      r->priceReference, r->breakDownTimes, r->validate, r->orderStatus,
                      r->reservedLong4, r->reservedText3, r->reservedInt5);
        add(buf);
    }

    TALVOQuoteMatchRtnField lastMatch() {
        std::lock_guard<std::mutex> lock(recordsMutex_);
        return lastMatch_;
    }

  private:
    static std::string quoteRsp(const TALVOQuoteRspField* r) {
        char buf[1024];
        std::snprintf(buf, sizeof buf,
                      "local=%ld zph=%ld req=%ld fee=%.2f margin=%.2f time=%s status=%d cat=%s "
                      "inst=%s acc=%s quote=%s session=%ld client=%s ",
                      r->localOrderID, r->zphOrderID, r->lRequestID, r->fee, r->margin,
                      r->orderTime, r->orderStatus, r->customCategory, r->instrumentID,
                      r->accountID, r->quoteID, r->sessionID, r->clientID);
        return buf;
    }
    static std::string extRsp(const TALVOExtOrderRspDataField* r) {
        char buf[1024];
        std::snprintf(buf, sizeof buf,
                      "local=%ld zph=%ld ext=%ld status=%d req=%ld margin=%.2f type=%d acc=%s ",
                      r->localOrderID, r->zphOrderID, r->extZphOrderID, r->orderStatus,
                      r->lRequestID, r->frozenMargin, r->extOrderType, r->accountID);
        return buf;
    }

    std::mutex recordsMutex_;
    TALVOQuoteMatchRtnField lastMatch_{};
};

// A trader instance against the simulated front whose quote and condition-order answers
// are played by each test (the front's own handlers of those codes are switched off).
class QuoteConditionFixture : public OrdersFixture {
  protected:
    void SetUp() override {
        OrdersFixture::SetUp();
        for (int code : {1121, 1122, 1321, 1322, 1323, 1324, 1331, 1332, 1333, 1334, 1340, 1342})
            front_->setHandler(code, talvo::sim::LineHandler());
    }
    void start() {
        std::string u = url();
        ASSERT_EQ(api_->Init(u.data(), &qspi_), 0);
        ASSERT_TRUE(qspi_.waitFor("OnFrontConnected"));
    }
    // Logged in with session number 77.
    void loginQ() {
        start();
        inject("1051|1|000000000123|0|100|77|||||");
        ASSERT_TRUE(qspi_.waitFor("OnRspUserLogin"));
    }
    // The next callback line starting with prefix after `from`, or "" after `timeout`.
    std::string next(const std::string& prefix, size_t from,
                     std::chrono::milliseconds timeout = std::chrono::seconds(2)) {
        auto e = qspi_.waitFor(prefix, timeout, from);
        return e ? *e : std::string();
    }

    QuoteConditionSpi qspi_;
};

// The topic number stored in an account's flow file (bytes 2-5 of its record), or -1.
inline int storedFlowTopic(const std::string& dir, const std::string& account) {
    std::ifstream in(dir + "/DTRADE_" + account + ".dat", std::ios::binary);
    unsigned char record[6] = {};
    if (!in.read(reinterpret_cast<char*>(record), sizeof record)) return -1;
    int topic = 0;
    std::memcpy(&topic, record + 2, sizeof topic);
    return topic;
}

}  // namespace talvo::test
