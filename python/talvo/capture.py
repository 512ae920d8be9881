"""Reading capture files: the lines an instance of either library exchanged with its front,
as it recorded them when capture was on (TALVO_CAPTURE=<dir>; docs/capture-format.md).

``read(path)`` iterates the records as Record objects; ``market_data(path)`` gives every
market-data snapshot of a file, as a pandas DataFrame when pandas imports, else as a list of
dicts. Reading and decoding are the C++ reader's (talvo/TALVOCapture.h) and the libraries'
own decoding, so Python sees exactly what a C++ program reading the same file sees.

A file cut short (its writer died in the middle of a record) reads up to its last whole
record; what follows it is counted, not dropped silently: Reader.unread_bytes after the
last record, a CaptureCutShort warning from market_data. A file that cannot be read raises
OSError; one that is not a capture, or of a version this reader does not know, raises
ValueError naming the reason.
"""

import array
import enum
import os
import warnings
from typing import TYPE_CHECKING, Any, Dict, Iterator, List, Union

from talvo import _talvo

if TYPE_CHECKING:
    import pandas

StrOrBytesPath = Union[str, bytes, "os.PathLike[str]", "os.PathLike[bytes]"]


class CaptureCutShort(UserWarning):
    """market_data read a file up to a record cut short (or damaged, or still being
    written): the bytes after its last whole record were not read."""


def _unread(path, end):
    # The file as it is now: one still being written may have grown since (a vanished one
    # counts as read whole, there is nothing left to read).
    try:
        return max(os.stat(path).st_size - end, 0)
    except OSError:
        return 0


class Kind(enum.IntEnum):
    """What a record holds."""

    LINE = 0  # a line, without its "\\r\\n"
    LOST = 1  # no data: `lost` lines did not fit into the capture at this place
    DATAGRAM = 2  # a UDP datagram the md library accepted, its bytes as received


class Direction(enum.IntEnum):
    IN = 0  # from the front
    OUT = 1  # to the front


class Library(enum.IntEnum):
    TRADER = 0
    MD = 1


def _named(enum_class):
    # Value -> member, so a record costs no enum lookup; a value this module does not know
    # (a newer writer) stays a plain int.
    members = list(enum_class)
    table = [None] * (max(members) + 1)
    for member in members:
        table[member] = member
    return lambda value: table[value] if value < len(table) else value


_kind = _named(Kind)
_direction = _named(Direction)
_library = _named(Library)


class Record:
    """One captured record.

    monotonic_ns, wall_ns: CLOCK_MONOTONIC and CLOCK_REALTIME (ns since the epoch) when the
    library saw it; kind, direction, library; instance (the instance's number in its
    process) and connection (raised by each new connection of the instance); code, the
    line's message code (-1 for a datagram or a line without one); data, the line's or
    datagram's bytes; lost, the count of lines a LOST record stands for.
    """

    __slots__ = ("monotonic_ns", "wall_ns", "kind", "direction", "library", "instance",
                 "connection", "code", "data", "lost")

    def __init__(self, monotonic_ns, wall_ns, kind, direction, library, instance, connection,
                 code, data, lost):
        self.monotonic_ns = monotonic_ns
        self.wall_ns = wall_ns
        self.kind = _kind(kind)
        self.direction = _direction(direction)
        self.library = _library(library)
        self.instance = instance
        self.connection = connection
        self.code = code
        self.data = data
        self.lost = lost

    @property
    def text(self) -> Union[str, None]:
        """A line's text (GBK on the wire, undecodable bytes replaced); None for others."""
        return self.data.decode("gbk", "replace") if self.kind == Kind.LINE else None

    def snapshots(self) -> List["_talvo.TALVODepthMarketDataField"]:
        """The TALVODepthMarketDataField snapshots the record carries (md: a received 1015
        line, a snapshot datagram or the lines of a unicast datagram); [] for others."""
        return _talvo._capture_snapshots(self.kind, self.direction, self.library, self.data)

    def order_return(self) -> Union["_talvo.TALVOOrderRtnField", None]:
        """The TALVOOrderRtnField of a received order return line; None for others."""
        return _talvo._capture_order_return(self.kind, self.direction, self.library, self.data)

    def trade_return(self) -> Union["_talvo.TALVOMatchRtnField", None]:
        """The TALVOMatchRtnField of a received trade return line; None for others."""
        return _talvo._capture_trade_return(self.kind, self.direction, self.library, self.data)

    def __repr__(self) -> str:
        shown = self.data if len(self.data) <= 60 else self.data[:57] + b"..."
        return ("Record(monotonic_ns=%d, wall_ns=%d, kind=%s, direction=%s, library=%s, "
                "instance=%d, connection=%d, code=%d, data=%r, lost=%d)"
                % (self.monotonic_ns, self.wall_ns, getattr(self.kind, "name", self.kind),
                   getattr(self.direction, "name", self.direction),
                   getattr(self.library, "name", self.library), self.instance,
                   self.connection, self.code, shown, self.lost))


class Reader:
    """The records of one capture file in file order; read(path) makes one. The file is
    open until the last record is read or close() (or the end of a with block)."""

    def __init__(self, path: StrOrBytesPath) -> None:
        self._path = os.fsencode(path)
        self._file = _talvo._CaptureFile(self._path)
        # After the last record: the bytes past the last whole record (0: read whole).
        self.unread_bytes: Union[int, None] = None

    def __iter__(self) -> Iterator[Record]:
        return self

    def __next__(self) -> Record:
        try:
            return Record(*next(self._file))
        except StopIteration:
            if self.unread_bytes is None:
                self.unread_bytes = _unread(self._path, self._file.offset)
            raise

    @property
    def offset(self) -> int:
        """Where the records read so far end, in bytes from the file's start."""
        return self._file.offset

    def close(self) -> None:
        self._file.close()

    def __enter__(self) -> "Reader":
        return self

    def __exit__(self, *exc: Any) -> None:
        self.close()


def read(path: StrOrBytesPath) -> Reader:
    """Iterates the records of capture file `path` (str, bytes or os.PathLike) as Record
    objects. Opens the file at once: OSError or ValueError here, not at the first record."""
    return Reader(path)


def market_data(path: StrOrBytesPath,
                as_list: bool = False) -> Union["pandas.DataFrame", List[Dict[str, Any]]]:
    """Every snapshot of capture file `path`, one row each in file order: the capture's
    wall_ns, monotonic_ns and connection, then every member of TALVODepthMarketDataField
    under its name. A pandas DataFrame when pandas imports and as_list is false; else a
    list of dicts. Warns CaptureCutShort when the file ends in a record cut short."""
    name = os.fsencode(path)
    rows, columns, end = _talvo._capture_market_data_columns(name)
    unread = _unread(name, end)
    if unread:
        warnings.warn(CaptureCutShort("%s: %d bytes after the last whole record (at %d) not read"
                                      % (os.fsdecode(name), unread, end)), stacklevel=2)
    if not as_list:
        try:
            import pandas
        except ImportError:
            pandas = None
        if pandas is not None:
            import numpy
            return pandas.DataFrame(
                {name: numpy.frombuffer(values, dtype=typecode) if typecode else values
                 for name, typecode, values in columns}, index=pandas.RangeIndex(rows))
    names = [name for name, _, _ in columns]
    values = [array.array(typecode, values).tolist() if typecode else values
              for _, typecode, values in columns]
    return [dict(zip(names, row)) for row in zip(*values)]


__all__ = ["Kind", "Direction", "Library", "Record", "Reader", "CaptureCutShort", "read",
           "market_data"]
