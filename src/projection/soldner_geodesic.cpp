/*
 * Prepares the constants of the fast Soldner projection and gives its scalar and block entry
 * points. A scalar call is a block of one point, and the block functions hand over to a lane
 * compilation, so both routes share one arithmetic. prepare_soldner_series has to fill the
 * SoldnerSeries first; the projections take it as const.
 */
#include "projection/soldner_geodesic.h"

#include <cmath>

#include "projection/lane_target.h"
#include "projection/meridian_arc.h"
#include "projection/soldner_lanes.h"

void prepare_soldner_series(double a, double b, double phi0, SoldnerSeries *series) {
    prepare_geodesic_ellipsoid(a, b, &series->ellipsoid);
    // Needs A1 from the ellipsoid prepared just above, and precedes the arc below because
    // meridian_arc_at is handed this same series.
    series->meridian_factor = b * series->ellipsoid.meridian.a1;
    // tan β0 = (1 − f)·tan φ0, taken by atan2 from sine and cosine so that no tangent grows huge
    // near a pole.
    const double beta0 = std::atan2(series->ellipsoid.one_minus_f * std::sin(phi0), std::cos(phi0));
    series->origin_arc = meridian_arc_at(series, beta0, std::sin(beta0), std::cos(beta0));
}

std::int32_t soldner_geodesic_forward(const SoldnerSeries *series, double phi, double l,
                                      double *out) {
    std::int32_t code = 0;
    double y;
    double x;
    soldner_forward_block(series, 1, &phi, &l, &y, &x, &code);
    // On failure out keeps its old contents, since the results are still in the locals.
    if (code != 0) return code;
    out[0] = y;
    out[1] = x;
    return 0;
}

void soldner_forward_block(const SoldnerSeries *series, int count, const double *phi,
                           const double *l, double *y, double *x, std::int32_t *codes) {
    LAGETRANS_LANES_CALL(soldner_forward_block, series, count, phi, l, y, x, codes);
}

std::int32_t soldner_geodesic_inverse(const SoldnerSeries *series, double y, double x,
                                      double *out) {
    PointSines sines;
    return soldner_geodesic_inverse_sines(series, y, x, out, &sines);
}

std::int32_t soldner_geodesic_inverse_sines(const SoldnerSeries *series, double y, double x,
                                            double *out, PointSines *sines) {
    std::int32_t code = 0;
    double phi;
    double l;
    soldner_inverse_block(series, 1, &y, &x, &phi, &l, sines, &code);
    if (code != 0) return code;
    out[0] = phi;
    out[1] = l;
    return 0;
}

void soldner_inverse_block(const SoldnerSeries *series, int count, const double *y,
                           const double *x, double *phi, double *l, PointSines *sines,
                           std::int32_t *codes) {
    LAGETRANS_LANES_CALL(soldner_inverse_block, series, count, y, x, phi, l, sines, codes);
}
