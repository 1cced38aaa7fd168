// lagetrans::System for Python: a class with the interface's named fields.
// File names and paths are decoded as the file system's str (os.fsdecode);
// the names read from the files are str.
#include <pybind11/pybind11.h>

#include <string>

#include "bindings.h"
#include "lagetrans/prepared.hpp"

namespace py = pybind11;

namespace {

py::object fs_text(const std::string &bytes) {
    // The C API returns a new reference, so it is stolen: borrowing it would leak one string per
    // access. On POSIX a byte that does not decode becomes a surrogate escape, which os.fsencode
    // turns back into the same byte.
    return py::reinterpret_steal<py::object>(
        PyUnicode_DecodeFSDefaultAndSize(bytes.data(), static_cast<Py_ssize_t>(bytes.size())));
}

}  // namespace

void bind_system(py::module_ &module) {
    using lagetrans::System;
    // No constructor is bound, so Python code can only receive instances. file_name and path go
    // through fs_text because pybind11 converts a std::string as strict UTF-8 and raises on other
    // bytes.
    py::class_<System>(module, "System",
                       "One entry of a catalogue with its definition file as read in the "
                       "source role.")
        .def_readonly("lagestatus", &System::lagestatus)
        .def_readonly("entry_code", &System::entry_code)
        .def_property_readonly("file_name", [](const System &s) { return fs_text(s.file_name); })
        .def_property_readonly("path", [](const System &s) { return fs_text(s.path); })
        .def_readonly("code", &System::code)
        .def_readonly("name", &System::name)
        .def_readonly("ellipsoid", &System::ellipsoid)
        .def_readonly("type", &System::type)
        .def_property_readonly("kind", [](const System &s) { return static_cast<int>(s.kind); })
        .def_readonly("zone_number", &System::zone_number);

    using lagetrans::SystemKind;
    // Names for the plain ints that kind returns. An enumerator left out here would still come out
    // of kind, only without a name.
    module.attr("SYSTEM_KINDS") = enum_values<SystemKind>({
        {"SOLDNER", SystemKind::soldner},
        {"GAUSS_KRUEGER", SystemKind::gauss_krueger},
        {"GEOGRAPHIC", SystemKind::geographic},
        {"GEOCENTRIC", SystemKind::geocentric},
        {"UNKNOWN", SystemKind::unknown},
    });
}
