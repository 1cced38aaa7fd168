// The sines and cosines of a system's central meridians, computed once at
// prepare time for the fast evaluation: with those of a point's longitude
// difference from the meridian (from the fast inverse projections) or of
// its longitude (from the geocentric conversion), the addition theorems
// give the other without a call of the sine and cosine.
#ifndef LAGETRANS_CORE_MERIDIAN_SINES_H
#define LAGETRANS_CORE_MERIDIAN_SINES_H

#include <cstdint>

#include "core/central_meridian.h"

// Zones 0 … kMeridianZones − 1 of a zone code are in the table; a point in
// another zone takes the library's sine and cosine.
constexpr int kMeridianZones = 128;

struct MeridianSines {
    bool known;     // false: nothing below is filled
    bool zoned;     // the meridian depends on the zone; else sin0, cos0 serve every zone
    double sin0;
    double cos0;
    double zone_sin[kMeridianZones];
    double zone_cos[kMeridianZones];
};

// A system's role decides how the pipeline forms its meridian: as the
// source's, the zone's meridian plus the explicit one
// (gauss_krueger_source_longitude, and lambda0 for Soldner); as the
// target's, the nearest zone's or the explicit one
// (gauss_krueger_target_zone).
enum MeridianRole { kSourceMeridian, kTargetMeridian, kSoldnerMeridian };

void prepare_meridian_sines(const CentralMeridian *meridian, MeridianRole role,
                            MeridianSines *sines);

// The sine and cosine of the meridian of zone (any zone where it does not
// depend on one): true, or false where the table does not hold the zone.
bool meridian_sines_of(const MeridianSines *sines, std::int32_t zone, double *sin_meridian,
                       double *cos_meridian);

#endif
