#!/usr/bin/env python3
"""md_demo.py: the Python twin of examples/md_demo. Connects to an md front, logs in,
subscribes to the given instruments or exchanges ("*" for everything) and prints every
snapshot on one line until the given number of seconds has passed, then releases the instance.

Usage: md_demo.py [tcp://127.0.0.1:17002] [account] [password] [seconds] [IF2612,DCE,...]
Needs the talvo package (PYTHONPATH=build/python, or installed).
"""

import sys
import threading
import time

import talvo


class PrintingSpi(talvo.MdSpi):
    def __init__(self):
        super().__init__()
        self.logged_in = threading.Event()

    def OnFrontConnected(self):
        print("connected")

    def OnFrontDisconnected(self, reason):
        print(f"disconnected: {reason}")

    def OnRspUserLogin(self, rsp, err):
        if err is not None:
            print(f"login refused: {err.nErrorID} {err.errorMsg}")
        else:
            print(f"logged in: {rsp.accountID}")
            self.logged_in.set()

    def OnRspSubMarketData(self, rsp, err):
        if err is not None:
            print(f"not subscribed: {rsp.instrumentID} {err.nErrorID} {err.errorMsg}")
        else:
            print(f"subscribed: {rsp.instrumentID} {rsp.exchangeID}")

    def OnRtnErrorMsg(self, err):
        print(f"error: {err.nErrorID} {err.errorMsg}")

    def OnMarketData(self, md):
        print(f"{md.exchangeID} {md.instrumentID} {md.UpdateTime}.{md.UpdateMillisec:03d} "
              f"last={md.lastPrice:.4f} bid={md.BidPrice1:.4f}/{md.BidVolume1} "
              f"ask={md.AskPrice1:.4f}/{md.AskVolume1} vol={md.Volume} oi={md.openInterest}",
              flush=True)


def main(argv):
    address = argv[1] if len(argv) > 1 else "tcp://127.0.0.1:17002"
    account = argv[2] if len(argv) > 2 else "123"
    password = argv[3] if len(argv) > 3 else "secret"
    seconds = float(argv[4]) if len(argv) > 4 else 5
    wanted = argv[5] if len(argv) > 5 else "*"

    spi = PrintingSpi()
    api = talvo.MdApi()
    if api.Init(address, spi) != 0:
        print(f"md_demo: no md front at {address}", file=sys.stderr)
        api.Release()
        return 1
    login = talvo.TALVOUserLoginField(lRequestID=1, accountID=account, passwd=password)
    if api.ReqUserLogin(login) != 0:
        print("md_demo: login not sent", file=sys.stderr)
    spi.logged_in.wait(3)

    # The front sends only what was subscribed.
    if api.SubscribeMarketData(wanted.split(","), 2) != 0:
        print("md_demo: subscription not sent", file=sys.stderr)
    time.sleep(seconds)
    api.Release()
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
