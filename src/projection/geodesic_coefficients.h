// The series of one geodesic (geodesic_series.h) for one point or four
// (Real double or Lanes, lanes.h): ε from the equatorial azimuth, and A1,
// C1, C1', A3, C3 at ε.
#ifndef LAGETRANS_PROJECTION_GEODESIC_COEFFICIENTS_H
#define LAGETRANS_PROJECTION_GEODESIC_COEFFICIENTS_H

#include "projection/clenshaw_sum.h"
#include "projection/geodesic_series.h"
#include "projection/lane_math.h"

// Internal linkage: the kernels are compiled once for each instruction set
// (lane_target.h), and each compilation must keep its own copies of these
// functions rather than share one with another.
namespace {

namespace geodesic_series_detail {

// C1_j and C1'_j as polynomials in ε: factor of ε^(j+2k) at [k].
constexpr double kC1[kGeodesicOrder][3] = {
    {-1.0 / 2, 3.0 / 16, -1.0 / 32},
    {-1.0 / 16, 1.0 / 32, -9.0 / 2048},
    {-1.0 / 48, 3.0 / 256, 0.0},
    {-5.0 / 512, 3.0 / 512, 0.0},
    {-7.0 / 1280, 0.0, 0.0},
    {-7.0 / 2048, 0.0, 0.0},
};

constexpr double kC1Reverse[kGeodesicOrder][3] = {
    {1.0 / 2, -9.0 / 32, 205.0 / 1536},
    {5.0 / 16, -37.0 / 96, 1335.0 / 4096},
    {29.0 / 96, -75.0 / 128, 0.0},
    {539.0 / 1536, -2391.0 / 2560, 0.0},
    {3467.0 / 7680, 0.0, 0.0},
    {38081.0 / 61440, 0.0, 0.0},
};

// Σ row[k]·(ε²)^k·ε^j, for the rows above.
template <typename Real>
void even_series(const double (*rows)[3], Real epsilon, Real *c) {
    const Real eps2 = epsilon * epsilon;
    Real eps_power = real_like(1.0, epsilon);
    for (int j = 0; j < kGeodesicOrder; ++j) {
        eps_power *= epsilon;
        c[j] = eps_power * horner(rows[j], 2, eps2);
    }
}

}  // namespace geodesic_series_detail

// ε of the geodesic whose equatorial azimuth has cos²α0 = cos2_alpha0.
template <typename Real>
Real geodesic_epsilon(const GeodesicEllipsoid *ellipsoid, Real cos2_alpha0) {
    const Real k2 = ellipsoid->second_eccentricity2 * cos2_alpha0;
    const Real root = lane_sqrt(1.0 + k2) + 1.0;
    return k2 / (root * root);
}

// The series at ε. With_longitude false leaves a3 and c3 unset.
template <typename Real>
void geodesic_coefficients(const GeodesicEllipsoid *ellipsoid, Real epsilon, bool with_longitude,
                           GeodesicCoefficientsOf<Real> *coefficients) {
    using geodesic_series_detail::even_series;
    const Real eps2 = epsilon * epsilon;
    coefficients->a1 = (1.0 + eps2 * (1.0 / 4 + eps2 * (1.0 / 64 + eps2 / 256))) / (1.0 - epsilon);
    even_series(geodesic_series_detail::kC1, epsilon, coefficients->c1);
    even_series(geodesic_series_detail::kC1Reverse, epsilon, coefficients->c1_reverse);
    if (!with_longitude) return;
    coefficients->a3 = horner(ellipsoid->a3_poly, kGeodesicOrder - 1, epsilon);
    for (int j = 0; j < kGeodesicOrder - 1; ++j) {
        coefficients->c3[j] = horner(ellipsoid->c3_poly[j], kGeodesicOrder - 1, epsilon);
    }
}

}  // namespace

#endif
