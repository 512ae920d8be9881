"""The market-data classes against talvo-front-sim: login, subscriptions, snapshots, and
both libraries in one process (a quote request placed by the trader reaches the md side)."""

import pytest

import talvo
from conftest import login, recording_spi


@pytest.fixture
def md(sim):
    spi = recording_spi(talvo.MdSpi)
    api = talvo.MdApi()
    assert api.Init(sim.md, spi) == 0
    assert api.ReqUserLogin(talvo.TALVOUserLoginField(lRequestID=1, accountID="123",
                                                      passwd="secret")) == 0
    _, err = spi.recorder.wait("OnRspUserLogin")[0]
    assert err is None
    yield api, spi.recorder
    api.Release()


def test_snapshots_of_a_subscribed_instrument(md):
    api, rec = md
    assert api.SubscribeMarketData(["IF2612"], 2) == 0
    rsp, err = rec.wait("OnRspSubMarketData")[0]
    assert err is None and rsp.instrumentID == "IF2612" and rsp.exchangeID == "CFFEX"
    snapshots = [s for (s,) in rec.wait("OnMarketData", 2, timeout=5)]
    assert {s.instrumentID for s in snapshots} == {"IF2612"}
    assert all(s.exchangeID == "CFFEX" and s.lastPrice > 0 for s in snapshots)
    assert isinstance(snapshots[0], talvo.TALVODepthMarketDataField)

    assert api.UnSubscribeMarketData(["IF2612"], 3) == 0
    rsp, err = rec.wait("OnRspUnSubMarketData")[0]
    assert rsp.instrumentID == "IF2612"


def test_an_entry_too_long_refuses_the_whole_call_before_sending(md):
    api, rec = md
    with pytest.raises(ValueError):
        api.SubscribeMarketData(["IF2612", "x" * 64], 2)
    with pytest.raises(ValueError):
        api.SubscribeMarketData(["😀"], 2)
    with pytest.raises(TypeError):
        api.SubscribeMarketData("IF2612", 2)
    assert api.ReqTradingDay(talvo.TALVOTradingDayField(lRequestID=4)) == 0
    rec.wait("OnRspTradingDay")
    assert rec.named("OnRspSubMarketData") == [], "nothing of the refused calls was sent"


def test_both_libraries_in_one_process(md, trader):
    md_api, md_rec = md
    trader_api, trader_rec = trader
    assert md_api.SubscribeForQuoteRsp(["IF2612"], 5) == 0
    md_rec.wait("OnRspSubForQuoteRsp")
    login(trader_api, trader_rec)
    assert trader_api.ReqForQuote(talvo.TALVOForQuoteField(lRequestID=6, accountID="123",
                                                           instrumentID="IF2612")) == 0
    (notice,) = md_rec.wait("OnRtnForQuoteRsp")[0]
    assert notice.instrumentID == "IF2612" and notice.quoteID != ""


def test_md_requests_take_a_dict_of_members(md):
    api, rec = md
    assert api.ReqTradingDay({"lRequestID": 5}) == 0
    (day, *_) = rec.wait("OnRspTradingDay")[0]
    assert day.lRequestID == 5


def test_both_libraries_report_one_version():
    text, major, minor = talvo.MdApi.GetVersion()
    assert (text, major, minor) == talvo.TraderApi.GetVersion()
    assert text.startswith("v1.") and (major, minor) == (15, 4)
