// A catalogue entry as a plain tuple for the Python layer's System.
#ifndef LAGETRANS_PYTHON_SYSTEM_TUPLE_H
#define LAGETRANS_PYTHON_SYSTEM_TUPLE_H

#include <pybind11/pybind11.h>

#include "lagetrans/prepared.hpp"

// (lagestatus, entry_code, file_name, path, code, name, ellipsoid, type,
// zone_number); file_name and path as bytes, the names as str.
pybind11::tuple system_tuple(const lagetrans::System &system);

#endif
