// Batches of points between numpy arrays and a prepared transformation.
#ifndef LAGETRANS_PYTHON_POINT_BATCH_H
#define LAGETRANS_PYTHON_POINT_BATCH_H

#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>

#include <cstdint>
#include <optional>

#include "lagetrans/prepared.hpp"

// One-dimensional, contiguous float64 input.
using CoordinateArray =
    pybind11::array_t<double, pybind11::array::c_style | pybind11::array::forcecast>;

// Transforms the points (x[i], y[i], h[i]); without h the heights are 0.
// Returns the tuple (x, y, h, H, codes) of new arrays, float64 and int32.
// Points with a code from 1 to 999 get NaN in all four coordinates (the
// library gives 0 there). The GIL is released for the whole batch, which
// runs on threads workers (0: as many as the machine has).
pybind11::tuple transform_batch(const lagetrans::Transformation &transformation,
                                const CoordinateArray &x, const CoordinateArray &y,
                                const std::optional<CoordinateArray> &h, unsigned threads);

// How each point (x[i], y[i], h[i]) fits the source system: an int8 array
// of lagetrans::SourceFit values. The GIL is released.
pybind11::array_t<std::int8_t> check_batch(const lagetrans::Transformation &transformation,
                                           const CoordinateArray &x, const CoordinateArray &y,
                                           const std::optional<CoordinateArray> &h);

#endif
