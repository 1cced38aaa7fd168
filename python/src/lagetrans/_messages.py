"""The German message texts of the result codes."""

from __future__ import annotations

import os
from typing import Union

from . import _lagetrans

PathText = Union[str, bytes, "os.PathLike[str]", "os.PathLike[bytes]"]


def message(code: int, file: PathText = "") -> str:
    """The German text of a result code, as ``transfm_dll`` composes it.

    ``file`` is named in the texts that name a file (those of the catalogue,
    the definition files and the height model). Unknown codes, 0 included,
    give "".

    >>> message(7, "data/systems/dhdn_gk3.tra")
    'Parameterdatei data/systems/dhdn_gk3.tra existiert nicht'
    >>> message(112, "x.tra")
    'Lesefehler in x.tra beim Prüfen der Abbildungsart'
    """
    return decode_text(_lagetrans.message(int(code), os.fsencode(file)))


def decode_text(raw: bytes) -> str:
    """Library text (UTF-8 bytes) as str; bytes of a file name that are not
    UTF-8 are kept as the file system's str would keep them."""
    return raw.decode("utf-8", "surrogateescape")
