// Geographic to geocentric coordinates, and the similarity after them, for
// blocks of points in each compilation of the lanes
// (projection/lane_target.h); geocentric.h has the one to call,
// geographic_to_geocentric_block, which chooses.
#ifndef LAGETRANS_CORE_GEOCENTRIC_LANES_H
#define LAGETRANS_CORE_GEOCENTRIC_LANES_H

#include "core/datum_shift.h"
#include "core/geocentric.h"

#define LAGETRANS_DECLARE_GEOCENTRIC_LANES(target)                                          \
    namespace target {                                                                      \
    void geocentric_block(double a, double b, int count, const GeographicSines *sines,      \
                          const double *h, const PreparedSimilarity *similarity, double *xyz, \
                          double *shifted);                                                 \
    }

LAGETRANS_DECLARE_GEOCENTRIC_LANES(lanes_baseline)
LAGETRANS_DECLARE_GEOCENTRIC_LANES(lanes_avx2)

#endif
