"""Directories: the catalogue's systems, the CRS file, load failures."""

import os
from pathlib import Path

import pytest

import lagetrans


@pytest.mark.parametrize("lagestatus, entry_code, type_, ellipsoid, zone, name_part", [
    (100, None, "Gauss-Krueger", "Bessel", 0, "Gauss-Kruger"),
    (103, 31467, "Gauss-Krueger", "Bessel", 3, "zone 3"),
    (432, 4647, "Gauss-Krueger", "GRS80", 32, "UTM zone 32N"),
    (900, 4314, "Geographisch", "Bessel", 0, "DHDN"),
    (911, 4936, "Geozentrisch", "GRS80", 0, "ETRS89"),
    (950, 3068, "Soldner", "Bessel", 0, "Soldner"),
])
def test_systems_of_the_example_directory(directory, lagestatus, entry_code, type_, ellipsoid,
                                          zone, name_part):
    system = directory.find(lagestatus)
    assert system is not None
    assert (system.entry_code, system.type, system.ellipsoid, system.code) == (
        entry_code, type_, ellipsoid, 0)
    assert system.zone_number == zone
    assert name_part in system.name
    assert os.path.isfile(system.path)


def test_catalogue_order_and_lookup(directory):
    assert [s.lagestatus for s in directory.systems] == [
        100, 102, 103, 104, 105, 489, 432, 433, 532, 533, 900, 910, 911, 950]
    assert 489 in directory and 999 not in directory
    assert directory.find(999) is None
    assert not directory.scrambled


def test_default_directory_is_the_packaged_copy():
    directory = lagetrans.Directory()
    assert directory.path == lagetrans.default_systems()
    assert os.path.isfile(os.path.join(directory.path, "BETA2007.gsb"))
    assert os.path.isfile(os.path.join(directory.path, "hoehe.ini"))
    assert directory.catalogue_path == os.path.join(directory.path, "DEFAULT")


def test_crs_file(directory):
    assert directory.crs(103) == "EPSG:31467"
    assert directory.crs(432) == "EPSG:4647"
    assert directory.crs(100) is None  # zone-coded: no single CRS
    assert directory.crs(4711) is None


def test_path_like_and_bytes_paths(systems_copy):
    for path in (systems_copy, os.fsencode(systems_copy), str(systems_copy)):
        assert len(lagetrans.Directory(path)) == 14


def test_missing_crs_file_gives_none(systems_copy):
    (systems_copy / "crs.txt").unlink()
    assert lagetrans.Directory(systems_copy).crs(103) is None


def test_missing_catalogue_raises_code_1_naming_it(tmp_path_factory):
    empty = tmp_path_factory.mktemp("e")
    with pytest.raises(lagetrans.LoadError) as raised:
        lagetrans.Directory(empty)
    error = raised.value
    assert error.code == 1
    assert error.file == os.path.join(str(empty), "DEFAULT")
    assert error.message == lagetrans.message(1, error.file)
    assert error.message.endswith("kann zum Lesen nicht geöffnet werden")
    assert str(error) == f"code 1: {error.message}"


def test_broken_catalogue_header(systems_copy):
    (systems_copy / "DEFAULT").write_text("zwölf 0\n", encoding="latin-1")
    with pytest.raises(lagetrans.LoadError) as raised:
        lagetrans.Directory(systems_copy)
    assert raised.value.code == 2


def test_unreadable_definition_is_reported_not_raised(systems_copy):
    (systems_copy / "dhdn_gk3.tra").unlink()
    loaded = lagetrans.Directory(systems_copy)
    assert loaded.find(103).code == 7
    assert loaded.find(432).code == 0


def test_path_the_library_cannot_take():
    with pytest.raises(ValueError):
        lagetrans.Directory("/" + "x" * 120)
    with pytest.raises(ValueError):
        lagetrans.Directory("data\0systems")


def test_system_kind_is_the_libraries_reading_of_the_type(systems_copy):
    # A type with text after the keyword is of the keyword's kind.
    path = systems_copy / "etrs89_xyz.tra"
    path.write_bytes(path.read_bytes().replace(b'"Geozentrisch"', b'"Geozentrisch (ETRS89)"'))
    loaded = lagetrans.Directory(systems_copy)
    kinds = {s.lagestatus: s.kind for s in loaded}
    assert kinds[103] is lagetrans.SystemKind.GAUSS_KRUEGER
    assert kinds[900] is lagetrans.SystemKind.GEOGRAPHIC
    assert kinds[950] is lagetrans.SystemKind.SOLDNER
    assert kinds[911] is lagetrans.SystemKind.GEOCENTRIC
    assert loaded.find(911).type != "Geozentrisch" and loaded.find(911).geocentric
    assert not loaded.find(910).geocentric


def test_load_notes_name_what_crs_txt_passes_over(systems_copy):
    assert lagetrans.Directory(systems_copy).notes == ()
    (systems_copy / "crs.txt").write_text("103 EPSG:31467\nzone 3\n103 EPSG:1\n")
    file = str(systems_copy / "crs.txt")
    assert lagetrans.Directory(systems_copy).notes == (
        lagetrans.LoadNote(file, 2, "not a Lagestatus and a reference system, passed over"),
        lagetrans.LoadNote(file, 3, "Lagestatus 103 again (line 1 gives it), passed over"),
    )


def test_version_is_the_libraries():
    cmake = (Path(__file__).resolve().parents[2] / "CMakeLists.txt")
    if cmake.is_file():
        assert f"project(lagetrans VERSION {lagetrans.__version__} " in cmake.read_text()
    assert lagetrans.__version__.count(".") == 2
