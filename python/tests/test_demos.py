"""The Python demos run to completion against the simulator, as scripts/demo runs them."""

import os
import pathlib
import re
import subprocess
import sys

import talvo

from conftest import Sim

DEMOS = pathlib.Path(__file__).resolve().parents[2] / "examples" / "python"


def run(script, *args, cwd):
    # The demo imports the same talvo package as the tests.
    env = dict(os.environ, PYTHONPATH=str(pathlib.Path(talvo.__file__).resolve().parents[1]))
    return subprocess.run([sys.executable, str(DEMOS / script), *args], cwd=cwd,
                          capture_output=True, text=True, timeout=60, env=env)


def test_trader_demo(sim, tmp_path):
    result = run("trader_demo.py", sim.trade, "123", "secret", "IF2612", "4000",
                 str(tmp_path / "flow"), cwd=tmp_path)
    assert result.returncode == 0, result.stdout + result.stderr
    assert "trader_demo: done" in result.stdout
    assert "OnRtnCancelOrder" in result.stdout


def test_md_demo(sim, tmp_path):
    result = run("md_demo.py", sim.md, "123", "secret", "1.2", "IF2612,cu2601", cwd=tmp_path)
    assert result.returncode == 0, result.stdout + result.stderr
    assert "subscribed: IF2612 CFFEX" in result.stdout
    assert "last=" in result.stdout


def test_replay_backtest(sim, tmp_path):
    """Records the random walk, replays the capture in a second simulator and backtests it."""
    recorded = run("replay_backtest.py", "record", sim.md, "123", "secret", "3",
                   str(tmp_path / "capture"), cwd=tmp_path)
    assert recorded.returncode == 0, recorded.stdout + recorded.stderr
    captures = [line[len("capture file "):] for line in recorded.stdout.splitlines()
                if line.startswith("capture file ")]
    assert captures and os.path.getsize(captures[0]) > 0, recorded.stdout
    assert re.search(r"^  IF2612: [1-9]\d* snapshots", recorded.stdout, re.M)  # read back

    replaying = Sim(tmp_path, ["--replay", captures[0], "--speed", "max"])
    try:
        result = run("replay_backtest.py", "backtest", replaying.trade, replaying.md, "123",
                     "secret", "IF2612", cwd=tmp_path)
    finally:
        replaying.stop()
    assert result.returncode == 0, result.stdout + result.stderr
    assert "\ntrade  " in result.stdout
    assert "\nP&L realised " in result.stdout
