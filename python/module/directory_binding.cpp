// lagetrans::Directory for Python. Paths and file names are bytes (passed
// to the file system as they are); names read from the files are str.
#include <pybind11/pybind11.h>
#include <pybind11/stl.h>

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "bindings.h"
#include "lagetrans/prepared.hpp"
#include "point_batch.h"

namespace py = pybind11;

// The constructor runs without the GIL, so other Python threads go on while the directory is read;
// its path is already a std::string by then. If loading throws, the guard has taken the GIL back
// before the translator set up by bind_failures creates the Python exception.
void bind_directory(py::module_ &module) {
    py::class_<lagetrans::Directory>(module, "Directory",
                                     "A directory of reference systems, read once.")
        .def(py::init<const std::string &>(), py::arg("path"),
             py::call_guard<py::gil_scoped_release>())
        .def_property_readonly("path",
                               [](const lagetrans::Directory &directory) {
                                   // Returned as a plain std::string, the path would be decoded as
                                   // UTF-8, and a file name in another encoding would raise
                                   // UnicodeDecodeError.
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
                     // Only the file name is wrapped as bytes; line and text take pybind11's usual
                     // conversion.
                     notes.append(py::make_tuple(py::bytes(note.file), note.line, note.text));
                 }
                 return notes;
             })
        .def(
            "lagestatus_of",
            [](const lagetrans::Directory &directory, const std::string &name) {
                // The name may come as str or bytes, since pybind11 converts both to std::string.
                // A NameError leaves here as NameFailure with its candidates.
                return directory.lagestatus_of(name);
            },
            py::arg("name"))
        .def("entry_code_hint", &lagetrans::Directory::entry_code_hint, py::arg("number"))
        .def(
            "extent",
            [](const lagetrans::Directory &directory, std::int32_t lagestatus) -> py::object {
                // None stands for a system without an extent, so that it cannot be mistaken for an
                // area of zeros. The tuple's order is west, south, east, north.
                const std::optional<lagetrans::Extent> extent = directory.extent(lagestatus);
                if (!extent) return py::none();
                return py::make_tuple(extent->west, extent->south, extent->east, extent->north);
            },
            py::arg("lagestatus"))
        .def(
            "fits",
            [](const lagetrans::Directory &directory, const CoordinateArray &x,
               const CoordinateArray &y, const std::optional<CoordinateArray> &h) {
                // The dimensions are tested before the lengths because shape(0) throws for an
                // array without dimensions. Equal lengths are a must: fits gets one count for all
                // arrays and reads them through bare pointers.
                if (x.ndim() != 1 || y.ndim() != 1 || x.shape(0) != y.shape(0) ||
                    (h && (h->ndim() != 1 || h->shape(0) != x.shape(0)))) {
                    throw std::invalid_argument("point arrays must be one-dimensional, of one length");
                }
                // Declared outside the block below, since the result is needed after the GIL is
                // back: Python objects may be made only while it is held.
                std::vector<lagetrans::SystemFit> fits;
                {
                    py::gil_scoped_release release;
                    // The arrays stay alive as arguments of this call while the GIL is released.
                    // Without h a null pointer is passed, and each height counts as 0.
                    fits = directory.fits(static_cast<std::size_t>(x.shape(0)), x.data(),
                                          y.data(), h ? h->data() : nullptr);
                }
                py::list result;
                for (const lagetrans::SystemFit &fit : fits) {
                    // The list keeps the ranking of Directory::fits, best system first. The fields
                    // are told apart by position alone, so a change of their order must be matched
                    // by the Python side.
                    result.append(py::make_tuple(fit.lagestatus, fit.points, fit.fitting,
                                                 fit.fitting_swapped, fit.has_extent));
                }
                return result;
            },
            py::arg("x"), py::arg("y"), py::arg("h"))
        .def(
            "crs",
            [](const lagetrans::Directory &directory, std::int32_t lagestatus) -> py::object {
                // None tells a Lagestatus without a text apart from one whose text is empty.
                const std::optional<std::string> crs = directory.crs(lagestatus);
                if (!crs) return py::none();
                return py::bytes(*crs);
            },
            py::arg("lagestatus"));
}
