"""Record classes: every member of every record reachable by keyword, attribute and
to_dict(); texts as str in GBK with the width checked before anything is sent."""

import copy

import pytest

import talvo

RECORDS = [getattr(talvo, n) for n in dir(talvo) if n.startswith("TALVO") and n.endswith("Field")]


def sample(value):
    """A non-zero value of the member's kind."""
    if isinstance(value, float):
        return 2.5
    if isinstance(value, int):
        return 7
    return "A"


def test_every_record_round_trips_every_member():
    assert len(RECORDS) == 93
    for cls in RECORDS:
        zero = cls()
        assert list(zero.to_dict()) == list(cls.members), cls.__name__
        values = {name: sample(v) for name, v in zero.to_dict().items()}
        record = cls(**values)
        assert record.to_dict() == values, cls.__name__
        assert cls(**record.to_dict()) == record
        assert repr(record).startswith(cls.__name__ + "(")


def test_members_keep_their_own_storage():
    # Every member written with a distinct value reads back unchanged: a member bound to
    # the wrong offset would overwrite its neighbour.
    for cls in RECORDS:
        record = cls()
        expected = {}
        for i, (name, value) in enumerate(cls().to_dict().items()):
            if isinstance(value, float):
                expected[name] = i + 0.5
            elif isinstance(value, int):
                expected[name] = i + 1
            else:
                expected[name] = chr(ord("a") + i % 26)
            setattr(record, name, expected[name])
        assert record.to_dict() == expected, cls.__name__


@pytest.mark.parametrize("member, text", [
    ("accountID", "中文账户"),          # 8 GBK bytes in a 13-byte member
    ("instrumentID", "IF2612"),
    ("customCategory", "策略一号"),
])
def test_gbk_text_round_trip(member, text):
    record = talvo.TALVOInsertOrderField(**{member: text})
    assert getattr(record, member) == text


@pytest.mark.parametrize("member, text, why", [
    ("accountID", "1234567890123", "13 bytes in a 13-byte member (no room for NUL)"),
    ("accountID", "中文中文中文中", "7 Chinese characters are 14 GBK bytes"),
    ("instrumentID", "x" * 64, "64 bytes"),
    ("accountID", "😀", "no GBK form"),
    ("accountID", "a\0b", "embedded NUL"),
    ("orderProperty", "01", "a single char member"),
    ("buySellType", 1 << 15, "short overflow"),
    ("localOrderID", 1 << 63, "long overflow"),
])
def test_values_that_do_not_fit_raise_value_error(member, text, why):
    record = talvo.TALVOInsertOrderField(accountID="123")
    with pytest.raises(ValueError):
        setattr(record, member, text)
    with pytest.raises(ValueError):
        talvo.TALVOInsertOrderField(**{member: text})
    assert record.accountID == "123", "a refused value leaves the member as it was"


def test_longest_text_that_fits():
    record = talvo.TALVOInsertOrderField(accountID="123456789012", instrumentID="x" * 63)
    assert record.accountID == "123456789012" and record.instrumentID == "x" * 63


def test_undecodable_bytes_are_replaced_not_raised():
    record = talvo.TALVOErrorRtnField(errorMsg=b"\xff\xfe ok \xd6\xd0")
    assert record.errorMsg == "\ufffd\ufffd ok 中"


def test_wrong_names_and_types():
    with pytest.raises(TypeError):
        talvo.TALVOInsertOrderField(nosuchmember=1)
    with pytest.raises(TypeError):
        talvo.TALVOInsertOrderField(orderAmount="5")
    with pytest.raises(TypeError):
        talvo.TALVOInsertOrderField(accountID=123)
    with pytest.raises(AttributeError):
        talvo.TALVOInsertOrderField().nosuchmember = 1


def test_copies_are_equal_and_independent():
    record = talvo.TALVOInsertOrderField(accountID="123", insertPrice=4000.5, orderAmount=2)
    for twin in (copy.copy(record), copy.deepcopy(record), talvo.TALVOInsertOrderField(
            **record.to_dict())):
        assert twin == record and not twin != record and twin is not record
        twin.orderAmount = 3
        assert twin != record and record.orderAmount == 2


def test_equality_is_by_value_within_one_record_class():
    assert talvo.TALVOTradingDayField(lRequestID=1) != talvo.TALVOTradingDayRtnField(lRequestID=1)
    assert talvo.TALVOTradingDayField(lRequestID=1) != 1
    with pytest.raises(TypeError):
        hash(talvo.TALVOTradingDayField())
    with pytest.raises(TypeError):
        talvo.TALVOTradingDayField(1)


def test_repr_names_every_member_with_its_value():
    text = repr(talvo.TALVOUserLogoutField(lRequestID=5, accountID="12'3"))
    assert text == "TALVOUserLogoutField(lRequestID=5, accountID=\"12'3\", sessionID=0)"


def test_numpy_and_pandas_values_fill_members():
    np = pytest.importorskip("numpy")
    pd = pytest.importorskip("pandas")
    frame = pd.DataFrame({"qty": [3], "price": [4000.5], "side": [2]})
    record = talvo.TALVOInsertOrderField(orderAmount=frame.qty[0], insertPrice=frame.price[0],
                                         buySellType=frame.side[0], speculator=np.int8(1),
                                         minMatchAmount=np.uint32(7), profitLossPrice=np.int64(3))
    assert (record.orderAmount, record.insertPrice, record.buySellType) == (3, 4000.5, 2)
    assert (record.speculator, record.minMatchAmount, record.profitLossPrice) == (1, 7, 3.0)
    assert type(record.orderAmount) is int and type(record.insertPrice) is float
    with pytest.raises(ValueError):
        record.buySellType = np.int64(1 << 20)  # too big for a short
    with pytest.raises(TypeError):
        record.orderAmount = np.float64(2.0)  # a float is no count
    with pytest.raises(TypeError):
        record.insertPrice = "4000"


def test_records_pickle_by_member():
    import pickle
    record = talvo.TALVOInsertOrderField(accountID="中文", insertPrice=4000.5, orderAmount=2,
                                         orderProperty="1")
    for protocol in range(pickle.HIGHEST_PROTOCOL + 1):
        twin = pickle.loads(pickle.dumps(record, protocol))
        assert type(twin) is talvo.TALVOInsertOrderField and twin == record
    # The state is the members by name: a member the class lacks is refused by name.
    cls, args, state = record.__reduce__()
    state["nosuchmember"] = 1
    with pytest.raises(TypeError, match="nosuchmember"):
        cls(*args).__setstate__(state)
