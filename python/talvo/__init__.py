"""Python binding of the talvo trader and market-data libraries.

TraderApi/TraderSpi and MdApi/MdSpi mirror the C++ classes: subclass the Spi, override the
callbacks you want (they run on the library's threads, under the GIL for the call only),
hand it to Init and end the instance with Release(). Every API record is a class of the same
name with attribute access, keyword construction and to_dict(); text members are str
(GBK on the wire). Requests return the library's int result and release the GIL while they
run. talvo.aio turns callbacks into an async iterator of events. Codes have names
(talvo.BuySell.BUY, talvo.OrderStatus.FILLED, ...) and error_text(code) gives a result code's
text.
"""

import atexit

from talvo import _talvo
from talvo._talvo import *  # noqa: F401,F403  (the classes and functions of the module)
from talvo.constants import *  # noqa: F401,F403  (BuySell, OpenClose, OrderStatus, Language)

# Instances still alive when the interpreter exits are released before Python shuts down,
# so the library's threads never call into a finalising interpreter.
atexit.register(_talvo._release_all)
