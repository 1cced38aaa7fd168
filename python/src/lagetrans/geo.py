"""Shapely geometries, GeoSeries and GeoDataFrames through a Transformer.

>>> from shapely.geometry import Point
>>> import lagetrans, lagetrans.geo
>>> gk3_to_utm32 = lagetrans.Transformer(103, 432)
>>> lagetrans.geo.transform(Point(3500000.5, 5650000.25, 100.0), gk3_to_utm32).has_z
True
>>> lagetrans.geo.transform(Point(3500000.5, 5650000.25), gk3_to_utm32).has_z
False

Geometries hold the easting (or longitude) as x and the northing (or
latitude) as y, the order of GIS software; this module swaps them into the
library's order and back. Geocentric geometries are X, Y, Z as they are.
A geometry with Z keeps it: the ellipsoidal height above the target
ellipsoid, or the normal height (see ``z`` of :func:`transform`), or the
geocentric Z. A two-dimensional geometry stays two-dimensional: its
vertices have no height, so they are transformed as points with a missing
height (the ellipsoidal height 0, as 2D GIS software does; see
:meth:`lagetrans.Transformer.transform`). A Z that is not a number (GEOS's Z
of a two-dimensional part among three-dimensional ones) is a missing height
too, and stays NaN. Only for a geocentric target, whose X, Y and Z all rest
on the height, does a vertex without one enter with the height 0 and get a
Z.

All vertices of an object are transformed as one batch (threads, no GIL).
"""

from __future__ import annotations

import sys
from typing import Any, Iterator, List, Optional, TypeVar, cast

import numpy as np
from shapely.geometry import (GeometryCollection, LinearRing, LineString, MultiLineString,
                              MultiPoint, MultiPolygon, Point, Polygon)
from shapely.geometry.base import BaseGeometry

from ._transformer import Transformer

__all__ = ["transform"]

Geo = TypeVar("Geo")

_Z_CHOICES = (None, "ellipsoidal", "normal")


def _vertex_arrays(geometry: Optional[BaseGeometry], parts: List[np.ndarray]) -> None:
    """Appends the coordinate arrays (n x 2 or n x 3) of every vertex
    sequence of the geometry, in the order _rebuild takes them."""
    if geometry is None or geometry.is_empty:
        return
    kind = geometry.geom_type
    if kind in ("Point", "LineString", "LinearRing"):
        parts.append(np.asarray(geometry.coords, dtype=np.float64))
    elif kind == "Polygon":
        parts.append(np.asarray(geometry.exterior.coords, dtype=np.float64))
        for ring in geometry.interiors:
            parts.append(np.asarray(ring.coords, dtype=np.float64))
    elif kind in ("MultiPoint", "MultiLineString", "MultiPolygon", "GeometryCollection"):
        for member in geometry.geoms:
            _vertex_arrays(member, parts)
    else:
        raise TypeError(f"geometry type {kind} is not supported")


def _open_ring(ring: np.ndarray) -> np.ndarray:
    """A ring without its closing vertex, which shapely puts back: with a Z
    that is not a number, shapely would take a closed ring for an open one
    (NaN is not NaN) and close it once more."""
    if len(ring) > 1 and np.array_equal(ring[0, :2], ring[-1, :2]):
        return ring[:-1]
    return ring


def _rebuild(geometry: Optional[BaseGeometry], parts: Iterator[np.ndarray]) -> Any:
    """The geometry with its vertex sequences taken from parts."""
    if geometry is None or geometry.is_empty:
        return geometry
    kind = geometry.geom_type
    if kind == "Point":
        return Point(next(parts)[0])
    if kind == "LineString":
        return LineString(next(parts))
    if kind == "LinearRing":
        return LinearRing(_open_ring(next(parts)))
    if kind == "Polygon":
        shell = _open_ring(next(parts))
        holes = [_open_ring(next(parts)) for _ in geometry.interiors]
        return Polygon(shell, holes)
    members = [_rebuild(member, parts) for member in geometry.geoms]
    if kind == "MultiPoint":
        return MultiPoint(members)
    if kind == "MultiLineString":
        return MultiLineString(members)
    if kind == "MultiPolygon":
        return MultiPolygon(members)
    return GeometryCollection(members)


def _transform_geometries(geometries: List[Optional[BaseGeometry]], transformer: Transformer,
                          z: Optional[str], errors: str,
                          threads: Optional[int]) -> List[Optional[BaseGeometry]]:
    parts: List[np.ndarray] = []
    for geometry in geometries:
        _vertex_arrays(geometry, parts)
    if not parts:
        return list(geometries)
    lengths = [len(part) for part in parts]
    vertices = np.concatenate([part[:, :2] for part in parts])
    # Without a Z the heights are missing (NaN): the positions at height 0,
    # no heights out. GEOS gives the vertices of a two-dimensional part of a
    # geometry with Z (a 2-D polygon in a 3-D MultiPolygon) a NaN Z, which
    # is the same. A geocentric target needs a height for every coordinate:
    # there a missing one is 0, as before.
    missing = 0.0 if transformer.target.geocentric else np.nan
    heights = np.concatenate([part[:, 2] if part.shape[1] > 2 else np.full(len(part), missing)
                              for part in parts])
    if transformer.target.geocentric:
        heights[np.isnan(heights)] = 0.0
    # The library's order: northing (latitude) first; the Transformer
    # swaps itself with always_xy. Geocentric points are X, Y, Z.
    in_order = transformer.source.geocentric or transformer.always_xy
    first, second = (vertices[:, 0], vertices[:, 1]) if in_order else (vertices[:, 1],
                                                                       vertices[:, 0])
    result = transformer.transform(first, second, heights, threads=threads, errors=errors)
    out_in_order = transformer.target.geocentric or transformer.always_xy
    x_out, y_out = (result.x, result.y) if out_in_order else (result.y, result.x)
    if transformer.target.geocentric:
        z_out = result.h
    elif z == "normal" or (z is None and transformer.heights == "normal"):
        z_out = result.H
    else:
        z_out = result.h
    out = np.column_stack((x_out, y_out, z_out))
    keeps_z = transformer.target.geocentric
    pieces = iter([piece if keeps_z or part.shape[1] > 2 else piece[:, :2]
                   for piece, part in zip(np.split(out, np.cumsum(lengths)[:-1]), parts)])
    return [_rebuild(geometry, pieces) for geometry in geometries]


def _check_source_crs(crs: Any, transformer: Transformer) -> None:
    expected = transformer.source_crs
    if crs is None or expected is None:
        return
    import pyproj

    if not pyproj.CRS.from_user_input(expected).equals(crs, ignore_axis_order=True):
        raise ValueError(f"the object's CRS is not that of Lagestatus "
                         f"{transformer.source.lagestatus} ({expected})")


def transform(obj: Geo, transformer: Transformer, *, z: Optional[str] = None,
              errors: str = "raise", threads: Optional[int] = None) -> Geo:
    """Transforms every vertex of a shapely geometry, a GeoSeries or a
    GeoDataFrame; returns a new object of the same kind.

    Args:
        obj: a shapely geometry, a ``geopandas.GeoSeries`` or a
            ``geopandas.GeoDataFrame`` (its active geometry column; the other
            columns are copied). A GeoSeries or GeoDataFrame that has a CRS
            must have the source system's CRS where the directory's
            "crs.txt" gives one.
        transformer: the :class:`lagetrans.Transformer`.
        z: the result's Z, where the geometry has one: "ellipsoidal" the
            ellipsoidal height above the target ellipsoid, "normal" the
            normal height; None takes the Transformer's kind of heights.
            Geocentric targets get their Z.
        errors: "raise" raises :class:`lagetrans.TransformError` for the
            first vertex with a code other than 0 (its index counts the
            vertices of the whole object); "nan" gives vertices with codes
            1 to 999 NaN coordinates.
        threads: worker threads, None for as many as the machine has.

    Returns:
        The transformed object. A GeoSeries or GeoDataFrame gets the
        target system's CRS from the directory's "crs.txt", or none where
        the file does not list the target (the zone-coded systems).
    """
    if z not in _Z_CHOICES:
        raise ValueError(f'z: "ellipsoidal", "normal" or None, not {z!r}')
    geopandas = sys.modules.get("geopandas")
    if geopandas is not None and isinstance(obj, geopandas.GeoDataFrame):
        _check_source_crs(obj.crs, transformer)
        column = obj.geometry.name
        geometries = _transform_geometries(list(obj.geometry.values), transformer, z, errors,
                                           threads)
        result = obj.copy()
        # Without this, a column without CRS would keep the source's.
        result.crs = None
        result[column] = geopandas.GeoSeries(geometries, index=obj.index,
                                             crs=transformer.target_crs)
        return result
    if geopandas is not None and isinstance(obj, geopandas.GeoSeries):
        _check_source_crs(obj.crs, transformer)
        geometries = _transform_geometries(list(obj.values), transformer, z, errors, threads)
        return geopandas.GeoSeries(geometries, index=obj.index, crs=transformer.target_crs,
                                   name=obj.name)
    if isinstance(obj, BaseGeometry):
        return cast(Geo, _transform_geometries([obj], transformer, z, errors, threads)[0])
    raise TypeError(f"a shapely geometry, GeoSeries or GeoDataFrame expected, not "
                    f"{type(obj).__name__}")
