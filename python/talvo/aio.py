"""asyncio adapter: the callbacks of one instance as events on the event loop.

    async with talvo.aio.trader_session(flow_path) as session:
        await session.init("tcp://127.0.0.1:17001")
        await session.wait_for("OnFrontConnected")
        login = await session.query("ReqUserLogin", {"accountID": "123", "passwd": "..."})
        positions = await session.query("ReqQryPosition", {"accountID": "123"})
        async for event in session:
            if event.name == "OnRtnOrder":
                ...

Callbacks run on the library's thread; each only appends an Event to a queue, and the loop is
woken once per batch of events rather than once per event. On the loop the events go, in the
order they came, to the first taker of:
  1. a pending query() whose request ID the answer carries (lRequestID or the error record's
     requestID): query() returns the answer records up to the one flagged bIsLast, or raises
     AnswerError for an error answer;
  2. a pending wait_for() whose name (and predicate) matches;
  3. the stream read with `async for` / next_event().

Bounded queue: Session(..., maxsize=N) holds at most N events that no one has taken yet. An
event that arrives while N are waiting is left out and counted; the stream then raises
QueueOverflow (with the count) at the place of the first event left out, after every event
queued before it, and reading goes on with the events queued after the overflow ended.
Nothing is dropped silently. With maxsize 0 (the default) the queue has no bound.

Init and Release, which wait, run in the loop's default executor.
"""

import asyncio
import collections
import itertools
import operator
import threading
from typing import Any, Callable, List, Optional, Tuple, Union

from talvo import _talvo

_new_tuple = tuple.__new__


class Event(tuple):
    """One callback: its name (e.g. "OnRtnOrder") and its arguments (record copies)."""

    __slots__ = ()

    def __new__(cls, name: str, args: Tuple[Any, ...]):
        return _new_tuple(cls, (name, args))

    name = property(operator.itemgetter(0), doc="The callback's name.")
    args = property(operator.itemgetter(1), doc="The callback's arguments.")

    @property
    def record(self) -> Any:
        """The first argument: the answer or return record (None for some answers)."""
        args = self[1]
        return args[0] if args else None

    @property
    def error(self) -> Optional[Any]:
        """The error record of an answer, or None."""
        for arg in self[1]:
            if isinstance(arg, _talvo.TALVOErrorRtnField):
                return arg
        return None

    @property
    def is_last(self) -> bool:
        """The last-record flag of a query answer (True for callbacks without one)."""
        args = self[1]
        return args[-1] if args and isinstance(args[-1], bool) else True

    def __repr__(self) -> str:
        return "Event(%r, %r)" % self


class QueueOverflow(Exception):
    """Events were left out because maxsize events were waiting unread; `dropped` counts them."""

    def __init__(self, dropped: int):
        super().__init__("%d events were left out: the session's queue was full" % dropped)
        self.dropped = dropped


class AnswerError(Exception):
    """The error answer of a query; `error` is its TALVOErrorRtnField."""

    def __init__(self, error: Any):
        super().__init__("%d: %s" % (error.nErrorID, error.errorMsg))
        self.error = error


class RequestRefused(Exception):
    """A request the library refused at once; `code` is its result."""

    def __init__(self, request: str, code: int):
        text = _talvo.error_text(code) or "refused"
        super().__init__("%s returned %d: %s" % (request, code, text))
        self.code = code


class _Overflow:
    """Stands in the queue where events began to be left out; counts them."""

    __slots__ = ("dropped",)

    def __init__(self):
        self.dropped = 0


def _queueing_spi(base, session):
    """A subclass of base whose every callback queues an Event for `session` (the class is
    made for the session, so the callbacks reach its queue without looking it up)."""
    pending = session._pending
    append = pending.append
    maxsize = session._maxsize
    loop = session._loop

    def wake():
        if not session._scheduled:
            session._scheduled = True
            try:
                loop.call_soon_threadsafe(session._drain)
            except RuntimeError:
                pass  # the loop has ended: nobody is left to read

    def forward(name):
        if maxsize:
            def callback(self, *args):
                if len(pending) + len(session._ready) >= maxsize:
                    with session._overflow_lock:
                        mark = session._overflow
                        if mark is None:
                            mark = session._overflow = _Overflow()
                            append(mark)  # one place beyond maxsize, for the report
                        mark.dropped += 1
                else:
                    append(_new_tuple(Event, (name, args)))
                if not session._scheduled:
                    wake()
        else:
            def callback(self, *args):
                append(_new_tuple(Event, (name, args)))
                if not session._scheduled:
                    wake()

        callback.__name__ = name
        return callback

    names = [n for n in dir(base) if n.startswith("On")]
    return type("Queueing" + base.__name__, (base,), {n: forward(n) for n in names})


def _request_id(event: Event) -> Optional[int]:
    for arg in event[1]:
        rid = getattr(arg, "lRequestID", None)
        if rid is None:
            rid = getattr(arg, "requestID", None)
        if rid is not None:
            return rid
    return None


class _Query:
    __slots__ = ("future", "records")

    def __init__(self, future):
        self.future = future
        self.records: List[Any] = []


class Session:
    """One library instance whose callbacks arrive as Events on the running loop."""

    def __init__(self, api, spi_base, loop=None, *, maxsize: int = 0):
        self.api = api
        self._loop = loop or asyncio.get_running_loop()
        self._maxsize = maxsize
        self._pending: collections.deque = collections.deque()  # library thread -> loop
        self._scheduled = False
        self._overflow: Optional[_Overflow] = None  # the mark events are counted on now
        self._overflow_lock = threading.Lock()
        self._ready: collections.deque = collections.deque()  # the stream, on the loop
        self._reader: Optional[asyncio.Future] = None
        self._queries = {}
        self._waiters: List[Tuple[str, Optional[Callable], asyncio.Future]] = []
        self._ids = itertools.count(1_000_000_000)
        self._closed = False
        self.spi = _queueing_spi(spi_base, self)()

    # --- the loop side ------------------------------------------------------------------

    def _drain(self) -> None:
        # Cleared before the batch is looked at: an event queued after this point schedules
        # another drain, one queued before it is in this batch.
        self._scheduled = False
        if self._queries or self._waiters:
            pending = self._pending
            while pending:
                event = pending.popleft()
                if not self._taken(event):
                    self._ready.append(event)
        # else the stream reads the events where they are (see __anext__).
        self._wake_reader()

    def _wake_reader(self) -> None:
        reader = self._reader
        if reader is not None and not reader.done() and (self._ready or self._pending or
                                                         self._closed):
            reader.set_result(None)

    def _taken(self, event: Event) -> bool:
        if type(event) is _Overflow:
            return False  # reported by the stream
        if self._queries:
            query = self._queries.get(_request_id(event))
            if query is not None:
                self._answer(query, event)
                return True
        for i, (name, predicate, future) in enumerate(self._waiters):
            if name == event[0] and (predicate is None or predicate(event)):
                del self._waiters[i]
                if not future.done():
                    future.set_result(event)
                return True
        return False

    def _answer(self, query: _Query, event: Event) -> None:
        if query.future.cancelled():  # the answer to a refusal already raised
            if event.is_last or event.error is not None:
                del self._queries[_request_id(event)]
            return
        error = event.error
        if error is not None and error.nErrorID != 0:
            if not query.future.done():
                query.future.set_exception(AnswerError(error))
            return
        if event.record is not None:
            query.records.append(event.record)
        if event.is_last and not query.future.done():
            query.future.set_result(query.records)

    # --- the caller's side -------------------------------------------------------------

    async def init(self, front_address: str) -> int:
        """Init in the executor (it waits for the front); the library's int result."""
        return await self._loop.run_in_executor(None, self.api.Init, front_address, self.spi)

    async def close(self) -> None:
        """Releases the instance (in the executor) and ends the iteration once the events
        that came before are read."""
        if self._closed:
            return
        await self._loop.run_in_executor(None, self.api.Release)
        self._closed = True
        self._drain()

    def _take(self) -> Optional[Event]:
        # Events a query or wait_for could still claim go through _drain first; the others are
        # read straight from the queue. _ready holds what _drain sorted, older than _pending.
        if self._ready:
            return self._checked(self._ready.popleft())
        if self._pending and not (self._queries or self._waiters):
            return self._checked(self._pending.popleft())
        return None

    def _checked(self, event):
        if type(event) is Event:
            return event
        with self._overflow_lock:  # the overflow mark: later events start a new one
            if self._overflow is event:
                self._overflow = None
            dropped = event.dropped
        raise QueueOverflow(dropped)

    async def next_event(self, timeout: Optional[float] = None) -> Event:
        """The next event of the stream; asyncio.TimeoutError after timeout seconds;
        QueueOverflow where events were left out; StopAsyncIteration once the session is
        closed and its events are read."""
        event = self._take()
        if event is not None:
            return event
        if timeout is None:
            return await self._next_slow()
        return await asyncio.wait_for(self._next_slow(), timeout)

    async def _next_slow(self) -> Event:
        while True:
            event = self._take()
            if event is not None:
                return event
            if self._closed and not self._pending:
                raise StopAsyncIteration
            if self._pending:
                self._drain()  # claimed by a query or wait_for, or moved to _ready
                continue
            if self._reader is not None and not self._reader.done():
                raise RuntimeError("another task is reading this session's events")
            self._reader = self._loop.create_future()
            try:
                await self._reader
            finally:
                self._reader = None

    def __aiter__(self):
        return self

    async def __anext__(self) -> Event:
        ready = self._ready
        if ready:
            event = ready.popleft()
        else:
            pending = self._pending
            if not pending or self._queries or self._waiters:
                return await self._next_slow()
            event = pending.popleft()
        return event if type(event) is Event else self._checked(event)

    async def wait_for(self, name: str, predicate: Optional[Callable[[Event], bool]] = None,
                       timeout: Optional[float] = None) -> Event:
        """The next event called `name` (for which predicate(event) holds), taken before the
        stream sees it; one already in the stream is taken from there. asyncio.TimeoutError
        after timeout seconds."""
        for event in self._ready:
            if event[0] == name and (predicate is None or predicate(event)):
                self._ready.remove(event)
                return event
        future = self._loop.create_future()
        entry = (name, predicate, future)
        self._waiters.append(entry)
        self._drain()  # what is queued already may be the one
        try:
            return await asyncio.wait_for(future, timeout)
        finally:
            if entry in self._waiters:
                self._waiters.remove(entry)

    async def query(self, request: Union[str, Callable], req: Any,
                    timeout: Optional[float] = 10.0) -> List[Any]:
        """Sends a request and returns its answer records, up to the one flagged as the last
        (one record for a request answered once). The answers are matched by request ID: a
        record's or dict's lRequestID of 0 is replaced by one of the session's own. Raises
        RequestRefused when the library refuses the request, AnswerError for an error answer,
        asyncio.TimeoutError after timeout seconds."""
        method = getattr(self.api, request) if isinstance(request, str) else request
        if isinstance(req, dict):
            req = dict(req)
            if not req.get("lRequestID"):
                req["lRequestID"] = next(self._ids)
            rid = req["lRequestID"]
        else:
            if not req.lRequestID:
                req.lRequestID = next(self._ids)
            rid = req.lRequestID
        if rid in self._queries and not self._queries[rid].future.cancelled():
            raise ValueError("request ID %d already awaits its answer" % rid)
        query = _Query(self._loop.create_future())
        self._queries[rid] = query
        refused = False
        try:
            code = method(req)
            if code != 0:
                refused = True
                raise RequestRefused(getattr(method, "__name__", str(request)), code)
            return await asyncio.wait_for(query.future, timeout)
        finally:
            if refused:
                # The library answers a refusal with an error answer of its own too: it is
                # taken off the stream when it comes, the refusal having been raised here.
                query.future.cancel()
            else:
                del self._queries[rid]

    async def __aenter__(self):
        return self

    async def __aexit__(self, *exc):
        await self.close()


def trader_session(flow_path: Optional[str] = None, *, maxsize: int = 0) -> Session:
    """A Session over a new TraderApi (call from a running event loop)."""
    return Session(_talvo.TraderApi(flow_path), _talvo.TraderSpi, maxsize=maxsize)


def md_session(*, maxsize: int = 0) -> Session:
    """A Session over a new MdApi (call from a running event loop)."""
    return Session(_talvo.MdApi(), _talvo.MdSpi, maxsize=maxsize)
