"""The trader classes against talvo-front-sim: login, orders that trade, a cancel, a query,
refusals whose texts arrive as the right str in either language."""

import pytest

import talvo
from conftest import login, order, recording_spi


def test_login_normalises_the_account_in_the_callers_record(trader, english):
    api, rec = trader
    req = talvo.TALVOUserLoginField(lRequestID=1, accountID="123", passwd="secret")
    assert api.ReqUserLogin(req) == 0
    rsp, err = rec.wait("OnRspUserLogin")[0]
    assert err is None
    assert rsp.accountID == "000000000123" and rsp.sessionID >= 1001
    assert req.accountID == "000000000123", "the library pads the request in place, as in C++"


def test_orders_trade_and_a_resting_order_is_cancelled(trader, english):
    api, rec = trader
    rsp = login(api, rec)
    first = rsp.initLocalOrderID
    assert api.ReqInsertOrder(order("123", first, 4000.0, 2, 1)) == 0
    assert api.ReqInsertOrder(order("123", first + 1, 4000.0, 2, 2)) == 0
    trades = rec.wait("OnRtnMatchedInfo", 2)
    assert sorted(t[0].buySellType for t in trades) == [1, 2]
    assert all(t[0].matchedAmount == 2 and t[0].matchedPrice == 4000.0 for t in trades)
    assert trades[0][0].instrumentID == "IF2612"

    assert api.ReqInsertOrder(order("123", first + 2, 3600.0, 1, 1)) == 0
    answers = rec.wait("OnRspInsertOrder", 3)
    resting = next(r for r, e in answers if r.localOrderID == first + 2)
    assert resting.zphOrderID > 0
    cancel = talvo.TALVOCancelOrderField(accountID="123", zphOrderID=resting.zphOrderID,
                                         instrumentID="IF2612", lRequestID=9,
                                         sessionID=rsp.sessionID)
    assert api.ReqCancelOrder(cancel) == 0
    (canceled,) = rec.wait("OnRtnCancelOrder")[0]
    assert canceled.zphOrderID == resting.zphOrderID and canceled.cancelAmount == 1

    capital = talvo.TALVOCapitalField(lRequestID=10, accountID="123", currencyID="CNY")
    assert api.ReqQryCustomerCapital(capital) == 0
    cap, err, last = rec.wait("OnRspCustomerCapital")[0]
    assert err is None and last is True and cap.currencyID == "CNY"


def test_refused_order_carries_the_error_record(trader, english):
    api, rec = trader
    rsp = login(api, rec)
    assert api.ReqInsertOrder(order("123", rsp.initLocalOrderID, 4000.1, 1, 1)) == 0
    _, err = rec.wait("OnRspInsertOrder")[0]
    assert err.nErrorID == -4 and err.errorMsg == "insertPrice is invalid price value"


@pytest.mark.parametrize("language, text", [
    (0, "交易密码有误"),
    (1, "Invalid password or the password is too simple"),
])
def test_login_refusal_text_in_each_language(sim, tmp_path, english, language, text):
    talvo.set_language(language)  # announced by Init's version check
    spi = recording_spi(talvo.TraderSpi)
    api = talvo.TraderApi(str(tmp_path / "flow"))
    try:
        assert api.Init(sim.trade, spi) == 0
        spi.recorder.wait("OnFrontConnected")
        api.ReqUserLogin(talvo.TALVOUserLoginField(lRequestID=1, accountID="123", passwd="bad"))
        _, err = spi.recorder.wait("OnRspUserLogin")[0]
        assert err.nErrorID == -103 and err.errorMsg == text
    finally:
        api.Release()


def test_front_texts_in_gbk_arrive_as_str_and_bad_bytes_are_replaced(trader, sim):
    api, rec = trader
    login(api, rec)
    sim.control("notice 2 保证金 明日保证金上调".encode("gbk"))
    (notice,) = rec.wait("OnRtnTradingNotice")[0]
    assert notice.noticeTitle == "保证金" and notice.noticeMessage == "明日保证金上调"
    sim.control(b"notice 3 bad\xff\xff title")
    (notice,) = rec.wait("OnRtnTradingNotice", 2)[1]
    assert notice.noticeTitle == "bad\ufffd\ufffd" and notice.noticeMessage == "title"


def test_extended_and_argument_free_requests_are_reachable(trader):
    api, rec = trader
    login(api, rec)
    assert api.ReqEquityComputMode() == 0
    (mode,) = rec.wait("OnRspEquityComputMode")[0]
    assert mode.computeMode == 1
    req = talvo.TALVOMatchTriggerField(accountID="123", lRequestID=5, localOrderID=77,
                                       instrumentID="IF2612", trigInstrumentID="IF2612")
    assert api.ReqMatchTrigger(req) == 0
    rsp, err = rec.wait("OnRspExtInsertOrder")[0]
    assert err is None and rsp.extOrderType == 2


def test_requests_after_release_raise(sim, tmp_path):
    api = talvo.TraderApi(None)
    api.Release()
    api.Release()  # a second Release does nothing
    with pytest.raises(RuntimeError):
        api.ReqTradingDay(talvo.TALVOTradingDayField(lRequestID=1))
    with pytest.raises(RuntimeError):
        api.Init(sim.trade, talvo.TraderSpi())


def test_init_needs_a_trader_spi(tmp_path):
    api = talvo.TraderApi(None)
    try:
        with pytest.raises(TypeError):
            api.Init("tcp://127.0.0.1:1", talvo.MdSpi())
    finally:
        api.Release()


def test_requests_take_a_dict_of_members(trader, english):
    api, rec = trader
    req = {"lRequestID": 1, "accountID": "123", "passwd": "secret"}
    assert api.ReqUserLogin(req) == 0
    rsp, err = rec.wait("OnRspUserLogin")[0]
    assert err is None and rsp.accountID == "000000000123"
    assert req["accountID"] == "123", "a dict is not written back"
    with pytest.raises(TypeError, match="nosuchmember"):
        api.ReqTradingDay({"nosuchmember": 1})
    with pytest.raises(TypeError, match="TALVOTradingDayField or a dict"):
        api.ReqTradingDay([("lRequestID", 1)])
