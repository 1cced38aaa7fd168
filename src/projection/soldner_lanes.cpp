// The fast Soldner projection for four points at a time
// (soldner_geodesic.h for the method, lanes.h for the lanes). This file is
// compiled once for each lane target (lane_target.h).
#include "projection/soldner_lanes.h"

#include <cmath>

#include "projection/clenshaw_sum.h"
#include "projection/geodesic_coefficients.h"
#include "projection/inverse_lane_blocks.h"
#include "projection/lane_math.h"
#include "projection/meridian_arc.h"
#include "projection/small_angle.h"

namespace LAGETRANS_LANE_TARGET {

namespace {

// Newton steps of the forward problem. Each multiplies the error of ω by
// about f·l² (the neglected part of the derivative): from the sphere's
// 1e-4 rad at 2° from the meridian to below 1e-16 in three.
constexpr int kNewtonSteps = 3;

// The perpendicular geodesic of a point of reduced latitude (sin_beta,
// cos_beta) at the spherical longitude omega from the central meridian.
struct Perpendicular {
    Lanes sin_beta_f;   // reduced latitude of the footpoint F
    Lanes cos_beta_f;
    Lanes sigma;        // arc from F to the point on the auxiliary sphere
    Lanes sin_2sigma;   // sin 2σ_P and cos 2σ_P of the point's arc from the
    Lanes cos_2sigma;   // equator crossing, σ_P = ±π/2 + σ
    GeodesicCoefficientsOf<Lanes> series;
    Lanes longitude;    // f·sin α0·(I3(σ_P) − I3(σ_F)): ω − λ
    Lanes slope;        // its derivative by ω, but for the change of F
};

void perpendicular_at(const GeodesicEllipsoid *ellipsoid, Lanes sin_beta, Lanes cos_beta,
                      Lanes omega, Perpendicular *p) {
    Lanes sin_omega;
    Lanes cos_omega;
    lane_sin_cos(omega, &sin_omega, &cos_omega);
    // tan β_f = tan β/cos ω; sin σ = cos β·sin ω.
    const Lanes r =
        lane_sqrt(sin_beta * sin_beta + (cos_beta * cos_omega) * (cos_beta * cos_omega));
    p->sin_beta_f = sin_beta / r;
    p->cos_beta_f = cos_beta * cos_omega / r;
    const Lanes sin_sigma = cos_beta * sin_omega;
    const Lanes cos_sigma = lane_sqrt((1.0 - sin_sigma) * (1.0 + sin_sigma));
    p->sigma = lane_atan2(sin_sigma, cos_sigma);
    p->sin_2sigma = -2.0 * sin_sigma * cos_sigma;
    p->cos_2sigma = -(cos_sigma - sin_sigma) * (cos_sigma + sin_sigma);

    // sin α0 = cos β_f, cos α0 = |sin β_f|; the terms at F vanish (σ_F = ±π/2).
    const Lanes epsilon = geodesic_epsilon(ellipsoid, p->sin_beta_f * p->sin_beta_f);
    geodesic_coefficients(ellipsoid, epsilon, true, &p->series);
    const Lanes scale = ellipsoid->f * p->cos_beta_f * p->series.a3;
    p->longitude = scale * (p->sigma + clenshaw_sine_sum(p->series.c3, kGeodesicOrder - 1,
                                                         p->sin_2sigma, p->cos_2sigma));
    p->slope = scale * cos_beta * cos_omega / cos_sigma;
}

// Four points of soldner_forward_block.
void forward_lanes(const SoldnerSeries *series, Lanes phi, Lanes l, Lanes *y_out, Lanes *x_out,
                   LaneMask *finite) {
    const GeodesicEllipsoid *ellipsoid = &series->ellipsoid;
    Lanes sin_phi;
    Lanes cos_phi;
    lane_sin_cos(phi, &sin_phi, &cos_phi);
    const Lanes sin_beta_u = ellipsoid->one_minus_f * sin_phi;
    const Lanes cos_beta_u = cos_phi;
    const Lanes r = lane_sqrt(sin_beta_u * sin_beta_u + cos_beta_u * cos_beta_u);
    const Lanes sin_beta = sin_beta_u / r;
    const Lanes cos_beta = cos_beta_u / r;

    // ω − (ω − λ)(ω) = l by Newton's method from ω = l.
    Lanes omega = l;
    Perpendicular p;
    for (int step = 0; step < kNewtonSteps; ++step) {
        perpendicular_at(ellipsoid, sin_beta, cos_beta, omega, &p);
        omega -= (omega - p.longitude - l) / (1.0 - p.slope);
    }
    perpendicular_at(ellipsoid, sin_beta, cos_beta, omega, &p);

    const Lanes y = ellipsoid->b * p.series.a1 *
                    (p.sigma + clenshaw_sine_sum(p.series.c1, kGeodesicOrder, p.sin_2sigma,
                                                 p.cos_2sigma));
    const Lanes beta_f = lane_atan2(p.sin_beta_f, p.cos_beta_f);
    const Lanes x =
        meridian_arc_at(series, beta_f, p.sin_beta_f, p.cos_beta_f) - series->origin_arc;
    *y_out = y;
    *x_out = x;
    *finite = lane_finite(x) & lane_finite(y);
}

// sin and cos of x + s in every lane: by the addition theorems where s is
// small, else by the library's functions from the sum.
void rotate_or_compute(Lanes sin_x, Lanes cos_x, Lanes x, Lanes s, Lanes *sin_sum,
                       Lanes *cos_sum) {
    const LaneMask small = rotate_lanes_by_small_angle(sin_x, cos_x, s, sin_sum, cos_sum);
    for (int k = 0; k < kLanes; ++k) {
        if (small[k]) continue;
        (*sin_sum)[k] = std::sin(x[k] + s[k]);
        (*cos_sum)[k] = std::cos(x[k] + s[k]);
    }
}

// Four points of soldner_inverse_block; the code of each lane (0, or the
// footpoint's or the arc's failure).
void inverse_lanes(const SoldnerSeries *series, Lanes y, Lanes x, Lanes *phi, Lanes *l,
                   Lanes *sin_phi, Lanes *cos_phi, Lanes *sin_l, Lanes *cos_l,
                   std::int32_t *codes) {
    const GeodesicEllipsoid *ellipsoid = &series->ellipsoid;
    const GeodesicCoefficients &m = ellipsoid->meridian;

    // Footpoint: the reduced latitude whose meridian arc is that of the
    // origin plus x. Its sine and cosine follow from those of τ_f by the
    // addition theorems (the sum is below 3e-3), from the library's
    // functions only where it is not small (far beyond any system).
    const Lanes tau_f = (series->origin_arc + x) / series->meridian_factor;
    Lanes sin_tau_f;
    Lanes cos_tau_f;
    lane_sin_cos(tau_f, &sin_tau_f, &cos_tau_f);
    const Lanes footpoint_sum =
        clenshaw_sine_sum(m.c1_reverse, kGeodesicOrder, 2.0 * sin_tau_f * cos_tau_f,
                          (cos_tau_f - sin_tau_f) * (cos_tau_f + sin_tau_f));
    const Lanes beta_f = tau_f + footpoint_sum;
    const LaneMask footpoint_finite = lane_finite(beta_f);
    Lanes sin_beta_f;
    Lanes cos_beta_f;
    rotate_or_compute(sin_tau_f, cos_tau_f, tau_f, footpoint_sum, &sin_beta_f, &cos_beta_f);

    // The geodesic leaving F at azimuth 90°: sin α0 = cos β_f, and the arc
    // σ from F of the length y (σ_P = σ_F ± …, σ_F = ±π/2, so that
    // sin 2jσ_P = (−1)^j·sin 2jσ: the series take −sin 2σ and −cos 2σ);
    // its sine and cosine as the footpoint's.
    GeodesicCoefficientsOf<Lanes> g;
    geodesic_coefficients(ellipsoid, geodesic_epsilon(ellipsoid, sin_beta_f * sin_beta_f), true,
                          &g);
    const Lanes tau = y / (ellipsoid->b * g.a1);
    Lanes sin_tau;
    Lanes cos_tau;
    lane_sin_cos(tau, &sin_tau, &cos_tau);
    const Lanes arc_sum =
        clenshaw_sine_sum(g.c1_reverse, kGeodesicOrder, -2.0 * sin_tau * cos_tau,
                          -(cos_tau - sin_tau) * (cos_tau + sin_tau));
    const Lanes sigma = tau + arc_sum;
    Lanes sin_sigma;
    Lanes cos_sigma;
    rotate_or_compute(sin_tau, cos_tau, tau, arc_sum, &sin_sigma, &cos_sigma);

    // The point on the auxiliary sphere: sin β = sin β_f·cos σ,
    // tan ω = tan σ/cos β_f; then the ellipsoid's longitude and latitude.
    const Lanes sin_beta = sin_beta_f * cos_sigma;
    const Lanes cos_beta = lane_sqrt(cos_beta_f * cos_beta_f +
                                     (sin_beta_f * sin_sigma) * (sin_beta_f * sin_sigma));
    const Lanes omega = lane_atan2(sin_sigma, cos_beta_f * cos_sigma);
    const Lanes sin_2sigma = -2.0 * sin_sigma * cos_sigma;
    const Lanes cos_2sigma = -(cos_sigma - sin_sigma) * (cos_sigma + sin_sigma);
    const Lanes longitude_term =
        ellipsoid->f * cos_beta_f * g.a3 *
        (sigma + clenshaw_sine_sum(g.c3, kGeodesicOrder - 1, sin_2sigma, cos_2sigma));
    *l = omega - longitude_term;
    const Lanes phi_y = sin_beta;
    const Lanes phi_x = ellipsoid->one_minus_f * cos_beta;
    *phi = lane_atan2(phi_y, phi_x);
    const LaneMask point_finite = lane_finite(*phi) & lane_finite(*l);
    // The sines: φ's from its tangent's two parts, l's from ω's (the
    // direction of (sin σ, cos β_f·cos σ)) and the small longitude term.
    const Lanes inverse_phi = 1.0 / lane_sqrt(phi_y * phi_y + phi_x * phi_x);
    *sin_phi = phi_y * inverse_phi;
    *cos_phi = phi_x * inverse_phi;
    const Lanes omega_x = cos_beta_f * cos_sigma;
    const Lanes inverse_omega = 1.0 / lane_sqrt(sin_sigma * sin_sigma + omega_x * omega_x);
    const LaneMask rotated =
        rotate_lanes_by_small_angle(sin_sigma * inverse_omega, omega_x * inverse_omega,
                                    -longitude_term, sin_l, cos_l);
    for (int k = 0; k < kLanes; ++k) {
        codes[k] = !footpoint_finite[k] ? kSoldnerFootpointFailed
                   : !point_finite[k]   ? kSoldnerArcFailed
                                        : 0;
        if (codes[k] != 0 || rotated[k]) continue;
        (*sin_l)[k] = std::sin((*l)[k]);
        (*cos_l)[k] = std::cos((*l)[k]);
    }
}

}  // namespace

void soldner_forward_block(const SoldnerSeries *series, int count, const double *phi,
                           const double *l, double *y, double *x, std::int32_t *codes) {
    for (int first = 0; first < count; first += kLanes) {
        const int n = count - first < kLanes ? count - first : kLanes;
        Lanes y_lanes;
        Lanes x_lanes;
        LaneMask finite;
        forward_lanes(series, load_lanes(phi + first, n), load_lanes(l + first, n), &y_lanes,
                      &x_lanes, &finite);
        store_lanes(y_lanes, y + first, n);
        store_lanes(x_lanes, x + first, n);
        for (int k = 0; k < n; ++k) codes[first + k] = finite[k] ? 0 : kSoldnerForwardFailed;
    }
}

void soldner_inverse_block(const SoldnerSeries *series, int count, const double *y,
                           const double *x, double *phi, double *l, PointSines *sines,
                           std::int32_t *codes) {
    inverse_block_by_lanes(count, y, x, phi, l, sines, codes,
                           [series](Lanes y4, Lanes x4, Lanes *phi4, Lanes *l4, Lanes *sin_phi,
                                    Lanes *cos_phi, Lanes *sin_l, Lanes *cos_l,
                                    std::int32_t *lane_codes) {
                               inverse_lanes(series, y4, x4, phi4, l4, sin_phi, cos_phi, sin_l,
                                             cos_l, lane_codes);
                           });
}

}  // namespace LAGETRANS_LANE_TARGET
