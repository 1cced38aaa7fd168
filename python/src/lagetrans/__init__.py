"""Coordinate transformations of German cadastral surveying.

lagetrans carries points between Soldner and Gauss-Krueger plane systems,
geographic and geocentric coordinates, through seven-parameter datum shifts
via the Bessel datum, with normal heights from the height model
"hoehe.ini". Each reference system is named by its Lagestatus; a directory
of reference systems (the catalogue "DEFAULT", the definition files, the
height model) defines them. The package carries example systems
(:func:`default_systems`), used where no directory is given.

>>> import lagetrans
>>> gk3_to_utm32 = lagetrans.Transformer(103, 432)
>>> x, y, h, H, code = gk3_to_utm32.transform(5650000.25, 3500000.5, 100.0)
>>> code
0

Points are in the library's order: x is the northing, the latitude or the
geocentric X, y the easting, the longitude or the geocentric Y (pass
``always_xy=True`` for easting and longitude first). The values are those
of the C function ``trans_dll`` to the last bit wherever no datum grid
applies; where the directory's "grids.txt" (or ``Transformer(grids=...)``)
names NTv2 grids for a pair, they shift the position (the example systems
use BeTA2007 between DHDN and ETRS89), and ``grids=False`` asks for the
seven parameters.

:mod:`lagetrans.geo` transforms shapely geometries, GeoSeries and
GeoDataFrames.
"""

from ._directory import (Directory, Extent, LoadNote, System, SystemFit, SystemKind,
                         default_systems)
from ._errors import (Error, GridError, LimitError, LoadError, PrecisionWarning, SystemNameError,
                      TransformError)
from ._lagetrans import __version__
from ._messages import message
from ._transformer import (DatumGrid, DatumStep, GridExtent, HeightDependence, SourceFit,
                           TransformResult, Transformer)

__all__ = [
    "DatumGrid",
    "DatumStep",
    "Directory",
    "Error",
    "Extent",
    "GridError",
    "GridExtent",
    "HeightDependence",
    "LimitError",
    "LoadError",
    "LoadNote",
    "PrecisionWarning",
    "SourceFit",
    "System",
    "SystemFit",
    "SystemKind",
    "SystemNameError",
    "TransformError",
    "TransformResult",
    "Transformer",
    "__version__",
    "default_systems",
    "message",
]
