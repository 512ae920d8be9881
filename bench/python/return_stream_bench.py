#!/usr/bin/env python3
"""Returns per second through a Python callback that only counts: the Python twin of
bench/return_stream_bench.cpp (BM_OrderReturnStream). A loopback front written here answers
the version check, then writes bursts of order returns (25) as fast as loopback takes them;
a burst ends when its last OnRtnOrder has reached Python. It covers what the C++ benchmark
covers plus the binding: taking the GIL, copying the record into a Python object, the call.
The same run then reads the same bursts as events of talvo.aio (`async for` over a session),
so both figures come from one run on one machine state.

Usage: PYTHONPATH=build/python /usr/bin/python3 bench/python/return_stream_bench.py [burst] [bursts]
"""

import asyncio
import os
import socket
import sys
import tempfile
import threading
import time

import talvo
import talvo.aio

VERSION_ANSWER = b"1002|FRONT_TRADE|TalvoSimFrontKey|0|0|0|0|15|15.4|985\r\n"


def order_return(topic):
    # The fields of the C++ benchmark's return, in wire order, then the topic number.
    fields = ["25", "11", "123456", "1", "1001", "", "123456", "IF2612", "CFFEX", "1", "0", "0",
              "0", "0", "4012.4", "000000000123", "", "0", "5", "accepted", "0", "0", "", "0",
              "0", "0", "", "0", "0", str(topic)]
    return ("|".join(fields) + "\r\n").encode()


class Front:
    """One-connection trade front: answers 1002, discards everything else it reads."""

    def __init__(self):
        self.listener = socket.create_server(("127.0.0.1", 0))
        self.url = "tcp://127.0.0.1:%d" % self.listener.getsockname()[1]
        self.conn = None
        self.ready = threading.Event()
        threading.Thread(target=self._serve, daemon=True).start()

    def _serve(self):
        self.conn, _ = self.listener.accept()
        self.conn.setsockopt(socket.IPPROTO_TCP, socket.TCP_NODELAY, 1)
        pending = b""
        while True:
            data = self.conn.recv(65536)
            if not data:
                return
            pending += data
            if not self.ready.is_set() and b"\r\n" in pending and pending.startswith(b"1002"):
                self.conn.sendall(VERSION_ANSWER)
                self.ready.set()
            pending = pending[-4096:]

    def send(self, data):
        self.conn.sendall(data)


class CountingSpi(talvo.TraderSpi):
    def __init__(self):
        super().__init__()
        self.connected = threading.Event()
        self.done = threading.Event()
        self.count = 0
        self.target = -1

    def OnFrontConnected(self):
        self.connected.set()

    def OnRtnOrder(self, rtn):
        self.count += 1
        if self.count == self.target:
            self.done.set()
            self.last = rtn


def report(name, burst, bursts, rates):
    rates = sorted(rates[1:])  # the first burst warms up and is not counted
    median = rates[len(rates) // 2]
    print(f"BM_OrderReturnStream/{name} burst={burst} bursts={bursts}: "
          f"median {median / 1000:.1f}k returns/s (min {rates[0] / 1000:.1f}k, "
          f"max {rates[-1] / 1000:.1f}k) on {os.cpu_count()} cores")


def callbacks(burst, bursts, flow):
    front = Front()
    spi = CountingSpi()
    api = talvo.TraderApi(flow)
    if api.Init(front.url, spi) != 0 or not spi.connected.wait(5):
        raise RuntimeError("no connection")
    data = b"".join(order_return(i + 1) for i in range(burst))
    rates = []
    try:
        for _ in range(bursts + 1):
            spi.count, spi.target = 0, burst
            spi.done.clear()
            started = time.perf_counter()
            front.send(data)
            if not spi.done.wait(30):
                raise RuntimeError(f"returns lost: {spi.count} of {burst}")
            rates.append(burst / (time.perf_counter() - started))
    finally:
        api.Release()
    if (spi.last.zphOrderID, spi.last.instrumentID, spi.last.statusMsg) != (
            123456, "IF2612", "accepted"):
        raise RuntimeError(f"returns decoded wrongly: {spi.last}")
    return rates


async def events(burst, bursts, flow):
    front = Front()
    data = b"".join(order_return(i + 1) for i in range(burst))
    rates = []
    async with talvo.aio.trader_session(flow) as session:
        if await session.init(front.url) != 0:
            raise RuntimeError("no connection")
        await session.wait_for("OnFrontConnected", timeout=5)
        for _ in range(bursts + 1):
            count = 0
            started = time.perf_counter()
            front.send(data)
            async for event in session:
                if event.name == "OnRtnOrder":
                    count += 1
                    if count == burst:
                        break
            rates.append(burst / (time.perf_counter() - started))
        if event.record.statusMsg != "accepted":
            raise RuntimeError(f"returns decoded wrongly: {event.record}")
    return rates


def main(argv):
    burst = int(argv[1]) if len(argv) > 1 else 10000
    bursts = int(argv[2]) if len(argv) > 2 else 20
    try:
        with tempfile.TemporaryDirectory(prefix="talvo_pybench_flow_") as flow:
            report("python", burst, bursts, callbacks(burst, bursts, flow + "/cb"))
            report("python_aio", burst, bursts,
                   asyncio.run(events(burst, bursts, flow + "/aio")))
    except RuntimeError as e:
        print(f"return_stream_bench.py: {e}", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
