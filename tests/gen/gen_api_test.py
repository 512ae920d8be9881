"""cmake/gen_api.py: which methods of an API header become generated requests and callbacks,
which stay for the binding to spell out, and the declarations it refuses to guess at."""

import os
import sys
import tempfile
import unittest

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
sys.path.insert(0, os.path.join(ROOT, "cmake"))
import gen_api  # noqa: E402

API = """
class TALVO_EXPORT Api {
  public:
    virtual ~Api() {}
    virtual int Init(char* frontAddress, Spi* spi) = 0;
    virtual int ReqA(TALVOAField* req) = 0;
    virtual int ReqNoRecord() = 0;
    virtual int ReqTwo(TALVOAField* req, int flag) = 0;
    static Api* Create();
};
class TALVO_EXPORT ApiEx : public Api {
  public:
    int ReqA(TALVOAField* req) override;
    virtual int ReqB(TALVOBField* req);
};
"""


def write(tmp, name, text):
    with open(os.path.join(tmp, name), "w") as f:
        f.write(text)


class Lists(unittest.TestCase):
    def test_regular_requests_are_listed_once_and_the_rest_named(self):
        with tempfile.TemporaryDirectory() as tmp:
            write(tmp, "Api.h", API)
            requests, others = gen_api.requests_and_others(tmp, [("Api.h", "Api"),
                                                                 ("Api.h", "ApiEx")])
        self.assertEqual(requests, [("ReqA", "TALVOAField"), ("ReqB", "TALVOBField")])
        self.assertEqual(others, ["Init", "ReqNoRecord", "ReqTwo", "Create"])

    def test_callbacks_with_their_parameters(self):
        spi = ("class TALVO_EXPORT Spi {\n  public:\n    virtual void OnA() {}\n"
               "    virtual void OnB(TALVOBField* rsp, TALVOErrorRtnField* err,\n"
               "                     bool bIsLast) {\n        (void)rsp, (void)err;\n    }\n};\n")
        with tempfile.TemporaryDirectory() as tmp:
            write(tmp, "Spi.h", spi)
            self.assertEqual(gen_api.callbacks(tmp, "Spi.h", "Spi"), [
                ("OnA", "", ""),
                ("OnB", "TALVOBField* rsp, TALVOErrorRtnField* err, bool bIsLast",
                 "rsp, err, bIsLast")])

    def test_refusals(self):
        cases = [
            ("a parameter Python cannot get",
             "class Spi {\n    virtual void OnText(const char* text) {}\n};\n",
             "cannot pass: const char* text"),
            ("not a callback", "class Spi {\n    virtual int Count() { return 0; }\n};\n",
             "is not a callback"),
            ("a declaration it cannot read",
             "class Spi {\n    virtual void OnX(void (*fn)(int)) {}\n};\n",
             "cannot read the declaration"),
        ]
        with tempfile.TemporaryDirectory() as tmp:
            for why, text, message in cases:
                with self.subTest(why):
                    write(tmp, "Spi.h", text)
                    with self.assertRaises(gen_api.ParseError) as caught:
                        gen_api.callbacks(tmp, "Spi.h", "Spi")
                    self.assertIn(message, str(caught.exception))


if __name__ == "__main__":
    unittest.main()
