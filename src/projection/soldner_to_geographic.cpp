// Soldner to geographic coordinates, rigorous on the ellipsoid.
//
// The abscissa x gives the footpoint on the central meridian, whose meridian
// arc is that of the origin plus x, by iteration. On the auxiliary sphere of
// reduced latitudes the geodesic that leaves the footpoint at right angles
// is a great circle with its highest point there; the arc parameter σ of the
// point on that circle, counted from its equator crossing, follows from the
// arc length L/4 + y by iteration. Latitude and longitude come from
// spherical relations, and series give the ellipsoidal part of the
// longitude.
#include <cmath>

#include "projection/ellipsoid_series.h"
#include "projection/projections.h"

namespace {

constexpr std::int32_t kArcFactorNotConverged = 201;
constexpr std::int32_t kMeridianArcNotConverged = 202;
constexpr std::int32_t kFootpointArcNotConverged = 203;
constexpr std::int32_t kFootpointNotConverged = 204;
constexpr std::int32_t kTotalArcNotConverged = 205;
constexpr std::int32_t kArcParameterNotConverged = 206;
constexpr std::int32_t kPointLongitudeNotConverged = 207;
constexpr std::int32_t kFootpointLongitudeNotConverged = 208;

// Below this ordinate (metres) the longitude comes from the short series.
constexpr double kShortSeriesOrdinate = 200.0;

// Subtracted inside the arc sine so that rounding never carries its
// argument beyond 1.
constexpr double kUnitGuard = 1e-15;

}  // namespace

std::int32_t soldner_to_geographic_at(const OriginArc *arc, double a, double b, double y,
                                      double x, double phi0, double lambda0, double *out,
                                      double tol_angle, double tol_length, double tol) {
    const double e2 = arc->e2;
    const double w = reduced_latitude_factor(e2);
    const double k = meridian_arc_factor(a, e2);

    // (e²)^n, shared by every series of this call, and the meridian arc of
    // the latitude of origin.
    PowerTable e2_powers;
    copy_power_table(arc->e2_powers, &e2_powers);
    if (!arc->s_converged) return kArcFactorNotConverged;
    const double s = arc->s;
    const double big_a = 1.0 + s;
    if (!arc->e0_converged) return kMeridianArcNotConverged;
    const double e0 = arc->e0;

    // Rectifying latitude of the footpoint: μ = (G(φ0) + x)/(a·(1 − e²)·A).
    const double mu =
        ((big_a * k * phi0 + x - std::sin(2.0 * phi0) * (k * 0.5 * e0)) / a) / (1.0 - e2) /
        big_a;

    // Footpoint latitude: φ = μ + E(φ)·sin 2φ/(2A), E taken one step behind.
    double p = mu;
    double phi_f = mu + s * std::sin(2.0 * mu) / (2.0 * big_a);
    int passes = 0;
    while (!within_tolerance(p - phi_f, tol_angle) && passes < kSeriesIndexLimit) {
        ++passes;
        double e_p;
        if (!arc_correction_sum_tabled(&e2_powers, p, tol, &e_p)) return kFootpointArcNotConverged;
        p = phi_f;
        phi_f = std::sin(2.0 * p) * e_p * 0.5 / big_a + mu;
    }
    if (!within_tolerance(p - phi_f, tol_angle) && passes == kSeriesIndexLimit) {
        return kFootpointNotConverged;
    }

    // Footpoint on the auxiliary sphere.
    const double beta_f = std::atan(w * std::tan(phi_f));
    const double s_f = std::pow(std::sin(beta_f), 2);
    const double cos_beta_f = std::cos(beta_f);
    const double sin_beta_f = std::sin(beta_f);
    const double tan_phi_f = std::tan(phi_f);
    PowerTable s_powers;  // s_f^j, for every sum below
    begin_power_table(s_f, 1, &s_powers);

    // Length L of the geodesic over one full turn of its great circle.
    const double two_pi_a = 2.0 * kPi * a;
    double total_arc = two_pi_a;
    double last_term = kSeriesStart;
    double b_without_power = 1.0;
    int n = 0;
    while (series_goes_on(last_term, tol_length, n)) {
        ++n;
        b_without_power = next_b_without_power(b_without_power, n);
        double m_sum;
        geodesic_sums_tabled(n, &s_powers, GeodesicForm::kArc, nullptr, &m_sum, nullptr);
        last_term = table_power(&e2_powers, n) * (two_pi_a * b_without_power * m_sum);
        total_arc += last_term;
    }
    if (series_failed(last_term, tol_length, n)) return kTotalArcNotConverged;

    // Arc parameter σ of the point from the equator crossing: the arc length
    // a·Σ b_n·(M_n·σ − ½·sin 2σ·P_n) equals L/4 + y. Pass m sums m terms.
    const double sigma0 = (total_arc / 4.0 + y) / a;
    double sigma = sigma0;
    double sigma_previous = -kSeriesStart;
    passes = 0;
    while (!within_tolerance(sigma_previous - sigma, tol_angle) && passes < kSeriesIndexLimit) {
        ++passes;
        sigma_previous = sigma;
        const double half_sin_2sigma = 0.5 * std::sin(2.0 * sigma_previous);
        PowerTable sigma_powers;
        begin_power_table(std::sin(sigma_previous), 2, &sigma_powers);
        double arc_sum = 0.0;
        double b_n = 1.0;
        for (int order = 1; order <= passes; ++order) {
            b_n = next_b(b_n, order, e2);
            double m_sum;
            double p_sum;
            geodesic_sums_tabled(order, &s_powers, GeodesicForm::kArc, &sigma_powers, &m_sum,
                                 &p_sum);
            arc_sum += b_n * (m_sum * sigma_previous - half_sin_2sigma * p_sum);
        }
        sigma = sigma0 - arc_sum;
    }
    if (!within_tolerance(sigma_previous - sigma, tol_angle) && passes == kSeriesIndexLimit) {
        return kArcParameterNotConverged;
    }

    // Reduced latitude δ of the point, and its latitude.
    const double delta = std::asin(std::sin(sigma) * sin_beta_f);
    const double phi = std::atan(std::tan(delta) / w);

    // Spherical longitude of the point from the equator crossing, east of
    // the central meridian taken at the point mirrored at the footpoint.
    if (y >= 0.0) sigma = kPi - sigma;
    const double omega = std::asin(cos_beta_f / std::cos(delta) * std::sin(sigma) - kUnitGuard);

    // Ellipsoidal longitude of the point from the equator crossing.
    const double half_sin_2sigma = 0.5 * std::sin(2.0 * sigma);
    PowerTable delta_powers;
    begin_power_table(std::sin(delta), 2, &delta_powers);
    double lambda_point = omega;
    last_term = kSeriesStart;
    double b_m = 1.0;
    int m = 0;
    while (series_goes_on(last_term, tol_angle, m)) {
        ++m;
        b_m = next_b(b_m, m, e2);
        double m_sum;
        double p_sum;
        geodesic_sums_tabled(m - 1, &s_powers, GeodesicForm::kLatitude, &delta_powers, &m_sum,
                             &p_sum);
        last_term = cos_beta_f * b_m * (m_sum * sigma - half_sin_2sigma * p_sum);
        lambda_point += last_term;
    }
    if (series_failed(last_term, tol_angle, m)) return kPointLongitudeNotConverged;

    // Ellipsoidal longitude of the footpoint from the equator crossing.
    double lambda_footpoint = kHalfPi;
    last_term = kSeriesStart;
    b_m = 1.0;
    m = 0;
    while (series_goes_on(last_term, tol_angle, m)) {
        ++m;
        b_m = next_b(b_m, m, e2);
        double m_sum;
        geodesic_sums_tabled(m - 1, &s_powers, GeodesicForm::kLatitude, nullptr, &m_sum, nullptr);
        last_term = kHalfPi * cos_beta_f * b_m * m_sum;
        lambda_footpoint += last_term;
    }
    if (series_failed(last_term, tol_angle, m)) return kFootpointLongitudeNotConverged;

    double lambda = y < 0.0 ? lambda0 + lambda_point - lambda_footpoint
                            : lambda0 + lambda_footpoint - lambda_point;

    if (std::fabs(y) < kShortSeriesOrdinate) {
        // λ − λ0 = (y/(N·cos φf))·(1 − (t²·y²/(3N²))·(1 − (1 + 3t²)·y²/(5N²))).
        const double n_f = prime_vertical_radius(a, b, e2, phi_f);
        const double t = tan_phi_f;
        const double y_n = y / n_f;
        lambda = (1.0 - (1.0 - y_n * y_n * (3.0 * t * t + 1.0) / 5.0) * (t * t * y_n * y_n) / 3.0) *
                     (y / (std::cos(phi_f) * n_f)) +
                 lambda0;
    }

    // The terms of λ_P do not depend on ω, so its series converges even where
    // ω is not a number: half a turn of the great circle out (|y| near L/2)
    // the guard carries the arc sine's argument below −1. Such a longitude
    // of the point has failed. (Near the footpoint at high latitudes rounding
    // can carry the argument above 1, but there the short series gives λ.)
    if (std::isnan(lambda)) return kPointLongitudeNotConverged;

    out[0] = phi;
    out[1] = lambda;
    return 0;
}

std::int32_t soldner_to_geographic(double a, double b, double y, double x, double phi0,
                                   double lambda0, double *out, double tol_angle,
                                   double tol_length, double tol) {
    OriginArc arc;
    compute_origin_arc(a, b, phi0, tol, &arc);
    return soldner_to_geographic_at(&arc, a, b, y, x, phi0, lambda0, out, tol_angle, tol_length,
                                    tol);
}
