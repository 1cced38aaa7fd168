#include "projection/soldner_geodesic.h"

#include <cmath>

#include "projection/clenshaw_sum.h"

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
    const GeodesicEllipsoid *ellipsoid = &series->ellipsoid;
    const GeodesicCoefficients &m = ellipsoid->meridian;

    // Footpoint: the reduced latitude whose meridian arc is that of the
    // origin plus x.
    const double tau_f = (series->origin_arc + x) / series->meridian_factor;
    const double beta_f =
        tau_f + clenshaw_sine_sum(m.c1_reverse, kGeodesicOrder, std::sin(2.0 * tau_f),
                                  std::cos(2.0 * tau_f));
    if (!std::isfinite(beta_f)) return kFootpointFailed;
    const double sin_beta_f = std::sin(beta_f);
    const double cos_beta_f = std::cos(beta_f);

    // The geodesic leaving F at azimuth 90°: sin α0 = cos β_f, and the arc
    // σ from F of the length y (σ_P = σ_F ± …, σ_F = ±π/2, so that
    // sin 2jσ_P = (−1)^j·sin 2jσ: the series take −sin 2σ and −cos 2σ).
    GeodesicCoefficients g;
    geodesic_coefficients(ellipsoid, geodesic_epsilon(ellipsoid, sin_beta_f * sin_beta_f), true,
                          &g);
    const double tau = y / (ellipsoid->b * g.a1);
    const double sigma =
        tau + clenshaw_sine_sum(g.c1_reverse, kGeodesicOrder, -std::sin(2.0 * tau),
                                -std::cos(2.0 * tau));
    const double sin_sigma = std::sin(sigma);
    const double cos_sigma = std::cos(sigma);

    // The point on the auxiliary sphere: sin β = sin β_f·cos σ,
    // tan ω = tan σ/cos β_f; then the ellipsoid's longitude and latitude.
    const double sin_beta = sin_beta_f * cos_sigma;
    const double cos_beta = std::sqrt(cos_beta_f * cos_beta_f + (sin_beta_f * sin_sigma) * (sin_beta_f * sin_sigma));
    const double omega = std::atan2(sin_sigma, cos_beta_f * cos_sigma);
    const double sin_2sigma = -2.0 * sin_sigma * cos_sigma;
    const double cos_2sigma = -(cos_sigma - sin_sigma) * (cos_sigma + sin_sigma);
    const double l = omega - ellipsoid->f * cos_beta_f * g.a3 *
                                 (sigma + clenshaw_sine_sum(g.c3, kGeodesicOrder - 1, sin_2sigma,
                                                            cos_2sigma));
    const double phi = std::atan2(sin_beta, ellipsoid->one_minus_f * cos_beta);
    if (!std::isfinite(phi) || !std::isfinite(l)) return kArcFailed;
    out[0] = phi;
    out[1] = l;
    return 0;
}
