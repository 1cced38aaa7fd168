// Geographic to conformal (Gauss-Krueger) coordinates, rigorous on the
// ellipsoid and without a series in the longitude difference.
//
// The isometric latitude q and the longitude difference l form the complex
// isometric latitude Q = q + i·l. The complex latitude φc whose ellipsoidal
// isometric latitude is Q is the fixed point of φc = gd(Q + e·artanh(e·sin φc)),
// gd the complex Gudermann function; the plane coordinates are the meridian
// arc G(φc): northing its real part, easting its imaginary part. Each pass
// makes one fixed-point step and sums one more term of the complex arc series.
#include <cmath>

#include "projection/ellipsoid_series.h"
#include "projection/projections.h"

namespace {

constexpr std::int32_t kCoordinatesNotConverged = 501;
constexpr std::int32_t kArcFactorNotConverged = 502;
constexpr std::int32_t kMeridianArcNotConverged = 503;

// Passes of the main iteration run while the counter, starting at 1, is
// below this: 99 passes at most.
constexpr int kPassCounterLimit = 100;

// Complex Gudermann function: the angle χ = chi_r + i·chi_i with
// sin χ = tanh Q for Q = q_r + i·q_i. Hyperbolic values from exponentials;
// arc tangents are principal values of the quotient.
void complex_gudermann(double q_r, double q_i, double *chi_r, double *chi_i) {
    const double exp_plus = std::exp(2.0 * q_r);
    const double exp_minus = std::exp(-(2.0 * q_r));
    const double cosh_2q_r = (exp_plus + exp_minus) / 2.0;
    const double sinh_2q_r = (exp_plus - exp_minus) / 2.0;
    const double sin_2q_i = std::sin(2.0 * q_i);
    const double cos_2q_i = std::cos(2.0 * q_i);

    // t = tanh Q
    const double denominator = cosh_2q_r + cos_2q_i;
    const double t_r = sinh_2q_r / denominator;
    const double t_i = sin_2q_i / denominator;

    // Modulus m and half argument η of 1 − t² = cos²χ.
    const double m = std::sqrt(std::pow(t_r, 4) +
                               (2.0 * std::pow(t_i, 2) + (1.0 - 2.0 * std::pow(t_r, 2)) +
                                2.0 * std::pow(t_r, 2) * std::pow(t_i, 2)) +
                               std::pow(t_i, 4));
    const double argument_denominator = (exp_minus + exp_plus) * cos_2q_i + 2.0;
    const double theta =
        argument_denominator == 0.0
            ? kHalfPi
            : std::atan((exp_minus - exp_plus) * sin_2q_i / argument_denominator);
    const double eta = theta / 2.0;

    // cos χ = √m·e^(iη), and χ = −i·ln(cos χ + i·sin χ).
    const double root_m = std::sqrt(m);
    const double sin_eta = std::sin(eta);
    const double cos_eta = std::cos(eta);
    const double real_denominator = root_m * cos_eta - t_i;
    *chi_r = real_denominator == 0.0 ? kHalfPi
                                     : std::atan((root_m * sin_eta + t_r) / real_denominator);
    *chi_i = -std::log(std::sqrt((sin_eta * t_r - cos_eta * t_i) * 2.0 * root_m +
                                 (std::pow(t_r, 2) + m + std::pow(t_i, 2))));
}

// A complex latitude φc = r + i·i with the values of it that the arc
// series, the correction step and the meridian arc all need, each taken
// once: the circular functions of the real part and the exponentials of the
// imaginary part.
struct ComplexLatitude {
    double r;
    double i;
    double sin_r;
    double cos_r;
    double exp_i;         // e^(φ_i)
    double exp_minus_i;   // e^(−φ_i)
    double exp_2i;        // e^(2φ_i)
    double exp_minus_2i;  // e^(−2φ_i)
};

void set_complex_latitude(double r, double i, ComplexLatitude *phi_c) {
    phi_c->r = r;
    phi_c->i = i;
    phi_c->sin_r = std::sin(r);
    phi_c->cos_r = std::cos(r);
    phi_c->exp_i = std::exp(i);
    phi_c->exp_minus_i = std::exp(-i);
    phi_c->exp_2i = std::exp(2.0 * i);
    phi_c->exp_minus_2i = std::exp(-(2.0 * i));
}

// One step of the fixed point: φc becomes gd(Q'), where
// Q' = q + i·l + (e/2)·ln((1 + e·sin φc)/(1 − e·sin φc)).
void correction_step(double e2, double e, double q, double l, ComplexLatitude *phi_c) {
    const double cosh_phi_i = (phi_c->exp_i + phi_c->exp_minus_i) / 2.0;
    const double sinh_phi_i = (phi_c->exp_i - phi_c->exp_minus_i) / 2.0;

    // e·sin φc = e·sin φ_r·cosh φ_i + i·e·cos φ_r·sinh φ_i; P and H are the
    // squares of its two parts.
    const double p =
        e2 * std::pow(phi_c->sin_r, 2) * (phi_c->exp_2i + phi_c->exp_minus_2i + 2.0) / 4.0;
    const double h =
        e2 * std::pow(phi_c->cos_r, 2) * (phi_c->exp_2i + phi_c->exp_minus_2i - 2.0) / 4.0;
    // |1 − e·sin φc|²
    const double d = 1.0 - 2.0 * e * phi_c->sin_r * cosh_phi_i + p + h;
    // R = (1 + e·sin φc)/(1 − e·sin φc)
    const double r_re = (1.0 - p - h) / d;
    const double r_im = 2.0 * e * phi_c->cos_r * sinh_phi_i / d;
    const double r_modulus = std::sqrt(std::pow(r_im, 2) + std::pow(r_re, 2));
    const double r_argument = r_re == 0.0 ? kHalfPi : std::atan(r_im / r_re);

    double chi_r;
    double chi_i;
    complex_gudermann(q + e / 2.0 * std::log(r_modulus), l + e / 2.0 * r_argument, &chi_r,
                      &chi_i);
    set_complex_latitude(chi_r, chi_i, phi_c);
}

}  // namespace

std::int32_t geographic_to_conformal_at(const OriginArc *arc, double a, double phi,
                                        double lambda, double phi0, double lambda0, double *out,
                                        double tol_xy) {
    const double e2 = arc->e2;
    const double e = std::sqrt(e2);
    const double k = meridian_arc_factor(a, e2);

    // Isometric latitude q and longitude difference l.
    const double sin_phi = std::sin(phi);
    const double q = 0.5 * std::log((1.0 + sin_phi) / (1.0 - sin_phi)) -
                     e / 2.0 * std::log((1.0 + e * sin_phi) / (1.0 - e * sin_phi));
    const double l = lambda - lambda0;
    // At the poles (and wherever sin φ rounds to ±1) q is infinite: every
    // pass of the iteration would form values that are not numbers, and it
    // would end at its pass limit with its failure. Report that at once.
    if (std::isinf(q)) return kCoordinatesNotConverged;

    // Start: φc = gd(q + i·l), then one correction step.
    double chi_r;
    double chi_i;
    complex_gudermann(q, l, &chi_r, &chi_i);
    ComplexLatitude phi_c;
    set_complex_latitude(chi_r, chi_i, &phi_c);
    correction_step(e2, e, q, l, &phi_c);

    // Main iteration: pass m sums m + 1 terms of the complex arc series at
    // the current φc, moves φc by one step and forms X + i·Y = G(φc).
    double x = 0.0;
    double y = 0.0;
    double x_previous = kSeriesStart;
    double y_previous = kSeriesStart;
    int counter = 1;
    while (!(within_tolerance(x_previous - x, tol_xy) && within_tolerance(y_previous - y, tol_xy)) &&
           counter < kPassCounterLimit) {
        const int pass = counter;
        x_previous = x;
        y_previous = y;

        ComplexArcSeries series;
        begin_complex_arc_series_from(phi_c.r, phi_c.sin_r, phi_c.exp_i, phi_c.exp_minus_i,
                                      &series);
        double c = 0.75 * e2;  // c_1
        double s_m = c;
        double e_r = c;
        double e_i = 0.0;
        for (int j = 1; j <= pass; ++j) {
            // c_(j+1) = c_j·(2j+1)·(2j+3)/(2j+2)²·e²
            c = c * (2 * j + 1) * (2 * j + 3) / std::pow(2 * j + 2, 2) * e2;
            s_m += c;
            double t_r;
            double t_i;
            complex_arc_correction(&series, c, &t_r, &t_i);
            e_r += t_r;
            e_i += t_i;
        }

        correction_step(e2, e, q, l, &phi_c);

        // G(φc) = k·(A_m·φc − ½·sin 2φc·E), with
        // sin 2φc = sin 2φ_r·cosh 2φ_i + i·cos 2φ_r·sinh 2φ_i.
        const double a_m = 1.0 + s_m;
        const double cosh_2phi_i = (phi_c.exp_2i + phi_c.exp_minus_2i) / 2.0;
        const double sinh_2phi_i = (phi_c.exp_2i - phi_c.exp_minus_2i) / 2.0;
        const double sin_2phi_r = std::sin(2.0 * phi_c.r);
        const double cos_2phi_r = std::cos(2.0 * phi_c.r);
        x = k * (a_m * phi_c.r -
                 0.5 * (sin_2phi_r * cosh_2phi_i * e_r - cos_2phi_r * sinh_2phi_i * e_i));
        y = k * (a_m * phi_c.i -
                 0.5 * (cos_2phi_r * sinh_2phi_i * e_r + sin_2phi_r * cosh_2phi_i * e_i));
        ++counter;
    }
    if (!(within_tolerance(x_previous - x, tol_xy) && within_tolerance(y_previous - y, tol_xy)) &&
        counter == kPassCounterLimit) {
        return kCoordinatesNotConverged;
    }

    // The meridian arc of the latitude of origin, to tol.
    if (!arc->s_converged) return kArcFactorNotConverged;
    const double s = arc->s;
    if (!arc->e0_converged) return kMeridianArcNotConverged;
    const double e0 = arc->e0;

    out[0] = y;
    out[1] = std::sin(2.0 * phi0) * k * 0.5 * e0 + (x - (1.0 + s) * k * phi0);
    return 0;
}

std::int32_t geographic_to_conformal(double a, double b, double phi, double lambda,
                                     double phi0, double lambda0, double *out,
                                     double tol_xy, double tol) {
    OriginArc arc;
    compute_origin_arc(a, b, phi0, tol, &arc);
    return geographic_to_conformal_at(&arc, a, phi, lambda, phi0, lambda0, out, tol_xy);
}
