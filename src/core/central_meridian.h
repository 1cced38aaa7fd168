// The central meridian of a system, from slot origin_lon of its definition
// record: an explicit meridian in degrees, or a Gauss-Krueger zone code.
#ifndef LAGETRANS_CORE_CENTRAL_MERIDIAN_H
#define LAGETRANS_CORE_CENTRAL_MERIDIAN_H

#include <cstdint>

// A decoded central meridian. A zone code above 360 is 600 plus the base
// meridian in degrees, with the zone width in degrees as its tenths
// (600.3: zone n on meridian 3n; 417.6: zone n on 6n - 183); the meridian of
// zone n is then width * n + base degrees and lambda0 is 0. An explicit
// meridian has base and width 0.
struct CentralMeridian {
    double lambda0;      // explicit central meridian, radians; 0 for a zone code
    std::int32_t base;   // base meridian of the zone code, whole degrees
    std::int32_t width;  // zone width of the zone code, whole degrees
};

// Decodes the slot value v (degrees or zone code). Cannot fail.
void decode_central_meridian(double v, CentralMeridian *meridian);

#endif
