#!/usr/bin/env python3
"""replay_backtest.py: the Python twin of examples/record_and_replay. Records an md front's
market data into a capture file, then backtests a small strategy against a simulator that
replays the file.

Step 1, record (any md front; here the simulator's random walk):
    replay_backtest.py record MD_URL ACCOUNT PASSWORD SECONDS DIR
turns capture on for its md instance (TALVO_CAPTURE=DIR, made if missing), subscribes to
everything for SECONDS, prints "capture file PATH" and what talvo.capture.market_data reads
back from it (with pandas when it is installed, from a list of dicts otherwise).

Step 2, replay the file in a second simulator and trade against it:
    talvo-front-sim --trade tcp://127.0.0.1:0 --md tcp://127.0.0.1:0 --replay PATH --speed max
    replay_backtest.py backtest TRADE_URL MD_URL ACCOUNT PASSWORD INSTRUMENT
follows INSTRUMENT's replayed snapshots and trades it (see MovingAverage and decide below):
long one lot while the last price is at or above its moving average, short one lot while
below.
Each order is a limit order at the recorded best price on the other side (the ask for a buy,
the bid for a sell), which the replaying venue fills at that price; an order still open at the
next snapshot is cancelled. Every order, cancellation and trade is printed as one line; once
the replay has been quiet for a second, the profit and loss. The replay begins when this
program subscribes. At --speed max an order meets whatever recorded prices the venue has
reached when it arrives; at a pace the strategy keeps up with (say --speed 10) it meets the
prices it was decided on.
Exits 0 when the backtest traded at least once. Needs the talvo package
(PYTHONPATH=build/python, or installed).
"""

import collections
import os
import pathlib
import re
import sys
import threading
import time

import talvo
import talvo.capture

BUY, SELL = 1, 2  # buySellType
OPEN, CLOSE = 1, 2  # openCloseType: a close opens what it cannot close
QUIET = 1.0  # seconds without data after which the replay is over


def login_field(account, password):
    return talvo.TALVOUserLoginField(lRequestID=1, accountID=account, passwd=password)


# ---- Step 1: record -----------------------------------------------------------------------

class RecordingSpi(talvo.MdSpi):
    def __init__(self):
        super().__init__()
        self.login_done = threading.Event()
        self.logged_in = False
        self.snapshots = 0

    def OnRspUserLogin(self, rsp, err):
        if err is not None:
            print(f"login refused: {err.nErrorID} {err.errorMsg}")
        self.logged_in = err is None
        self.login_done.set()

    def OnMarketData(self, md):
        self.snapshots += 1


def summary(path):
    """Per instrument: how many snapshots, the lowest and the highest last price."""
    data = talvo.capture.market_data(path)
    if isinstance(data, list):  # no pandas: one dict per snapshot
        prices = collections.defaultdict(list)
        for row in data:
            prices[row["instrumentID"]].append(row["lastPrice"])
        return {name: (len(p), min(p), max(p)) for name, p in sorted(prices.items())}
    table = data.groupby("instrumentID")["lastPrice"].agg(["count", "min", "max"])
    return {name: (int(row["count"]), row["min"], row["max"]) for name, row in table.iterrows()}


def capture_files(directory):
    """The capture files this process's first md instance wrote into directory, in the order
    they were written: "<prefix>YYYYMMDD.tcap", then "<prefix>YYYYMMDD-2.tcap", ... (a day that
    turns during the recording starts a new file, and so does a size limit,
    TALVO_CAPTURE_MAX_MB)."""
    name = re.compile(rf"talvo-md-{os.getpid()}-1-(\d{{8}})(?:-(\d+))?\.tcap")
    found = []
    for path in directory.iterdir():
        m = name.fullmatch(path.name)
        if m:
            found.append((m.group(1), int(m.group(2) or 1), path))
    return [path for _, _, path in sorted(found)]


def record(front, account, password, seconds, directory):
    directory = pathlib.Path(directory)
    directory.mkdir(mode=0o700, exist_ok=True)
    # Capture is read from the environment when the instance first connects.
    os.environ["TALVO_CAPTURE"] = str(directory)

    spi = RecordingSpi()
    api = talvo.MdApi()
    if api.Init(front, spi) != 0:
        print(f"replay_backtest: no md front at {front}", file=sys.stderr)
        api.Release()
        return 1
    api.ReqUserLogin(login_field(account, password))
    if not spi.login_done.wait(5) or not spi.logged_in:
        print("replay_backtest: login failed", file=sys.stderr)
        api.Release()
        return 1
    api.SubscribeMarketData(["*"], 2)
    print(f"recording {front} for {seconds:g} seconds into {directory}", flush=True)
    time.sleep(seconds)
    api.Release()  # closes the capture file

    files = capture_files(directory)
    print(f"recorded {spi.snapshots} snapshots")
    for path in files:
        print(f"capture file {path}")
        for name, (count, low, high) in summary(path).items():
            print(f"  {name}: {count} snapshots, last price {low:.4f} to {high:.4f}")
    if not files:
        print(f"replay_backtest: no capture file in {directory}", file=sys.stderr)
    return 0 if files and spi.snapshots else 1


# ---- Step 2: backtest ---------------------------------------------------------------------

class MovingAverage:
    """The average of the last WINDOW last prices, the newest included."""

    WINDOW = 3

    def __init__(self):
        self.prices = collections.deque(maxlen=self.WINDOW)

    def add(self, price):
        self.prices.append(price)

    def ready(self):
        return len(self.prices) == self.WINDOW

    def value(self):
        return sum(self.prices) / len(self.prices)


class Book:
    """The position and its profit and loss, in price points times lots (the contract
    multiplier is not applied). Fills that reduce the position realise against its average
    opening price."""

    def __init__(self):
        self.position = 0
        self.average = 0.0
        self.realised = 0.0

    def fill(self, side, volume, price):
        signed = volume if side == BUY else -volume
        if self.position and (self.position > 0) != (signed > 0):
            closed = min(abs(self.position), volume)
            self.realised += closed * (price - self.average) * (1 if self.position > 0 else -1)
            self.position += closed if signed > 0 else -closed
            volume -= closed
            if self.position == 0:
                self.average = 0.0
        if volume > 0:  # opens, or adds to the position
            before = abs(self.position)
            self.average = (self.average * before + price * volume) / (before + volume)
            self.position += volume if side == BUY else -volume

    def open(self, last):
        """What the open position would realise at `last` (+ 0.0: a short position at its own
        price prints 0, not -0)."""
        return self.position * (last - self.average) + 0.0


Tick = collections.namedtuple("Tick", "time last bid ask")


class WorkingOrder:
    """The one order the strategy may have open at a time."""

    def __init__(self, local_id=0, side=BUY, amount=0, price=0.0, done=True):
        self.local_id, self.side, self.amount, self.price = local_id, side, amount, price
        self.zph_order_id = 0
        self.filled = 0
        self.done = done
        self.cancel_sent = False


class Backtest:
    """What the callbacks tell the main thread, guarded by `cond`. Callbacks run on the
    libraries' threads: they print, note and wake the main thread, and leave every request to
    it."""

    def __init__(self):
        self.cond = threading.Condition()
        self.trader_up = self.md_up = self.trader_in = self.md_in = self.failed = False
        self.session_id = 0
        self.next_local_id = 1
        self.ticks = collections.deque()  # received, not yet looked at by the main thread
        self.market_time = ""  # of the newest snapshot received: the time printed with a trade
        self.order = WorkingOrder()
        self.book = Book()
        self.trades = 0

    def note(self, change):
        sys.stdout.flush()
        with self.cond:
            change()
            self.cond.notify_all()

    def wait_until(self, done, seconds=5):
        with self.cond:
            return self.cond.wait_for(lambda: done() or self.failed, seconds) and not self.failed


class TraderSide(talvo.TraderSpi):
    def __init__(self, b):
        super().__init__()
        self.b = b

    def OnFrontConnected(self):
        self.b.note(lambda: setattr(self.b, "trader_up", True))

    def OnRspUserLogin(self, rsp, err):
        if err is not None:
            print(f"trade login refused: {err.nErrorID} {err.errorMsg}")

        def change():
            self.b.failed |= err is not None
            self.b.trader_in = err is None
            self.b.session_id = rsp.sessionID
            self.b.next_local_id = rsp.initLocalOrderID
        self.b.note(change)

    def OnRspInsertOrder(self, rsp, err):
        if err is not None:
            print(f"order refused: {err.nErrorID} {err.errorMsg}")

        def change():
            order = self.b.order
            if rsp.localOrderID == order.local_id:
                order.zph_order_id = rsp.zphOrderID
                order.done |= err is not None
        self.b.note(change)

    def OnRtnMatchedInfo(self, rtn):
        def change():
            order = self.b.order
            if rtn.localOrderID != order.local_id:
                return
            self.b.book.fill(rtn.buySellType, rtn.matchedAmount, rtn.matchedPrice)
            self.b.trades += 1
            side = "buy" if rtn.buySellType == BUY else "sell"
            print(f"trade  {self.b.market_time} {side:<4} {rtn.matchedAmount} @ "
                  f"{rtn.matchedPrice:.4f}  position {self.b.book.position}")
            order.filled += rtn.matchedAmount
            order.done |= order.filled >= order.amount
        self.b.note(change)

    def OnRtnCancelOrder(self, rtn):
        def change():
            if rtn.localOrderID == self.b.order.local_id:
                self.b.order.done = True
        self.b.note(change)

    def OnRspCancelOrder(self, rsp, err):
        # Refused: the order filled or ended before the cancellation reached it.
        if err is not None:
            print(f"cancel refused: {err.nErrorID} {err.errorMsg}")

            def change():
                if rsp.localOrderID == self.b.order.local_id:
                    self.b.order.cancel_sent = False
            self.b.note(change)

    def OnRtnErrorMsg(self, err):
        print(f"trade error: {err.nErrorID} {err.errorMsg}")


class MarketSide(talvo.MdSpi):
    def __init__(self, b, instrument):
        super().__init__()
        self.b = b
        self.instrument = instrument

    def OnFrontConnected(self):
        self.b.note(lambda: setattr(self.b, "md_up", True))

    def OnRspUserLogin(self, rsp, err):
        if err is not None:
            print(f"md login refused: {err.nErrorID} {err.errorMsg}")

        def change():
            self.b.failed |= err is not None
            self.b.md_in = err is None
        self.b.note(change)

    def OnRspSubMarketData(self, rsp, err):
        if err is not None:
            print(f"not subscribed: {rsp.instrumentID} {err.nErrorID} {err.errorMsg}")

    def OnMarketData(self, md):
        if md.instrumentID != self.instrument:
            return
        tick = Tick(f"{md.UpdateTime}.{md.UpdateMillisec:03d}", md.lastPrice, md.BidPrice1,
                    md.AskPrice1)

        def change():
            self.b.market_time = tick.time
            self.b.ticks.append(tick)
        self.b.note(change)


def cancel_open_order(b, when, account, instrument):
    """The cancellation of the open order once its number is known, or None. `b` is locked."""
    order = b.order
    if order.done or not order.zph_order_id or order.cancel_sent:
        return None
    order.cancel_sent = True
    request_id = b.next_local_id
    b.next_local_id += 1
    print(f"cancel {when} order {order.local_id}: {order.amount - order.filled} of "
          f"{order.amount} open at {order.price:.4f}")
    return talvo.TALVOCancelOrderField(
        accountID=account, instrumentID=instrument, zphOrderID=order.zph_order_id,
        localOrderID=order.local_id, sessionID=b.session_id, lRequestID=request_id)


def decide(b, tick, average, account, instrument):
    """The strategy; returns the request to send, or None. `b` is locked. An order still open
    from the last snapshot missed its price: cancel it and decide again at the next snapshot.
    Otherwise aim for one lot long while the last price is at or above its moving average, one
    lot short while below, and trade the difference."""
    if not b.order.done:
        return cancel_open_order(b, tick.time, account, instrument)
    if not average.ready():
        return None
    mean = average.value()
    position = b.book.position
    target = 1 if tick.last >= mean else -1
    if target == position:
        return None
    side = BUY if target > position else SELL
    price = tick.ask if side == BUY else tick.bid
    if not price > 0:  # no recorded price on that side
        return None
    amount = abs(target - position)
    # Against a position on the other side the order closes it (and opens the rest).
    closes = position != 0 and (position > 0) != (side == BUY)
    b.order = WorkingOrder(b.next_local_id, side, amount, price, done=False)
    b.next_local_id += 1
    where = "at or above" if side == BUY else "below"
    print(f"order  {tick.time} {'buy' if side == BUY else 'sell':<4} {amount} @ {price:.4f}: "
          f"last {tick.last:.4f} {where} its average {mean:.4f}")
    return talvo.TALVOInsertOrderField(
        accountID=account, instrumentID=instrument, localOrderID=b.order.local_id,
        lRequestID=b.order.local_id, insertPrice=price, orderAmount=amount, buySellType=side,
        openCloseType=CLOSE if closes else OPEN, speculator=1, insertType=1, orderType=1)


def send(trader, request):
    if isinstance(request, talvo.TALVOInsertOrderField) and trader.ReqInsertOrder(request) != 0:
        print("order not sent")
    elif isinstance(request, talvo.TALVOCancelOrderField) and trader.ReqCancelOrder(request) != 0:
        print("cancel not sent")


def backtest(trade_front, md_front, account, password, instrument):
    b = Backtest()
    trader_spi = TraderSide(b)
    market_spi = MarketSide(b, instrument)
    trader = talvo.TraderApi(None)
    md = talvo.MdApi()

    def finish(rc):
        md.Release()
        trader.Release()
        return rc

    trader.SubscribePrivateTopic(talvo.RESUME_NEW_ONLY)
    if (trader.Init(trade_front, trader_spi) != 0 or md.Init(md_front, market_spi) != 0
            or not b.wait_until(lambda: b.trader_up and b.md_up)):
        print("replay_backtest: fronts not reachable", file=sys.stderr)
        return finish(1)
    trader.ReqUserLogin(login_field(account, password))
    md.ReqUserLogin(login_field(account, password))
    if not b.wait_until(lambda: b.trader_in and b.md_in):
        print("replay_backtest: login failed", file=sys.stderr)
        return finish(1)
    md.SubscribeMarketData([instrument], 2)

    # One snapshot at a time, until the replay has been quiet for a moment.
    average = MovingAverage()
    last = 0.0
    snapshots = 0
    while True:
        with b.cond:
            if not b.cond.wait_for(lambda: b.ticks, QUIET if snapshots else 10):
                break
            snapshots += 1
            tick = b.ticks.popleft()
            last = tick.last
            average.add(tick.last)
            request = decide(b, tick, average, account, instrument)
        sys.stdout.flush()
        send(trader, request)
    if not snapshots:
        print(f"replay_backtest: no market data of {instrument}", file=sys.stderr)
        return finish(1)

    # What is still open does not trade any more: withdraw it.
    with b.cond:
        request = cancel_open_order(b, b.market_time, account, instrument)
    send(trader, request)
    b.wait_until(lambda: b.order.done, 2)

    with b.cond:
        book = b.book
        open_pnl = book.open(last)
        print(f"P&L realised {book.realised:.4f}, open {open_pnl:.4f} (position {book.position} "
              f"at last {last:.4f}), marked to market {book.realised + open_pnl:.4f} "
              f"(price points x lots)")
        print(f"backtest: {snapshots} snapshots of {instrument}, {b.trades} trades")
        trades = b.trades
    return finish(0 if trades else 1)


USAGE = ("usage: replay_backtest.py record MD_URL ACCOUNT PASSWORD SECONDS DIR\n"
         "       replay_backtest.py backtest TRADE_URL MD_URL ACCOUNT PASSWORD INSTRUMENT")


def main(argv):
    step = argv[1] if len(argv) > 1 else ""
    if step == "record" and len(argv) == 7:
        try:
            seconds = float(argv[5])
        except ValueError:
            seconds = 0
        if seconds > 0:
            return record(argv[2], argv[3], argv[4], seconds, argv[6])
    elif step == "backtest" and len(argv) == 7:
        return backtest(*argv[2:7])
    print(USAGE, file=sys.stderr)
    return 2


if __name__ == "__main__":
    sys.exit(main(sys.argv))
