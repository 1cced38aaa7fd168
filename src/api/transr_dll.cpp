/*
 * Narrows the texts of a prepared point transformation and returns transform_point's result
 * unchanged. Unlike trans_dll it looks up no system, so the caller supplies types, ellipsoids,
 * records, zone number and height flags, and it does not clear out after a failure.
 */
#include "api/text_copy.h"
#include "core/transformation.h"
#include "lagetrans.h"

namespace {

// 8-bit capacities of the texts: projection types of at most 13
// characters, ellipsoid names of at most 10, a directory of at most 298.
constexpr int kTypeCapacity = 14;
constexpr int kEllipsoidCapacity = 11;
// Wider than the 100 bytes trans_dll uses: a directory of 150 characters passes whole here but
// would be cut to 99 there.
constexpr int kDirectoryCapacity = 299;

}  // namespace

extern "C" int32_t transr_dll(const double *in, const lagetrans_char *source_type,
                              const lagetrans_char *target_type, double *out,
                              const lagetrans_char *source_ellipsoid, const double *source_record,
                              const lagetrans_char *target_ellipsoid, const double *target_record,
                              int32_t zone_number, int32_t source_height_flag,
                              int32_t target_height_flag, const lagetrans_char *directory) {
    // No initial values are needed, since narrow_copy terminates its destination for every
    // positive capacity.
    char source_type8[kTypeCapacity];
    char target_type8[kTypeCapacity];
    char source_ellipsoid8[kEllipsoidCapacity];
    char target_ellipsoid8[kEllipsoidCapacity];
    char directory8[kDirectoryCapacity];
    narrow_copy(source_type, source_type8, kTypeCapacity);
    narrow_copy(target_type, target_type8, kTypeCapacity);
    narrow_copy(source_ellipsoid, source_ellipsoid8, kEllipsoidCapacity);
    narrow_copy(target_ellipsoid, target_ellipsoid8, kEllipsoidCapacity);
    narrow_copy(directory, directory8, kDirectoryCapacity);
    return transform_point(in, source_type8, target_type8, out, source_ellipsoid8, source_record,
                           target_ellipsoid8, target_record, zone_number, source_height_flag,
                           target_height_flag, directory8);
}
