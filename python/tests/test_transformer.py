"""Transformer: inputs of every form, results, failures and their codes."""

import numpy as np
import pytest

import lagetrans
from conftest import bits

# DHDN Gauss-Krueger zone 3 (103) -> ETRS89 / UTM zone 32 (432): a point
# near Kassel, northing first.
NORTHING, EASTING, HEIGHT = 5650000.25, 3500000.5, 100.0


@pytest.fixture(scope="module")
def gk3_utm32(directory):
    return lagetrans.Transformer(103, 432, directory)


def test_scalar_in_scalars_out(gk3_utm32):
    result = gk3_utm32.transform(NORTHING, EASTING, HEIGHT)
    assert [type(value) for value in result] == [float, float, float, float, int]
    x, y, h, H, code = result
    assert code == 0
    # UTM zone 32 with the zone in front of the easting (zE-N); DHDN ->
    # ETRS89 moves the point by some 100 m.
    assert abs(x - NORTHING) < 2000 and 32_000_000 < y < 33_000_000
    assert result == gk3_utm32.transform(np.float64(NORTHING), np.array(EASTING), HEIGHT)


def test_sequences_and_arrays_give_the_same_values(gk3_utm32):
    northings = [NORTHING, NORTHING + 1000.0, NORTHING - 2500.5]
    eastings = (EASTING, EASTING - 10000.0, EASTING + 7000.25)
    from_lists = gk3_utm32.transform(northings, eastings, [HEIGHT] * 3)
    from_arrays = gk3_utm32.transform(np.array(northings), np.array(eastings),
                                      np.full(3, HEIGHT))
    for a, b in zip(from_lists, from_arrays):
        assert a.shape == (3,)
        assert np.array_equal(a, b)
    assert from_lists.code.dtype == np.int32
    for i in range(3):
        single = gk3_utm32.transform(northings[i], eastings[i], HEIGHT)
        assert [bits(v[i]) for v in from_lists[:4]] == [bits(v) for v in single[:4]]


@pytest.mark.parametrize("dtype", [np.float16, np.float32, np.float64, np.longdouble,
                                   np.dtype(">f8"), np.int32, np.int64, np.uint16])
def test_any_real_dtype_is_computed_in_float64(directory, dtype):
    # Geographic ETRS89 -> UTM 32: values that every dtype holds (float16 and
    # float32 hold degrees only to decimetres: they are warned of).
    transformer = lagetrans.Transformer(910, 432, directory)
    lat, lon, h = np.array([52, 51, 50], dtype=dtype), np.array([9, 8, 10], dtype=dtype), \
        np.array([100, 0, 20], dtype=dtype)
    if np.dtype(dtype) in (np.float16, np.float32):
        with pytest.warns(lagetrans.PrecisionWarning):
            result = transformer.transform(lat, lon, h)
    else:
        result = transformer.transform(lat, lon, h)
    expected = transformer.transform(lat.astype(np.float64), lon.astype(np.float64),
                                     h.astype(np.float64))
    assert result.x.dtype == np.float64
    for a, b in zip(result, expected):
        assert np.array_equal(a, b)


def test_broadcasting_like_numpy(gk3_utm32):
    northings = np.array([[NORTHING], [NORTHING + 500.0], [NORTHING + 1500.0]])
    eastings = np.array([EASTING, EASTING + 10.0, EASTING + 20.0, EASTING + 30.0])
    result = gk3_utm32.transform(northings, eastings, HEIGHT)
    assert all(value.shape == (3, 4) for value in result)
    assert gk3_utm32.transform(northings[2, 0], eastings[3], HEIGHT).x == result.x[2, 3]
    # A view with strides, transposed: the same points.
    transposed = gk3_utm32.transform(northings.T, eastings[:, None], np.float32(HEIGHT))
    assert np.array_equal(transposed.y, result.y.T)
    with pytest.raises(ValueError):
        gk3_utm32.transform(np.zeros(3), np.zeros(4))


def test_empty_input(gk3_utm32):
    result = gk3_utm32.transform(np.zeros((2, 0)), EASTING, errors="raise")
    assert all(value.shape == (2, 0) for value in result)


def test_no_height_is_height_zero(gk3_utm32):
    assert gk3_utm32.transform(NORTHING, EASTING) == gk3_utm32.transform(NORTHING, EASTING, 0)


@pytest.mark.parametrize("value", [1 + 2j, "5650000", [None, 1.0], [True, False]])
def test_values_that_are_not_real_numbers(gk3_utm32, value):
    with pytest.raises(TypeError):
        gk3_utm32.transform(value, EASTING)


@pytest.mark.parametrize("source, target, x, y, code", [
    # Not a number or infinite on the way through the series: the loops'
    # codes, with NaN coordinates instead of trans_dll's zeros.
    (103, 432, np.nan, EASTING, 303),
    (103, 432, 1e30, 1e30, 303),
    (910, 432, np.inf, 9.0, 90),
    (950, 103, np.nan, np.nan, 203),
])
def test_failing_points_get_nan_and_their_code(directory, source, target, x, y, code):
    transformer = lagetrans.Transformer(source, target, directory)
    result = transformer.transform([NORTHING, x], [EASTING, y], 50.0)
    assert result.code[1] == code
    assert all(np.isnan(value[1]) for value in result[:4])
    assert result.code[0] == 0 or result.code[0] >= 1000
    assert np.isfinite([value[0] for value in result[:4]]).all()


def test_errors_raise_names_the_first_failing_point(gk3_utm32):
    northings = np.array([NORTHING, NORTHING, np.nan, 1e30])
    with pytest.raises(lagetrans.TransformError) as raised:
        gk3_utm32.transform(northings, EASTING, errors="raise")
    error = raised.value
    assert (error.code, error.index) == (303, 2)
    assert error.message == lagetrans.message(303)
    assert error.message.startswith("Keine Konvergenz bei der Berechnung von e(phi)")
    assert error.file == gk3_utm32.height_model_path
    # The library's code stays; the text names the coordinate that was NaN.
    assert error.not_a_number == ("x",)
    assert str(error) == f"code 303: {error.message} (point 2; x not a number)"

    grid = np.full((2, 3), NORTHING)
    grid[1, 1] = np.nan
    with pytest.raises(lagetrans.TransformError) as raised:
        gk3_utm32.transform(grid, EASTING, errors="raise")
    assert raised.value.index == (1, 1)
    with pytest.raises(lagetrans.TransformError) as raised:
        gk3_utm32.transform(np.nan, EASTING, errors="raise")
    assert raised.value.index is None
    assert gk3_utm32.transform(grid[0], EASTING, errors="raise").code.tolist() == [0, 0, 0]


def test_height_model_failure_keeps_the_point(systems_copy):
    (systems_copy / "hoehe.ini").unlink()
    normal = lagetrans.Transformer(103, 432, systems_copy, heights="normal")
    with_model = lagetrans.Transformer(103, 432, heights="normal", grids=False)
    assert normal.height_dependence == (True, False)
    result = normal.transform([NORTHING, np.nan], EASTING, HEIGHT)
    assert result.code.tolist() == [1110, 303]
    assert np.isfinite([result.x[0], result.y[0], result.h[0], result.H[0]]).all()
    # The position does not rest on the model; the ellipsoidal height does.
    reference = with_model.transform(NORTHING, EASTING, HEIGHT)
    assert abs(result.x[0] - reference.x) < 0.01 and abs(result.y[0] - reference.y) < 0.01
    with pytest.raises(lagetrans.TransformError) as raised:
        normal.transform(NORTHING, EASTING, HEIGHT, errors="raise")
    error = raised.value
    assert error.code == 1110
    assert error.file == str(systems_copy / "hoehe.ini")
    assert error.file in error.message


def test_always_xy_swaps_plane_and_geographic_points_only(directory):
    northing_first = lagetrans.Transformer(103, 910, directory)
    easting_first = lagetrans.Transformer(103, 910, directory, always_xy=True)
    a = northing_first.transform(NORTHING, EASTING, HEIGHT)
    b = easting_first.transform(EASTING, NORTHING, HEIGHT)
    assert (b.x, b.y, b.h, b.H, b.code) == (a.y, a.x, a.h, a.H, a.code)
    # Geocentric X, Y, Z keep their order on either side.
    to_xyz = lagetrans.Transformer(910, 911, directory, always_xy=True)
    xyz = lagetrans.Transformer(910, 911, directory).transform(51.0, 9.0, 200.0)
    assert to_xyz.transform(9.0, 51.0, 200.0) == xyz
    from_xyz = lagetrans.Transformer(911, 910, directory, always_xy=True)
    latlon = lagetrans.Transformer(911, 910, directory).transform(xyz.x, xyz.y, xyz.h)
    swapped = from_xyz.transform(xyz.x, xyz.y, xyz.h)
    assert (swapped.x, swapped.y) == (latlon.y, latlon.x)


@pytest.mark.parametrize("source, target, code, lagestatus", [
    (4711, 432, 93, 4711),
    (103, 4711, 93, 4711),
])
def test_unknown_lagestatus(directory, source, target, code, lagestatus):
    with pytest.raises(lagetrans.LoadError) as raised:
        lagetrans.Transformer(source, target, directory)
    error = raised.value
    assert (error.code, error.lagestatus) == (code, lagestatus)
    assert error.message == "Zur Lagestatusangabe existiert keine Parameterdatei"
    assert error.file == directory.catalogue_path


@pytest.mark.parametrize("line, new_text, code", [
    (1, "104 Lagestatus", 9),
    (19, "a lot", 27),
])
def test_broken_definition_file(systems_copy, line, new_text, code):
    path = systems_copy / "dhdn_gk3.tra"
    lines = path.read_text(encoding="latin-1").splitlines()
    # Line numbers of the file count significant lines; the first line of
    # dhdn_gk3.tra is a comment.
    lines[line] = new_text
    path.write_text("\n".join(lines) + "\n", encoding="latin-1")
    with pytest.raises(lagetrans.LoadError) as raised:
        lagetrans.Transformer(103, 432, systems_copy)
    error = raised.value
    assert error.code == code
    assert error.file == str(path)
    assert error.message == lagetrans.message(code, str(path))
    assert str(path) in error.message and error.message.startswith("Lesefehler in ")


def test_arguments_checked(gk3_utm32, directory):
    with pytest.raises(ValueError):
        lagetrans.Transformer(103, 432, directory, heights="orthometric")
    with pytest.raises(ValueError):
        lagetrans.Transformer(103, 432, directory, evaluation="quick")
    with pytest.raises(ValueError):
        gk3_utm32.transform(NORTHING, EASTING, errors="ignore")
    with pytest.raises(ValueError):
        gk3_utm32.transform(NORTHING, EASTING, threads=-1)
    with pytest.raises(TypeError):
        gk3_utm32.transform(NORTHING, EASTING, threads=2.5)
    with pytest.raises(TypeError):
        lagetrans.Transformer(103.0, 432, directory)


def test_properties(gk3_utm32, directory):
    assert gk3_utm32.source == directory.find(103)
    assert gk3_utm32.target.lagestatus == 432
    assert (gk3_utm32.source_crs, gk3_utm32.target_crs) == ("EPSG:31467", "EPSG:4647")
    assert gk3_utm32.heights == "ellipsoidal"
    assert gk3_utm32.evaluation == "reference"
    assert gk3_utm32.height_dependence == (False, True)
    assert gk3_utm32.directory is directory
    assert lagetrans.Transformer(100, 489).directory.path == lagetrans.default_systems()


def test_check_source(gk3_utm32):
    fits = gk3_utm32.check_source([NORTHING, NORTHING, np.nan, 1.1e7],
                                  [EASTING, 4500000.0, EASTING, EASTING])
    assert [lagetrans.SourceFit(f) for f in fits] == [
        lagetrans.SourceFit.FITS, lagetrans.SourceFit.WRONG_ZONE,
        lagetrans.SourceFit.NOT_FINITE, lagetrans.SourceFit.BEYOND_QUADRANT]
    assert gk3_utm32.check_source(NORTHING, EASTING) is lagetrans.SourceFit.FITS
    assert "zone" in lagetrans.SourceFit.WRONG_ZONE.description


@pytest.mark.parametrize("source, target, heights, x0, y0, tolerance", [
    (103, 432, "ellipsoidal", 5650000.0, 3500000.0, 3e-6),   # GK 3 -> UTM 32
    (950, 104, "ellipsoidal", 20000.0, 40000.0, 2e-5),       # Soldner -> GK 4
    (910, 432, "normal", 51.0, 10.0, 1e-6),                  # the normal-height iteration
])
def test_fast_evaluation_agrees_with_the_reference(directory, source, target, heights, x0, y0,
                                                   tolerance):
    reference = lagetrans.Transformer(source, target, directory, heights)
    fast = lagetrans.Transformer(source, target, directory, heights, evaluation="fast")
    assert fast.evaluation == "fast" and "evaluation='fast'" in repr(fast)
    step = 0.5 if x0 < 100 else 20000.0
    x, y = np.meshgrid(x0 + step * np.arange(-4, 5), y0 + step * np.arange(-4, 5))
    h = np.full(x.shape, 250.0)
    expected = reference.transform(x, y, h)
    result = fast.transform(x, y, h, threads=3)
    assert np.array_equal(result.code, expected.code)
    assert np.all(result.code == 0)
    assert np.max(np.abs(result.x - expected.x)) <= tolerance
    assert np.max(np.abs(result.y - expected.y)) <= tolerance
    assert np.max(np.abs(result.h - expected.h)) <= 1e-6
    assert np.max(np.abs(result.H - expected.H)) <= 1e-6
    # A point alone gives the bits it has in the batch.
    single = fast.transform(x[1, 2], y[1, 2], h[1, 2])
    assert [bits(v) for v in single[:4]] == [bits(v[1, 2]) for v in result[:4]]
