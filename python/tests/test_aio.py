"""talvo.aio: the callbacks of an instance as an async iterator of events."""

import asyncio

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
