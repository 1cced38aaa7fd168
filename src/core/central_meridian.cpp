#include "core/central_meridian.h"

#include <cmath>

#include "core/angle_units.h"
#include "core/truncation.h"

void decode_central_meridian(double v, CentralMeridian *meridian) {
    if (v > 360.0) {
        // trunc(v) kept as a double: the same value as the integer
        // truncation wherever that is defined.
        const double whole = std::trunc(v);
        meridian->base = truncate_to_int32(whole - 600.0);
        // The 0.05 brings the tenth digit out right although fractions such
        // as 0.3 are not exact in binary.
        meridian->width = truncate_to_int32((v - whole + 0.05) * 10);
        meridian->lambda0 = 0.0;
        return;
    }
    meridian->base = 0;
    meridian->width = 0;
    meridian->lambda0 = v * kRadiansPerDegree;
}
