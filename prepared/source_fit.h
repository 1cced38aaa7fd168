// Whether a point fits its source system, checked before it is
// transformed: the transformation itself takes any coordinates.
#ifndef LAGETRANS_PREPARED_SOURCE_FIT_H
#define LAGETRANS_PREPARED_SOURCE_FIT_H

#include <cstdint>

#include "core/central_meridian.h"
#include "core/system_type.h"
#include "lagetrans/prepared.hpp"

namespace lagetrans::detail {

// What the checks need of a source system, worked out once.
struct SourceLimits {
    CoordinateKind kind = kUnknownCoordinates;
    const double *record = nullptr;  // the source's definition record
    CentralMeridian meridian{};      // decoded from the record
    std::int32_t zone_number = 0;    // the file's zone number (explicit meridian)
    double quadrant = 0.0;           // meridian arc from the equator to the pole, metres
    double arc_at_origin = 0.0;      // meridian arc of the latitude of origin, metres
};

// The limits of a source system from its projection type, definition
// record and zone number. The record must outlive the limits.
SourceLimits source_limits(const char *projection_type, const double *record,
                           std::int32_t zone_number);

SourceFit check_source_point(const SourceLimits &limits, double x, double y, double h);

}  // namespace lagetrans::detail

#endif
