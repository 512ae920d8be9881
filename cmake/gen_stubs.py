#!/usr/bin/env python3
"""Writes the type stubs of the talvo._talvo extension (_talvo.pyi) from the public headers.

Run by the build of the Python module (python/CMakeLists.txt), beside the module: the record
classes come from the member table (gen_records.py reads TALVOApiStruct.h), the requests and
callbacks from the API lists (gen_api.py). Methods of no regular shape have their signatures
written here; one the headers add without an entry below stops the build, naming it.

    gen_stubs.py INCLUDE_DIR OUTPUT_FILE
"""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import gen_api  # noqa: E402
import gen_records  # noqa: E402

# The Python type a member reads as, and what its setter and keyword take.
READ = {"Long": "int", "Int": "int", "Short": "int", "Double": "float", "Char": "str",
        "Text": "str"}
WRITE = {"Long": "SupportsIndex", "Int": "SupportsIndex", "Short": "SupportsIndex",
         "Double": "SupportsFloat | SupportsIndex", "Char": "str | bytes", "Text": "str | bytes"}
BITS = {"Long": 64, "Int": 32, "Short": 16}

# The binding's own signatures of the methods that are not `int ReqX(TALVOYField*)`.
OTHERS = {
    "TRADER": {
        "Init": "def Init(self, front_address: str, spi: TraderSpi) -> int: ...",
        "Release": "def Release(self) -> None: ...",
        "Join": "def Join(self) -> int: ...",
        "SubscribePrivateTopic":
            "def SubscribePrivateTopic(self, resume_type: ResumeType | SupportsIndex) -> None: ...",
        "OpenApiLog": "def OpenApiLog(self, log_path: str | None) -> int: ...",
        "ReqEquityComputMode": "def ReqEquityComputMode(self) -> int: ...",
        "GetVersion": "@staticmethod\n    def GetVersion() -> Tuple[str, int, int]: ...",
        "CreateTALVOTraderApi": None,  # the constructor stands for it
    },
    "MD": {
        "Init": "def Init(self, front_address: str, spi: MdSpi) -> int: ...",
        "Release": "def Release(self) -> None: ...",
        "SubscribeMarketData": "def SubscribeMarketData(self, instrument_ids: Sequence[str], "
                               "request_id: int = 0) -> int: ...",
        "UnSubscribeMarketData": "def UnSubscribeMarketData(self, instrument_ids: Sequence[str], "
                                 "request_id: int = 0) -> int: ...",
        "SubscribeForQuoteRsp": "def SubscribeForQuoteRsp(self, instrument_ids: Sequence[str], "
                                "request_id: int = 0) -> int: ...",
        "UnSubscribeForQuoteRsp": "def UnSubscribeForQuoteRsp(self, instrument_ids: "
                                  "Sequence[str], request_id: int = 0) -> int: ...",
        "SubscribeCustomMktData": "def SubscribeCustomMktData(self, combined: str, "
                                  "request_id: int = 0) -> int: ...",
        "UnSubscribeCustomMktData": "def UnSubscribeCustomMktData(self, combined: str, "
                                    "request_id: int = 0) -> int: ...",
        "GetVersion": "@staticmethod\n    def GetVersion() -> Tuple[str, int, int]: ...",
        "CreateTALVOMdApi": None,
        "CheckConnect": None,  # internal to the library
    },
}
CONSTRUCTORS = {"TRADER": "def __init__(self, flow_path: str | None = None) -> None: ...",
                "MD": "def __init__(self) -> None: ..."}
CLASSES = {"TRADER": ("TraderApi", "TraderSpi"), "MD": ("MdApi", "MdSpi")}

HEAD = '''\
# Type stubs of talvo._talvo: generated at build time by cmake/gen_stubs.py from
# include/talvo/TALVOApiStruct.h and the API headers; do not edit.
from typing import Any, ClassVar, Dict, Mapping, Sequence, SupportsFloat, SupportsIndex, Tuple

def set_language(language: SupportsIndex) -> None:
    """Message language of both libraries: 0 Chinese, else English. Set it before Init."""

def get_language() -> int: ...
def error_text(code: int, lang: str | SupportsIndex = "en") -> str | None:
    """The libraries' text for a result or error code; None for a code they do not define."""

def _release_all() -> None: ...

# The capture reader behind talvo.capture (capture.py), with the libraries' decoding.
class _CaptureFile:
    offset: int
    def __init__(self, path: str | bytes) -> None: ...
    def __iter__(self) -> _CaptureFile: ...
    def __next__(self) -> Tuple[int, int, int, int, int, int, int, int, bytes, int]: ...
    def close(self) -> None: ...

def _capture_snapshots(kind: int, direction: int, library: int,
                       data: bytes) -> list[TALVODepthMarketDataField]: ...
def _capture_order_return(kind: int, direction: int, library: int,
                          data: bytes) -> TALVOOrderRtnField | None: ...
def _capture_trade_return(kind: int, direction: int, library: int,
                          data: bytes) -> TALVOMatchRtnField | None: ...
def _capture_market_data_columns(
        path: str | bytes) -> Tuple[int, list[Tuple[str, str, bytes | list[str]]], int]: ...

class ResumeType(int):
    RESUME_FROM_BEGINNING: ClassVar[ResumeType]
    RESUME_FROM_LAST: ClassVar[ResumeType]
    RESUME_NEW_ONLY: ClassVar[ResumeType]

RESUME_FROM_BEGINNING: ResumeType
RESUME_FROM_LAST: ResumeType
RESUME_NEW_ONLY: ResumeType
'''


def quoted(text):
    return '"""%s"""' % text.replace("\\", "\\\\").replace('"""', '\\"\\"\\"')


def member_doc(m):
    if m.kind in BITS:
        doc = "int, %d-bit signed" % BITS[m.kind]
    elif m.kind == "Double":
        doc = "float"
    elif m.kind == "Char":
        doc = 'str, one single-byte character ("" for none)'
    else:
        doc = "str, at most %d bytes in GBK" % (m.width - 1)
    return doc + (". " + m.comment if m.comment else "")


def record_stub(record):
    lines = ["class %s:" % record.name]
    if record.doc:
        lines.append("    " + quoted(record.doc))
    lines.append("    members: ClassVar[Tuple[str, ...]]")
    for m in record.members:
        lines.append("    %s: %s" % (m.name, READ[m.kind]))
        lines.append("    " + quoted(member_doc(m)))
    keywords = ", ".join("%s: %s = ..." % (m.name, WRITE[m.kind]) for m in record.members)
    lines += [
        "    def __init__(self, *, %s) -> None: ..." % keywords,
        "    def to_dict(self) -> Dict[str, Any]: ...",
        "    def __copy__(self) -> %s: ..." % record.name,
        "    def __deepcopy__(self, memo: Any) -> %s: ..." % record.name,
        "",
    ]
    return "\n".join(lines)


def python_parameter(parameter):
    """"TALVOOrderRtnField* rtn" -> "rtn: TALVOOrderRtnField | None", "int n" -> "n: int"."""
    ctype, name = parameter.replace("*", " ").split()
    return "%s: %s%s" % (name, ctype, " | None" if "*" in parameter else "")


def library_stub(include_dir, lib, api_classes, spi):
    api_name, spi_name = CLASSES[lib]
    requests, others = gen_api.requests_and_others(include_dir, api_classes)
    lines = ["class %s:" % spi_name,
             '    """Subclass and override the callbacks you want; each runs on the library\'s'
             ' callback thread."""',
             "    def __init__(self) -> None: ..."]
    for name, parameters, _ in gen_api.callbacks(include_dir, *spi):
        params = "".join(", " + python_parameter(p) for p in parameters.split(", ") if p)
        lines.append("    def %s(self%s) -> None: ..." % (name, params))
    lines += ["", "class %s:" % api_name, '    """One instance; end it with Release()."""',
              "    " + CONSTRUCTORS[lib]]
    for name, record in requests:
        lines.append("    def %s(self, req: %s | Mapping[str, Any]) -> int: ..." % (name, record))
    for name in others:
        if name not in OTHERS[lib]:
            raise gen_api.ParseError("%s: %s has no stub signature in gen_stubs.py"
                                     % (api_name, name))
        if OTHERS[lib][name]:
            lines.append("    " + OTHERS[lib][name])
    return "\n".join(lines) + "\n"


def stubs(include_dir):
    records = gen_records.parse(os.path.join(include_dir, "TALVOApiStruct.h"))
    parts = [HEAD] + [record_stub(r) for r in records]
    for lib, api_classes, spi in gen_api.LIBRARIES:
        parts.append(library_stub(include_dir, lib, api_classes, spi))
    return "\n".join(parts)


def main(argv):
    if len(argv) != 3:
        sys.stderr.write("usage: gen_stubs.py INCLUDE_DIR OUTPUT_FILE\n")
        return 2
    try:
        text = stubs(os.path.join(argv[1], "talvo"))
    except (gen_api.ParseError, gen_records.ParseError) as e:
        sys.stderr.write("gen_stubs.py: %s\n" % e)
        return 1
    os.makedirs(os.path.dirname(os.path.abspath(argv[2])), exist_ok=True)
    gen_api.write_if_changed(argv[2], text)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
