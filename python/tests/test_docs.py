"""What help() and the IDE see: callback signatures with their record types, member docs with
type and byte limit, and an Spi whose callback takes the wrong parameters refused by Init."""

import inspect

import pytest

import talvo


def test_callbacks_show_their_parameters_and_types():
    assert str(inspect.signature(talvo.TraderSpi.OnRtnOrder)) == "(rtn, /)"
    assert str(inspect.signature(talvo.TraderSpi.OnFrontConnected)) == "()"
    doc = talvo.TraderSpi.OnRspUserLogin.__doc__
    assert doc.startswith("OnRspUserLogin(self, rsp: TALVOUserLoginInfoRtnField | None, "
                          "err: TALVOErrorRtnField | None) -> None")
    assert "nReason: int" in talvo.TraderSpi.OnFrontDisconnected.__doc__
    assert "(self, data: TALVODepthMarketDataField | None)" in talvo.MdSpi.OnMarketData.__doc__


@pytest.mark.parametrize("member, doc", [
    ("accountID", "str, at most 12 bytes in GBK"),
    ("localOrderID", "int, 64-bit signed"),
    ("buySellType", "int, 16-bit signed"),
    ("insertPrice", "float"),
    ("insertType", "int, 32-bit signed. 0 is sent as 1"),  # with the header's comment
    ("orderProperty", "str, one single-byte character"),
])
def test_members_document_their_type_and_limit(member, doc):
    assert getattr(talvo.TALVOInsertOrderField, member).__doc__.startswith(doc)


class TooFew(talvo.TraderSpi):
    def OnRtnOrder(self):
        pass


class TooMany(talvo.MdSpi):
    def OnRspUserLogin(self, rsp, err, extra):
        pass


class Flexible(talvo.TraderSpi):
    def OnRtnOrder(self, *args):
        pass

    def OnRspUserLogin(self, rsp, err=None, later=None):
        pass

    OnFrontConnected = staticmethod(lambda: None)


@pytest.mark.parametrize("api_class, spi_class, message", [
    (talvo.TraderApi, TooFew, "TooFew.OnRtnOrder must take 1 parameter besides self (rtn)"),
    (talvo.MdApi, TooMany, "TooMany.OnRspUserLogin must take 2 parameters besides self"),
])
def test_init_refuses_a_callback_with_the_wrong_parameters(api_class, spi_class, message):
    api = api_class()
    try:
        with pytest.raises(TypeError, match=message.replace("(", r"\(").replace(")", r"\)")):
            api.Init("tcp://127.0.0.1:9", spi_class())
    finally:
        api.Release()


def test_callbacks_that_can_take_the_arguments_pass(sim):
    api = talvo.TraderApi()
    try:
        assert api.Init(sim.trade, Flexible()) == 0
    finally:
        api.Release()


def stub_classes():
    import ast
    import pathlib
    package = pathlib.Path(talvo.__file__).parent
    assert (package / "py.typed").exists()
    tree = ast.parse((package / "_talvo.pyi").read_text())
    return {node.name: node for node in tree.body if isinstance(node, ast.ClassDef)}


def test_the_stubs_describe_every_record_member_in_order():
    import ast
    classes = stub_classes()
    records = [n for n in dir(talvo._talvo) if n.startswith("TALVO") and n.endswith("Field")]
    assert len(records) == 93
    for name in records:
        annotated = [n.target.id for n in classes[name].body
                     if isinstance(n, ast.AnnAssign) and n.target.id != "members"]
        assert tuple(annotated) == getattr(talvo, name).members, name


def test_the_stubs_carry_every_method_and_callback_with_its_parameters():
    import ast
    classes = stub_classes()
    for cls in (talvo.TraderApi, talvo.MdApi, talvo.TraderSpi, talvo.MdSpi):
        stub = {f.name: f for f in classes[cls.__name__].body if isinstance(f, ast.FunctionDef)}
        for name in (n for n in dir(cls) if not n.startswith("_")):
            assert name in stub, "%s.%s" % (cls.__name__, name)
            if name.startswith("On"):
                wanted = len(inspect.signature(getattr(cls, name)).parameters)
                assert len(stub[name].args.args) == wanted + 1, name  # and self
    order = {f.name: f for f in classes["TraderApi"].body if isinstance(f, ast.FunctionDef)}
    assert ast.unparse(order["ReqInsertOrder"].args.args[1].annotation) == \
        "TALVOInsertOrderField | Mapping[str, Any]"
