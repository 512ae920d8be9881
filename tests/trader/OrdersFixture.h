// A logged-in trader instance against the simulated trade front, for the order
// tests: the front's lines are injected by hand (the simulator's own order
// answers are switched off), the library's lines are read from the front's log.
#pragma once

#include <chrono>
#include <cstring>
#include <string>

#include "TraderFixture.h"

namespace talvo::test {

class OrdersFixture : public TraderFixture {
  protected:
    // The front's answers are injected by each test: the simulator's own order
    // handling stays out of the way (its requests go unanswered).
    void SetUp() override {
        TraderFixture::SetUp();
        for (int code : {1021, 1022, 1222}) front_->setHandler(code, talvo::sim::LineHandler());
    }

    // Connects and logs in: the front accepts with session number 77.
    void login() {
        connect();
        inject("1051|1|000000000123|0|100|77|||||");
        ASSERT_TRUE(spi_.waitFor("OnRspUserLogin"));
    }
    void inject(const std::string& line) {
        auto id = front_->newestSession();
        ASSERT_TRUE(id);
        ASSERT_TRUE(front_->sendLine(*id, line));
    }
    // The next line of `code` the library sent after `mark`, or "" after a second.
    std::string sentAfter(std::uint64_t mark, int code) {
        auto line = front_->received().waitForCode(code, std::chrono::seconds(1), mark);
        return line ? line->text : std::string();
    }
    // Waits until the callback list returned by `get` holds more than `before` items.
    template <class Get>
    bool waitForMore(Get get, size_t before,
                     std::chrono::milliseconds timeout = std::chrono::seconds(3)) {
        auto end = std::chrono::steady_clock::now() + timeout;
        while (std::chrono::steady_clock::now() < end) {
            if (get().size() > before) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return false;
    }

    static TALVOInsertOrderField sampleOrder() {
        TALVOInsertOrderField o;
        std::memset(&o, 0, sizeof o);
        std::strcpy(o.accountID, "123456");
        o.localOrderID = 11;
        std::strcpy(o.instrumentID, "cu1601");
        o.insertPrice = 3456.78;
        o.orderAmount = 22;
        o.buySellType = 1;
        o.openCloseType = 2;
        o.speculator = 3;
        o.insertType = 4;
        o.orderType = 5;
        o.orderProperty = '6';
        o.instrumentType = 7;
        o.lRequestID = 44;
        std::strcpy(o.customCategory, "CUST");
        o.minMatchAmount = 33;
        o.reservedType2 = 8;
        o.profitLossPrice = 12.5;
        return o;
    }
    static TALVOCancelOrderField sampleCancel() {
        TALVOCancelOrderField c;
        std::memset(&c, 0, sizeof c);
        std::strcpy(c.accountID, "12345");
        c.localOrderID = 3;
        std::strcpy(c.instrumentID, "IF1601");
        c.lRequestID = 77;
        c.sessionID = 5;
        std::strcpy(c.exchangeID, "CFFEX");
        std::strcpy(c.OrderSysID, "SYS123");
        return c;
    }
    static TALVOCancelAllOrderField sampleCancelAll() {
        TALVOCancelAllOrderField c;
        std::memset(&c, 0, sizeof c);
        c.lRequestID = 55;
        std::strcpy(c.accountID, "123456");
        std::strcpy(c.exchangeID, "SHFE");
        return c;
    }
};

}  // namespace talvo::test
