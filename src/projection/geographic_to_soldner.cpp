// Geographic to Soldner coordinates, rigorous on the ellipsoid.
//
// The ordinate y runs along the geodesic that meets the central meridian at
// right angles; the abscissa x runs along the central meridian from the
// latitude of origin to that geodesic's footpoint. On the auxiliary sphere
// of reduced latitudes the geodesic is a great circle whose highest point is
// the footpoint: the footpoint follows by iteration from the point's reduced
// latitude and the ellipsoidal longitude difference, y is the arc length
// from footpoint to point in series, and x a difference of meridian arcs.
#include <cmath>

#include "projection/ellipsoid_series.h"
#include "projection/projections.h"

namespace {

constexpr std::int32_t kArcFactorNotConverged = 401;
constexpr std::int32_t kMeridianArcNotConverged = 402;
constexpr std::int32_t kFootpointNotConverged = 403;
constexpr std::int32_t kOrdinateNotConverged = 404;
constexpr std::int32_t kFootpointArcNotConverged = 405;

// Below this longitude difference (radians) the ordinate comes from the
// short series: there the arc cosine of a quotient next to 1 cannot
// resolve the small arc.
constexpr double kShortSeriesLongitude = 5e-5;

// Subtracted inside the arc sine and arc cosine so that rounding never
// carries their argument beyond 1.
constexpr double kUnitGuard = 1e-15;

// Footpoint and arcs on the auxiliary sphere for the spherical longitude
// omega: reduced footpoint latitude beta_f, arc parameter tau of the point
// from the great circle's equator crossing, and the signed arc sigma from
// the footpoint to the point (sigma = tau − π/2).
void footpoint_on_sphere(double beta, double omega, bool east, double *beta_f, double *tau,
                         double *sigma) {
    *beta_f = std::atan(std::tan(beta) / std::cos(omega));
    const double u = std::sin(beta) / std::sin(*beta_f) - kUnitGuard;
    *tau = std::asin(u);
    if (east) *tau = kPi - *tau;
    *sigma = std::acos(u);
    if (!east) *sigma = -*sigma;
}

// Stop test of the footpoint iteration: the changes of β_f and τ within
// tol_angle (radians) and that of σ, as an arc a·|Δσ|, within tol_length
// (metres).
bool footpoint_settled(double a, double delta_beta_f, double delta_tau, double delta_sigma,
                       double tol_angle, double tol_length) {
    return within_tolerance(delta_beta_f, tol_angle) && within_tolerance(delta_tau, tol_angle) &&
           a * std::fabs(delta_sigma) <= tol_length;
}

}  // namespace

std::int32_t geographic_to_soldner_at(const OriginArc *arc, double a, double b, double phi,
                                      double lambda, double phi0, double lambda0, double *out,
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

    // Meridian arc of the latitude of origin.
    const double g0 = big_a * k * phi0 - std::sin(2.0 * phi0) * (k * 0.5 * e0);

    // Reduced latitude of the point and longitude difference.
    const double beta = std::atan(w * std::tan(phi));
    const double l = lambda - lambda0;
    const bool east = lambda >= lambda0;

    double beta_f;
    double tau;
    double sigma;
    footpoint_on_sphere(beta, l, east, &beta_f, &tau, &sigma);

    // The spherical longitude ω exceeds l by the ellipsoidal part of the
    // longitude along the geodesic; pass m sums m terms of it.
    double beta_f_previous = -kSeriesStart;
    double tau_previous = -kSeriesStart;
    double sigma_previous = -kSeriesStart;
    // s_f^j at the current footpoint, and sin^(2j)β, the same in every pass.
    PowerTable s_powers;
    begin_power_table(std::pow(std::sin(beta_f), 2), 1, &s_powers);
    PowerTable beta_powers;
    begin_power_table(std::sin(beta), 2, &beta_powers);
    int pass = 0;
    while (!footpoint_settled(a, beta_f_previous - beta_f, tau_previous - tau,
                              sigma_previous - sigma, tol_angle, tol_length) &&
           pass < kSeriesIndexLimit) {
        ++pass;
        beta_f_previous = beta_f;
        tau_previous = tau;
        sigma_previous = sigma;

        begin_power_table(std::pow(std::sin(beta_f), 2), 1, &s_powers);
        const double cos_beta_f = std::cos(beta_f);
        const double half_sin_2tau = 0.5 * std::sin(2.0 * tau);
        double longitude_sum = 0.0;
        double b_n = 1.0;
        for (int n = 1; n <= pass; ++n) {
            b_n = next_b(b_n, n, e2);
            double m_sum;
            double p_sum;
            geodesic_sums_tabled(n - 1, &s_powers, GeodesicForm::kLatitude, &beta_powers, &m_sum,
                                 &p_sum);
            longitude_sum += cos_beta_f * b_n * (m_sum * sigma - half_sin_2tau * p_sum);
        }
        footpoint_on_sphere(beta, l - longitude_sum, east, &beta_f, &tau, &sigma);
    }
    if (!footpoint_settled(a, beta_f_previous - beta_f, tau_previous - tau,
                           sigma_previous - sigma, tol_angle, tol_length) &&
        pass == kSeriesIndexLimit) {
        return kFootpointNotConverged;
    }

    // Ordinate: the geodesic's arc length from the footpoint, a·σ plus the
    // ellipsoidal terms, at the s_f of the last pass.
    const double sin_2tau = std::sin(2.0 * tau);
    double y = a * sigma;
    double last_term = kSeriesStart;
    double b_m = 1.0;
    int m = 0;
    while (series_goes_on(last_term, tol_length, m)) {
        ++m;
        b_m = next_b(b_m, m, e2);
        double m_sum;
        double p_sum;
        geodesic_sums_tabled(m, &s_powers, GeodesicForm::kLatitude, &beta_powers, &m_sum, &p_sum);
        last_term = sigma * a * b_m * m_sum - sin_2tau * a * b_m * p_sum * 0.5;
        y += last_term;
    }
    if (series_failed(last_term, tol_length, m)) return kOrdinateNotConverged;

    // Abscissa: meridian arc from the origin to the footpoint.
    const double phi_f = std::atan(std::tan(beta_f) / w);
    double e_f;
    if (!arc_correction_sum_tabled(&e2_powers, phi_f, tol, &e_f)) return kFootpointArcNotConverged;
    const double x = big_a * k * phi_f - std::sin(2.0 * phi_f) * (k * 0.5) * e_f - g0;

    if (std::fabs(l) < kShortSeriesLongitude) {
        // y = N·l·cos φ·(1 − (t²·L²/6)·(1 + (8 − t²)·L²/20)), L = l·cos φ.
        const double cos_phi = std::cos(phi);
        const double t = std::tan(phi);
        const double l2 = l * cos_phi * l * cos_phi;
        const double n = prime_vertical_radius(a, b, e2, phi);
        y = n * l * cos_phi * (1.0 - ((8.0 - t * t) * l2 / 20.0 + 1.0) * (t * l2 * t) / 6.0);
    }

    out[0] = y;
    out[1] = x;
    return 0;
}

std::int32_t geographic_to_soldner(double a, double b, double phi, double lambda, double phi0,
                                   double lambda0, double *out, double tol_angle,
                                   double tol_length, double tol) {
    OriginArc arc;
    compute_origin_arc(a, b, phi0, tol, &arc);
    return geographic_to_soldner_at(&arc, a, b, phi, lambda, phi0, lambda0, out, tol_angle,
                                    tol_length, tol);
}
