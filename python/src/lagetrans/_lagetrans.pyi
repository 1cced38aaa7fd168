# Types of the compiled module lagetrans._lagetrans (module/*.cpp). The
# public names are those of the package lagetrans; this module is its base.
from typing import List, Optional, Tuple

import numpy as np
import numpy.typing as npt

__version__: str
MAX_DIRECTORY_BYTES: int
GRID_FALLBACK: int
SYSTEM_KINDS: List[Tuple[str, int]]
SOURCE_FITS: List[Tuple[str, int]]

class System:
    lagestatus: int
    entry_code: int  # -1 when the catalogue gives none
    file_name: str
    path: str
    code: int
    name: str
    ellipsoid: str
    type: str
    kind: int  # a SystemKind value
    zone_number: int

class LoadFailure(RuntimeError):
    # args: (code, file, text, lagestatus)
    args: Tuple[int, bytes, bytes, int]

class LimitFailure(MemoryError): ...

class GridFailure(OSError):
    # args: (file, reason)
    args: Tuple[bytes, str]

class NameFailure(ValueError):
    # args: (text, candidates)
    args: Tuple[str, List[int]]

# (path, inverse, source_datum, target_datum, subgrids, (south, north, west, east))
_DatumGridTuple = Tuple[bytes, bool, bytes, bytes, int, Tuple[float, float, float, float]]

def message(code: int, file: bytes) -> bytes: ...
def describe_fit(fit: int) -> str: ...

class Directory:
    def __init__(self, path: bytes) -> None: ...
    @property
    def path(self) -> bytes: ...
    @property
    def catalogue_path(self) -> bytes: ...
    @property
    def scrambled_flag(self) -> int: ...
    def systems(self) -> List[System]: ...
    def notes(self) -> List[Tuple[bytes, int, str]]: ...
    def lagestatus_of(self, name: str) -> int: ...
    def entry_code_hint(self, number: int) -> str: ...
    def extent(self, lagestatus: int) -> Optional[Tuple[float, float, float, float]]: ...
    # (lagestatus, points, fitting, fitting_swapped, has_extent), best first
    def fits(self, x: npt.NDArray[np.float64], y: npt.NDArray[np.float64],
             h: Optional[npt.NDArray[np.float64]]) -> List[Tuple[int, int, int, int, bool]]: ...
    def crs(self, lagestatus: int) -> Optional[bytes]: ...

class Transformation:
    def __init__(self, directory: Directory, source: int, target: int,
                 normal_heights: bool, grids: Optional[List[bytes]],
                 grid_fallback: bool, fast: bool = ...) -> None: ...
    @property
    def datum_step(self) -> Tuple[Tuple[_DatumGridTuple, ...], bool, bytes]: ...
    def source(self) -> System: ...
    def target(self) -> System: ...
    @property
    def normal_heights(self) -> bool: ...
    @property
    def fast(self) -> bool: ...
    @property
    def height_model_path(self) -> bytes: ...
    @property
    def source_height_flag(self) -> int: ...
    @property
    def target_height_flag(self) -> int: ...
    @property
    def height_dependence(self) -> Tuple[bool, bool]: ...
    def transform(
        self,
        x: npt.NDArray[np.float64],
        y: npt.NDArray[np.float64],
        h: Optional[npt.NDArray[np.float64]],
        threads: int,
    ) -> Tuple[npt.NDArray[np.float64], npt.NDArray[np.float64], npt.NDArray[np.float64],
               npt.NDArray[np.float64], npt.NDArray[np.int32]]: ...
    def check_source(
        self,
        x: npt.NDArray[np.float64],
        y: npt.NDArray[np.float64],
        h: Optional[npt.NDArray[np.float64]],
    ) -> npt.NDArray[np.int8]: ...
