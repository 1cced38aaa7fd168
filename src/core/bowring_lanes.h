// Bowring's formula for blocks of points in each compilation of the lanes
// (projection/lane_target.h); geocentric_fixed_steps.h has the one to call,
// which chooses.
#ifndef LAGETRANS_CORE_BOWRING_LANES_H
#define LAGETRANS_CORE_BOWRING_LANES_H

#include <cstdint>

#include "core/geocentric.h"

// passes of Bowring's formula for count points (at most kPointBlock):
// xyz and plh hold three values per point; with angles false plh's phi and
// lambda are not numbers. Points near the polar axis or not finite go to
// the iteration of geocentric.h, whose code the point gets.
#define LAGETRANS_DECLARE_BOWRING_LANES(target)                                              \
    namespace target {                                                                       \
    void bowring_block(int passes, bool angles, double a, double b, int count,               \
                       const double *xyz, double *plh, GeographicSines *sines,               \
                       std::int32_t *codes);                                                 \
    }

LAGETRANS_DECLARE_BOWRING_LANES(lanes_baseline)
LAGETRANS_DECLARE_BOWRING_LANES(lanes_avx2)

#endif
