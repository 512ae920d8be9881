"""Threads and the GIL: callbacks on the library's thread, errors raised in them reported
and survived, Release while callbacks run, and the GIL left free while the library waits."""

import contextlib
import faulthandler
import sys
import threading
import time

import pytest

import talvo
from conftest import Sim, login, order, recording_spi


@pytest.fixture(autouse=True)
def no_hang():
    # A deadlock fails the run with every thread's stack instead of hanging it.
    faulthandler.dump_traceback_later(60, exit=True)
    yield
    faulthandler.cancel_dump_traceback_later()


@contextlib.contextmanager
def unraisable_reports():
    # Set inside the test body: pytest puts its own hook in place around each test phase.
    seen = []
    previous, sys.unraisablehook = sys.unraisablehook, seen.append
    try:
        yield seen
    finally:
        sys.unraisablehook = previous


class ThreadNoting(talvo.TraderSpi):
    def __init__(self):
        super().__init__()
        self.threads = []
        self.connected = threading.Event()

    def OnFrontConnected(self):
        self.threads.append(threading.get_ident())
        self.connected.set()


def test_callbacks_run_on_the_library_thread(sim):
    spi = ThreadNoting()
    api = talvo.TraderApi(None)
    try:
        assert api.Init(sim.trade, spi) == 0
        assert spi.connected.wait(5)
        assert spi.threads[0] != threading.get_ident()
    finally:
        api.Release()


def test_an_exception_in_a_callback_is_reported_and_later_callbacks_still_come(sim, tmp_path):
    class Raising(talvo.TraderSpi):
        def __init__(self):
            super().__init__()
            self.logins = []
            self.done = threading.Event()

        def OnFrontConnected(self):
            raise ValueError("boom in a callback")

        def OnRspUserLogin(self, rsp, err):
            self.logins.append((rsp.accountID, err))
            self.done.set()

    spi = Raising()
    api = talvo.TraderApi(str(tmp_path / "flow"))
    with unraisable_reports() as unraisable:
        assert api.Init(sim.trade, spi) == 0
        deadline = time.monotonic() + 5
        while not unraisable and time.monotonic() < deadline:
            time.sleep(0.01)
        assert unraisable, "the error reached sys.unraisablehook"
        report = unraisable[0]
        assert report.exc_type is ValueError and "boom" in str(report.exc_value)
        assert "OnFrontConnected" in str(report.object)
        api.ReqUserLogin(talvo.TALVOUserLoginField(lRequestID=1, accountID="123",
                                                   passwd="secret"))
        assert spi.done.wait(5)
        assert spi.logins == [("000000000123", None)]
        api.Release()


def test_release_while_callbacks_run(sim, tmp_path):
    class Busy(talvo.TraderSpi):
        def __init__(self):
            super().__init__()
            self.calls = 0
            self.busy = threading.Event()
            self.login = None
            self.logged_in = threading.Event()

        def OnRspUserLogin(self, rsp, err):
            self.login = rsp
            self.logged_in.set()

        def OnRtnOrder(self, rtn):
            self.calls += 1
            self.busy.set()
            end = time.monotonic() + 0.02
            while time.monotonic() < end:  # Python work that holds the GIL
                pass

    spi = Busy()
    api = talvo.TraderApi(str(tmp_path / "flow"))
    assert api.Init(sim.trade, spi) == 0
    api.ReqUserLogin(talvo.TALVOUserLoginField(lRequestID=1, accountID="123", passwd="secret"))
    assert spi.logged_in.wait(5)
    first = spi.login.initLocalOrderID
    for i in range(200):  # resting orders: each brings an answer and an order return
        api.ReqInsertOrder(order("123", first + i, 3000.0 + i * 0.2, 1, 1))
    assert spi.busy.wait(5)

    started = time.monotonic()
    api.Release()  # the main thread holds the GIL when it calls; Release gives it up
    assert time.monotonic() - started < 10
    assert 0 < spi.calls < 200, "Release ended the instance with returns still queued"
    calls = spi.calls
    time.sleep(0.2)
    assert spi.calls == calls, "no callback once Release has returned"


def test_release_from_the_instances_own_callback_is_refused(sim):
    class ReleasingSpi(talvo.TraderSpi):
        def __init__(self, api):
            super().__init__()
            self.api = api
            self.error = None
            self.done = threading.Event()

        def OnFrontConnected(self):
            try:
                self.api.Release()
            except RuntimeError as e:
                self.error = e
            self.done.set()

    api = talvo.TraderApi(None)
    spi = ReleasingSpi(api)
    try:
        assert api.Init(sim.trade, spi) == 0
        assert spi.done.wait(5)
        assert "own callback" in str(spi.error)
        assert api.ReqTradingDay(talvo.TALVOTradingDayField(lRequestID=3)) == 0
    finally:
        api.Release()


def test_dropping_the_last_reference_inside_a_callback(sim):
    class Dropping(talvo.TraderSpi):
        def __init__(self, holder):
            super().__init__()
            self.holder = holder
            self.done = threading.Event()

        def OnFrontConnected(self):
            self.holder.clear()  # the instance's last reference goes on its own thread
            self.done.set()

    holder = {}
    spi = Dropping(holder)
    holder["api"] = talvo.TraderApi(None)
    assert holder["api"].Init(sim.trade, spi) == 0
    assert spi.done.wait(5)
    time.sleep(0.3)  # the instance ends on a thread of its own; the process goes on
    assert not holder


def test_init_leaves_the_gil_free_while_it_waits(tmp_path):
    sim = Sim(tmp_path, ["--check", "none"])  # the version check is never answered
    try:
        ticks = []
        stop = threading.Event()

        def tick():
            while not stop.is_set():
                ticks.append(1)
                time.sleep(0.01)

        ticker = threading.Thread(target=tick)
        ticker.start()
        api = talvo.TraderApi(None)
        started = time.monotonic()
        assert api.Init(sim.trade, talvo.TraderSpi()) == -1
        waited = time.monotonic() - started
        stop.set()
        ticker.join()
        api.Release()
        assert waited > 4
        assert len(ticks) > 100, "another Python thread ran while Init waited"
    finally:
        sim.stop()


def test_join_returns_once_another_thread_releases(trader):
    api, rec = trader
    joined = threading.Event()

    def join():
        api.Join()
        joined.set()

    joiner = threading.Thread(target=join)
    joiner.start()
    assert not joined.wait(0.2), "Join waits while the instance lives"
    api.Release()
    joiner.join(5)
    assert joined.is_set()
