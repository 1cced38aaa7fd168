# Types of the compiled module lagetrans._lagetrans (module/*.cpp). The
# public names are those of the package lagetrans; this module is its base.
from typing import List, Optional, Tuple

import numpy as np
import numpy.typing as npt

# (lagestatus, entry_code, file_name, path, code, name, ellipsoid, type,
# zone_number)
_SystemTuple = Tuple[int, int, bytes, bytes, int, str, str, str, int]

class LoadFailure(RuntimeError):
    # args: (code, file, text, lagestatus)
    args: Tuple[int, bytes, bytes, int]

class LimitFailure(MemoryError): ...

class GridFailure(OSError):
    # args: (file, reason)
    args: Tuple[bytes, str]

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
    def systems(self) -> List[_SystemTuple]: ...
    def crs(self, lagestatus: int) -> Optional[bytes]: ...

class Transformation:
    def __init__(self, directory: Directory, source: int, target: int,
                 normal_heights: bool, grids: Optional[List[bytes]],
                 grid_fallback: bool) -> None: ...
    @property
    def datum_step(self) -> Tuple[Tuple[_DatumGridTuple, ...], bool, bytes]: ...
    def source(self) -> _SystemTuple: ...
    def target(self) -> _SystemTuple: ...
    @property
    def normal_heights(self) -> bool: ...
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
