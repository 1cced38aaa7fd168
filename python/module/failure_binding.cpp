// Failures of the library as Python exceptions, and the message texts.
//
// A lagetrans::Error becomes _lagetrans.LoadFailure with the arguments
// (code, file, text, lagestatus); file and text are bytes, since a file
// name need not be UTF-8 and the text names the file. The Python layer
// turns it into lagetrans.LoadError. A lagetrans::LimitError becomes
// _lagetrans.LimitFailure with its English text, a lagetrans::GridError
// _lagetrans.GridFailure with (file bytes, reason), a lagetrans::NameError
// _lagetrans.NameFailure with (text, candidates).
#include <pybind11/pybind11.h>
#include <pybind11/stl.h>

#include <exception>
#include <string>

#include "bindings.h"
#include "lagetrans/prepared.hpp"

namespace py = pybind11;

namespace {

void raise_module_exception(const char *name, const py::tuple &arguments) {
    const py::object type = py::module_::import("lagetrans._lagetrans").attr(name);
    PyErr_SetObject(type.ptr(), arguments.ptr());
}

void translate_failure(std::exception_ptr failure) {
    try {
        if (failure) std::rethrow_exception(failure);
    } catch (const lagetrans::Error &error) {
        raise_module_exception("LoadFailure",
                               py::make_tuple(error.code(), py::bytes(error.file()),
                                              py::bytes(error.text()), error.lagestatus()));
    } catch (const lagetrans::LimitError &error) {
        raise_module_exception("LimitFailure", py::make_tuple(std::string(error.what())));
    } catch (const lagetrans::GridError &error) {
        raise_module_exception("GridFailure",
                               py::make_tuple(py::bytes(error.file()), error.reason()));
    } catch (const lagetrans::NameError &error) {
        raise_module_exception("NameFailure",
                               py::make_tuple(std::string(error.what()), error.candidates()));
    }
}

}  // namespace

void bind_failures(py::module_ &module) {
    py::exception<lagetrans::Error>(module, "LoadFailure", PyExc_RuntimeError);
    py::exception<lagetrans::LimitError>(module, "LimitFailure", PyExc_MemoryError);
    py::exception<lagetrans::GridError>(module, "GridFailure", PyExc_OSError);
    py::exception<lagetrans::NameError>(module, "NameFailure", PyExc_ValueError);
    py::register_exception_translator(&translate_failure);

    module.def(
        "message",
        [](std::int32_t code, const std::string &file) {
            return py::bytes(lagetrans::message(code, file));
        },
        py::arg("code"), py::arg("file"),
        "The German text of a result code (UTF-8 bytes) naming file where it names one.");
}
