"""The package as installed: its version, the clear error a different Python gets, and
(opt-in, TALVO_WHEEL_TEST=1, since it builds the libraries once more) the wheel that
`pip install ./python` builds into a fresh venv, with the demos run from it."""

import os
import pathlib
import re
import shutil
import subprocess
import sys
import textwrap

import pytest

import talvo

SOURCE = pathlib.Path(__file__).resolve().parents[2]
PACKAGE = pathlib.Path(talvo.__file__).resolve().parent


def test_version_is_the_libraries():
    assert re.fullmatch(r"\d+\.\d+\.\d+\.\d+", talvo.__version__)
    text, major, minor = talvo.TraderApi.GetVersion()
    assert text.lstrip("v") == talvo.__version__


def test_a_module_built_for_another_python_is_named_in_the_error(tmp_path):
    copy = tmp_path / "talvo"
    copy.mkdir()
    for f in ("__init__.py", "constants.py"):
        shutil.copy(PACKAGE / f, copy / f)
    (copy / "_build_info.py").write_text('version = "1.0"\npython = "3.99"\n')
    module = next(PACKAGE.glob("_talvo.*.so"))
    shutil.copy(module, copy / "_talvo.cpython-399-x86_64-linux-gnu.so")
    result = subprocess.run([sys.executable, "-c", "import talvo"], cwd=tmp_path,
                            capture_output=True, text=True,
                            env=dict(os.environ, PYTHONPATH=str(tmp_path)))
    assert result.returncode != 0
    assert "built for Python 3.99, not this Python %d.%d" % sys.version_info[:2] in result.stderr
    assert "circular import" not in result.stderr.splitlines()[-1]


@pytest.mark.skipif(os.environ.get("TALVO_WHEEL_TEST") != "1",
                    reason="builds the libraries again: set TALVO_WHEEL_TEST=1")
def test_pip_installs_the_wheel_into_a_fresh_venv_and_the_demos_run(sim, tmp_path):
    venv = tmp_path / "venv"
    # Offline: the venv sees Debian's setuptools and wheel, nothing is fetched.
    subprocess.run([sys.executable, "-m", "venv", "--system-site-packages", str(venv)],
                   check=True)
    python = str(venv / "bin" / "python")
    env = {k: v for k, v in os.environ.items() if k != "PYTHONPATH"}
    env.setdefault("TALVO_WHEEL_BUILD_DIR", str(tmp_path / "cmake"))
    subprocess.run([python, "-m", "pip", "install", "--no-index", "--no-build-isolation",
                    str(SOURCE / "python")], check=True, env=env, cwd=tmp_path)

    probe = textwrap.dedent("""
        import pathlib, talvo
        p = pathlib.Path(talvo.__file__).parent
        print(talvo.__version__, p, sorted(f.name for f in p.iterdir()))
        print(talvo.error_text(-31))
    """)
    out = subprocess.run([python, "-c", probe], check=True, env=env, cwd=tmp_path,
                         capture_output=True, text=True).stdout
    assert talvo.__version__ in out and str(venv) in out
    for name in ("libtalvotraderapi.so.1", "libtalvomdapi.so.1", "_talvo.pyi", "py.typed",
                 "capture.py"):
        assert "'%s'" % name in out
    assert "Not login" in out
    installed = next((venv / "lib").glob("python3*/site-packages/talvo/_talvo.*.so"))
    dynamic = subprocess.run(["readelf", "-d", str(installed)], capture_output=True,
                             text=True).stdout
    assert "[$ORIGIN]" in dynamic

    demos = SOURCE / "examples" / "python"
    trader = subprocess.run([python, str(demos / "trader_demo.py"), sim.trade, "123", "secret",
                             "IF2612", "4000", str(tmp_path / "flow")], env=env, cwd=tmp_path,
                            capture_output=True, text=True, timeout=60)
    assert "trader_demo: done" in trader.stdout, trader.stdout + trader.stderr
    md = subprocess.run([python, str(demos / "md_demo.py"), sim.md, "123", "secret", "1.2",
                         "IF2612"], env=env, cwd=tmp_path, capture_output=True, text=True,
                        timeout=60)
    assert md.returncode == 0 and "last=" in md.stdout, md.stdout + md.stderr
