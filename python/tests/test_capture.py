"""talvo.capture on captures made for real (the md and trader classes against talvo-front-sim
with TALVO_CAPTURE set): the records in both directions and in order, the snapshots and
returns they decode to against what the callbacks got and what a C++ reader decodes
(talvo_capture_snapshots, TALVO_CAPTURE_SNAPSHOTS names it), the DataFrame and list forms,
and files cut short or not captures at all."""

import math
import os
import struct
import subprocess
import sys
import time
import warnings

import pytest

import talvo
from conftest import Sim, login, order, recording_spi

capture = talvo.capture
SNAPSHOTS_PROGRAM = os.environ.get("TALVO_CAPTURE_SNAPSHOTS",
                                   "build/python/talvo_capture_snapshots")


def captured_session(tmp_path_factory, library, session):
    """Runs session(sim, recorder) with capture on; returns (the capture file, recorder)."""
    work = tmp_path_factory.mktemp("capture_" + library)
    directory = work / "capture"
    directory.mkdir()
    sim = Sim(work)
    os.environ["TALVO_CAPTURE"] = str(directory)
    try:
        recorder = session(sim, work)
    finally:
        del os.environ["TALVO_CAPTURE"]
        sim.stop()
    (path,) = directory.glob("talvo-%s-%d-*.tcap" % (library, os.getpid()))
    return path, recorder


@pytest.fixture(scope="module")
def md_capture(tmp_path_factory):
    """A capture of an md session that received a few snapshots, and its callbacks."""
    def session(sim, work):
        spi = recording_spi(talvo.MdSpi)
        api = talvo.MdApi()
        try:
            assert api.Init(sim.md, spi) == 0
            assert api.ReqUserLogin(talvo.TALVOUserLoginField(
                lRequestID=1, accountID="123", passwd="secret")) == 0
            spi.recorder.wait("OnRspUserLogin")
            assert api.SubscribeMarketData(["IF2612"], 2) == 0
            spi.recorder.wait("OnMarketData", 4, timeout=10)
        finally:
            api.Release()
        return spi.recorder
    return captured_session(tmp_path_factory, "md", session)


@pytest.fixture(scope="module")
def trader_capture(tmp_path_factory):
    """A capture of a trader session whose two orders traded, and its callbacks."""
    def session(sim, work):
        spi = recording_spi(talvo.TraderSpi)
        api = talvo.TraderApi(str(work / "flow"))
        try:
            assert api.Init(sim.trade, spi) == 0
            spi.recorder.wait("OnFrontConnected")
            first = login(api, spi.recorder).initLocalOrderID
            assert api.ReqInsertOrder(order("123", first, 4000.0, 2, 1)) == 0
            assert api.ReqInsertOrder(order("123", first + 1, 4000.0, 2, 2)) == 0
            spi.recorder.wait("OnRtnMatchedInfo", 2)
            spi.recorder.wait("OnRtnOrder", 2)
        finally:
            api.Release()
        return spi.recorder
    return captured_session(tmp_path_factory, "trader", session)


def test_read_sees_the_lines_of_both_directions_in_order(md_capture):
    path, _ = md_capture
    with capture.read(path) as reader:
        assert reader.unread_bytes is None
        records = list(reader)
        assert reader.offset == path.stat().st_size and reader.unread_bytes == 0
    assert {r.direction for r in records} == {capture.Direction.IN, capture.Direction.OUT}
    assert all(r.kind is capture.Kind.LINE and r.library is capture.Library.MD
               for r in records)
    assert all(r.instance >= 1 and r.connection == records[0].connection for r in records)
    times = [r.monotonic_ns for r in records]
    assert times == sorted(times) and times[0] < times[-1]
    assert abs(records[-1].wall_ns - time.time_ns()) < 600e9
    login_line = next(r for r in records if r.code == 1055)
    assert login_line.direction is capture.Direction.OUT and login_line.text.startswith("1055|")
    assert b"secret" not in login_line.data and b"******" in login_line.data
    assert any(r.code == 1015 and r.direction == capture.Direction.IN for r in records)


def test_snapshots_are_the_ones_the_callbacks_got(md_capture):
    path, recorder = md_capture
    records = list(capture.read(path))
    decoded = [s for r in records for s in r.snapshots()]
    delivered = [s for (s,) in recorder.named("OnMarketData")]
    assert len(delivered) >= 4
    # Lines are captured as they are read, before their callback: every snapshot delivered
    # is in the file, in order, and Release may have come before the last were delivered.
    assert decoded[:len(delivered)] == delivered
    assert all(isinstance(s, talvo.TALVODepthMarketDataField) for s in decoded)
    others = [r for r in records if r.code != 1015]
    assert others and all(r.snapshots() == [] and r.order_return() is None for r in others)


def cpp_snapshots(path):
    """The snapshots talvo_capture_snapshots prints: (wall_ns, monotonic_ns, connection,
    {member: raw text})."""
    assert os.path.exists(SNAPSHOTS_PROGRAM), "build the target talvo_capture_snapshots"
    out = subprocess.run([SNAPSHOTS_PROGRAM, str(path)], check=True, capture_output=True,
                         text=True).stdout
    rows = []
    for line in out.splitlines():
        wall, monotonic, connection, *members = line.split(" ")
        rows.append((int(wall), int(monotonic), int(connection),
                     dict(m.split("=", 1) for m in members)))
    return rows


def same_value(python_value, printed):
    if isinstance(python_value, str):
        return python_value == bytes.fromhex(printed).decode("gbk", "replace")
    if isinstance(python_value, float):
        c_value = float.fromhex(printed)
        return python_value == c_value or (math.isnan(python_value) and math.isnan(c_value))
    return python_value == int(printed)


def assert_same_as_cpp(rows, cpp_rows):
    assert len(rows) == len(cpp_rows)
    for row, (wall, monotonic, connection, members) in zip(rows, cpp_rows):
        assert (row["wall_ns"], row["monotonic_ns"], row["connection"]) == (
            wall, monotonic, connection)
        assert list(row)[3:] == list(members) == list(talvo.TALVODepthMarketDataField.members)
        different = {name: (row[name], text) for name, text in members.items()
                     if not same_value(row[name], text)}
        assert not different


def test_market_data_has_the_snapshots_a_cpp_reader_decodes(md_capture):
    path, recorder = md_capture
    rows = capture.market_data(path, as_list=True)
    assert len(rows) >= len(recorder.named("OnMarketData"))
    assert_same_as_cpp(rows, cpp_snapshots(path))
    assert [r["lastPrice"] for r in rows] == [
        s.lastPrice for r in capture.read(path) for s in r.snapshots()]


def test_dataframe_and_list_forms_agree(md_capture):
    pandas = pytest.importorskip("pandas")
    path, _ = md_capture
    frame = capture.market_data(path)
    rows = capture.market_data(path, as_list=True)
    assert isinstance(frame, pandas.DataFrame)
    assert list(frame.columns) == list(rows[0]) and len(frame) == len(rows)
    assert frame.to_dict("records") == rows
    dtypes = {name: str(frame[name].dtype) for name in
              ("wall_ns", "connection", "lastPrice", "Volume", "BidVolume1", "instrumentID")}
    assert dtypes == {"wall_ns": "int64", "connection": "int64", "lastPrice": "float64",
                      "Volume": "int64", "BidVolume1": "int32", "instrumentID": "object"}


def test_without_pandas_market_data_is_a_list(md_capture, monkeypatch):
    path, _ = md_capture
    monkeypatch.setitem(sys.modules, "pandas", None)  # import pandas now fails
    rows = capture.market_data(path)
    assert isinstance(rows, list) and rows == capture.market_data(path, as_list=True)


def test_order_and_trade_returns_are_the_ones_the_callbacks_got(trader_capture):
    path, recorder = trader_capture
    records = list(capture.read(path))
    assert all(r.library is capture.Library.TRADER for r in records)
    orders = [o for o in (r.order_return() for r in records) if o is not None]
    trades = [t for t in (r.trade_return() for r in records) if t is not None]
    delivered_orders = [o for (o,) in recorder.named("OnRtnOrder")]
    delivered_trades = [t for (t,) in recorder.named("OnRtnMatchedInfo")]
    assert len(delivered_orders) >= 2 and len(delivered_trades) >= 2
    assert orders[:len(delivered_orders)] == delivered_orders
    assert trades[:len(delivered_trades)] == delivered_trades
    assert all(isinstance(t, talvo.TALVOMatchRtnField) for t in trades)
    assert all(r.snapshots() == [] for r in records)
    sent = [r for r in records if r.direction == capture.Direction.OUT]
    assert sent and all(r.order_return() is None for r in sent)


def record_ends(path):
    """The offset after each whole record of the file, and the bytes left unread."""
    ends = []
    with capture.read(path) as reader:
        for _ in reader:
            ends.append(reader.offset)
        return ends, reader.unread_bytes


@pytest.mark.parametrize("cut", ["inside the last record", "inside a record's length",
                                 "at a record's end", "inside a middle record"])
def test_a_file_cut_short_reads_up_to_its_last_whole_record(md_capture, tmp_path, cut):
    path, _ = md_capture
    whole = path.read_bytes()
    ends, _ = record_ends(path)
    middle = ends[len(ends) // 2]
    size = {"inside the last record": len(whole) - 3,
            "inside a record's length": middle + 2,
            "at a record's end": middle,
            "inside a middle record": middle + 40}[cut]
    short = tmp_path / "short.tcap"
    short.write_bytes(whole[:size])
    expected = [e for e in ends if e <= size]
    assert record_ends(short) == (expected, size - expected[-1])
    assert [r.data for r in capture.read(short)] == [r.data for r in capture.read(path)][
        :len(expected)]
    with warnings.catch_warnings(record=True) as warned:
        warnings.simplefilter("always")
        rows = capture.market_data(short, as_list=True)
    assert_same_as_cpp(rows, cpp_snapshots(short))
    # What was left unread is said, never dropped silently.
    assert [w.category for w in warned] == ([] if size == expected[-1] else
                                            [capture.CaptureCutShort])
    assert all("%d bytes after the last whole record" % (size - expected[-1]) in str(w.message)
               for w in warned)


HEADER = b"TALVOCAP" + struct.pack("<HHI", 1, 16, 0)


@pytest.mark.parametrize("name, content, error, text", [
    ("missing", None, FileNotFoundError, "missing"),
    ("folder", "dir", IsADirectoryError, "folder"),
    ("empty", b"", ValueError, "not a capture file"),
    ("text", b"1015|IF2612|4000.0\r\n" * 4, ValueError, "not a capture file"),
    ("header cut", HEADER[:12], ValueError, "not a capture file"),
    ("next version", b"TALVOCAP" + struct.pack("<HHI", 2, 16, 0), ValueError,
     "unknown capture version"),
    ("header too small", b"TALVOCAP" + struct.pack("<HHI", 1, 8, 0), ValueError,
     "damaged file header"),
])
@pytest.mark.parametrize("reading", ["read", "market_data"])
def test_a_file_that_is_no_capture_is_refused_with_the_reason(tmp_path, name, content, error,
                                                               text, reading):
    path = tmp_path / name
    if content == "dir":
        path.mkdir()
    elif content is not None:
        path.write_bytes(content)
    with pytest.raises(error) as raised:
        getattr(capture, reading)(path)
    assert text in str(raised.value)
    if isinstance(raised.value, OSError):
        assert raised.value.filename == str(path)


def test_a_name_with_a_nul_is_refused_not_cut(tmp_path):
    (tmp_path / "a").write_bytes(HEADER)
    with pytest.raises(ValueError):
        capture.read(str(tmp_path / "a") + "\0b")


def test_lost_records_and_values_this_reader_does_not_know(tmp_path):
    def record(kind, direction, library, payload, connection=3):
        fixed = struct.pack("<QQBBBBII", 100, 200, kind, direction, library, 0, 1, connection)
        return struct.pack("<I", len(fixed) + len(payload)) + fixed + payload

    path = tmp_path / "hand.tcap"
    path.write_bytes(HEADER + record(0, 1, 1, b"1017|x") + record(1, 0, 1, struct.pack("<Q", 7))
                     + record(0, 0, 1, b"abc") + record(9, 4, 5, b"\x01\x02")
                     + record(0, 0, 1, b""))
    line, lost, no_code, unknown, empty = capture.read(path)
    assert (line.kind, line.direction, line.code, line.data) == (
        capture.Kind.LINE, capture.Direction.OUT, 1017, b"1017|x")
    assert (lost.kind, lost.lost, lost.data, lost.code, lost.text) == (
        capture.Kind.LOST, 7, b"", -1, None)
    assert no_code.code == -1 and empty.code == -1 and empty.data == b""
    assert (unknown.kind, unknown.direction, unknown.library) == (9, 4, 5)
    assert unknown.snapshots() == [] and "kind=9" in repr(unknown)
    assert capture.market_data(path, as_list=True) == []


def test_records_start_where_the_header_says(tmp_path):
    fixed = struct.pack("<QQBBBBII", 5, 6, 0, 0, 1, 0, 1, 1)
    line = struct.pack("<I", len(fixed) + 4) + fixed + b"1017"
    path = tmp_path / "long-header.tcap"
    path.write_bytes(b"TALVOCAP" + struct.pack("<HHI", 1, 24, 0) + b"\xff" * 8 + line)
    assert record_ends(path) == ([24 + len(line)], 0)
    # A length past any record's ends the reading there, and says what was left.
    path.write_bytes(path.read_bytes() + struct.pack("<I", (1 << 20) + 29) + fixed)
    assert record_ends(path) == ([24 + len(line)], 4 + len(fixed))
