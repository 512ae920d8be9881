"""Named codes go where the records take numbers and come back equal to them; error_text
gives the libraries' own text for a result code."""

import enum

import pytest

import talvo
from conftest import login


def test_named_orders_trade_and_their_returns_compare_to_the_names(trader, english):
    api, rec = trader
    first = login(api, rec).initLocalOrderID
    for local_id, side in ((first, talvo.BuySell.BUY), (first + 1, talvo.BuySell.SELL)):
        req = talvo.TALVOInsertOrderField(
            accountID="123", localOrderID=local_id, instrumentID="IF2612", insertPrice=4000.0,
            orderAmount=2, buySellType=side, openCloseType=talvo.OpenClose.OPEN, speculator=1,
            insertType=1, orderType=1, lRequestID=local_id)
        assert req.buySellType == side
        assert api.ReqInsertOrder(req) == 0
    trades = rec.wait("OnRtnMatchedInfo", 2)
    assert sorted(t[0].buySellType for t in trades) == [talvo.BuySell.BUY, talvo.BuySell.SELL]
    with rec.cond:
        assert rec.cond.wait_for(lambda: any(
            r[0].orderStatus == talvo.OrderStatus.FILLED for r in rec.named("OnRtnOrder")), 5)


def test_the_names_are_int_enums_of_the_fronts_values():
    for cls in (talvo.BuySell, talvo.OpenClose, talvo.OrderStatus, talvo.Language):
        assert issubclass(cls, enum.IntEnum)
    assert (talvo.BuySell.BUY, talvo.BuySell.SELL) == (1, 2)
    assert talvo.OrderStatus(4) is talvo.OrderStatus.CANCELLED


def test_set_language_takes_a_language(english):
    talvo.set_language(talvo.Language.CHINESE)
    assert talvo.get_language() == talvo.Language.CHINESE


@pytest.mark.parametrize("code, lang, text", [
    (-31, "en", "Not login"),
    (-31, "zh", "未登录"),
    (-31, talvo.Language.CHINESE, "未登录"),
    (-31, talvo.Language.ENGLISH, "Not login"),
    (-3, "en", "%s contains invalid charactor"),  # a format, as the libraries fill it in
    (0, "en", None),
    (-100000, "zh", None),
])
def test_error_text(code, lang, text):
    assert talvo.error_text(code, lang=lang) == text


def test_error_text_defaults_to_english_and_refuses_other_languages():
    assert talvo.error_text(-1) == "Unknown error"
    with pytest.raises(ValueError):
        talvo.error_text(-1, "fr")


def test_a_refused_requests_code_and_its_error_record_share_the_catalogue_text(trader, english):
    api, rec = trader  # connected, not logged in
    code = api.ReqQryOrderInfo(talvo.TALVOOrderField(lRequestID=3, accountID="123"))
    assert code < 0
    answer = rec.wait("OnRspQryOrderInfo")[0]
    err = answer[1]
    assert err.nErrorID == code and err.errorMsg == talvo.error_text(code)
