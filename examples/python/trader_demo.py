#!/usr/bin/env python3
"""trader_demo.py: the Python twin of examples/trader_demo. Connects to a trade front, logs in
from OnFrontConnected's wake-up, buys and sells across the same price so both orders trade,
rests an order and cancels it, queries capital and positions, prints every callback as one
line, logs out and releases the instance.

Usage: trader_demo.py [tcp://127.0.0.1:17001] [account] [password] [instrument] [price] [flow dir]
Exits 0 once it has seen its trades, its cancellation and positions that hold at least what it
traded. Needs the talvo package (PYTHONPATH=build/python, or installed).
"""

import sys
import threading

import talvo


class DemoSpi(talvo.TraderSpi):
    """Callbacks run on the library's callback thread: they print and note progress, and leave
    the requests to the main thread."""

    def __init__(self):
        super().__init__()
        self.cond = threading.Condition()
        self.connected = self.login_done = self.logged_in = self.logged_out = False
        self.cancelled = self.failed = self.capital_done = self.positions_done = False
        self.trades = 0
        self.long_lots = self.short_lots = 0
        self.session_id = -1
        self.next_local_id = 1
        self.resting_local_id = -1
        self.resting_order_id = 0

    def note(self, **changes):
        sys.stdout.flush()
        with self.cond:
            for name, value in changes.items():
                setattr(self, name, value)
            self.cond.notify_all()

    def wait_until(self, done, seconds=5):
        with self.cond:
            return self.cond.wait_for(done, seconds)

    def OnFrontConnected(self):
        print("OnFrontConnected")
        self.note(connected=True)

    def OnFrontDisconnected(self, reason):
        print(f"OnFrontDisconnected reason={reason}")

    def OnRtnErrorMsg(self, err):
        print(f"OnRtnErrorMsg err={err.nErrorID} {err.errorMsg}")

    def OnRspUserLogin(self, rsp, err):
        print(f"OnRspUserLogin account={rsp.accountID} session={rsp.sessionID} "
              f"firstLocalOrderID={rsp.initLocalOrderID} err={error_text(err)}")
        self.note(login_done=True, logged_in=err is None, session_id=rsp.sessionID,
                  next_local_id=rsp.initLocalOrderID)

    def OnRspUserLogout(self, rsp, err):
        print(f"OnRspUserLogout account={rsp.accountID} err={error_text(err)}")
        self.note(logged_out=True)

    def OnRspInsertOrder(self, rsp, err):
        print(f"OnRspInsertOrder local={rsp.localOrderID} order={rsp.zphOrderID} "
              f"status={rsp.orderStatus} err={error_text(err)}")
        with self.cond:
            self.failed |= err is not None
            if rsp.localOrderID == self.resting_local_id:
                self.resting_order_id = rsp.zphOrderID
            self.cond.notify_all()

    def OnRtnOrder(self, rtn):
        print(f"OnRtnOrder local={rtn.localOrderID} order={rtn.zphOrderID} "
              f"status={rtn.orderStatus} {rtn.instrumentID} {rtn.insertPrice:.4f} x {rtn.orderAmount}")

    def OnRtnMatchedInfo(self, rtn):
        side = "buy" if rtn.buySellType == 1 else "sell"
        print(f"OnRtnMatchedInfo local={rtn.localOrderID} order={rtn.zphOrderID} "
              f"match={rtn.matchID} {side} {rtn.instrumentID} {rtn.matchedAmount} @ "
              f"{rtn.matchedPrice:.4f}")
        self.note(trades=self.trades + 1)

    def OnRspCancelOrder(self, rsp, err):
        print(f"OnRspCancelOrder local={rsp.localOrderID} order={rsp.zphOrderID} "
              f"err={error_text(err)}")
        if err is not None:
            self.note(failed=True)

    def OnRtnCancelOrder(self, rtn):
        print(f"OnRtnCancelOrder local={rtn.localOrderID} order={rtn.zphOrderID} "
              f"cancelled={rtn.cancelAmount}")
        self.note(cancelled=True)

    def OnRspCustomerCapital(self, rsp, err, is_last):
        print(f"OnRspCustomerCapital account={rsp.accountID} equity={rsp.todayEquity:.2f} "
              f"available={rsp.available:.2f} margin={rsp.margin:.2f} fee={rsp.fee:.2f} "
              f"closeProfit={rsp.closeProfitLoss:.2f} positionProfit={rsp.positionProfitLoss:.2f} "
              f"{rsp.currencyID} err={error_text(err)}")
        self.note(capital_done=True, failed=self.failed or err is not None)

    def OnRspQryPosition(self, rsp, err, is_last):
        if err is None and rsp.positionAmount > 0:
            side = "long" if rsp.buySellType == 1 else "short"
            print(f"OnRspQryPosition {rsp.exchangeID} {rsp.instrumentID} {side} "
                  f"{rsp.positionAmount} @ {rsp.openAvgPrice:.4f} margin={rsp.dMargin:.2f} "
                  f"profit={rsp.floatProfitLoss:.2f}")
        with self.cond:
            if err is not None:
                self.failed = True
            elif rsp.buySellType == 1:
                self.long_lots += rsp.positionAmount
            else:
                self.short_lots += rsp.positionAmount
            self.positions_done |= is_last
            self.cond.notify_all()

    def OnRtnErrCancelOrder(self, rtn):
        print(f"OnRtnErrCancelOrder order={rtn.zphOrderID}")
        self.note(failed=True)


def error_text(err):
    return "0" if err is None else f"{err.nErrorID} {err.errorMsg}"


def order(account, local_id, instrument, price, amount, side):
    return talvo.TALVOInsertOrderField(
        accountID=account, localOrderID=local_id, instrumentID=instrument, insertPrice=price,
        orderAmount=amount, buySellType=side,  # 1 buy, 2 sell
        openCloseType=1, speculator=1, insertType=1, orderType=1, lRequestID=local_id)


def main(argv):
    front = argv[1] if len(argv) > 1 else "tcp://127.0.0.1:17001"
    account = argv[2] if len(argv) > 2 else "123"
    password = argv[3] if len(argv) > 3 else "secret"
    instrument = argv[4] if len(argv) > 4 else "IF2612"
    price = float(argv[5]) if len(argv) > 5 else 4000.0
    flow_dir = argv[6] if len(argv) > 6 else "./flow"

    spi = DemoSpi()
    api = talvo.TraderApi(flow_dir)
    api.SubscribePrivateTopic(talvo.RESUME_NEW_ONLY)
    if api.Init(front, spi) != 0 or not spi.wait_until(lambda: spi.connected):
        print(f"trader_demo: no trade front at {front}", file=sys.stderr)
        api.Release()
        return 1

    api.ReqUserLogin(talvo.TALVOUserLoginField(lRequestID=1, accountID=account, passwd=password))
    if not spi.wait_until(lambda: spi.login_done) or not spi.logged_in:
        print("trader_demo: login failed", file=sys.stderr)
        api.Release()
        return 1

    # A buy and a sell at the same price trade with each other.
    local_id = spi.next_local_id
    print(f"ReqInsertOrder buy  -> {api.ReqInsertOrder(order(account, local_id, instrument, price, 2, 1))}")
    print(f"ReqInsertOrder sell -> {api.ReqInsertOrder(order(account, local_id + 1, instrument, price, 2, 2))}")
    local_id += 2
    spi.wait_until(lambda: spi.trades >= 2 or spi.failed)

    # A buy well below the market rests in the book until it is cancelled.
    spi.note(resting_local_id=local_id)
    resting = order(account, local_id, instrument, price * 0.9, 1, 1)
    local_id += 1
    print(f"ReqInsertOrder rest -> {api.ReqInsertOrder(resting)}")
    if spi.wait_until(lambda: spi.resting_order_id > 0 or spi.failed):
        cancel = talvo.TALVOCancelOrderField(
            accountID=account, instrumentID=instrument, zphOrderID=spi.resting_order_id,
            localOrderID=resting.localOrderID, lRequestID=local_id, sessionID=spi.session_id)
        print(f"ReqCancelOrder      -> {api.ReqCancelOrder(cancel)}")
        spi.wait_until(lambda: spi.cancelled or spi.failed)

    # The account after the trades: capital, then positions.
    local_id += 1
    capital = talvo.TALVOCapitalField(lRequestID=local_id, accountID=account, currencyID="CNY")
    print(f"ReqQryCustomerCapital -> {api.ReqQryCustomerCapital(capital)}")
    spi.wait_until(lambda: spi.capital_done)
    local_id += 1
    positions = talvo.TALVOPositionField(lRequestID=local_id, accountID=account)
    print(f"ReqQryPosition -> {api.ReqQryPosition(positions)}")
    spi.wait_until(lambda: spi.positions_done)

    api.ReqUserLogout(talvo.TALVOUserLogoutField(lRequestID=local_id + 1, accountID=account,
                                                 sessionID=spi.session_id))
    spi.wait_until(lambda: spi.logged_out)
    api.Release()

    ok = (spi.trades >= 2 and spi.cancelled and not spi.failed and spi.capital_done
          and spi.positions_done and spi.long_lots >= 2 and spi.short_lots >= 2)
    print(f"trader_demo: {'done' if ok else 'incomplete'} (trades={spi.trades}, "
          f"cancelled={'yes' if spi.cancelled else 'no'}, long={spi.long_lots}, "
          f"short={spi.short_lots})")
    return 0 if ok else 1


if __name__ == "__main__":
    sys.exit(main(sys.argv))
