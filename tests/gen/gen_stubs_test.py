"""cmake/gen_stubs.py: record stubs from the member table, callback and request signatures
from the API lists, and a method of no regular shape without a written signature refused."""

import ast
import os
import sys
import tempfile
import unittest

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
sys.path.insert(0, os.path.join(ROOT, "cmake"))
import gen_api  # noqa: E402
import gen_records  # noqa: E402
import gen_stubs  # noqa: E402

API = """
class TALVO_EXPORT TALVOMdApi {
  public:
    virtual void Release() = 0;
    virtual int ReqUserLogin(TALVOUserLoginField* req) = 0;
    virtual int %s(char* text) = 0;
};
class TALVO_EXPORT TALVOMdSpi {
  public:
    virtual void OnRspUserLogin(TALVOUserLoginInfoRtnField* rsp, TALVOErrorRtnField* err) {}
    virtual void OnFrontDisconnected(int nReason) {}
};
"""


def md_stub(tmp, method):
    with open(os.path.join(tmp, "Md.h"), "w") as f:
        f.write(API % method)
    return gen_stubs.library_stub(tmp, "MD", [("Md.h", "TALVOMdApi")], ("Md.h", "TALVOMdSpi"))


class Stubs(unittest.TestCase):
    def test_requests_and_callbacks_get_typed_signatures(self):
        with tempfile.TemporaryDirectory() as tmp:
            text = md_stub(tmp, "SubscribeMarketData")
        ast.parse(text)
        self.assertIn("def ReqUserLogin(self, req: TALVOUserLoginField | Mapping[str, Any]) "
                      "-> int: ...", text)
        self.assertIn("def OnRspUserLogin(self, rsp: TALVOUserLoginInfoRtnField | None, "
                      "err: TALVOErrorRtnField | None) -> None: ...", text)
        self.assertIn("def OnFrontDisconnected(self, nReason: int) -> None: ...", text)
        self.assertIn("def SubscribeMarketData(self, instrument_ids: Sequence[str]", text)

    def test_a_method_without_a_written_signature_stops_the_build(self):
        with tempfile.TemporaryDirectory() as tmp:
            with self.assertRaisesRegex(gen_api.ParseError, "MdApi: NewThing has no stub"):
                md_stub(tmp, "NewThing")

    def test_record_stub_types_and_documents_each_member(self):
        record = gen_records.Record("TALVOAField", "One record.")
        record.members = [gen_records.Member("id", "long", "Long", 8, "the number"),
                          gen_records.Member("code", "char[13]", "Text", 13, ""),
                          gen_records.Member("price", "double", "Double", 8, "")]
        text = gen_stubs.record_stub(record)
        ast.parse(text)
        self.assertIn('    id: int\n    """int, 64-bit signed. the number"""', text)
        self.assertIn('    code: str\n    """str, at most 12 bytes in GBK"""', text)
        self.assertIn("def __init__(self, *, id: SupportsIndex = ..., code: str | bytes = ..., "
                      "price: SupportsFloat | SupportsIndex = ...) -> None: ...", text)


if __name__ == "__main__":
    unittest.main()
