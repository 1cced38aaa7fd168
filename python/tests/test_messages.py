"""The German message texts."""

import pytest

import lagetrans


# The datum grids' codes, which the exports do not know.
GRID_TEXTS = {
    801: "Punkt außerhalb aller Gitter der Datumsverschiebung (NTv2)",
    802: "Keine Konvergenz bei der Umkehrung der Datumsverschiebung mit dem Gitter (NTv2)",
    2000: "Punkt außerhalb aller Gitter der Datumsverschiebung (NTv2), "
          "mit den sieben Parametern transformiert",
}


def test_every_code_as_transfm_dll_composes_it(exports):
    file = "/daten/systeme/hoehe.ini"
    for code in range(-5, 2100):
        if code in GRID_TEXTS:
            assert exports.message(code, file) == "", code
            assert lagetrans.message(code, file) == GRID_TEXTS[code], code
        elif code > 2000:
            assert lagetrans.message(code, file) == "", code
        else:
            assert lagetrans.message(code, file) == exports.message(code, file), code
    # A fallback point whose height model failed: both texts.
    assert lagetrans.message(3108) == GRID_TEXTS[2000] + "; " + exports.message(1108, "")


@pytest.mark.parametrize("code, file, text", [
    (1, "d/DEFAULT", "Definitionsdatei d/DEFAULT kann zum Lesen nicht geöffnet werden"),
    (7, "d/dhdn_gk3.tra", "Parameterdatei d/dhdn_gk3.tra existiert nicht"),
    (93, "ignored", "Zur Lagestatusangabe existiert keine Parameterdatei"),
    (112, "x.tra", "Lesefehler in x.tra beim Prüfen der Abbildungsart"),
    (1108, "", "Für diese Länge bzw. Breite liegt kein Geoidmodell vor"),
    (0, "x", ""),
    (4711, "x", ""),
])
def test_texts(code, file, text):
    assert lagetrans.message(code, file) == text


def test_file_as_path_like(tmp_path):
    assert str(tmp_path) in lagetrans.message(7, tmp_path)
