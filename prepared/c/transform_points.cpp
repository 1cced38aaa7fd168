// lagetrans/prepared.h: transforming points, one or in batches.
#include <cstddef>
#include <cstdint>
#include <limits>

#include "lagetrans/prepared.h"
#include "transformation_handle.h"

using namespace lagetrans::c_interface;
using lagetrans::Transformation;

namespace {

// Whether count points of 4 doubles each can be addressed at all.
bool addressable(std::int64_t count) noexcept {
    // The largest count whose 4 doubles a point still fit in a ptrdiff_t. With 8-byte doubles and
    // a 64-bit ptrdiff_t that is (2^63 - 1) / 32, rounded down to 2^58 - 1. Below it, the byte
    // sizes computed from the count cannot overflow.
    constexpr std::uint64_t most =
        static_cast<std::uint64_t>(std::numeric_limits<std::ptrdiff_t>::max()) /
        (4 * sizeof(double));
    return count >= 0 && static_cast<std::uint64_t>(count) <= most;
}

// Whether the byte ranges [a, a + a_size) and [b, b + b_size) overlap.
bool overlap(const void *a, std::size_t a_size, const void *b, std::size_t b_size) noexcept {
    const std::uintptr_t a_begin = reinterpret_cast<std::uintptr_t>(a);
    const std::uintptr_t b_begin = reinterpret_cast<std::uintptr_t>(b);
    // Ranges that merely touch do not overlap: 24 bytes at 1000 end where a range at 1024 begins,
    // and 1024 < 1024 is false.
    return a_begin < b_begin + b_size && b_begin < a_begin + a_size;
}

}  // namespace

extern "C" {

int32_t lagetrans_transform_point(const lagetrans_transformation *transformation, double x,
                                  double y, double h, double *out) {
    return with_transformation(transformation, [&](const Transformation &prepared) {
        if (out == nullptr) return LAGETRANS_ERROR_INVALID_ARGUMENT;
        // The library's result for the point is the result of the body, while the batch calls hand
        // codes to the library and return 0 themselves.
        return prepared.transform(x, y, h, out);
    });
}

int32_t lagetrans_transform_points(const lagetrans_transformation *transformation,
                                   int64_t count, const double *in, double *out, int32_t *codes,
                                   int32_t threads) {
    return with_transformation(transformation, [&](const Transformation &prepared) {
        if (!addressable(count) || threads < 0) return LAGETRANS_ERROR_INVALID_ARGUMENT;
        // An empty batch succeeds before the pointers are tested, so they may be null then.
        if (count == 0) return 0;
        const std::size_t n = static_cast<std::size_t>(count);
        // Input has 3 doubles a point and output 4, so working in place would destroy input not
        // yet read: the fourth output of point 0 would land on the x of point 1.
        if (in == nullptr || out == nullptr ||
            overlap(in, 3 * n * sizeof(double), out, 4 * n * sizeof(double))) {
            return LAGETRANS_ERROR_INVALID_ARGUMENT;
        }
        // threads is known not to be negative here; a -1 would turn into a huge unsigned number in
        // this cast.
        prepared.transform(n, in, out, codes, static_cast<unsigned>(threads));
        return 0;
    });
}

int32_t lagetrans_transform_arrays(const lagetrans_transformation *transformation,
                                   int64_t count, const double *x, const double *y,
                                   const double *h, double *x_out, double *y_out, double *h_out,
                                   double *H_out, int32_t *codes, int32_t threads) {
    return with_transformation(transformation, [&](const Transformation &prepared) {
        // The bound for 4 doubles a point is stricter than separate arrays need, but it gives both
        // batch calls the same largest count.
        if (!addressable(count) || threads < 0) return LAGETRANS_ERROR_INVALID_ARGUMENT;
        if (count == 0) return 0;
        // Only x and y are required at this level. h, the output arrays and codes are passed on as
        // given, null included.
        if (x == nullptr || y == nullptr) return LAGETRANS_ERROR_INVALID_ARGUMENT;
        prepared.transform(static_cast<std::size_t>(count), x, y, h, x_out, y_out, h_out, H_out,
                           codes, static_cast<unsigned>(threads));
        return 0;
    });
}

}  // extern "C"
