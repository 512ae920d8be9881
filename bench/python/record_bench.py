#!/usr/bin/env python3
"""Cost of the record classes from Python: keyword construction of an order with 11 members
(as a strategy fills one), to_dict() of it (all 17 members) and of an 11-member answer, a
dict handed to a request in place of a record (the conversion only), and a pickle round trip.
Prints the best of several timeit repeats, in microseconds per operation.

Usage: PYTHONPATH=build/python /usr/bin/python3 bench/python/record_bench.py [loops]
"""

import pickle
import sys
import timeit

import talvo

ORDER = dict(accountID="123", localOrderID=11, instrumentID="IF2612", insertPrice=4000.0,
             orderAmount=2, buySellType=talvo.BuySell.BUY, openCloseType=talvo.OpenClose.OPEN,
             speculator=1, insertType=1, orderType=1, lRequestID=11)


def best_us(statement, loops, **names):
    times = timeit.repeat(statement, globals=dict(names, talvo=talvo, pickle=pickle),
                          number=loops, repeat=7)
    return min(times) / loops * 1e6


def main():
    loops = int(sys.argv[1]) if len(sys.argv) > 1 else 100000
    order = talvo.TALVOInsertOrderField(**ORDER)
    answer = talvo.TALVOTransferSerialRspField(accountID="123", bankID="B1", tradeAmount=5.0)
    rows = [
        ("build TALVOInsertOrderField, 11 keywords",
         best_us("F(accountID='123', localOrderID=11, instrumentID='IF2612', insertPrice=4000.0,"
                 " orderAmount=2, buySellType=1, openCloseType=1, speculator=1, insertType=1,"
                 " orderType=1, lRequestID=11)", loops, F=talvo.TALVOInsertOrderField)),
        ("build it from a dict, **ORDER", best_us("F(**ORDER)", loops,
                                                  F=talvo.TALVOInsertOrderField, ORDER=ORDER)),
        ("to_dict() of it (17 members)", best_us("r.to_dict()", loops, r=order)),
        ("to_dict() of an 11-member answer", best_us("r.to_dict()", loops, r=answer)),
        ("pickle round trip of the order",
         best_us("pickle.loads(pickle.dumps(r))", loops // 4, r=order)),
    ]
    for name, us in rows:
        print("%-42s %7.3f us" % (name, us))


if __name__ == "__main__":
    main()
