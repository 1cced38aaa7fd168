"""Datum grids: the example systems' BeTA2007 against PROJ (pyproj) on the
same grid file, the seven parameters on request with trans_dll's bits,
grids given per Transformer, points outside (801) and the fallback (2000),
and the datum step."""

import os
from pathlib import Path

import numpy as np
import pytest

import lagetrans
from conftest import bits

BETA2007 = Path(lagetrans.default_systems()) / "BETA2007.gsb"
NORTHING = np.array([5650000.25, 5300000.0, 5950000.0, 5500000.0])
EASTING = np.array([3500000.5, 3450000.0, 3550000.0, 3400000.0])


def test_the_example_systems_shift_by_beta2007_as_proj_does():
    pyproj = pytest.importorskip("pyproj")
    gk3_utm32 = lagetrans.Transformer(103, 432)
    step = gk3_utm32.datum_step
    assert not step.seven_parameters and not step.grid_fallback
    (grid,) = step.grids
    assert Path(grid.path) == BETA2007
    assert (grid.inverse, grid.source_datum, grid.target_datum) == (False, "DHDN90", "ETRS89")
    assert grid.extent == lagetrans.GridExtent(47.0, 55.3, 5.5, pytest.approx(15 + 2 / 3))
    assert "forward" in step.description
    proj = pyproj.Transformer.from_pipeline(
        "+proj=pipeline +step +inv +proj=tmerc +lat_0=0 +lon_0=9 +k=1 +x_0=3500000 +y_0=0"
        f" +ellps=bessel +step +proj=hgridshift +grids={BETA2007}"
        " +step +proj=utm +zone=32 +ellps=GRS80")
    result = gk3_utm32.transform(NORTHING, EASTING, 100.0, errors="raise")
    easting, northing = proj.transform(EASTING, NORTHING)
    assert np.abs(result.x - northing).max() < 1e-4
    assert np.abs(result.y - 32e6 - easting).max() < 1e-4
    # And back, by the inverse of the same grid.
    back = lagetrans.Transformer(432, 103).transform(result.x, result.y, result.h)
    assert lagetrans.Transformer(432, 103).datum_step.grids[0].inverse
    # The inverse settles to 1e-12 rad (6 micrometres).
    assert np.abs(back.x - NORTHING).max() < 1e-5 and np.abs(back.y - EASTING).max() < 1e-5


def test_seven_parameters_on_request_give_trans_dlls_bits(exports, directory):
    for grids in (False, []):
        seven = lagetrans.Transformer(103, 432, grids=grids)
        assert seven.datum_step.seven_parameters
        assert "grids=False" in repr(seven)
        result = seven.transform(NORTHING, EASTING, 100.0)
        for i in range(len(NORTHING)):
            code, out = exports.trans(NORTHING[i], EASTING[i], 100.0, 103, 432,
                                      directory.path, "E")
            assert result.code[i] == code
            assert bits([result.x[i], result.y[i], result.h[i], result.H[i]]).tolist() == \
                bits(out).tolist()
    # The heights stay those of the seven parameters, to the bit.
    with_grid = lagetrans.Transformer(103, 432, heights="normal").transform(
        NORTHING, EASTING, 100.0)
    seven = lagetrans.Transformer(103, 432, heights="normal", grids=False).transform(
        NORTHING, EASTING, 100.0)
    assert bits(with_grid.h).tolist() == bits(seven.h).tolist()
    assert np.abs(with_grid.x - seven.x).max() > 0.01


def test_given_grids_and_their_failures(tmp_path):
    given = lagetrans.Transformer(103, 432, grids=[BETA2007])
    assert given.datum_step.grids[0].path == str(BETA2007)
    assert "grids=[" in repr(given)
    with pytest.raises(lagetrans.GridError) as raised:
        lagetrans.Transformer(103, 432, grids=[tmp_path / "none.gsb"])
    assert raised.value.file == str(tmp_path / "none.gsb")
    assert "cannot be opened" in raised.value.reason
    cut = tmp_path / "cut.gsb"
    cut.write_bytes(BETA2007.read_bytes()[:5000])
    with pytest.raises(lagetrans.GridError, match="ends within the nodes"):
        lagetrans.Transformer(103, 432, grids=[cut])
    for wrong in (True, str(BETA2007), BETA2007):
        with pytest.raises(TypeError):
            lagetrans.Transformer(103, 432, grids=wrong)


def test_a_faulty_grids_txt_fails_the_transformers_that_read_it(systems_copy):
    (systems_copy / "grids.txt").write_text("BETA2007.gsb 103 432\n")
    with pytest.raises(lagetrans.GridError) as raised:
        lagetrans.Transformer(103, 432, systems_copy)
    assert raised.value.file == os.path.join(systems_copy, "grids.txt")
    assert raised.value.reason.startswith("line 1: ")
    assert lagetrans.Transformer(103, 432, systems_copy, grids=False).datum_step.seven_parameters


def test_outside_every_grid_fails_or_is_marked_with_the_fallback():
    # 45 N: south of BeTA2007 (and of the height model).
    north = np.array([5650000.25, 4990000.0])
    strict = lagetrans.Transformer(103, 432)
    lenient = lagetrans.Transformer(103, 432, grid_fallback=True)
    seven = lagetrans.Transformer(103, 432, grids=False)
    assert lenient.datum_step.grid_fallback
    failed = strict.transform(north, 3500000.0)
    assert failed.code.tolist() == [0, 801]
    assert np.isnan(failed.x[1]) and np.isnan(failed.H[1])
    assert lagetrans.message(801).startswith("Punkt außerhalb aller Gitter")
    marked = lenient.transform(north, 3500000.0)
    reference = seven.transform(north, 3500000.0)
    assert marked.code[0] == 0
    assert marked.code[1] == 2000 + reference.code[1]
    assert bits(marked.x[1:]).tolist() == bits(reference.x[1:]).tolist()
    with pytest.raises(lagetrans.TransformError) as raised:
        strict.transform(north, 3500000.0, errors="raise")
    assert raised.value.code == 801 and raised.value.index == 1
    # The fallback that was asked for does not raise (55.5 N: north of the
    # grid, within the height model); a height-model failure beside it does.
    assert lenient.transform(6160000.0, 3560000.0, errors="raise").code == 2000
    with pytest.raises(lagetrans.TransformError) as raised:
        lagetrans.Transformer(103, 432, heights="normal", grid_fallback=True).transform(
            4990000.0, 3500000.0, 100.0, errors="raise")
    assert raised.value.code > 3000
