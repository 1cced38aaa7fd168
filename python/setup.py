"""Builds the package lagetrans: setuptools drives CMake for the compiled
module (CMakeLists.txt beside this file) and puts the example systems of
data/systems into the package.

    pip install --no-build-isolation ./python      # from the repository
    python3 -m build --no-isolation python         # sdist and wheel

The C++ library comes from the repository around this folder, or from the
folder "library" that an sdist carries (a copy of what the build needs).
The build runs on every core; CMAKE_BUILD_PARALLEL_LEVEL sets another
number of parallel jobs.
"""

import os
import re
import shutil
import subprocess
import sys
from pathlib import Path

from setuptools import Extension, setup
from setuptools.command.build_ext import build_ext
from setuptools.command.build_py import build_py
from setuptools.command.sdist import sdist

HERE = Path(__file__).resolve().parent

# What the library's CMake build needs, relative to the repository.
LIBRARY_PARTS = ("CMakeLists.txt", "cmake", "include", "src", "encoding", "prepared",
                 "data/systems")


def library_source() -> Path:
    """The lagetrans library's source tree."""
    for candidate in (HERE / "library", HERE.parent):
        if (candidate / "include" / "lagetrans" / "prepared.hpp").is_file():
            return candidate
    raise RuntimeError(f"no lagetrans library beside {HERE} (in library/ or ../)")


def library_version() -> str:
    """The library's version, as its CMakeLists.txt declares it: the one
    source of the package's version and of lagetrans.__version__."""
    text = (library_source() / "CMakeLists.txt").read_text(encoding="utf-8")
    found = re.search(r"project\(lagetrans\s+VERSION\s+([0-9.]+)", text)
    if found is None:
        raise RuntimeError("no project(lagetrans VERSION ...) in the library's CMakeLists.txt")
    return found.group(1)


class CMakeExtension(Extension):
    def __init__(self, name: str) -> None:
        super().__init__(name, sources=[])


class BuildWithCMake(build_ext):
    """Configures CMakeLists.txt and builds the module into place."""

    def build_extension(self, ext: Extension) -> None:
        target = Path(self.get_ext_fullpath(ext.name)).resolve()
        build_dir = Path(self.build_temp).resolve() / "cmake"
        configuration = "Debug" if self.debug else "Release"
        arguments = [
            f"-DLAGETRANS_SOURCE_DIR={library_source()}",
            f"-DPython_EXECUTABLE={sys.executable}",
            f"-DCMAKE_BUILD_TYPE={configuration}",
            f"-DCMAKE_LIBRARY_OUTPUT_DIRECTORY={build_dir / 'module'}",
        ]
        try:
            import pybind11

            arguments.append(f"-Dpybind11_DIR={pybind11.get_cmake_dir()}")
        except ImportError:
            pass  # CMake finds pybind11-dev's files itself
        subprocess.run(["cmake", "-S", str(HERE), "-B", str(build_dir), *arguments], check=True)
        build = ["cmake", "--build", str(build_dir), "--target", "_lagetrans",
                 "--config", configuration]
        # Every core, unless build_ext --parallel or CMAKE_BUILD_PARALLEL_LEVEL
        # says otherwise (pip gives neither).
        if self.parallel:
            build += ["--parallel", str(self.parallel)]
        elif not os.environ.get("CMAKE_BUILD_PARALLEL_LEVEL"):
            build += ["--parallel", str(os.cpu_count() or 1)]
        subprocess.run(build, check=True)
        built = build_dir / "module" / target.name
        if not built.is_file():
            raise RuntimeError(f"CMake built no {built}")
        target.parent.mkdir(parents=True, exist_ok=True)
        shutil.copyfile(built, target)


class BuildPyWithSystems(build_py):
    """Copies the example systems (data/systems) into lagetrans/systems."""

    def run(self) -> None:
        super().run()
        source = library_source() / "data" / "systems"
        target = Path(self.build_lib) / "lagetrans" / "systems"
        target.mkdir(parents=True, exist_ok=True)
        for path in sorted(source.iterdir()):
            if path.is_file():
                self.copy_file(str(path), str(target / path.name))


class SdistWithLibrary(sdist):
    """Puts a copy of the library's sources into the sdist as library/."""

    def make_release_tree(self, base_dir: str, files) -> None:
        super().make_release_tree(base_dir, files)
        source = library_source()
        destination = Path(base_dir) / "library"
        for part in LIBRARY_PARTS:
            path = source / part
            if path.is_dir():
                shutil.copytree(path, destination / part, dirs_exist_ok=True,
                                ignore=shutil.ignore_patterns("__pycache__"))
            elif path.is_file():
                (destination / part).parent.mkdir(parents=True, exist_ok=True)
                shutil.copyfile(path, destination / part)


setup(
    version=library_version(),
    ext_modules=[CMakeExtension("lagetrans._lagetrans")],
    cmdclass={"build_ext": BuildWithCMake, "build_py": BuildPyWithSystems,
              "sdist": SdistWithLibrary},
)
