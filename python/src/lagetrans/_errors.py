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
    """

    def __init__(self, code: int, message: str, file: str = "",
                 lagestatus: Optional[int] = None) -> None:
        super().__init__(code, message, file)
        self.lagestatus = lagestatus


Index = Union[int, Tuple[int, ...], None]


class TransformError(Error):
    """A point that could not be transformed (``errors="raise"``).

    Attributes:
        index: the position of the first failing point in the result: an
            int for one-dimensional input, a tuple for more dimensions,
            None for scalar input.
    """

    def __init__(self, code: int, message: str, file: str, index: Index) -> None:
        super().__init__(code, message, file)
        self.index = index

    def __str__(self) -> str:
        text = super().__str__()
        return text if self.index is None else f"{text} (point {self.index})"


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
