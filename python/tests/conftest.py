"""Fixtures of the lagetrans tests: the example systems, copies of them to
break, and the C exports of liblagetrans called through ctypes (the
independent path the package is compared with).

The shared library is taken from LAGETRANS_LIBRARY (scripts/test-python.sh
sets it), else from a build folder of the repository; the tests that need
it are skipped where there is none and LAGETRANS_LIBRARY is not set.
"""

import ctypes
import os
import shutil
from pathlib import Path
from typing import Optional

import numpy as np
import pytest

import lagetrans

REPOSITORY = Path(__file__).resolve().parents[2]


def bits(array) -> np.ndarray:
    """The float64 values as their bit patterns, for comparisons to the last
    bit (NaN included)."""
    return np.ascontiguousarray(array, dtype=np.float64).view(np.uint64)


def _without_grids(target: Path) -> Path:
    """A copy of the example systems without their datum grids (grids.txt
    and the grid files left out): every pair then takes the seven
    parameters and gives trans_dll's bits."""
    shutil.copytree(lagetrans.default_systems(), target,
                    ignore=shutil.ignore_patterns("grids.txt", "*.gsb"))
    return target


@pytest.fixture(scope="session")
def directory(tmp_path_factory) -> lagetrans.Directory:
    """The example systems without their datum grids, for the comparisons
    with trans_dll."""
    return lagetrans.Directory(_without_grids(tmp_path_factory.mktemp("sys") / "s"))


@pytest.fixture
def systems_copy(tmp_path_factory) -> Path:
    """A copy of the example systems without their datum grids in a short
    path, to change."""
    return _without_grids(tmp_path_factory.mktemp("sys") / "s")


class Exports:
    """trans_dll and transfm_dll of liblagetrans through ctypes, with the
    UTF-16 buffers of lagetrans.h."""

    NAME_UNITS = 100

    def __init__(self, path: str) -> None:
        library = ctypes.CDLL(path)
        units = ctypes.POINTER(ctypes.c_uint16)
        library.trans_dll.argtypes = (
            [ctypes.c_double] * 3 + [ctypes.c_int32] * 2
            + [units, ctypes.c_char_p, ctypes.POINTER(ctypes.c_double), units,
               ctypes.POINTER(ctypes.c_int32)] + [units] * 5)
        library.trans_dll.restype = ctypes.c_int32
        library.transfm_dll.argtypes = [ctypes.c_int32, units, units]
        library.transfm_dll.restype = None
        self._library = library

    @staticmethod
    def wide(text: str, size: int = NAME_UNITS):
        raw = text.encode("utf-16-le")
        buffer = (ctypes.c_uint16 * max(size, len(raw) // 2 + 1))()
        for i in range(len(raw) // 2):
            buffer[i] = raw[2 * i] | raw[2 * i + 1] << 8
        return buffer

    @staticmethod
    def narrow(buffer) -> str:
        units = []
        for unit in buffer:
            if unit == 0:
                break
            units.append(unit)
        return "".join(map(chr, units))

    def trans(self, x: float, y: float, h: float, source: int, target: int, directory: str,
              heights: str):
        """(code, [x, y, h, H]) of trans_dll."""
        out = (ctypes.c_double * 4)()
        codes = (ctypes.c_int32 * 2)()
        names = [self.wide("") for _ in range(6)]
        code = self._library.trans_dll(
            x, y, h, source, target, self.wide(directory),
            b"N" if heights == "normal" else b"E", out, names[0], codes, *names[1:])
        return code, list(out)

    def message(self, code: int, file: str) -> str:
        buffer = (ctypes.c_uint16 * (230 + len(file)))()
        self._library.transfm_dll(code, self.wide(file), buffer)
        return self.narrow(buffer)


def _library_path() -> Optional[str]:
    given = os.environ.get("LAGETRANS_LIBRARY")
    if given:
        return given
    found = sorted(REPOSITORY.glob("build/*/liblagetrans.so"))
    return str(found[0]) if found else None


@pytest.fixture(scope="session")
def exports() -> Exports:
    path = _library_path()
    if path is None:
        pytest.skip("no liblagetrans.so (set LAGETRANS_LIBRARY)")
    return Exports(path)
