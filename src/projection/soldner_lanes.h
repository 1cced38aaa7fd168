// The blocks of the fast Soldner projection in each compilation of the
// lanes (lane_target.h); soldner_geodesic.h has the ones to call,
// soldner_forward_block and soldner_inverse_block, which choose.
#ifndef LAGETRANS_PROJECTION_SOLDNER_LANES_H
#define LAGETRANS_PROJECTION_SOLDNER_LANES_H

#include <cstdint>

#include "projection/lane_target.h"
#include "projection/soldner_geodesic.h"

#define LAGETRANS_DECLARE_SOLDNER_LANES(target)                                               \
    namespace target {                                                                        \
    void soldner_forward_block(const SoldnerSeries *series, int count, const double *phi,     \
                               const double *l, double *y, double *x, std::int32_t *codes);   \
    void soldner_inverse_block(const SoldnerSeries *series, int count, const double *y,       \
                               const double *x, double *phi, double *l, PointSines *sines,    \
                               std::int32_t *codes);                                          \
    }

LAGETRANS_DECLARE_SOLDNER_LANES(lanes_baseline)
LAGETRANS_DECLARE_SOLDNER_LANES(lanes_avx2)

#endif
