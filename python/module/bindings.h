// The parts of the compiled module _lagetrans, one function per part.
#ifndef LAGETRANS_PYTHON_BINDINGS_H
#define LAGETRANS_PYTHON_BINDINGS_H

#include <pybind11/pybind11.h>

#include <initializer_list>
#include <utility>

// (name, value) of each value of an enumeration of the interface, for the
// Python layer's enum classes.
template <typename Enum>
pybind11::list enum_values(std::initializer_list<std::pair<const char *, Enum>> values) {
    pybind11::list list;
    for (const auto &[name, value] : values) {
        list.append(pybind11::make_tuple(name, static_cast<int>(value)));
    }
    return list;
}

// The exception types LoadFailure and LimitFailure, their translation from
// lagetrans::Error and lagetrans::LimitError, and message().
void bind_failures(pybind11::module_ &module);

// The class System and the values of SystemKind.
void bind_system(pybind11::module_ &module);

// The class Directory.
void bind_directory(pybind11::module_ &module);

// The class Transformation with its batch calls.
void bind_transformation(pybind11::module_ &module);

#endif
