#include "projection/soldner_geodesic.h"

#include <cmath>

#include "projection/clenshaw_sum.h"
#include "projection/geodesic_coefficients.h"
#include "projection/small_angle.h"

namespace {

constexpr std::int32_t kForwardFailed = 403;
constexpr std::int32_t kFootpointFailed = 203;
constexpr std::int32_t kArcFailed = 206;

// Newton steps of the forward problem. Each multiplies the error of ω by
// about f·l² (the neglected part of the derivative): from the sphere's
// 1e-4 rad at 2° from the meridian to below 1e-16 in three.
constexpr int kNewtonSteps = 3;

// Meridian arc from the equator to the reduced latitude beta (sine and
// cosine given): b·A1(n)·(β + Σ C1_j(n)·sin 2jβ).
double meridian_arc_at(const SoldnerSeries *series, double beta, double sin_beta,
                       double cos_beta) {
    const GeodesicCoefficients &m = series->ellipsoid.meridian;
    const double sin_2beta = 2.0 * sin_beta * cos_beta;
    const double cos_2beta = (cos_beta - sin_beta) * (cos_beta + sin_beta);
    return series->meridian_factor *
           (beta + clenshaw_sine_sum(m.c1, kGeodesicOrder, sin_2beta, cos_2beta));
}

// The perpendicular geodesic of a point of reduced latitude (sin_beta,
// cos_beta) at the spherical longitude omega from the central meridian.
struct Perpendicular {
    double sin_beta_f;   // reduced latitude of the footpoint F
    double cos_beta_f;
    double sigma;        // arc from F to the point on the auxiliary sphere
    double sin_2sigma;   // sin 2σ_P and cos 2σ_P of the point's arc from the
    double cos_2sigma;   // equator crossing, σ_P = ±π/2 + σ
    GeodesicCoefficients series;
    double longitude;    // f·sin α0·(I3(σ_P) − I3(σ_F)): ω − λ
    double slope;        // its derivative by ω, but for the change of F
};

void perpendicular_at(const GeodesicEllipsoid *ellipsoid, double sin_beta, double cos_beta,
                      double omega, Perpendicular *p) {
    const double sin_omega = std::sin(omega);
    const double cos_omega = std::cos(omega);
    // tan β_f = tan β/cos ω; sin σ = cos β·sin ω.
    const double r = std::sqrt(sin_beta * sin_beta + (cos_beta * cos_omega) * (cos_beta * cos_omega));
    p->sin_beta_f = sin_beta / r;
    p->cos_beta_f = cos_beta * cos_omega / r;
    const double sin_sigma = cos_beta * sin_omega;
    const double cos_sigma = std::sqrt((1.0 - sin_sigma) * (1.0 + sin_sigma));
    p->sigma = std::atan2(sin_sigma, cos_sigma);
    p->sin_2sigma = -2.0 * sin_sigma * cos_sigma;
    p->cos_2sigma = -(cos_sigma - sin_sigma) * (cos_sigma + sin_sigma);

    // sin α0 = cos β_f, cos α0 = |sin β_f|; the terms at F vanish (σ_F = ±π/2).
    const double epsilon = geodesic_epsilon(ellipsoid, p->sin_beta_f * p->sin_beta_f);
    geodesic_coefficients(ellipsoid, epsilon, true, &p->series);
    const double scale = ellipsoid->f * p->cos_beta_f * p->series.a3;
    p->longitude = scale * (p->sigma + clenshaw_sine_sum(p->series.c3, kGeodesicOrder - 1,
                                                         p->sin_2sigma, p->cos_2sigma));
    p->slope = scale * cos_beta * cos_omega / cos_sigma;
}

}  // namespace

void prepare_soldner_series(double a, double b, double phi0, SoldnerSeries *series) {
    prepare_geodesic_ellipsoid(a, b, &series->ellipsoid);
    series->meridian_factor = b * series->ellipsoid.meridian.a1;
    const double beta0 = std::atan2(series->ellipsoid.one_minus_f * std::sin(phi0), std::cos(phi0));
    series->origin_arc = meridian_arc_at(series, beta0, std::sin(beta0), std::cos(beta0));
}

std::int32_t soldner_geodesic_forward(const SoldnerSeries *series, double phi, double l,
                                      double *out) {
    const GeodesicEllipsoid *ellipsoid = &series->ellipsoid;
    const double sin_beta_u = ellipsoid->one_minus_f * std::sin(phi);
    const double cos_beta_u = std::cos(phi);
    const double r = std::sqrt(sin_beta_u * sin_beta_u + cos_beta_u * cos_beta_u);
    const double sin_beta = sin_beta_u / r;
    const double cos_beta = cos_beta_u / r;

    // ω − (ω − λ)(ω) = l by Newton's method from ω = l.
    double omega = l;
    Perpendicular p;
    for (int step = 0; step < kNewtonSteps; ++step) {
        perpendicular_at(ellipsoid, sin_beta, cos_beta, omega, &p);
        omega -= (omega - p.longitude - l) / (1.0 - p.slope);
    }
    perpendicular_at(ellipsoid, sin_beta, cos_beta, omega, &p);

    const double y = ellipsoid->b * p.series.a1 *
                     (p.sigma + clenshaw_sine_sum(p.series.c1, kGeodesicOrder, p.sin_2sigma,
                                                  p.cos_2sigma));
    const double beta_f = std::atan2(p.sin_beta_f, p.cos_beta_f);
    const double x = meridian_arc_at(series, beta_f, p.sin_beta_f, p.cos_beta_f) -
                     series->origin_arc;
    if (!std::isfinite(x) || !std::isfinite(y)) return kForwardFailed;
    out[0] = y;
    out[1] = x;
    return 0;
}

std::int32_t soldner_geodesic_inverse(const SoldnerSeries *series, double y, double x,
                                      double *out) {
    PointSines sines;
    return soldner_geodesic_inverse_sines(series, y, x, out, &sines);
}

std::int32_t soldner_geodesic_inverse_sines(const SoldnerSeries *series, double y, double x,
                                            double *out, PointSines *sines) {
    const GeodesicEllipsoid *ellipsoid = &series->ellipsoid;
    const GeodesicCoefficients &m = ellipsoid->meridian;

    // Footpoint: the reduced latitude whose meridian arc is that of the
    // origin plus x. Its sine and cosine follow from those of τ_f by the
    // addition theorems (the sum is below 3e-3), from the library's
    // functions only where it is not small (far beyond any system).
    const double tau_f = (series->origin_arc + x) / series->meridian_factor;
    const double sin_tau_f = std::sin(tau_f);
    const double cos_tau_f = std::cos(tau_f);
    const double footpoint_sum =
        clenshaw_sine_sum(m.c1_reverse, kGeodesicOrder, 2.0 * sin_tau_f * cos_tau_f,
                          (cos_tau_f - sin_tau_f) * (cos_tau_f + sin_tau_f));
    const double beta_f = tau_f + footpoint_sum;
    if (!std::isfinite(beta_f)) return kFootpointFailed;
    double sin_beta_f;
    double cos_beta_f;
    if (!rotate_by_small_angle(sin_tau_f, cos_tau_f, footpoint_sum, &sin_beta_f, &cos_beta_f)) {
        sin_beta_f = std::sin(beta_f);
        cos_beta_f = std::cos(beta_f);
    }

    // The geodesic leaving F at azimuth 90°: sin α0 = cos β_f, and the arc
    // σ from F of the length y (σ_P = σ_F ± …, σ_F = ±π/2, so that
    // sin 2jσ_P = (−1)^j·sin 2jσ: the series take −sin 2σ and −cos 2σ);
    // its sine and cosine as the footpoint's.
    GeodesicCoefficients g;
    geodesic_coefficients(ellipsoid, geodesic_epsilon(ellipsoid, sin_beta_f * sin_beta_f), true,
                          &g);
    const double tau = y / (ellipsoid->b * g.a1);
    const double sin_tau = std::sin(tau);
    const double cos_tau = std::cos(tau);
    const double arc_sum =
        clenshaw_sine_sum(g.c1_reverse, kGeodesicOrder, -2.0 * sin_tau * cos_tau,
                          -(cos_tau - sin_tau) * (cos_tau + sin_tau));
    const double sigma = tau + arc_sum;
    double sin_sigma;
    double cos_sigma;
    if (!rotate_by_small_angle(sin_tau, cos_tau, arc_sum, &sin_sigma, &cos_sigma)) {
        sin_sigma = std::sin(sigma);
        cos_sigma = std::cos(sigma);
    }

    // The point on the auxiliary sphere: sin β = sin β_f·cos σ,
    // tan ω = tan σ/cos β_f; then the ellipsoid's longitude and latitude.
    const double sin_beta = sin_beta_f * cos_sigma;
    const double cos_beta = std::sqrt(cos_beta_f * cos_beta_f + (sin_beta_f * sin_sigma) * (sin_beta_f * sin_sigma));
    const double omega = std::atan2(sin_sigma, cos_beta_f * cos_sigma);
    const double sin_2sigma = -2.0 * sin_sigma * cos_sigma;
    const double cos_2sigma = -(cos_sigma - sin_sigma) * (cos_sigma + sin_sigma);
    const double longitude_term =
        ellipsoid->f * cos_beta_f * g.a3 *
        (sigma + clenshaw_sine_sum(g.c3, kGeodesicOrder - 1, sin_2sigma, cos_2sigma));
    const double l = omega - longitude_term;
    const double phi_y = sin_beta;
    const double phi_x = ellipsoid->one_minus_f * cos_beta;
    const double phi = std::atan2(phi_y, phi_x);
    if (!std::isfinite(phi) || !std::isfinite(l)) return kArcFailed;
    out[0] = phi;
    out[1] = l;
    // The sines: φ's from its tangent's two parts, l's from ω's (the
    // direction of (sin σ, cos β_f·cos σ)) and the small longitude term.
    const double inverse_phi = 1.0 / std::sqrt(phi_y * phi_y + phi_x * phi_x);
    sines->sin_phi = phi_y * inverse_phi;
    sines->cos_phi = phi_x * inverse_phi;
    const double omega_x = cos_beta_f * cos_sigma;
    const double inverse_omega = 1.0 / std::sqrt(sin_sigma * sin_sigma + omega_x * omega_x);
    if (!rotate_by_small_angle(sin_sigma * inverse_omega, omega_x * inverse_omega,
                               -longitude_term, &sines->sin_l, &sines->cos_l)) {
        sines->sin_l = std::sin(l);
        sines->cos_l = std::cos(l);
    }
    return 0;
}
