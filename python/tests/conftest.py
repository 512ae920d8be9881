"""Fixtures of the talvo Python tests: a talvo-front-sim per test on free loopback ports
(TALVO_FRONT_SIM names the program; the build's ctest entry sets it) and a callback recorder
that waits for what the library calls back."""

import os
import re
import subprocess
import threading
import time

import pytest

import talvo

SIM = os.environ.get("TALVO_FRONT_SIM", "build/sim/talvo-front-sim")
ACCOUNTS = "account 123 secret\naccount 456 maker1\n"


class Sim:
    """A running talvo-front-sim with both fronts; `control` writes a command to its stdin."""

    def __init__(self, workdir, extra=()):
        conf = workdir / "accounts.conf"
        conf.write_text(ACCOUNTS)
        conf.chmod(0o600)
        self.process = subprocess.Popen(
            [SIM, "--trade", "tcp://127.0.0.1:0", "--md", "tcp://127.0.0.1:0",
             "--config", str(conf), "--control", *extra],
            stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=subprocess.STDOUT)
        self.trade = self.md = None
        deadline = time.monotonic() + 10
        while (self.trade is None or self.md is None) and time.monotonic() < deadline:
            line = self.process.stdout.readline().decode(errors="replace")
            if not line:
                break
            m = re.search(r"listening (trade|md) (tcp://\S+)", line)
            if m:
                setattr(self, m.group(1), m.group(2))
        if self.trade is None or self.md is None:
            self.stop()
            raise RuntimeError("talvo-front-sim did not start")

    def control(self, command: bytes) -> None:
        self.process.stdin.write(command + b"\n")
        self.process.stdin.flush()

    def stop(self):
        if self.process.poll() is None:
            self.process.terminate()
            try:
                self.process.wait(5)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait()


@pytest.fixture
def sim(tmp_path):
    s = Sim(tmp_path)
    yield s
    s.stop()


@pytest.fixture
def english():
    """Messages in English (the libraries' default), restored after the test."""
    talvo.set_language(1)
    yield
    talvo.set_language(1)


class Recorder:
    """Keeps every callback as (name, args) and lets the test wait for some of them."""

    def __init__(self):
        self.events = []
        self.cond = threading.Condition()

    def add(self, name, args):
        with self.cond:
            self.events.append((name, args))
            self.cond.notify_all()

    def named(self, name):
        with self.cond:
            return [args for n, args in self.events if n == name]

    def wait(self, name, count=1, timeout=5.0):
        """The first `count` argument tuples of callback `name`; fails after timeout."""
        with self.cond:
            ok = self.cond.wait_for(
                lambda: len([1 for n, _ in self.events if n == name]) >= count, timeout)
            found = [args for n, args in self.events if n == name]
        assert ok, f"{name} x{count} not seen within {timeout}s; got {[n for n, _ in self.events]}"
        return found[:count]


def recording_spi(base):
    """An instance of a subclass of base (TraderSpi or MdSpi) that records every callback."""

    def forward(name):
        def callback(self, *args):
            self.recorder.add(name, args)
        return callback

    cls = type("Recording" + base.__name__, (base,),
               {n: forward(n) for n in dir(base) if n.startswith("On")})
    spi = cls()
    spi.recorder = Recorder()
    return spi


@pytest.fixture
def trader(sim, tmp_path):
    """A TraderApi connected to the simulator, its recording spi, released afterwards."""
    spi = recording_spi(talvo.TraderSpi)
    api = talvo.TraderApi(str(tmp_path / "flow"))
    assert api.Init(sim.trade, spi) == 0
    spi.recorder.wait("OnFrontConnected")
    yield api, spi.recorder
    api.Release()


def login(api, recorder, account="123", password="secret"):
    """Logs in and returns the login answer (fails the test on a refusal)."""
    assert api.ReqUserLogin(talvo.TALVOUserLoginField(lRequestID=1, accountID=account,
                                                       passwd=password)) == 0
    rsp, err = recorder.wait("OnRspUserLogin")[0]
    assert err is None, err
    return rsp


def order(account, local_id, price, amount, side, instrument="IF2612"):
    return talvo.TALVOInsertOrderField(
        accountID=account, localOrderID=local_id, instrumentID=instrument, insertPrice=price,
        orderAmount=amount, buySellType=side, openCloseType=1, speculator=1, insertType=1,
        orderType=1, lRequestID=local_id)
