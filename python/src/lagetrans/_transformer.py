"""Transformations between two systems of a directory."""

from __future__ import annotations

import enum
import operator
import os
import warnings
from typing import Any, NamedTuple, Optional, Sequence, Tuple, Union

import numpy as np

from . import _lagetrans
from ._directory import Directory, PathLike, System, SystemKind, _load_error
from ._errors import GridError, LimitError, PrecisionWarning, TransformError
from ._messages import message

# The names of the height modes: trans_dll's letters and the words.
_HEIGHTS = {"ellipsoidal": "ellipsoidal", "e": "ellipsoidal", "normal": "normal", "n": "normal"}

# Coarsest spacing of the input's type at its values that a point may have:
# a millimetre, in metres (and for degrees the metres of a degree of
# latitude, the larger of the two).
_FINEST_SPACING = 0.001
_METRES_PER_DEGREE = 111_320.0


def _warn_if_coarse(array: np.ndarray, name: str, degrees: bool) -> None:
    """Warns when the float type of array holds its values less finely than
    a millimetre (float32 holds Gauss-Krueger coordinates to 0.25-0.5 m,
    eastings with a zone number in front to 2 m)."""
    if array.dtype.kind != "f" or array.dtype.itemsize >= 8 or array.size == 0:
        return
    finite = np.abs(array[np.isfinite(array)])
    if finite.size == 0:
        return
    largest = finite.max()
    spacing = float(np.spacing(largest.astype(array.dtype)))
    metres = spacing * _METRES_PER_DEGREE if degrees else spacing
    if metres > _FINEST_SPACING:
        unit = f"{spacing:.3g} degrees, about {metres:.3g} m" if degrees else f"{metres:.3g} m"
        warnings.warn(
            f"{name}: {array.dtype} holds values such as {float(largest):.10g} only to {unit}, "
            "coarser than a millimetre; give float64 arrays for the full precision",
            PrecisionWarning, stacklevel=4)
_EVALUATIONS = ("reference", "fast")
_ERRORS = ("nan", "raise")


class TransformResult(NamedTuple):
    """The transformed points: arrays of one shape (or floats and an int
    for scalar input).

    Attributes:
        x: northing, latitude or geocentric X of the target (easting or
            longitude with ``always_xy``).
        y: easting, longitude or geocentric Y (northing or latitude with
            ``always_xy``).
        h: ellipsoidal height above the target ellipsoid, or geocentric Z.
        H: the normal height, or the input height where none is computed.
        code: the result code of each point: 0 success; 1 to 999 failure
            (the coordinates are NaN; 801: outside every datum grid of the
            pair); from 1000 on a failure of the height model, with the
            point complete; with ``grid_fallback``, 2000 (3000 + c with a
            height-model code c) for a point outside every grid that was
            transformed with the seven parameters instead.
    """

    x: Any
    y: Any
    h: Any
    H: Any
    code: Any


class HeightDependence(NamedTuple):
    """Which outputs rest on the height model: with a code from 1000 on
    these are the values no height model stands behind."""

    ellipsoidal_height: bool
    normal_height: bool


class GridExtent(NamedTuple):
    """The extent of a grid, degrees, longitudes positive east."""

    south: float
    north: float
    west: float
    east: float


class DatumGrid(NamedTuple):
    """One grid of a datum step.

    Attributes:
        path: the grid file as opened.
        inverse: applied from its target datum to its source datum.
        source_datum: the file's SYSTEM_F.
        target_datum: the file's SYSTEM_T.
        subgrids: the number of its sub-grids.
        extent: the bounds of its top-level sub-grids.
    """

    path: str
    inverse: bool
    source_datum: str
    target_datum: str
    subgrids: int
    extent: GridExtent


class DatumStep(NamedTuple):
    """How a Transformer moves points between the two datums: by the seven
    parameters of the definition files (``grids`` empty) or by these grids,
    tried in order for each point.

    Attributes:
        grids: the grids, a tuple of :class:`DatumGrid`.
        grid_fallback: whether a point outside every grid gets the seven
            parameters (marked with code 2000) rather than failing (801).
        description: the same in English, one grid per line.
    """

    grids: Tuple[DatumGrid, ...]
    grid_fallback: bool
    description: str

    @property
    def seven_parameters(self) -> bool:
        """Whether no grid is used."""
        return not self.grids


# A point transformed by the seven parameters for want of a grid.
_GRID_FALLBACK = _lagetrans.GRID_FALLBACK


def _grid_files(grids: Any) -> Optional[list]:
    """The grids argument as the module takes it: None (grids.txt), or a
    list of file names as bytes (empty: the seven parameters)."""
    if grids is None:
        return None
    if grids is False:
        return []
    if grids is True or isinstance(grids, (str, bytes, os.PathLike)):
        raise TypeError("grids: None, False or a list of grid files, not "
                        f"{grids!r} (put a single file in a list)")
    return [os.fsencode(path) for path in grids]


class _SourceFitBase(enum.IntEnum):
    @property
    def description(self) -> str:
        """A short English description, such as "easting of another zone"
        ("" for FITS)."""
        return _lagetrans.describe_fit(int(self))


SourceFit = _SourceFitBase("SourceFit", _lagetrans.SOURCE_FITS, module=__name__)
SourceFit.__doc__ = """How a point fits its source system (see :meth:`Transformer.check_source`):
FITS, NOT_FINITE, WRONG_ZONE, BEYOND_QUADRANT, LATITUDE_RANGE,
LONGITUDE_RANGE, FAR_FROM_SURFACE."""


ArrayLike = Union[float, Sequence[float], np.ndarray]


def _coordinate_array(value: Any, name: str) -> np.ndarray:
    array = np.asarray(value)
    if array.dtype.kind not in "fiu":
        raise TypeError(f"{name}: numbers expected, not an array of {array.dtype}")
    return array


def _thread_count(threads: Optional[int]) -> int:
    if threads is None:
        return 0
    count = operator.index(threads)
    if count < 0:
        raise ValueError(f"threads: a count from 1 on (or 0 or None for all cores), not {count}")
    return count


def _flat_points(arrays: Sequence[np.ndarray]) -> Tuple[Tuple[int, ...], list]:
    """The broadcast shape of the arrays and each array broadcast to it,
    as a flat, contiguous float64 array (no copy where one is not needed)."""
    shape = np.broadcast_shapes(*(array.shape for array in arrays))
    flat = [np.ascontiguousarray(np.broadcast_to(array, shape), dtype=np.float64).reshape(-1)
            for array in arrays]
    return shape, flat


class Transformer:
    """A transformation from one Lagestatus to another, prepared once.

    Args:
        source: the source system: its Lagestatus, or an EPSG code that the
            catalogue's entry codes or "crs.txt" give one ("EPSG:31467";
            see :meth:`Directory.lagestatus_of`).
        target: the target system, as source.
        directory: a :class:`Directory`, or the path of one; the package's
            example systems when None.
        heights: "ellipsoidal" (or "e") when the input heights are
            ellipsoidal heights (``trans_dll``'s mode "E"), "normal" (or
            "n") when they are normal heights ("N").
        evaluation: "reference" for ``trans_dll``'s results to the last bit
            (the default), "fast" for the fast kernels: several times
            faster, within nanometres of the exact projections and
            micrometres of the reference (see docs/evaluation.md).
        always_xy: take and give points as (easting, northing) and
            (longitude, latitude), the order of GIS software, instead of
            the library's (northing, easting) and (latitude, longitude).
            Geocentric points are X, Y, Z either way.
        grids: the datum grids (NTv2): None for those the directory's
            "grids.txt" names for the pair; a list of grid files, tried in
            order, each shifting from the source's datum to the target's
            (inverse where its ellipsoids run the other way); False (or an
            empty list) for the seven parameters of the definition files,
            which give ``trans_dll``'s bits. Grids shift the position only;
            the heights stay those of the seven parameters.
        grid_fallback: give a point outside every grid the seven
            parameters' position, marked with code 2000 (3000 + c), instead
            of failing it with code 801.

    Raises:
        SystemNameError: an EPSG code that no system of the directory has,
            or several.
        LoadError: with ``trans_dll``'s code and file: 93 when the catalogue
            does not list a Lagestatus (the text names it, and says where
            the number is the EPSG code of a Lagestatus), 7 to 89 or 100 for a definition
            file that cannot be read, the catalogue's codes when a path is
            given that cannot be loaded.
        LimitError: the points would read a height model whose grid is too
            large to hold.
        GridError: a grid of the pair that cannot be used (missing, cut
            short, not NTv2, larger than 256 MiB), or a faulty "grids.txt".

    A Transformer holds no Python state that changes and may be used from
    any number of threads at once.
    """

    def __init__(self, source: Union[int, str], target: Union[int, str],
                 directory: Union[Directory, PathLike, None] = None,
                 heights: str = "ellipsoidal", *, evaluation: str = "reference",
                 always_xy: bool = False,
                 grids: Union[Sequence[PathLike], bool, None] = None,
                 grid_fallback: bool = False) -> None:
        if not isinstance(heights, str) or heights.lower() not in _HEIGHTS:
            raise ValueError(f'heights: "ellipsoidal" or "e", "normal" or "n", not {heights!r}')
        heights = _HEIGHTS[heights.lower()]
        if evaluation not in _EVALUATIONS:
            raise ValueError(f'evaluation: "reference" or "fast", not {evaluation!r}')
        files = _grid_files(grids)
        if not isinstance(directory, Directory):
            directory = Directory(directory)
        source_lagestatus = directory.lagestatus_of(source)
        target_lagestatus = directory.lagestatus_of(target)
        try:
            self._native = _lagetrans.Transformation(
                directory._native, source_lagestatus, target_lagestatus,
                heights == "normal", files, bool(grid_fallback),
                evaluation == "fast")
        except _lagetrans.LoadFailure as failure:
            raise _load_error(failure, directory) from None
        except _lagetrans.LimitFailure as failure:
            raise LimitError(*failure.args) from None
        except _lagetrans.GridFailure as failure:
            file, reason = failure.args
            raise GridError(os.fsdecode(file), reason) from None
        grid_tuples, fallback, description = self._native.datum_step
        self._datum_step = DatumStep(
            tuple(DatumGrid(os.fsdecode(path), inverse, source_datum.decode("latin-1"),
                            target_datum.decode("latin-1"), subgrids, GridExtent(*extent))
                  for path, inverse, source_datum, target_datum, subgrids, extent
                  in grid_tuples),
            fallback, description.decode("utf-8", "replace"))
        self._directory = directory
        self._heights = heights
        self._evaluation = evaluation
        self._always_xy = bool(always_xy)
        self._source = System._from_native(self._native.source())
        self._target = System._from_native(self._native.target())

    @property
    def source(self) -> System:
        """The source system."""
        return self._source

    @property
    def target(self) -> System:
        """The target system."""
        return self._target

    @property
    def directory(self) -> Directory:
        """The directory the systems come from."""
        return self._directory

    @property
    def heights(self) -> str:
        """"ellipsoidal" or "normal": what the input heights are."""
        return self._heights

    @property
    def evaluation(self) -> str:
        """"reference" or "fast": how the points are evaluated."""
        return self._evaluation

    @property
    def datum_step(self) -> DatumStep:
        """The datum step: the seven parameters or the grids, and how."""
        return self._datum_step

    @property
    def always_xy(self) -> bool:
        """Whether points are taken and given easting (longitude) first."""
        return self._always_xy

    @property
    def height_model_path(self) -> str:
        """The path of the height model, as messages for codes from 1000 on
        name it."""
        return os.fsdecode(self._native.height_model_path)

    @property
    def height_dependence(self) -> HeightDependence:
        """Which outputs rest on the height model."""
        return HeightDependence(*self._native.height_dependence)

    @property
    def source_crs(self) -> Optional[str]:
        """The source system's CRS from the directory's "crs.txt", or None."""
        return self._directory.crs(self._source.lagestatus)

    @property
    def target_crs(self) -> Optional[str]:
        """The target system's CRS from the directory's "crs.txt", or None."""
        return self._directory.crs(self._target.lagestatus)

    def _inputs(self, x: ArrayLike, y: ArrayLike,
                h: Optional[ArrayLike]) -> Tuple[Tuple[int, ...], list]:
        if self._always_xy and not self._source.geocentric:
            x, y = y, x
        arrays = [_coordinate_array(x, "x"), _coordinate_array(y, "y")]
        if h is not None:
            arrays.append(_coordinate_array(h, "h"))
        degrees = self._source.kind == SystemKind.GEOGRAPHIC
        for array, name in zip(arrays, ("x", "y", "h")):
            _warn_if_coarse(array, name, degrees and name != "h")
        return _flat_points(arrays)

    def transform(self, x: ArrayLike, y: ArrayLike, h: Optional[ArrayLike] = None, *,
                  threads: Optional[int] = None, errors: str = "nan") -> TransformResult:
        """Transforms points.

        Args:
            x: northing, latitude (decimal degrees) or geocentric X of the
                source system (easting or longitude with ``always_xy``).
            y: easting, longitude or geocentric Y (northing or latitude with
                ``always_xy``).
            h: height (ellipsoidal or normal, as the Transformer's
                ``heights``) or geocentric Z; 0 when None. A NaN height is a
                missing one, as in 2D data: the position is transformed with
                the ellipsoidal height 0, as 2D GIS software does, and h and
                H of the result are NaN (for a geocentric target x, y and h
                too); the code is that of the position. With the seven
                parameters the position then lacks the height's share of
                the datum shift, 1.5 to 3 mm per 100 m between DHDN and
                ETRS89; with a grid nothing.
            threads: worker threads, None or 0 for as many as the machine
                has; small batches run on fewer.
            errors: "nan" gives points with codes 1 to 999 NaN coordinates;
                "raise" raises :class:`TransformError` for the first point
                with any code other than 0 and 2000 (the fallback that
                ``grid_fallback`` asks for).

        x, y and h may be scalars, sequences or numpy arrays of any real
        dtype; they are broadcast against each other as numpy does and
        computed in float64. An array of a float type whose spacing at its
        values is coarser than a millimetre (float32 and float16 for
        Gauss-Krueger coordinates: 0.25 to 0.5 m, 2 m for eastings with the
        zone number in front) gives a :class:`PrecisionWarning`. The whole
        batch runs without the GIL.

        A NaN coordinate (x or y, or a geocentric Z) is no point: it gets
        the code that ``trans_dll`` gives it (a projection's code such as
        303 or 501, or 90), and :class:`TransformError` names the NaN.

        Returns:
            :class:`TransformResult` (x, y, h, H, code): float64 arrays and
            an int32 array of the broadcast shape, or floats and an int when
            every input is a scalar. Where no grid applies, the values are
            those of ``trans_dll`` for each point to the last bit, NaN where
            it gives 0 for a failure.
        """
        if errors not in _ERRORS:
            raise ValueError(f'errors: "nan" or "raise", not {errors!r}')
        count = _thread_count(threads)
        shape, flat = self._inputs(x, y, h)
        x_out, y_out, h_out, H_out, codes = self._native.transform(
            flat[0], flat[1], flat[2] if len(flat) == 3 else None, count)
        if errors == "raise":
            self._raise_first_failure(codes, shape, flat)
        if self._always_xy and not self._target.geocentric:
            x_out, y_out = y_out, x_out
        if shape == ():
            return TransformResult(float(x_out[0]), float(y_out[0]), float(h_out[0]),
                                   float(H_out[0]), int(codes[0]))
        return TransformResult(x_out.reshape(shape), y_out.reshape(shape), h_out.reshape(shape),
                               H_out.reshape(shape), codes.reshape(shape))

    def check_source(self, x: ArrayLike, y: ArrayLike, h: Optional[ArrayLike] = None) -> Any:
        """How the points fit the source system, before they are
        transformed: the library transforms whatever it gets, and an easting
        of another zone comes out hundreds of kilometres off with code 0.

        Takes the points as :meth:`transform` does. Returns an int8 array of
        :class:`SourceFit` values (a :class:`SourceFit` for scalar input).
        """
        shape, flat = self._inputs(x, y, h)
        fits = self._native.check_source(flat[0], flat[1], flat[2] if len(flat) == 3 else None)
        if shape == ():
            return SourceFit(int(fits[0]))
        return fits.reshape(shape)

    def _raise_first_failure(self, codes: np.ndarray, shape: Tuple[int, ...],
                             flat: Sequence[np.ndarray]) -> None:
        failing = np.flatnonzero((codes != 0) & (codes != _GRID_FALLBACK))
        if failing.size == 0:
            return
        first = int(failing[0])
        code = int(codes[first])
        index: Union[int, Tuple[int, ...], None]
        if len(shape) == 0:
            index = None
        elif len(shape) == 1:
            index = first
        else:
            index = tuple(int(i) for i in np.unravel_index(first, shape))
        file = self.height_model_path
        # The input as the library took it (x and y exchanged with always_xy).
        names = ("y", "x") if self._always_xy and not self._source.geocentric else ("x", "y")
        not_a_number = tuple(name for name, values in zip(names, flat[:2])
                             if np.isnan(values[first]))
        if self._source.geocentric and len(flat) == 3 and np.isnan(flat[2][first]):
            not_a_number += ("h",)
        raise TransformError(code, message(code, file), file, index, tuple(sorted(not_a_number)))

    def __repr__(self) -> str:
        grids = ("False" if self._datum_step.seven_parameters else
                 repr([grid.path for grid in self._datum_step.grids]))
        return (f"Transformer({self._source.lagestatus}, {self._target.lagestatus}, "
                f"directory={self._directory.path!r}, heights={self._heights!r}, "
                f"grids={grids}, evaluation={self._evaluation!r})")
