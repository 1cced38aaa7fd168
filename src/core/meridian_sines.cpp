/*
 * Tabulates the sine and cosine of a system's meridians, then answers lookups from that table for
 * each point. Preparation has to run first, because a lookup returns false until known is set. A
 * failed lookup leaves both outputs untouched, and the pipeline then calls the sine and cosine
 * itself.
 */
#include "core/meridian_sines.h"

#include <cmath>

#include "core/angle_units.h"
#include "core/gauss_krueger_zone.h"

namespace {

// The meridian of zone as the pipeline forms it in the role, radians.
double meridian_of(const CentralMeridian *meridian, MeridianRole role, std::int32_t zone) {
    switch (role) {
    case kSourceMeridian: {
        double lambda = 0.0;
        // A longitude difference of zero leaves the meridian itself, formed by the same function
        // that later adds a point's real difference.
        gauss_krueger_source_longitude(meridian, zone, 0.0, &lambda);
        return lambda;
    }
    case kTargetMeridian:
        return gauss_krueger_zone_meridian(meridian, zone);
    default:
        return meridian->lambda0;
    }
}

}  // namespace

void prepare_meridian_sines(const CentralMeridian *meridian, MeridianRole role,
                            MeridianSines *sines) {
    sines->known = true;
    // Zoned: a source's zone code of some width, or a target's zone code
    // (gauss_krueger_target_zone takes the explicit meridian otherwise).
    sines->zoned = role == kSourceMeridian   ? meridian->width != 0
                   : role == kTargetMeridian ? meridian->lambda0 == 0.0 && meridian->width != 0
                                             : false;
    const double lambda0 = role == kSourceMeridian ? meridian_of(meridian, role, 0)
                                                   : meridian->lambda0;
    sines->sin0 = std::sin(lambda0);
    sines->cos0 = std::cos(lambda0);
    // The zone arrays stay unfilled here; lookups test zoned before they read them.
    if (!sines->zoned) return;
    for (std::int32_t zone = 0; zone < kMeridianZones; ++zone) {
        const double lambda = meridian_of(meridian, role, zone);
        sines->zone_sin[zone] = std::sin(lambda);
        sines->zone_cos[zone] = std::cos(lambda);
    }
}

bool meridian_sines_of(const MeridianSines *sines, std::int32_t zone, double *sin_meridian,
                       double *cos_meridian) {
    if (!sines->known) return false;
    if (!sines->zoned) {
        *sin_meridian = sines->sin0;
        *cos_meridian = sines->cos0;
        return true;
    }
    // Zone codes come from coordinates or the caller, so they are checked before indexing: 127 is
    // the last one held, 128 and -1 return false.
    if (zone < 0 || zone >= kMeridianZones) return false;
    *sin_meridian = sines->zone_sin[zone];
    *cos_meridian = sines->zone_cos[zone];
    return true;
}
