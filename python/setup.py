"""Builds the talvo wheel: CMake configures the source tree around this folder for the running
Python, builds the _talvo target (and with it both libraries), and the wheel gets the module,
the pure-Python files and the two libraries (under their sonames) in one folder; the module
finds the libraries through its RPATH of $ORIGIN.

CMAKE_ARGS adds configure options (a compiler launcher, say); CMAKE_BUILD_PARALLEL_LEVEL
sets the build's jobs; TALVO_WHEEL_BUILD_DIR keeps the CMake tree in a folder of your choice.
"""

import os
import re
import shlex
import shutil
import subprocess
import sys
from pathlib import Path

from setuptools import Extension, setup
from setuptools.command.build_ext import build_ext

HERE = Path(__file__).resolve().parent
SOURCE = HERE.parent


def version():
    # The libraries' version, from the header the top-level CMakeLists.txt reads it from.
    text = (SOURCE / "include" / "talvo" / "TALVOVersion.h").read_text()
    return re.search(r'#define TALVO_VERSION_STRING "([0-9.]+)"', text).group(1)


def soname(library):
    out = subprocess.run(["readelf", "-d", str(library)], check=True, capture_output=True,
                         text=True).stdout
    return re.search(r"Library soname: \[([^]]+)\]", out).group(1)


class CMakeBuild(build_ext):
    def build_extension(self, ext):
        build = Path(os.environ.get("TALVO_WHEEL_BUILD_DIR") or Path(self.build_temp) / "cmake")
        build.mkdir(parents=True, exist_ok=True)
        configure = [
            "cmake", "-S", str(SOURCE), "-B", str(build), "-G", "Ninja",
            "-DCMAKE_BUILD_TYPE=Release", "-DPython_EXECUTABLE=" + sys.executable,
            "-DTALVO_PYTHON_WHEEL=ON", "-DTALVO_BUILD_TESTS=OFF", "-DTALVO_BUILD_BENCH=OFF",
        ] + shlex.split(os.environ.get("CMAKE_ARGS", ""))
        subprocess.run(configure, check=True)
        subprocess.run(["cmake", "--build", str(build), "--target", "_talvo"], check=True)

        package = Path(self.get_ext_fullpath(ext.name)).parent
        package.mkdir(parents=True, exist_ok=True)
        built = build / "python" / "talvo"
        module = next(built.glob("_talvo.*.so"))
        shutil.copy2(module, self.get_ext_fullpath(ext.name))
        for generated in ("_build_info.py", "_talvo.pyi"):
            shutil.copy2(built / generated, package / generated)
        for name in ("libtalvotraderapi.so", "libtalvomdapi.so"):
            library = (build / name).resolve()
            shutil.copy2(library, package / soname(library))


setup(
    version=version(),
    ext_modules=[Extension("talvo._talvo", sources=[])],
    cmdclass={"build_ext": CMakeBuild},
    zip_safe=False,
)
