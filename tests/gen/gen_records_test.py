"""cmake/gen_records.py: the member table it writes from the records header, the headers it
refuses, and the compile-time check that catches a table that does not match the records.

    gen_records_test.py   (TALVO_CXX names the C++ compiler for the compile checks)
"""

import os
import subprocess
import sys
import tempfile
import textwrap
import unittest

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
sys.path.insert(0, os.path.join(ROOT, "cmake"))
import gen_records  # noqa: E402

HEADER = os.path.join(ROOT, "include", "talvo", "TALVOApiStruct.h")


def run_generator(header, out_dir):
    return subprocess.run([sys.executable, os.path.join(ROOT, "cmake", "gen_records.py"),
                           header, out_dir], capture_output=True, text=True)


class RealHeader(unittest.TestCase):
    def test_members_kinds_widths_and_comments_in_order(self):
        records = {r.name: r for r in gen_records.parse(HEADER)}
        self.assertEqual(len(records), 93)
        login = records["TALVOUserLoginField"]
        self.assertEqual(login.doc, "Login request of one customer account.")
        self.assertEqual(
            [(m.name, m.kind, m.width, m.comment) for m in login.members],
            [("lRequestID", "Long", 8, ""),
             ("accountID", "Text", 13, "left-padded with '0' to 12 characters in place"),
             ("passwd", "Text", 41, ""),
             ("companyID", "Short", 2, "")])
        order = records["TALVOInsertOrderField"]
        self.assertEqual(order.members[10].name, "orderProperty")
        self.assertEqual(order.members[10].kind, "Char")
        # A note on its own line between members belongs to none of them.
        depth = records["TALVODepthMarketDataField"]
        self.assertEqual(next(m for m in depth.members if m.name == "BidPrice2").comment, "")

    def test_comments_become_c_strings(self):
        self.assertEqual(gen_records.c_string('a "b" \\ c? 中'),
                         '"a \\"b\\" \\\\ c\\? \\344\\270\\255"')


class RefusedHeaders(unittest.TestCase):
    CASES = [
        ("unknown type", "struct R {\n    unsigned int x;\n};\n", 2, "'unsigned int'"),
        ("long long", "struct R {\n    long long x;\n};\n", 2, "'long long'"),
        ("nested struct", "struct R {\n    struct In {\n        int a;\n    } in;\n};\n", 2,
         "not a member declaration"),
        ("two declarators", "struct R {\n    int a, b;\n};\n", 2, "not a member declaration"),
        ("number array", "struct R {\n    long v[4];\n};\n", 2, "not a char text"),
        ("text of width 1", "struct R {\n    char c[1];\n};\n", 2, "no room"),
        ("twice the member", "struct R {\n    int a;\n    int a;\n};\n", 3, "appears twice"),
        ("twice the record", "struct R {\n    int a;\n};\nstruct R {\n    int a;\n};\n", 4,
         "declared twice"),
        ("empty record", "struct R {\n};\n", 2, "no members"),
        ("not closed", "struct R {\n    int a;\n", 3, "not closed"),
        ("typedef", "typedef int T;\n", 1, "not understood"),
        ("macro", "#define N 13\n", 1, "not understood"),
        ("one-line struct", "struct R { int a; };\n", 1, "not understood"),
        ("bit field", "struct R {\n    int a : 3;\n};\n", 2, "not a member declaration"),
    ]

    def test_each_refusal_names_the_line(self):
        with tempfile.TemporaryDirectory() as tmp:
            for why, text, line, message in self.CASES:
                with self.subTest(why):
                    header = os.path.join(tmp, "TALVOApiStruct.h")
                    with open(header, "w") as f:
                        f.write(text)
                    result = run_generator(header, tmp)
                    self.assertNotEqual(result.returncode, 0)
                    self.assertIn("TALVOApiStruct.h:%d:" % line, result.stderr)
                    self.assertIn(message, result.stderr)


@unittest.skipUnless(os.environ.get("TALVO_CXX"), "TALVO_CXX names no compiler")
class CompileCheck(unittest.TestCase):
    """The generated check, compiled against the real header, refuses a table that was
    generated from a header differing from it."""

    def compile_check(self, edit):
        with open(HEADER) as f:
            text = f.read()
        with tempfile.TemporaryDirectory() as tmp:
            header = os.path.join(tmp, "TALVOApiStruct.h")
            with open(header, "w") as f:
                f.write(edit(text))
            self.assertEqual(run_generator(header, tmp).returncode, 0)
            return subprocess.run(
                [os.environ["TALVO_CXX"], "-std=c++17", "-fsyntax-only",
                 "-I", os.path.join(ROOT, "include"), "-I", tmp,
                 os.path.join(tmp, "talvo_gen", "RecordMembersCheck.cpp")],
                capture_output=True, text=True)

    def test_the_real_table_passes(self):
        result = self.compile_check(lambda text: text)
        self.assertEqual(result.returncode, 0, result.stderr)

    def test_a_table_that_differs_fails(self):
        # Each edit changes another record; the compiler reports every failed check.
        edits = [
            ("a member left out", "    char passwd[41];\n", "",
             "member list of TALVOUserLoginField does not cover"),
            ("two members swapped", "    int logoutResult;  // 0 logged out, 1 refused\n"
             "    int nErrorID;\n", "    int nErrorID;\n    int logoutResult;\n",
             "member list of TALVOUserLogoutInfoRtnField does not cover"),
            ("another kind", "    long lRequestID;\n};\n\n// Trading-day answer.",
             "    int lRequestID;\n};\n\n// Trading-day answer.",
             "TALVOTradingDayField::lRequestID is not a Int of 4 bytes"),
            ("another width", "    char date[13];\n", "    char date[12];\n",
             "TALVOTradingDayRtnField::date is not a Text of 12 bytes"),
        ]

        def edit(text):
            for why, old, new, _ in edits:
                self.assertIn(old, text, why)
                text = text.replace(old, new, 1)
            return text

        result = self.compile_check(edit)
        self.assertNotEqual(result.returncode, 0)
        for why, _, _, message in edits:
            with self.subTest(why):
                self.assertIn(message, result.stderr)

if __name__ == "__main__":
    unittest.main()
