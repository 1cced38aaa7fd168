// lagetrans::Transformation for Python: construction, the two systems, the
// height flags and the batch calls of point_batch.h.
#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>
#include <pybind11/stl.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "bindings.h"
#include "lagetrans/prepared.hpp"
#include "point_batch.h"

namespace py = pybind11;

namespace {

// grids: None, as the directory's grids.txt says; else the grid files
// (bytes, as os.fsencode gives them), an empty list for the seven
// parameters.
lagetrans::Transformation prepare(const lagetrans::Directory &directory,
                                  std::int32_t source_lagestatus,
                                  std::int32_t target_lagestatus, bool normal_heights,
                                  std::optional<std::vector<std::string>> grids,
                                  bool grid_fallback, bool fast) {
    // Runs without the GIL (see the call guard below), so nothing in this function may touch a
    // Python object.
    lagetrans::TransformationOptions options;
    options.heights =
        normal_heights ? lagetrans::HeightMode::normal : lagetrans::HeightMode::ellipsoidal;
    // Keeps None apart from an empty list: None arrives as an empty optional, [] as an optional
    // holding an empty vector. Testing only for missing elements would merge the two meanings.
    options.grids = std::move(grids);
    options.grid_fallback = grid_fallback;
    options.evaluation = fast ? lagetrans::Evaluation::fast : lagetrans::Evaluation::reference;
    // The factory form of py::init moves this value into the Python instance, so Transformation
    // must stay movable or copyable.
    return lagetrans::Transformation(directory, source_lagestatus, target_lagestatus, options);
}

// The datum step as (grids, grid_fallback, text), each grid as (path bytes,
// inverse, source datum, target datum, sub-grids, (south, north, west,
// east)).
py::tuple datum_step(const lagetrans::Transformation &transformation) {
    // Everything below is copied into Python objects, so the returned tuple does not depend on the
    // transformation staying alive.
    const lagetrans::DatumStep &step = transformation.datum_step();
    py::list grids;
    for (const lagetrans::DatumGrid &grid : step.grids) {
        // The texts are wrapped in py::bytes because a bare std::string in make_tuple would be
        // decoded as UTF-8 and raise on other bytes. Python reads the fields by position, so their
        // order is part of the interface.
        grids.append(py::make_tuple(
            py::bytes(grid.path), grid.inverse, py::bytes(grid.source_datum),
            py::bytes(grid.target_datum), grid.subgrids,
            py::make_tuple(grid.extent.south, grid.extent.north, grid.extent.west,
                           grid.extent.east)));
    }
    // The list is only for building; as a tuple the result cannot be changed by its receiver. A
    // step without grids gives an empty tuple here.
    return py::make_tuple(py::tuple(grids), step.grid_fallback,
                          py::bytes(lagetrans::describe(step)));
}

}  // namespace

void bind_transformation(py::module_ &module) {
    // The guard on the constructor releases the GIL after pybind11 has converted the arguments, so
    // prepare works on C++ values and on the Directory that the caller's argument keeps alive.
    // transform and check_source carry no guard, since they handle numpy arrays and release the
    // GIL themselves. Only fast has a default; a caller without heights must still pass h as None.
    py::class_<lagetrans::Transformation>(
        module, "Transformation",
        "A transformation between two Lagestatus of a loaded directory, prepared once.")
        .def(py::init(&prepare), py::arg("directory"), py::arg("source"), py::arg("target"),
             py::arg("normal_heights"), py::arg("grids"), py::arg("grid_fallback"),
             py::arg("fast") = false,
             py::call_guard<py::gil_scoped_release>())
        .def_property_readonly("datum_step", &datum_step)
        .def("source", &lagetrans::Transformation::source)
        .def("target", &lagetrans::Transformation::target)
        .def_property_readonly("normal_heights",
                               [](const lagetrans::Transformation &t) {
                                   return t.height_mode() == lagetrans::HeightMode::normal;
                               })
        .def_property_readonly("fast",
                               [](const lagetrans::Transformation &t) {
                                   return t.evaluation() == lagetrans::Evaluation::fast;
                               })
        .def_property_readonly("height_model_path",
                               [](const lagetrans::Transformation &t) {
                                   return py::bytes(t.height_model_path());
                               })
        .def_property_readonly("source_height_flag",
                               &lagetrans::Transformation::source_height_flag)
        .def_property_readonly("target_height_flag",
                               &lagetrans::Transformation::target_height_flag)
        .def_property_readonly("height_dependence",
                               [](const lagetrans::Transformation &t) {
                                   // Held by value, so both fields come from one call. The order
                                   // in Python is ellipsoidal first, then normal.
                                   const lagetrans::HeightDependence d = t.height_dependence();
                                   return py::make_tuple(d.ellipsoidal_height, d.normal_height);
                               })
        .def("transform", &transform_batch, py::arg("x"), py::arg("y"), py::arg("h"),
             py::arg("threads"))
        .def("check_source", &check_batch, py::arg("x"), py::arg("y"), py::arg("h"));

    using lagetrans::SourceFit;
    // Names for the int8 values in check_source's array. A new SourceFit enumerator needs an entry
    // here, or Python gets a number it cannot name.
    module.attr("SOURCE_FITS") = enum_values<SourceFit>({
        {"FITS", SourceFit::fits},
        {"NOT_FINITE", SourceFit::not_finite},
        {"WRONG_ZONE", SourceFit::wrong_zone},
        {"BEYOND_QUADRANT", SourceFit::beyond_quadrant},
        {"LATITUDE_RANGE", SourceFit::latitude_range},
        {"LONGITUDE_RANGE", SourceFit::longitude_range},
        {"FAR_FROM_SURFACE", SourceFit::far_from_surface},
    });

    // Takes a plain int because no enum type is registered with Python. The cast checks no range,
    // so the argument must be a value from SOURCE_FITS or an element of check_source's array.
    module.def(
        "describe_fit",
        [](int fit) { return std::string(lagetrans::describe(static_cast<lagetrans::SourceFit>(fit))); },
        py::arg("fit"));
}
