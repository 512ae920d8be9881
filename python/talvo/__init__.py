"""Python binding of the talvo trader and market-data libraries.

TraderApi/TraderSpi and MdApi/MdSpi mirror the C++ classes: subclass the Spi, override the
callbacks you want (they run on the library's threads, under the GIL for the call only),
hand it to Init and end the instance with Release(). Every API record is a class of the same
name with attribute access, keyword construction and to_dict(); text members are str
(GBK on the wire). Requests take a record or a dict of its members, return the library's int
result and release the GIL while they run. talvo.aio turns callbacks into an async iterator
of events. Codes have names (talvo.BuySell.BUY, talvo.OrderStatus.FILLED, ...) and
error_text(code) gives a result code's text. talvo.capture reads the files capture writes
(TALVO_CAPTURE=<dir>).
"""

import atexit
import sys

from talvo import _build_info

__version__ = _build_info.version


def _load_extension():
    # A module built for another Python is not found under its tagged file name, which
    # Python reports as a circular import; say what happened instead.
    try:
        from talvo import _talvo
    except ImportError as error:
        running = "%d.%d" % sys.version_info[:2]
        if running != _build_info.python:
            raise ImportError(
                "talvo's extension was built for Python %s, not this Python %s: build or "
                "install talvo with this interpreter (%s)"
                % (_build_info.python, running, sys.executable)) from error
        raise
    return _talvo


_talvo = _load_extension()
from talvo._talvo import *  # noqa: E402,F401,F403  (the classes and functions of the module)
from talvo.constants import *  # noqa: E402,F401,F403  (BuySell, OpenClose, OrderStatus, ...)
from talvo import capture  # noqa: E402,F401  (talvo.capture.read, talvo.capture.market_data)

# Instances still alive when the interpreter exits are released before Python shuts down,
# so the library's threads never call into a finalising interpreter.
atexit.register(_talvo._release_all)
