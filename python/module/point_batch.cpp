/*
 * Runs a prepared transformation, or its check of source coordinates, over whole NumPy arrays.
 * Both calls first validate the array shapes, then allocate their results and fetch bare data
 * pointers while the GIL is held, and only then release it for the computation. From there on the
 * loops touch nothing but those pointers. The transformation also replaces the zeros of failed
 * points by NaN before the arrays go back to Python.
 */
#include "point_batch.h"

#include <cmath>
#include <cstddef>
#include <limits>
#include <stdexcept>

namespace py = pybind11;

namespace {

// The number of points of the arrays, which must be one-dimensional and
// of one length.
std::size_t point_count(const CoordinateArray &x, const CoordinateArray &y,
                        const std::optional<CoordinateArray> &h) {
    if (x.ndim() != 1 || y.ndim() != 1 || (h && h->ndim() != 1)) {
        throw std::invalid_argument("point arrays must be one-dimensional");
    }
    // Safe to ask only after the test above, as shape(0) needs a dimension. An empty array is
    // allowed and gives empty results.
    const auto count = static_cast<std::size_t>(x.shape(0));
    if (static_cast<std::size_t>(y.shape(0)) != count ||
        (h && static_cast<std::size_t>(h->shape(0)) != count)) {
        throw std::invalid_argument("point arrays must have the same length");
    }
    return count;
}

// A failed point comes without a point: NaN instead of the library's 0.
void blank_failed_points(std::size_t count, const std::int32_t *codes, double *x, double *y,
                         double *h, double *H) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    for (std::size_t i = 0; i < count; ++i) {
        // The library's zeros could pass for real coordinates. Points whose code is of another
        // class keep what transform wrote, including the NaN heights of a point given without one.
        if (lagetrans::classify_code(codes[i]) == lagetrans::CodeClass::failed) {
            x[i] = nan;
            y[i] = nan;
            h[i] = nan;
            H[i] = nan;
        }
    }
}

}  // namespace

py::tuple transform_batch(const lagetrans::Transformation &transformation,
                          const CoordinateArray &x, const CoordinateArray &y,
                          const std::optional<CoordinateArray> &h, unsigned threads) {
    // The one count governs every read and write below, so it must be settled before pointers are
    // taken.
    const std::size_t count = point_count(x, y, h);
    const auto length = static_cast<py::ssize_t>(count);
    py::array_t<double> x_out(length), y_out(length), h_out(length), H_out(length);
    py::array_t<std::int32_t> codes(length);

    const double *x_in = x.data();
    const double *y_in = y.data();
    const double *h_in = h ? h->data() : nullptr;
    // mutable_data throws if an array is not writeable, which needs the GIL; so all pointers are
    // fetched before the release.
    double *x_to = x_out.mutable_data();
    double *y_to = y_out.mutable_data();
    double *h_to = h_out.mutable_data();
    double *H_to = H_out.mutable_data();
    std::int32_t *code_to = codes.mutable_data();
    {
        py::gil_scoped_release release;
        // A NaN height is a missing one: the position at height 0, no
        // heights out (NanHeight::missing).
        transformation.transform(count, x_in, y_in, h_in, x_to, y_to, h_to, H_to, code_to,
                                 threads, lagetrans::NanHeight::missing);
        // transform has joined its threads when it returns, so all codes are in place here. Bare
        // memory is all this needs, hence still without the GIL.
        blank_failed_points(count, code_to, x_to, y_to, h_to, H_to);
    }
    return py::make_tuple(x_out, y_out, h_out, H_out, codes);
}

py::array_t<std::int8_t> check_batch(const lagetrans::Transformation &transformation,
                                     const CoordinateArray &x, const CoordinateArray &y,
                                     const std::optional<CoordinateArray> &h) {
    const std::size_t count = point_count(x, y, h);
    py::array_t<std::int8_t> fits(static_cast<py::ssize_t>(count));

    const double *x_in = x.data();
    const double *y_in = y.data();
    const double *h_in = h ? h->data() : nullptr;
    std::int8_t *fit_to = fits.mutable_data();
    {
        py::gil_scoped_release release;
        for (std::size_t i = 0; i < count; ++i) {
            // A missing height (NaN) is checked as 0, as it is transformed;
            // a geocentric Z is a coordinate (check_source names its NaN).
            double height = h_in != nullptr ? h_in[i] : 0.0;
            // The geocentric exception must agree with the one in PreparedPair::transform;
            // otherwise a point would be checked with another height than it is transformed with.
            if (std::isnan(height) &&
                transformation.source().kind != lagetrans::SystemKind::geocentric) {
                height = 0.0;
            }
            // The enumeration goes out as its number in a single byte, so the values of SourceFit
            // must stay within -128 to 127.
            fit_to[i] = static_cast<std::int8_t>(
                transformation.check_source(x_in[i], y_in[i], height));
        }
    }
    return fits;
}
