// Conformal (Gauss-Krueger) to geographic coordinates, rigorous on the
// ellipsoid and without a series in the plane coordinates.
//
// The normalised plane point w = (G(φ0) + x + i·y)/(a·A·(1 − e²)) is the
// meridian arc of a complex latitude z: A·z − ½·sin 2z·E(z) = A·w. z is found
// by iteration; its complex isometric latitude q + i·l = artanh(sin z) −
// e·artanh(e·sin z) gives the longitude difference l, and the latitude
// follows from q by a second iteration.
#include <cmath>

#include "projection/ellipsoid_series.h"
#include "projection/projections.h"

namespace {

constexpr std::int32_t kArcFactorNotConverged = 301;
constexpr std::int32_t kMeridianArcNotConverged = 302;
constexpr std::int32_t kComplexArcNotConverged = 303;
constexpr std::int32_t kComplexLatitudeNotConverged = 304;
constexpr std::int32_t kLatitudeNotConverged = 305;

// E(p) at the complex latitude p, term by term from c_1: the term n = 2 is
// always added, and the sum goes on until both the real and the imaginary
// part of the last term are at most tol as signed values (a negative part
// counts as small; a part that is not a number never does), up to n = 100.
// Returns false when T_100 is still not within tol.
bool complex_arc_sum(PowerTable *e2_powers, double p_r, double p_i, double tol, double *e_r,
                     double *e_i) {
    ComplexArcSeries series;
    begin_complex_arc_series(p_r, p_i, &series);
    double r = next_r(1.0, 1);
    double sum_r = arc_coefficient_tabled(e2_powers, 1, r);
    double sum_i = 0.0;
    double t_r;
    double t_i;
    int n = 1;
    do {
        ++n;
        r = next_r(r, n);
        complex_arc_correction(&series, arc_coefficient_tabled(e2_powers, n, r), &t_r, &t_i);
        sum_r += t_r;
        sum_i += t_i;
    } while (!(t_r <= tol && t_i <= tol) && n < kSeriesIndexLimit);
    *e_r = sum_r;
    *e_i = sum_i;
    return !(!(t_r <= tol && t_i <= tol) && n == kSeriesIndexLimit);
}

// Real and imaginary part of (1 + s)/(1 − s) for the complex s = s_r + i·s_i.
void quotient_one_plus_over_one_minus(double s_r, double s_i, double *re, double *im) {
    const double d = std::pow(1.0 - s_r, 2) + std::pow(s_i, 2);
    *re = ((1.0 + s_r) * (1.0 - s_r) - std::pow(s_i, 2)) / d;
    *im = ((1.0 + s_r) * s_i + (1.0 - s_r) * s_i) / d;
}

// Principal value of arctan(im/re), π/2 when re is exactly 0.
double quotient_argument(double re, double im) {
    return re == 0.0 ? kHalfPi : std::atan(im / re);
}

// tanh v from exponentials.
double hyperbolic_tangent(double v) {
    const double exp_plus = std::exp(v);
    const double exp_minus = std::exp(-v);
    return (exp_plus - exp_minus) / (exp_minus + exp_plus);
}

}  // namespace

std::int32_t conformal_to_geographic_at(const OriginArc *arc, double a, double y, double x,
                                        double phi0, double *out, double tol_lat, double tol) {
    const double e2 = arc->e2;
    const double e = std::sqrt(e2);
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

    // Normalised complex coordinate w = u + i·v.
    const double u =
        ((big_a * k * phi0 + x - std::sin(2.0 * phi0) * k * 0.5 * e0) / a) / big_a / (1.0 - e2);
    const double v = ((y / a) / big_a) / (1.0 - e2);

    // Start z = w + (S/(2A))·sin 2w.
    const double exp_2v_plus = std::exp(2.0 * v);
    const double exp_2v_minus = std::exp(-(2.0 * v));
    double z_r = u + s * std::sin(2.0 * u) * ((exp_2v_plus + exp_2v_minus) / 2.0) / (2.0 * big_a);
    double z_i = v + s * std::cos(2.0 * u) * ((exp_2v_plus - exp_2v_minus) / 2.0) / (2.0 * big_a);

    // z = w + sin 2z·E(z)/(2A). The series of a pass is taken at p, the
    // iterate from which the previous pass started.
    double p_r = u;
    double p_i = v;
    double delta_r = kSeriesStart;
    double delta_i = kSeriesStart;
    int passes = 0;
    while (!(within_tolerance(delta_i, tol) && within_tolerance(delta_r, tol)) &&
           passes < kSeriesIndexLimit) {
        ++passes;
        double e_r;
        double e_i;
        if (!complex_arc_sum(&e2_powers, p_r, p_i, tol, &e_r, &e_i)) return kComplexArcNotConverged;
        p_r = z_r;
        p_i = z_i;

        const double exp_plus = std::exp(2.0 * z_i);
        const double exp_minus = std::exp(-(2.0 * z_i));
        const double cosh_2z_i = (exp_plus + exp_minus) / 2.0;
        const double sinh_2z_i = (exp_plus - exp_minus) / 2.0;
        // The imaginary part uses the new real part already.
        const double z_r_new = u + (std::sin(2.0 * z_r) * cosh_2z_i * e_r -
                                    std::cos(2.0 * z_r) * sinh_2z_i * e_i) /
                                       (2.0 * big_a);
        const double z_i_new = v + (std::sin(2.0 * z_r_new) * cosh_2z_i * e_i +
                                    std::cos(2.0 * z_r_new) * sinh_2z_i * e_r) /
                                       (2.0 * big_a);
        delta_r = std::fabs(z_r_new - z_r);
        delta_i = std::fabs(z_i_new - z_i);
        z_r = z_r_new;
        z_i = z_i_new;
    }
    if (!(within_tolerance(delta_i, tol) && within_tolerance(delta_r, tol)) &&
        passes == kSeriesIndexLimit) {
        return kComplexLatitudeNotConverged;
    }

    // Complex isometric latitude q + i·l of z, through s = sin z.
    const double exp_plus = std::exp(z_i);
    const double exp_minus = std::exp(-z_i);
    const double s_r = std::sin(z_r) * ((exp_plus + exp_minus) / 2.0);
    const double s_i = std::cos(z_r) * ((exp_plus - exp_minus) / 2.0);
    double r1_re;
    double r1_im;
    quotient_one_plus_over_one_minus(s_r, s_i, &r1_re, &r1_im);
    double r2_re;
    double r2_im;
    quotient_one_plus_over_one_minus(e * s_r, e * s_i, &r2_re, &r2_im);
    const double q = 0.5 * std::log(std::sqrt(std::pow(r1_im, 2) + std::pow(r1_re, 2))) -
                     e / 2.0 * std::log(std::sqrt(std::pow(r2_im, 2) + std::pow(r2_re, 2)));
    const double l =
        0.5 * quotient_argument(r1_re, r1_im) - e / 2.0 * quotient_argument(r2_re, r2_im);

    // Latitude from q: t = sin φ is the fixed point of
    // t = tanh(q + (e/2)·ln((1 + e·t)/(1 − e·t))).
    double t = hyperbolic_tangent(q);
    double delta = kSeriesStart;
    passes = 0;
    while (!within_tolerance(delta, tol_lat) && passes < kSeriesIndexLimit) {
        ++passes;
        const double t_new = hyperbolic_tangent(q + e / 2.0 * std::log((1.0 + e * t) / (1.0 - e * t)));
        delta = std::fabs(t_new - t);
        t = t_new;
    }
    if (!within_tolerance(delta, tol_lat) && passes == kSeriesIndexLimit) return kLatitudeNotConverged;

    out[0] = std::asin(t);
    out[1] = l;
    return 0;
}

std::int32_t conformal_to_geographic(double a, double b, double y, double x, double phi0,
                                     double *out, double tol_lat, double tol) {
    OriginArc arc;
    compute_origin_arc(a, b, phi0, tol, &arc);
    return conformal_to_geographic_at(&arc, a, y, x, phi0, out, tol_lat, tol);
}
