"""Nothing the package does can hang a program: requests on an instance whose Init failed (or
never ran) end, Release ends while other threads keep asking, and Ctrl-C ends Join."""

import os
import signal
import subprocess
import sys
import textwrap
import threading
import time

import pytest

import talvo

NOBODY_LISTENS = "tcp://127.0.0.1:9"  # the discard port: nothing answers on loopback


@pytest.fixture(autouse=True)
def no_hang():
    import faulthandler
    faulthandler.dump_traceback_later(60, exit=True)
    yield
    faulthandler.cancel_dump_traceback_later()


def flood(api, count):
    """Sends `count` order queries; the results (ints) and refusals (exception texts)."""
    results = []
    for i in range(count):
        try:
            results.append(api.ReqQryOrderInfo(talvo.TALVOOrderField(lRequestID=i)))
        except RuntimeError as e:
            results.append(str(e))
    return results


@pytest.mark.parametrize("front", [None, NOBODY_LISTENS], ids=["no Init", "failed Init"])
def test_many_requests_without_a_front_end_with_errors_and_release_is_quick(front):
    api = talvo.TraderApi()
    if front is not None:
        assert api.Init(front, talvo.TraderSpi()) != 0
    # More than the callback queue holds: none of them may wait for room.
    results = flood(api, 20000)
    assert len(results) == 20000
    assert all(r != 0 for r in results), "a request without a front reported success"
    started = time.monotonic()
    api.Release()
    assert time.monotonic() - started < 1.0


def test_release_ends_while_other_threads_keep_requesting():
    api = talvo.TraderApi()
    api.Init(NOBODY_LISTENS, talvo.TraderSpi())
    refusals = []

    def requester():
        try:
            while True:
                api.ReqQryOrderInfo(talvo.TALVOOrderField())
        except RuntimeError as e:
            refusals.append(str(e))

    threads = [threading.Thread(target=requester) for _ in range(4)]
    for t in threads:
        t.start()
    time.sleep(0.2)
    started = time.monotonic()
    api.Release()
    elapsed = time.monotonic() - started
    for t in threads:
        t.join(5)
    assert elapsed < 1.0
    assert refusals == ["the instance has been released"] * 4


CHILD = textwrap.dedent("""
    import sys, talvo
    api = talvo.TraderApi()
    print("joining", flush=True)
    try:
        api.Join()
    except KeyboardInterrupt:
        sys.exit(42)
""")


def test_ctrl_c_ends_join():
    child = subprocess.Popen([sys.executable, "-c", CHILD], stdout=subprocess.PIPE,
                             env=dict(os.environ))
    try:
        assert child.stdout.readline() == b"joining\n"
        time.sleep(0.2)  # well inside Join
        sent = time.monotonic()
        child.send_signal(signal.SIGINT)
        code = child.wait(5)
        elapsed = time.monotonic() - sent
    finally:
        if child.poll() is None:
            child.kill()
            child.wait()
    assert code == 42
    assert elapsed < 0.5
