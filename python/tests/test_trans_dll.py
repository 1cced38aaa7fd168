"""Bit equality with trans_dll, called through ctypes on the same files.

Every pair below runs in both height modes on points over Germany in the
source system, with points that fail (not a number, far off) and points
outside the height model's grid among them. The package gives NaN where
trans_dll gives 0 for codes 1 to 999; every other value is compared to the
last bit. A NaN height is a missing one: such a point is trans_dll's point
at the ellipsoidal height 0, with NaN heights and the code of its position.
"""

import numpy as np
import pytest

import lagetrans
from conftest import bits

PAIRS = [(103, 432), (432, 103), (100, 489), (489, 100), (104, 433), (102, 105),
         (900, 910), (910, 900), (950, 103), (103, 950), (911, 900), (910, 911)]


def source_points(directory, lagestatus):
    """Points over Germany and somewhat beyond in the source system, with
    varied heights, and a few that fail."""
    lat, lon = np.meshgrid(np.linspace(46.5, 55.5, 7), np.linspace(5.0, 15.5, 7))
    heights = np.resize([-50.0, 0.0, 120.5, 980.25, 2962.0], lat.size)
    points = lagetrans.Transformer(900, lagestatus, directory).transform(
        lat.ravel(), lon.ravel(), heights)
    x = np.append(points.x, [np.nan, 1e30, 0.0, -1e7])
    y = np.append(points.y, [1.0, 1e30, 0.0, 3e6])
    h = np.append(points.h, [0.0, 0.0, 1e9, np.nan])
    return x, y, h


def expected_point(exports, point, source, target, directory, heights):
    """trans_dll's code and point, with a missing height as the package
    takes it."""
    x, y, h = point
    geocentric = [directory.find(ls).geocentric for ls in (source, target)]
    if not np.isnan(h) or geocentric[0]:
        return exports.trans(x, y, h, source, target, directory.path, heights)
    code, out = exports.trans(x, y, 0.0, source, target, directory.path, "ellipsoidal")
    if 1 <= code <= 999:
        return code, out
    out = list(out[:2]) + [np.nan, np.nan]
    if geocentric[1]:
        out = [np.nan] * 4
    return 0, out


@pytest.mark.parametrize("heights", ["ellipsoidal", "normal"])
@pytest.mark.parametrize("source, target", PAIRS)
def test_equal_to_trans_dll(directory, exports, source, target, heights):
    x, y, h = source_points(directory, source)
    result = lagetrans.Transformer(source, target, directory, heights).transform(x, y, h)
    expected_codes, expected = [], []
    for point in zip(x, y, h):
        code, out = expected_point(exports, point, source, target, directory, heights)
        expected_codes.append(code)
        expected.append(out)
    expected_codes = np.array(expected_codes)
    expected = np.array(expected)
    assert np.array_equal(result.code, expected_codes)
    failed = (expected_codes >= 1) & (expected_codes <= 999)
    assert (expected[failed] == 0).all()
    expected[failed] = np.nan
    for column, value in enumerate(result[:4]):
        assert np.array_equal(bits(value), bits(expected[:, column])), column
    # Most points are fine; the examples reach every kind of result.
    assert (expected_codes == 0).sum() >= 10


def test_equal_to_trans_dll_without_height_model(systems_copy, exports):
    (systems_copy / "hoehe.ini").unlink()
    directory = lagetrans.Directory(systems_copy)
    x, y, h = source_points(directory, 103)
    result = lagetrans.Transformer(103, 432, directory, "normal").transform(x, y, h)
    for i, point in enumerate(zip(x, y, h)):
        code, out = expected_point(exports, point, 103, 432, directory, "normal")
        assert result.code[i] == code
        if not 1 <= code <= 999:
            assert [bits(value[i]) for value in result[:4]] == [bits(v) for v in out]
    assert (result.code == 1110).sum() > 30
