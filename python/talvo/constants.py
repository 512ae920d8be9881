"""Named values of the record members that hold a code.

Each class is an enum.IntEnum, so a member goes wherever the record takes the number
(``TALVOInsertOrderField(buySellType=BuySell.BUY)``) and compares equal to the number a
callback's record carries (``rtn.orderStatus == OrderStatus.FILLED``). The libraries send
these codes unchanged and leave their meaning to the front; the values here are the ones
the front (and talvo-front-sim) reads and reports.
"""

import enum


class BuySell(enum.IntEnum):
    """buySellType."""

    BUY = 1
    SELL = 2


class OpenClose(enum.IntEnum):
    """openCloseType: the front opens a position on OPEN and closes one on any other value."""

    OPEN = 1
    CLOSE = 2


class OrderStatus(enum.IntEnum):
    """orderStatus of order answers and returns."""

    ACCEPTED = 1  # working, nothing filled yet
    PARTLY_FILLED = 2  # working, part filled
    FILLED = 3  # finished: all filled
    CANCELLED = 4  # finished: the rest cancelled (see cancelAmount)


class Language(enum.IntEnum):
    """The message language of set_language and error_text."""

    CHINESE = 0
    ENGLISH = 1


__all__ = ["BuySell", "OpenClose", "OrderStatus", "Language"]
