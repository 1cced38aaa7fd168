"""lagetrans.geo: shapely geometries, GeoSeries and GeoDataFrames."""

import numpy as np
import pytest

geopandas = pytest.importorskip("geopandas")
from shapely.geometry import (GeometryCollection, LineString, MultiPolygon, Point,  # noqa: E402
                              Polygon)

import lagetrans  # noqa: E402
import lagetrans.geo  # noqa: E402
from conftest import bits  # noqa: E402

# Gauss-Krueger zone 3 as GIS software holds it: easting x, northing y.
SHELL = [(3500000.0, 5650000.0, 150.0), (3501000.0, 5650000.0, 151.0),
         (3501000.0, 5651000.0, 152.0), (3500000.0, 5651000.0, 153.0)]
HOLES = [[(3500200.0, 5650200.0, 150.0), (3500400.0, 5650200.0, 150.0),
          (3500400.0, 5650400.0, 150.0)],
         [(3500600.0, 5650600.0, 150.0), (3500800.0, 5650600.0, 150.0),
          (3500800.0, 5650800.0, 150.0), (3500600.0, 5650800.0, 150.0)]]


@pytest.fixture(scope="module")
def gk3_utm32(directory):
    return lagetrans.Transformer(103, 432, directory)


def coordinate_arrays(geometry):
    """Every vertex sequence of any geometry, as arrays."""
    if hasattr(geometry, "geoms"):
        return [part for member in geometry.geoms for part in coordinate_arrays(member)]
    if geometry.geom_type == "Polygon":
        return vertices(geometry)
    return [np.asarray(geometry.coords)]


def vertices(geometry):
    """Every vertex sequence of a polygon, as arrays."""
    return [np.asarray(geometry.exterior.coords)] + [np.asarray(r.coords)
                                                      for r in geometry.interiors]


def test_polygon_with_holes_vertex_by_vertex(gk3_utm32):
    polygon = Polygon(SHELL, HOLES)
    result = lagetrans.geo.transform(polygon, gk3_utm32)
    assert result.geom_type == "Polygon" and len(result.interiors) == 2
    for before, after in zip(vertices(polygon), vertices(result)):
        assert after.shape == before.shape
        # northing = y, easting = x into the library; back swapped.
        expected = gk3_utm32.transform(before[:, 1], before[:, 0], before[:, 2])
        assert np.array_equal(bits(after[:, 0]), bits(expected.y))
        assert np.array_equal(bits(after[:, 1]), bits(expected.x))
        assert np.array_equal(bits(after[:, 2]), bits(expected.h))
        assert 32_000_000 < after[0, 0] < 33_000_000  # zone 32 in front of the easting


def test_geodataframe_round_trip(directory, gk3_utm32):
    frame = geopandas.GeoDataFrame(
        {"name": ["Fläche", "Weg", "Punkt", "leer", "mehrere"]},
        geometry=[Polygon(SHELL, HOLES),
                  LineString([(3500000.0, 5650000.0), (3502000.0, 5649000.0)]),
                  Point(3499000.0, 5652000.0, 80.0), None,
                  MultiPolygon([Polygon(SHELL, HOLES[:1]),
                                Polygon([(3510000, 5660000), (3511000, 5660000),
                                         (3511000, 5661000)])])],
        index=[10, 20, 30, 40, 50], crs="EPSG:31467")
    original = frame.copy()
    there = lagetrans.geo.transform(frame, gk3_utm32)
    assert there.crs.to_epsg() == 4647
    assert list(there.index) == [10, 20, 30, 40, 50]
    assert list(there["name"]) == list(frame["name"])
    assert there.geometry[40] is None
    # A two-dimensional geometry stays two-dimensional.
    assert [g.has_z for g in there.geometry.dropna()] == [True, False, True, True]
    # The input is untouched.
    assert frame.geometry.dropna().geom_equals(original.geometry.dropna()).all()
    assert frame.crs == original.crs

    back = lagetrans.geo.transform(there, lagetrans.Transformer(432, 103, directory))
    assert back.crs.to_epsg() == 31467
    for a, b in zip(frame.geometry.dropna(), back.geometry.dropna()):
        assert a.geom_type == b.geom_type
        # Planar coordinates to 10 micrometres; a part without heights is at
        # the ellipsoidal height 0 on either side's ellipsoid, some 47 m
        # apart, which the seven parameters turn into a millimetre or two.
        all_z = all(part.shape[1] == 3 and not np.isnan(part[:, 2]).any()
                    for part in coordinate_arrays(a))
        assert b.equals_exact(a, 1e-5 if all_z else 3e-3)
    # Heights: 150 m in and back (ellipsoidal on Bessel both ways).
    assert np.allclose(np.asarray(back.geometry[10].exterior.coords)[:, 2],
                       np.asarray(frame.geometry[10].exterior.coords)[:, 2], atol=1e-5)
    # Two-dimensional input has no height, and gets none: the line stays 2D,
    # the triangle without Z in the MultiPolygon with Z (GEOS gives it Z
    # NaN) keeps Z NaN.
    assert not back.geometry[20].has_z
    triangle = back.geometry[50].geoms[1]
    assert np.isnan(np.asarray(triangle.exterior.coords)[:, 2]).all()


def test_geographic_target_is_longitude_first(directory):
    series = geopandas.GeoSeries([Point(3500000.0, 5650000.0)], crs="EPSG:31467")
    result = lagetrans.geo.transform(series, lagetrans.Transformer(103, 910, directory))
    point = result.iloc[0]
    assert 8.9 < point.x < 9.1 and 50.9 < point.y < 51.1
    assert result.crs.to_epsg() == 4258


def test_geocentric_target_keeps_x_y_z(directory):
    to_xyz = lagetrans.Transformer(910, 911, directory)
    point = lagetrans.geo.transform(Point(9.0, 51.0, 200.0), to_xyz)
    expected = to_xyz.transform(51.0, 9.0, 200.0)
    assert (point.x, point.y, point.z) == (expected.x, expected.y, expected.h)


def test_normal_heights_as_z(directory):
    normal = lagetrans.Transformer(103, 432, directory, heights="normal")
    point = Point(3500000.0, 5650000.0, 100.0)
    expected = normal.transform(5650000.0, 3500000.0, 100.0)
    assert lagetrans.geo.transform(point, normal).z == expected.H == 100.0
    assert lagetrans.geo.transform(point, normal, z="ellipsoidal").z == expected.h


def test_zone_coded_target_has_no_crs(directory):
    to_zones = lagetrans.Transformer(103, 489, directory)
    series = geopandas.GeoSeries([Point(3500000.0, 5650000.0)], crs="EPSG:31467")
    assert lagetrans.geo.transform(series, to_zones).crs is None
    frame = geopandas.GeoDataFrame({"a": [1]}, geometry=series).rename_geometry("lage")
    result = lagetrans.geo.transform(frame, to_zones)
    assert result.crs is None and result.geometry.name == "lage"
    assert list(result.columns) == ["a", "lage"] and frame.crs.to_epsg() == 31467


def test_always_xy_transformer_gives_the_same_geometry(directory, gk3_utm32):
    polygon = Polygon(SHELL, HOLES)
    xy = lagetrans.Transformer(103, 432, directory, always_xy=True)
    assert lagetrans.geo.transform(polygon, xy).equals_exact(
        lagetrans.geo.transform(polygon, gk3_utm32), 0.0)


def test_source_crs_must_match(gk3_utm32):
    series = geopandas.GeoSeries([Point(9.0, 51.0)], crs="EPSG:4326")
    with pytest.raises(ValueError, match="Lagestatus 103"):
        lagetrans.geo.transform(series, gk3_utm32)


def test_failing_vertices(gk3_utm32):
    line = LineString([(3500000.0, 5650000.0), (3500000.0, np.nan)])
    with pytest.raises(lagetrans.TransformError) as raised:
        lagetrans.geo.transform(line, gk3_utm32)
    assert raised.value.index == 1
    kept = np.asarray(lagetrans.geo.transform(line, gk3_utm32, errors="nan").coords)
    assert np.isfinite(kept[0]).all() and np.isnan(kept[1]).all()


def test_collections_and_empty_geometries(gk3_utm32):
    collection = GeometryCollection([Point(3500000.0, 5650000.0),
                                     LineString([(3500000.0, 5650000.0),
                                                 (3500010.0, 5650010.0)])])
    result = lagetrans.geo.transform(collection, gk3_utm32)
    assert [g.geom_type for g in result.geoms] == ["Point", "LineString"]
    assert lagetrans.geo.transform(Polygon(), gk3_utm32).is_empty
    with pytest.raises(TypeError):
        lagetrans.geo.transform([(1.0, 2.0)], gk3_utm32)


def test_fast_transformer_passes_through(directory):
    fast = lagetrans.Transformer(103, 432, directory, evaluation="fast")
    polygon = Polygon(SHELL, HOLES)
    result = lagetrans.geo.transform(polygon, fast)
    for before, after in zip(vertices(polygon), vertices(result)):
        expected = fast.transform(before[:, 1], before[:, 0], before[:, 2])
        assert np.array_equal(bits(after[:, 0]), bits(expected.y))
        assert np.array_equal(bits(after[:, 1]), bits(expected.x))
