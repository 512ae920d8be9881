"""talvo.aio: the callbacks of an instance as an async iterator of events."""

import asyncio

import pytest

import talvo
import talvo.aio
from conftest import order


async def until(session, name, timeout=5.0):
    while True:
        event = await session.next_event(timeout)
        if event.name == name:
            return event


def test_login_and_a_trade_as_events(sim, tmp_path):
    async def main():
        async with talvo.aio.trader_session(str(tmp_path / "flow")) as session:
            assert await session.init(sim.trade) == 0
            await until(session, "OnFrontConnected")
            session.api.ReqUserLogin(talvo.TALVOUserLoginField(lRequestID=1, accountID="123",
                                                               passwd="secret"))
            login = await until(session, "OnRspUserLogin")
            assert login.error is None and login.record.accountID == "000000000123"
            first = login.record.initLocalOrderID
            session.api.ReqInsertOrder(order("123", first, 4000.0, 1, 1))
            session.api.ReqInsertOrder(order("123", first + 1, 4000.0, 1, 2))
            trades = []
            async for event in session:
                if event.name == "OnRtnMatchedInfo":
                    trades.append(event.record)
                    if len(trades) == 2:
                        break
            assert sorted(t.buySellType for t in trades) == [1, 2]
        # Closed: what arrived before Release is still delivered, then the iteration ends.
        rest = [e async for e in session]
        assert all(e.name.startswith("On") for e in rest)

    asyncio.run(main())


def test_md_snapshots_as_events(sim):
    async def main():
        session = talvo.aio.md_session()
        assert await session.init(sim.md) == 0
        session.api.ReqUserLogin(talvo.TALVOUserLoginField(lRequestID=1, accountID="123",
                                                           passwd="secret"))
        await until(session, "OnRspUserLogin")
        session.api.SubscribeMarketData(["cu2601"], 2)
        event = await until(session, "OnMarketData")
        assert event.record.instrumentID == "cu2601" and event.error is None
        await session.close()

    asyncio.run(main())


def run(coro):
    return asyncio.run(asyncio.wait_for(coro, 30))


def test_query_returns_the_answers_up_to_the_last_and_raises_on_errors(sim, tmp_path):
    async def main():
        async with talvo.aio.trader_session(str(tmp_path / "flow")) as session:
            assert await session.init(sim.trade) == 0
            await session.wait_for("OnFrontConnected", timeout=5)
            # Refused by the library before anything is sent: not logged in.
            with pytest.raises(talvo.aio.RequestRefused, match="Not login") as refused:
                await session.query("ReqQryOrderInfo", {"accountID": "123"})
            assert refused.value.code == -31
            with pytest.raises(talvo.aio.AnswerError) as bad:
                await session.query("ReqUserLogin", {"accountID": "123", "passwd": "bad"})
            assert bad.value.error.nErrorID == -103
            (login,) = await session.query("ReqUserLogin",
                                           talvo.TALVOUserLoginField(accountID="123",
                                                                     passwd="secret"))
            first = login.initLocalOrderID
            for i in range(3):
                assert session.api.ReqInsertOrder(order("123", first + i, 3000.0 + i, 1, 1)) == 0
            answers = [await session.wait_for("OnRspInsertOrder", timeout=5) for _ in range(3)]
            assert all(a.error is None for a in answers)
            orders = await session.query(session.api.ReqQryOrderInfo,
                                         talvo.TALVOOrderField(accountID="123"))
            assert sorted(o.localOrderID for o in orders) == [first, first + 1, first + 2]
            # What the queries and waits took never reaches the stream.
            while True:
                try:
                    event = await session.next_event(0.3)
                except asyncio.TimeoutError:
                    break
                assert event.name not in ("OnRspUserLogin", "OnRspQryOrderInfo",
                                          "OnRspInsertOrder", "OnFrontConnected"), event

    run(main())


def test_wait_for_takes_a_matching_event_already_queued(sim, tmp_path):
    async def main():
        async with talvo.aio.trader_session(str(tmp_path / "flow")) as session:
            assert await session.init(sim.trade) == 0
            await asyncio.sleep(0.3)  # OnFrontConnected is queued, nobody has read it
            event = await session.wait_for("OnFrontConnected", timeout=1)
            assert event.name == "OnFrontConnected" and event.args == ()
            with pytest.raises(asyncio.TimeoutError):
                await session.wait_for("OnFrontConnected", timeout=0.2)

    run(main())


def test_a_full_bounded_queue_reports_what_it_left_out_in_place(sim, tmp_path):
    async def notices(session, count):
        for i in range(count):
            sim.control(b"notice 1 n%d message" % i)

    async def main():
        session = talvo.aio.trader_session(str(tmp_path / "flow"), maxsize=5)
        try:
            assert await session.init(sim.trade) == 0
            await session.wait_for("OnFrontConnected", timeout=5)
            await session.query("ReqUserLogin", {"accountID": "123", "passwd": "secret"})
            await notices(session, 20)
            await asyncio.sleep(1.0)  # all 20 have reached the library's callback thread
            seen = [(await session.next_event(1)).record.noticeTitle for _ in range(5)]
            assert seen == ["n0", "n1", "n2", "n3", "n4"]
            with pytest.raises(talvo.aio.QueueOverflow) as overflow:
                await session.next_event(1)
            assert overflow.value.dropped == 15
            sim.control(b"notice 1 after message")
            event = await session.next_event(5)
            assert event.record.noticeTitle == "after"
        finally:
            await session.close()

    run(main())
