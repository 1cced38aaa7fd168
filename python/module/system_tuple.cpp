/*
 * Packs one entry in a fixed order that Python unpacks by position; py::bytes keeps paths clear of
 * UTF-8 decoding.
 */
#include "system_tuple.h"

namespace py = pybind11;

py::tuple system_tuple(const lagetrans::System &system) {
    return py::make_tuple(system.lagestatus, system.entry_code, py::bytes(system.file_name),
                          py::bytes(system.path), system.code, system.name, system.ellipsoid,
                          system.type, system.zone_number);
}
