// The compiled module lagetrans._lagetrans: the prepared transformations of
// lagetrans/prepared.hpp for the pure-Python layer of the package, which
// gives them their public names, converts the arrays and raises the
// package's exceptions.
#include <pybind11/pybind11.h>

#include "bindings.h"
#include "lagetrans/prepared.hpp"

PYBIND11_MODULE(_lagetrans, module) {
    module.doc() =
        "Prepared coordinate transformations of German cadastral surveying (the compiled "
        "part of lagetrans; use the package lagetrans itself).";
    module.attr("__version__") = lagetrans::version();
    module.attr("MAX_DIRECTORY_BYTES") = lagetrans::kMaxDirectoryBytes;
    module.attr("GRID_FALLBACK") = lagetrans::kGridFallback;
    bind_failures(module);
    bind_system(module);
    bind_directory(module);
    bind_transformation(module);
}
