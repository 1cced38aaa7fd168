// lagetrans::Directory for Python. Paths and file names are bytes (passed
// to the file system as they are); names read from the files are str.
#include <pybind11/pybind11.h>
#include <pybind11/stl.h>

#include <cstdint>
#include <string>

#include "bindings.h"
#include "lagetrans/prepared.hpp"

namespace py = pybind11;

void bind_directory(py::module_ &module) {
    py::class_<lagetrans::Directory>(module, "Directory",
                                     "A directory of reference systems, read once.")
        .def(py::init<const std::string &>(), py::arg("path"),
             py::call_guard<py::gil_scoped_release>())
        .def_property_readonly("path",
                               [](const lagetrans::Directory &directory) {
                                   return py::bytes(directory.path());
                               })
        .def_property_readonly("catalogue_path",
                               [](const lagetrans::Directory &directory) {
                                   return py::bytes(directory.catalogue_path());
                               })
        .def_property_readonly("scrambled_flag", &lagetrans::Directory::scrambled_flag)
        .def("systems", &lagetrans::Directory::systems)
        .def("notes",
             [](const lagetrans::Directory &directory) {
                 py::list notes;
                 for (const lagetrans::LoadNote &note : directory.notes()) {
                     notes.append(py::make_tuple(py::bytes(note.file), note.line, note.text));
                 }
                 return notes;
             })
        .def(
            "crs",
            [](const lagetrans::Directory &directory, std::int32_t lagestatus) -> py::object {
                const std::optional<std::string> crs = directory.crs(lagestatus);
                if (!crs) return py::none();
                return py::bytes(*crs);
            },
            py::arg("lagestatus"));
}
