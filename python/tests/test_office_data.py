"""What office and GIS data bring: systems named by EPSG code, heights that
are missing, height modes by letter, coordinates in float32, NaN
coordinates named, 2D geometries that stay 2D, and which systems points
fit."""

import warnings

import numpy as np
import pytest

import lagetrans
from conftest import bits

NORTHING, EASTING = 5650000.25, 3500000.5


def test_systems_named_by_epsg_code(directory, systems_copy):
    by_code = lagetrans.Transformer("EPSG:31467", "epsg:25832", directory)
    by_number = lagetrans.Transformer(103, 532, directory)
    assert (by_code.source.lagestatus, by_code.target.lagestatus) == (103, 532)
    assert by_code.transform(NORTHING, EASTING, 100.0) == by_number.transform(NORTHING, EASTING,
                                                                               100.0)
    assert directory.lagestatus_of("EPSG:4647") == 432
    assert directory.lagestatus_of(" EPSG:25833 ") == 533
    for name in ("EPSG:2056", "GK3", "EPSG:"):
        with pytest.raises(lagetrans.SystemNameError) as raised:
            lagetrans.Transformer(name, 432, directory)
        assert raised.value.candidates == ()
    # One code for two systems: refused with both.
    with open(systems_copy / "crs.txt", "a", encoding="ascii") as crs:
        crs.write("100 EPSG:31467\n")
    with pytest.raises(lagetrans.SystemNameError) as raised:
        lagetrans.Transformer("EPSG:31467", 432, systems_copy)
    assert raised.value.candidates == (100, 103)
    assert isinstance(raised.value, ValueError)


@pytest.mark.parametrize("number, named", [
    (31467, '(Lagestatus 31467; 31467 is the EPSG code of Lagestatus 103: give "EPSG:31467")'),
    (4711, "(Lagestatus 4711)"),
])
def test_load_error_93_names_the_number(directory, number, named):
    with pytest.raises(lagetrans.LoadError) as raised:
        lagetrans.Transformer(number, 432, directory)
    error = raised.value
    assert (error.code, error.lagestatus) == (93, number)
    assert error.message == "Zur Lagestatusangabe existiert keine Parameterdatei"
    assert str(error) == f"code 93: {error.message} {named}"


@pytest.mark.parametrize("short, long", [("e", "ellipsoidal"), ("n", "normal"),
                                         ("E", "ellipsoidal"), ("N", "normal")])
def test_height_modes_by_letter(directory, short, long):
    by_letter = lagetrans.Transformer(103, 432, directory, heights=short)
    assert by_letter.heights == long
    assert by_letter.transform(NORTHING, EASTING, 100.0) == lagetrans.Transformer(
        103, 432, directory, heights=long).transform(NORTHING, EASTING, 100.0)


@pytest.mark.parametrize("source, target, heights", [
    (103, 432, "ellipsoidal"), (103, 432, "normal"), (103, 910, "normal"), (910, 950, "normal"),
])
def test_a_nan_height_is_a_missing_one(directory, source, target, heights):
    transformer = lagetrans.Transformer(source, target, directory, heights)
    at_zero = lagetrans.Transformer(source, target, directory)
    x, y = (NORTHING, EASTING) if source == 103 else (52.5, 13.4)
    result = transformer.transform([x, x], [y, y], [np.nan, 100.0])
    expected = at_zero.transform(x, y, 0.0)
    assert result.code.tolist()[0] == 0
    assert bits(result.x[0]) == bits(expected.x) and bits(result.y[0]) == bits(expected.y)
    assert np.isnan(result.h[0]) and np.isnan(result.H[0])
    assert np.isfinite([result.h[1], result.H[1]]).all()
    assert transformer.check_source(x, y, np.nan) == lagetrans.SourceFit.FITS


def test_a_missing_height_gives_a_geocentric_target_no_point(directory):
    result = lagetrans.Transformer(103, 911, directory).transform(NORTHING, EASTING, np.nan)
    assert result.code == 0
    assert np.isnan([result.x, result.y, result.h]).all()
    # For a geocentric source the NaN is a coordinate: no point, its code.
    source = lagetrans.Transformer(911, 910, directory).transform(3783000.0, 900000.0, np.nan)
    assert 1 <= source.code <= 999 and np.isnan(source.x)


@pytest.mark.parametrize("source, x, y, warned", [
    (103, NORTHING, EASTING, True),      # float32: 0.5 m at 5.65e6
    (432, NORTHING, 32499926.9, True),   # 2 m with the zone number in front
    (910, 51.0, 9.0, True),              # degrees: about 0.4 m
    (950, 1000.0, 2000.0, False),        # Soldner Berlin near its origin: 0.1 mm
])
def test_float32_coordinates_are_warned_of(directory, source, x, y, warned):
    transformer = lagetrans.Transformer(source, 910 if source != 910 else 432, directory)
    with warnings.catch_warnings(record=True) as caught:
        warnings.simplefilter("always")
        transformer.transform(np.array([x], dtype=np.float32), np.array([y], dtype=np.float32),
                              np.array([100.0], dtype=np.float32))
    precision = [w for w in caught if issubclass(w.category, lagetrans.PrecisionWarning)]
    assert bool(precision) == warned, [str(w.message) for w in caught]
    if warned:
        assert "float32" in str(precision[0].message)
    with warnings.catch_warnings():
        warnings.simplefilter("error")
        transformer.transform(np.array([x]), np.array([y]), 100.0)  # float64: no warning


def test_transform_error_names_a_nan_coordinate(directory):
    xy = lagetrans.Transformer(103, 432, directory, always_xy=True)
    with pytest.raises(lagetrans.TransformError) as raised:
        xy.transform([EASTING, np.nan], [NORTHING, NORTHING], errors="raise")
    assert raised.value.index == 1
    # With always_xy the first argument is the easting, x.
    assert raised.value.not_a_number == ("x",)
    assert "x not a number" in str(raised.value)
    with pytest.raises(lagetrans.TransformError) as raised:
        xy.transform(1e30, 1e30, errors="raise")
    assert raised.value.not_a_number == () and "not a number" not in str(raised.value)


def test_fits_and_areas_of_use(directory):
    fits = directory.fits([NORTHING, 5651234.55], [EASTING, 3512345.1], [np.nan, 120.0])
    assert [fit.lagestatus for fit in fits[:2]] == [103, 100]
    assert fits[0].share == 1.0 and fits[0].has_extent
    exchanged = directory.fits([EASTING], [NORTHING])
    assert exchanged[0].lagestatus == 103 and exchanged[0].swapped_share == 1.0
    assert directory.extent(103) == lagetrans.Extent(7.5, 47.27, 10.51, 55.09)
    assert directory.extent(4711) is None


def test_a_2d_geometry_stays_2d(directory):
    pytest.importorskip("shapely")
    import lagetrans.geo
    from shapely.geometry import LineString, Point

    gk3_utm32 = lagetrans.Transformer(103, 432, directory)
    flat = lagetrans.geo.transform(Point(EASTING, NORTHING), gk3_utm32)
    assert not flat.has_z
    expected = gk3_utm32.transform(NORTHING, EASTING, 0.0)
    assert (flat.x, flat.y) == (expected.y, expected.x)
    line = lagetrans.geo.transform(LineString([(EASTING, NORTHING), (EASTING + 10, NORTHING)]),
                                   gk3_utm32)
    assert not line.has_z
    assert lagetrans.geo.transform(Point(EASTING, NORTHING, 100.0), gk3_utm32).has_z
