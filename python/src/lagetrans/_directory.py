"""Directories of reference systems."""

from __future__ import annotations

import enum
import operator
import os
from dataclasses import dataclass
from typing import Any, Iterator, NamedTuple, Optional, Tuple, Union

import numpy as np

from . import _lagetrans
from ._errors import LoadError, SystemNameError
from ._messages import decode_text

PathLike = Union[str, bytes, "os.PathLike[str]", "os.PathLike[bytes]"]

# The library takes a directory text of at most this many bytes.
_MAX_DIRECTORY_BYTES = _lagetrans.MAX_DIRECTORY_BYTES

SystemKind = enum.IntEnum("SystemKind", _lagetrans.SYSTEM_KINDS, module=__name__)
SystemKind.__doc__ = """The kind of a system's coordinates, as the transformation reads the
projection type (by its leading keyword): SOLDNER, GAUSS_KRUEGER,
GEOGRAPHIC, GEOCENTRIC, or UNKNOWN for any other type."""


def default_systems() -> str:
    """The path of the example systems that the package carries (a copy of
    the repository's data/systems), used where no directory is given.

    Where the absolute path is longer than the library takes, the path
    relative to the working directory is given if that one fits.
    """
    path = os.path.join(os.path.dirname(os.path.abspath(__file__)), "systems")
    if len(os.fsencode(path)) > _MAX_DIRECTORY_BYTES:
        try:
            relative = os.path.relpath(path)
        except ValueError:
            return path
        if len(os.fsencode(relative)) < len(os.fsencode(path)):
            return relative
    return path


@dataclass(frozen=True)
class System:
    """One entry of a directory's catalogue with what its definition file
    says (read in the source role).

    Attributes:
        lagestatus: the number that names the system.
        entry_code: the catalogue's entry code (the EPSG code in the
            example systems), None where the catalogue gives none.
        name: the system name.
        ellipsoid: the ellipsoid name.
        type: "Soldner", "Gauss-Krueger", "Geographisch" or "Geozentrisch",
            as the definition file writes it.
        kind: the :class:`SystemKind` of the type.
        file_name: base name of the definition file.
        path: path of the definition file, as opened.
        code: the result of reading the definition file; 0 when it is
            fine. The names are "" where the file could not be read that far.
        zone_number: the Gauss-Krueger zone number (target role), 0 for none.
    """

    lagestatus: int
    entry_code: Optional[int]
    name: str
    ellipsoid: str
    type: str
    kind: SystemKind
    file_name: str
    path: str
    code: int
    zone_number: int

    @property
    def geocentric(self) -> bool:
        """Whether points of this system are geocentric X, Y, Z."""
        return self.kind == SystemKind.GEOCENTRIC

    @classmethod
    def _from_native(cls, native: "_lagetrans.System") -> "System":
        return cls(lagestatus=native.lagestatus,
                   entry_code=None if native.entry_code == -1 else native.entry_code,
                   name=native.name, ellipsoid=native.ellipsoid, type=native.type,
                   kind=SystemKind(native.kind), file_name=native.file_name, path=native.path,
                   code=native.code, zone_number=native.zone_number)


@dataclass(frozen=True)
class LoadNote:
    """Something a directory passed over while loading: a line of "crs.txt"
    it cannot use, a "crs.txt" it cannot read, a height model too large to
    hold. None of them fails the load.

    Attributes:
        file: the file concerned.
        line: its line (counted from 1), 0 for the file as a whole.
        text: what was passed over and why.
    """

    file: str
    line: int
    text: str


def _load_error(failure: BaseException, directory: Optional["Directory"] = None) -> LoadError:
    code, file, text, lagestatus = failure.args
    hint = ""
    if code == 93 and directory is not None:
        hint = directory._native.entry_code_hint(lagestatus)
        if hint:
            hint += f': give "EPSG:{lagestatus}"'
    return LoadError(code, decode_text(text), os.fsdecode(file), lagestatus or None, hint)


class SystemFit(NamedTuple):
    """How well points fit a system as their source (see
    :meth:`Directory.fits`).

    Attributes:
        lagestatus: the system.
        points: the points looked at.
        fitting: those that pass its checks (those of
            :meth:`Transformer.check_source`) and lie in its area of use.
        fitting_swapped: those that do with x and y exchanged (0 for a
            geocentric system).
        has_extent: whether the directory gives its area of use.
    """

    lagestatus: int
    points: int
    fitting: int
    fitting_swapped: int
    has_extent: bool

    @property
    def share(self) -> float:
        """The share of the points that fit as given."""
        return self.fitting / self.points if self.points else 0.0

    @property
    def swapped_share(self) -> float:
        """The share of the points that fit with x and y exchanged."""
        return self.fitting_swapped / self.points if self.points else 0.0


class Extent(NamedTuple):
    """A system's area of use from the directory's "extents.txt": longitudes
    and latitudes in degrees on its own datum."""

    west: float
    south: float
    east: float
    north: float


class Directory:
    """A directory of reference systems, read once.

    Reads the catalogue "DEFAULT", every definition file it names, the
    height model "hoehe.ini" and the CRS file "crs.txt". Later changes to
    the files are not seen: load the directory again for them.

    A definition file that cannot be read, or a missing height model, is
    no failure here: the transformations and points that need it report it.

    Args:
        path: the directory (at most 99 bytes); the package's example
            systems (:func:`default_systems`) when None.

    Raises:
        LoadError: the catalogue cannot be read (code 1, 2, 100, 600 + i,
            700 + i; the message names the catalogue).
        ValueError: a path longer than 99 bytes or holding a NUL byte.
    """

    def __init__(self, path: Optional[PathLike] = None) -> None:
        raw = os.fsencode(default_systems() if path is None else path)
        try:
            self._native = _lagetrans.Directory(raw)
        except _lagetrans.LoadFailure as failure:
            raise _load_error(failure) from None
        self._systems = tuple(System._from_native(entry) for entry in self._native.systems())
        self._notes = tuple(LoadNote(os.fsdecode(file), line, text)
                            for file, line, text in self._native.notes())

    @property
    def path(self) -> str:
        """The directory as given."""
        return os.fsdecode(self._native.path)

    @property
    def catalogue_path(self) -> str:
        """The path of the catalogue, as messages name it."""
        return os.fsdecode(self._native.catalogue_path)

    @property
    def scrambled(self) -> bool:
        """Whether the definition files are scrambled (".tr0")."""
        return self._native.scrambled_flag == 1

    @property
    def systems(self) -> Tuple[System, ...]:
        """The catalogue's entries in catalogue order."""
        return self._systems

    @property
    def notes(self) -> Tuple[LoadNote, ...]:
        """What the load passed over, in the order met."""
        return self._notes

    def find(self, lagestatus: int) -> Optional[System]:
        """The first entry with this Lagestatus, or None."""
        for system in self._systems:
            if system.lagestatus == lagestatus:
                return system
        return None

    def lagestatus_of(self, name: Union[int, str]) -> int:
        """The Lagestatus a name of a system stands for: an int (or a text
        of digits) is a Lagestatus as it is; "EPSG:n" (any case) is the
        Lagestatus whose catalogue entry code is n or whose "crs.txt" entry
        is "EPSG:n".

        Raises:
            SystemNameError: no Lagestatus or several have that code (its
                ``candidates`` name them), or a text of another form.
        """
        if not isinstance(name, str):
            return operator.index(name)
        try:
            return int(self._native.lagestatus_of(name))
        except _lagetrans.NameFailure as failure:
            text, candidates = failure.args
            raise SystemNameError(text, tuple(candidates)) from None

    def extent(self, lagestatus: int) -> Optional[Extent]:
        """The area of use of a Lagestatus from "extents.txt", or None."""
        found = self._native.extent(operator.index(lagestatus))
        return None if found is None else Extent(*found)

    def fits(self, x: Any, y: Any, h: Any = None) -> Tuple[SystemFit, ...]:
        """How well points (in the library's order, as
        :meth:`Transformer.transform` takes them without ``always_xy``) fit
        every system of the catalogue as their source, best first: the
        checks of :meth:`Transformer.check_source` and the area of use, the
        points as given and with x and y exchanged. A NaN height counts as
        0 (but for a geocentric system, whose Z it is). Each point costs a
        few microseconds per system: pass a sample of a large set."""
        arrays = [np.ascontiguousarray(np.asarray(value, dtype=np.float64).reshape(-1))
                  for value in ((x, y) if h is None else (x, y, h))]
        found = self._native.fits(arrays[0], arrays[1], arrays[2] if h is not None else None)
        return tuple(SystemFit(*entry) for entry in found)

    def crs(self, lagestatus: int) -> Optional[str]:
        """The coordinate reference system of a Lagestatus from "crs.txt"
        ("EPSG:n" or WKT, as written there), or None when the file is
        missing or does not list it."""
        raw = self._native.crs(operator.index(lagestatus))
        return None if raw is None else decode_text(raw)

    def __iter__(self) -> Iterator[System]:
        return iter(self._systems)

    def __len__(self) -> int:
        return len(self._systems)

    def __contains__(self, lagestatus: object) -> bool:
        return any(system.lagestatus == lagestatus for system in self._systems)

    def __repr__(self) -> str:
        return f"Directory({self.path!r}, {len(self._systems)} systems)"
