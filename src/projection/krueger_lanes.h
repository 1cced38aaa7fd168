// The blocks of the fast Gauss-Krueger projection in each compilation of
// the lanes (lane_target.h); transverse_mercator_series.h has the one to
// call, krueger_forward_block and krueger_inverse_block, which choose.
#ifndef LAGETRANS_PROJECTION_KRUEGER_LANES_H
#define LAGETRANS_PROJECTION_KRUEGER_LANES_H

#include <cstdint>

#include "projection/lane_target.h"
#include "projection/transverse_mercator_series.h"

#define LAGETRANS_DECLARE_KRUEGER_LANES(target)                                              \
    namespace target {                                                                       \
    void krueger_forward_block(const KruegerSeries *series, int count, const double *tan_phi, \
                               const double *sin_l, const double *cos_l, double *easting,    \
                               double *northing, std::int32_t *codes);                       \
    void krueger_inverse_block(const KruegerSeries *series, int count, const double *y,       \
                               const double *x, double *phi, double *l, PointSines *sines,   \
                               std::int32_t *codes);                                         \
    }

LAGETRANS_DECLARE_KRUEGER_LANES(lanes_baseline)
LAGETRANS_DECLARE_KRUEGER_LANES(lanes_avx2)

#endif
