"""asyncio adapter: the callbacks of one instance as an async iterator of events.

    async with talvo.aio.trader_session(flow_path) as session:
        await session.init("tcp://127.0.0.1:17001")
        async for event in session:
            if event.name == "OnFrontConnected":
                session.api.ReqUserLogin(talvo.TALVOUserLoginField(...))

Callbacks run on the library's threads; each one only hands an Event to the event loop
(call_soon_threadsafe), so it never blocks the library. Init and Release, which wait, run in
the loop's default executor.
"""

import asyncio
from dataclasses import dataclass
from typing import Any, Optional, Tuple

from talvo import _talvo


@dataclass(frozen=True)
class Event:
    """One callback: its name (e.g. "OnRtnOrder") and its arguments (record copies)."""

    name: str
    args: Tuple[Any, ...]

    @property
    def record(self) -> Any:
        """The first argument: the answer or return record (None for some answers)."""
        return self.args[0] if self.args else None

    @property
    def error(self) -> Optional[Any]:
        """The error record of an answer, or None."""
        for arg in self.args:
            if isinstance(arg, _talvo.TALVOErrorRtnField):
                return arg
        return None

    @property
    def is_last(self) -> bool:
        """The last-record flag of a query answer (True for callbacks without one)."""
        return self.args[-1] if self.args and isinstance(self.args[-1], bool) else True


_CLOSED = object()


def _queueing_spi(base):
    """A subclass of base whose every callback forwards an Event to session._deliver."""

    def forward(name):
        def callback(self, *args):
            self._session._deliver(Event(name, args))

        callback.__name__ = name
        return callback

    names = [n for n in dir(base) if n.startswith("On")]
    namespace = {n: forward(n) for n in names}

    def __init__(self, session):
        base.__init__(self)
        self._session = session

    namespace["__init__"] = __init__
    return type("Queueing" + base.__name__, (base,), namespace)


class Session:
    """One library instance whose callbacks arrive as Events through `async for`."""

    def __init__(self, api, spi_base, loop=None):
        self.api = api
        self._loop = loop or asyncio.get_running_loop()
        self._queue: asyncio.Queue = asyncio.Queue()
        self.spi = _queueing_spi(spi_base)(self)
        self._closed = False

    def _deliver(self, item) -> None:
        # Library thread: hand the event to the loop; a loop that has ended drops it.
        try:
            self._loop.call_soon_threadsafe(self._queue.put_nowait, item)
        except RuntimeError:
            pass

    async def init(self, front_address: str) -> int:
        """Init in the executor (it waits for the front); the library's int result."""
        return await self._loop.run_in_executor(None, self.api.Init, front_address, self.spi)

    async def close(self) -> None:
        """Releases the instance (in the executor) and ends the iteration."""
        if self._closed:
            return
        self._closed = True
        await self._loop.run_in_executor(None, self.api.Release)
        self._queue.put_nowait(_CLOSED)

    async def next_event(self, timeout: Optional[float] = None) -> Event:
        """The next event; asyncio.TimeoutError after timeout seconds; StopAsyncIteration
        once the session is closed."""
        item = await asyncio.wait_for(self._queue.get(), timeout)
        if item is _CLOSED:
            self._queue.put_nowait(_CLOSED)  # every later reader stops too
            raise StopAsyncIteration
        return item

    def __aiter__(self):
        return self

    async def __anext__(self) -> Event:
        return await self.next_event()

    async def __aenter__(self):
        return self

    async def __aexit__(self, *exc):
        await self.close()


def trader_session(flow_path: Optional[str] = None) -> Session:
    """A Session over a new TraderApi (call from a running event loop)."""
    return Session(_talvo.TraderApi(flow_path), _talvo.TraderSpi)


def md_session() -> Session:
    """A Session over a new MdApi (call from a running event loop)."""
    return Session(_talvo.MdApi(), _talvo.MdSpi)
