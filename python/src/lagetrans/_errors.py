"""The exceptions of lagetrans."""

from __future__ import annotations

from typing import Optional, Tuple, Union


class Error(Exception):
    """A failure that the library names by one of its result codes.

    Attributes:
        code: the result code.
        message: the library's German text of the code, naming ``file``
            where the text names a file ("" for a code without a text).
        file: the file the code concerns.
    """

    def __init__(self, code: int, message: str, file: str = "") -> None:
        super().__init__(f"code {code}: {message}" if message else f"code {code}")
        self.code = code
        self.message = message
        self.file = file


class LoadError(Error):
    """A directory or a transformation that cannot be loaded.

    The codes are those of ``trans_dll``: reading the catalogue (1, 2, 100,
    600 + i, 700 + i), finding a Lagestatus in it (93, ``lagestatus`` names
    the one looked for), reading a definition file (7 to 89, 100).

    For 93 the text names the Lagestatus, and ``hint`` says where the number
    is the EPSG code of a Lagestatus instead: ``code 93: Zur
    Lagestatusangabe existiert keine Parameterdatei (Lagestatus 31467;
    31467 is the EPSG code of Lagestatus 103: give "EPSG:31467")``.
    """

    def __init__(self, code: int, message: str, file: str = "",
                 lagestatus: Optional[int] = None, hint: str = "") -> None:
        super().__init__(code, message, file)
        self.lagestatus = lagestatus
        self.hint = hint
        if code == 93 and lagestatus is not None:
            named = f"Lagestatus {lagestatus}" + (f"; {hint}" if hint else "")
            self.args = (f"{self.args[0]} ({named})",)


class SystemNameError(ValueError):
    """A name of a system ("EPSG:31467") that no system of the directory
    has, or several (``candidates`` names them: give one of them)."""

    def __init__(self, text: str, candidates: Tuple[int, ...] = ()) -> None:
        super().__init__(text)
        self.candidates = candidates


class PrecisionWarning(UserWarning):
    """Coordinates in a type whose spacing at their values is coarser than
    a millimetre (float32 holds Gauss-Krueger coordinates only to 0.25 to
    2 m): the points are transformed as the type holds them."""


Index = Union[int, Tuple[int, ...], None]


class TransformError(Error):
    """A point that could not be transformed (``errors="raise"``).

    Attributes:
        index: the position of the first failing point in the result: an
            int for one-dimensional input, a tuple for more dimensions,
            None for scalar input.
        not_a_number: the input coordinates of that point that are NaN
            ("x", "y", or "h" for a geocentric Z), empty when none is. The
            library's code stays what ``trans_dll`` gives such a point (a
            projection's code such as 303 or 501, or 90); the text says
            that the coordinate was not a number.
    """

    def __init__(self, code: int, message: str, file: str, index: Index,
                 not_a_number: Tuple[str, ...] = ()) -> None:
        super().__init__(code, message, file)
        self.index = index
        self.not_a_number = not_a_number

    def __str__(self) -> str:
        text = super().__str__()
        notes = [] if self.index is None else [f"point {self.index}"]
        if self.not_a_number:
            notes.append(" and ".join(self.not_a_number) + " not a number")
        return f"{text} ({'; '.join(notes)})" if notes else text


class GridError(OSError):
    """A datum grid (NTv2) that cannot be used, or a faulty "grids.txt".

    Attributes:
        file: the grid file (or "grids.txt") concerned.
        reason: what is wrong with it, in English.
    """

    def __init__(self, file: str, reason: str) -> None:
        super().__init__(f"{file}: {reason}")
        self.file = file
        self.reason = reason


class LimitError(MemoryError):
    """A height model whose grid is too large to be held in memory."""
