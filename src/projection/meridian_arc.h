// The meridian arc of the fast Soldner projection (soldner_geodesic.h) for
// one point or four (Real double or Lanes, lanes.h).
#ifndef LAGETRANS_PROJECTION_MERIDIAN_ARC_H
#define LAGETRANS_PROJECTION_MERIDIAN_ARC_H

#include "projection/clenshaw_sum.h"
#include "projection/soldner_geodesic.h"

// Internal linkage: compiled once for each instruction set (lane_target.h).
namespace {

// Meridian arc from the equator to the reduced latitude beta (sine and
// cosine given): b·A1(n)·(β + Σ C1_j(n)·sin 2jβ).
template <typename Real>
Real meridian_arc_at(const SoldnerSeries *series, Real beta, Real sin_beta, Real cos_beta) {
    const GeodesicCoefficients &m = series->ellipsoid.meridian;
    const Real sin_2beta = 2.0 * sin_beta * cos_beta;
    const Real cos_2beta = (cos_beta - sin_beta) * (cos_beta + sin_beta);
    return series->meridian_factor *
           (beta + clenshaw_sine_sum(m.c1, kGeodesicOrder, sin_2beta, cos_2beta));
}

}  // namespace

#endif
