#include "projection/transverse_mercator_series.h"

#include <cmath>

#include "projection/clenshaw_sum.h"
#include "projection/small_angle.h"

namespace {

constexpr std::int32_t kForwardFailed = 501;
constexpr std::int32_t kInverseFailed = 303;

// Coefficient j (1…6) of a series as a polynomial in n: p[k] is the factor
// of n^(j+k), k = 0 … 6 − j (Krüger's series as Karney gives them,
// "Transverse Mercator with an accuracy of a few nanometers", 2011).
struct SeriesRow {
    double p[kKruegerOrder];
};

constexpr SeriesRow kAlpha[kKruegerOrder] = {
    {{1.0 / 2, -2.0 / 3, 5.0 / 16, 41.0 / 180, -127.0 / 288, 7891.0 / 37800}},
    {{13.0 / 48, -3.0 / 5, 557.0 / 1440, 281.0 / 630, -1983433.0 / 1935360}},
    {{61.0 / 240, -103.0 / 140, 15061.0 / 26880, 167603.0 / 181440}},
    {{49561.0 / 161280, -179.0 / 168, 6601661.0 / 7257600}},
    {{34729.0 / 80640, -3418889.0 / 1995840}},
    {{212378941.0 / 319334400}},
};

constexpr SeriesRow kBeta[kKruegerOrder] = {
    {{1.0 / 2, -2.0 / 3, 37.0 / 96, -1.0 / 360, -81.0 / 512, 96199.0 / 604800}},
    {{1.0 / 48, 1.0 / 15, -437.0 / 1440, 46.0 / 105, -1118711.0 / 3870720}},
    {{17.0 / 480, -37.0 / 840, -209.0 / 4480, 5569.0 / 90720}},
    {{4397.0 / 161280, -11.0 / 504, -830251.0 / 7257600}},
    {{4583.0 / 161280, -108847.0 / 3991680}},
    {{20648693.0 / 638668800}},
};

constexpr SeriesRow kDelta[kKruegerOrder] = {
    {{2.0, -2.0 / 3, -2.0, 116.0 / 45, 26.0 / 45, -2854.0 / 675}},
    {{7.0 / 3, -8.0 / 5, -227.0 / 45, 2704.0 / 315, 2323.0 / 945}},
    {{56.0 / 15, -136.0 / 35, -1262.0 / 105, 73814.0 / 2835}},
    {{4279.0 / 630, -332.0 / 35, -399572.0 / 14175}},
    {{4174.0 / 315, -144838.0 / 6237}},
    {{601676.0 / 22275}},
};

void evaluate_rows(const SeriesRow *rows, double n, double *c) {
    double n_power = 1.0;
    for (int j = 0; j < kKruegerOrder; ++j) {
        n_power *= n;
        c[j] = n_power * horner(rows[j].p, kKruegerOrder - 1 - j, n);
    }
}

// Karney's τ' = tan χ of the conformal latitude from τ = tan φ:
// τ' = τ·√(1 + σ²) − σ·√(1 + τ²), σ = sinh(e·artanh(e·τ/√(1 + τ²))).
double conformal_tangent(double e, double tau) {
    const double sec = std::sqrt(1.0 + tau * tau);
    // σ = sinh u, u = e·artanh(x), x = e·sin φ: artanh x = ½·log1p(2x/(1 − x))
    // and sinh u = E·(E + 2)/(2·(E + 1)) with E = e^u − 1, exact near 0.
    const double x = e * tau / sec;
    const double u = e * 0.5 * std::log1p(2.0 * x / (1.0 - x));
    const double em1 = std::expm1(u);
    const double sigma = em1 * (em1 + 2.0) / (2.0 * (em1 + 1.0));
    return tau * std::sqrt(1.0 + sigma * sigma) - sigma * sec;
}

// Krüger's sum Σ c_k sin 2kζ of one of the two series (α forward, β
// inverse) at ζ = ξ + iη, from the sines and cosines of ξ and η by their
// double angles: the real and the imaginary part.
void krueger_sum(const double *coefficients, double sin_xi, double cos_xi, double sinh_eta,
                 double cosh_eta, double *sum_r, double *sum_i) {
    const double sin_2xi = 2.0 * sin_xi * cos_xi;
    const double cos_2xi = (cos_xi - sin_xi) * (cos_xi + sin_xi);
    const double sinh_2eta = 2.0 * sinh_eta * cosh_eta;
    const double cosh_2eta = cosh_eta * cosh_eta + sinh_eta * sinh_eta;
    clenshaw_complex_sine_sum(coefficients, kKruegerOrder, sin_2xi * cosh_2eta,
                              cos_2xi * sinh_2eta, cos_2xi * cosh_2eta, -sin_2xi * sinh_2eta,
                              sum_r, sum_i);
}

}  // namespace

bool series_suit_ellipsoid(double a, double b) {
    if (!(a > 0.0) || !(b > 0.0) || !std::isfinite(a) || !std::isfinite(b) || b > a) return false;
    const double n = (a - b) / (a + b);
    return n <= kMaxSeriesThirdFlattening;
}

void prepare_krueger_series(double a, double b, double phi0, KruegerSeries *series) {
    const double n = (a - b) / (a + b);
    const double n2 = n * n;
    series->e = std::sqrt((a - b) * (a + b)) / a;
    series->rectifying_radius = a / (1.0 + n) * (1.0 + n2 * (1.0 / 4 + n2 * (1.0 / 64 + n2 / 256)));
    series->inverse_radius = 1.0 / series->rectifying_radius;
    evaluate_rows(kAlpha, n, series->alpha);
    evaluate_rows(kBeta, n, series->beta);
    evaluate_rows(kDelta, n, series->delta);
    series->origin_northing = 0.0;
    double origin[2];
    krueger_forward(series, phi0, 0.0, origin);
    series->origin_northing = origin[1];
}

std::int32_t krueger_forward(const KruegerSeries *series, double phi, double l, double *out) {
    return krueger_forward_sines(series, std::tan(phi), std::sin(l), std::cos(l), out);
}

std::int32_t krueger_forward_sines(const KruegerSeries *series, double tan_phi, double sin_l,
                                   double cos_l, double *out) {
    // Conformal latitude, and the spherical transverse Mercator of (χ, l):
    // ξ' = atan2(τ', cos l), η' = asinh(sin l/r), r = √(τ'² + cos² l).
    const double tau_c = conformal_tangent(series->e, tan_phi);
    const double inverse_r = 1.0 / std::sqrt(tau_c * tau_c + cos_l * cos_l);
    const double xi = std::atan2(tau_c, cos_l);
    const double sinh_eta = sin_l * inverse_r;
    // cosh η' = √(1 + sinh²η') = √(1 + τ'²)/r, and asinh s = log1p(|s| +
    // s²/(1 + √(1 + s²))) with the sign of s.
    const double cosh_eta = std::sqrt(1.0 + tau_c * tau_c) * inverse_r;
    const double abs_sinh = std::fabs(sinh_eta);
    const double eta =
        std::copysign(std::log1p(abs_sinh + abs_sinh * abs_sinh / (1.0 + cosh_eta)), sinh_eta);

    // Krüger's sum from the sines and cosines of ξ' and η'.
    const double sin_xi = tau_c * inverse_r;
    const double cos_xi = cos_l * inverse_r;
    double sum_r;
    double sum_i;
    krueger_sum(series->alpha, sin_xi, cos_xi, sinh_eta, cosh_eta, &sum_r, &sum_i);
    const double northing = series->rectifying_radius * (xi + sum_r) - series->origin_northing;
    const double easting = series->rectifying_radius * (eta + sum_i);
    if (!std::isfinite(northing) || !std::isfinite(easting)) return kForwardFailed;
    out[0] = easting;
    out[1] = northing;
    return 0;
}

std::int32_t krueger_inverse(const KruegerSeries *series, double y, double x, double *out) {
    PointSines sines;
    return krueger_inverse_sines(series, y, x, out, &sines);
}

std::int32_t krueger_inverse_sines(const KruegerSeries *series, double y, double x, double *out,
                                   PointSines *sines) {
    const double xi = (x + series->origin_northing) * series->inverse_radius;
    const double eta = y * series->inverse_radius;
    // sin, cos ξ and sinh, cosh η (by expm1, exact near η = 0), and from
    // them the double angles of the series.
    const double sin_xi = std::sin(xi);
    const double cos_xi = std::cos(xi);
    const double em1 = std::expm1(eta);
    const double exp_minus = 1.0 / (em1 + 1.0);
    const double sinh_eta = 0.5 * em1 * (em1 + 2.0) * exp_minus;
    const double cosh_eta = sinh_eta + exp_minus;
    double sum_r;
    double sum_i;
    krueger_sum(series->beta, sin_xi, cos_xi, sinh_eta, cosh_eta, &sum_r, &sum_i);

    // The spherical point (ξ', η') = (ξ − Σr, η − Σi): its sines by the
    // addition theorems from the small sums (below 1e-3 over every zone),
    // by the library's functions where the sums are larger (far beyond any
    // zone).
    double sin_xi_s;
    double cos_xi_s;
    double sinh_eta_s;
    if (std::fabs(sum_i) <= kSmallAngle &&
        rotate_by_small_angle(sin_xi, cos_xi, -sum_r, &sin_xi_s, &cos_xi_s)) {
        double sinh_i;
        double cosh_i;
        small_angle(sum_i, 1.0, &sinh_i, &cosh_i);
        sinh_eta_s = sinh_eta * cosh_i - cosh_eta * sinh_i;
    } else {
        sin_xi_s = std::sin(xi - sum_r);
        cos_xi_s = std::cos(xi - sum_r);
        sinh_eta_s = std::sinh(eta - sum_i);
    }

    // Conformal latitude and longitude of the spherical point: with
    // r = √(sinh²η' + cos²ξ'), τ' = tan χ = sin ξ'/r, sin l = sinh η'/r,
    // cos l = cos ξ'/r, and sin χ = sin ξ'/cosh η', cos χ = r/cosh η'.
    const double r = std::sqrt(sinh_eta_s * sinh_eta_s + cos_xi_s * cos_xi_s);
    const double inverse_r = 1.0 / r;
    const double tau_c = sin_xi_s * inverse_r;
    const double l = std::atan2(sinh_eta_s, cos_xi_s);

    // φ = χ + Σ δ_j·sin 2jχ, with sin 2χ and cos 2χ from τ' = tan χ.
    const double tau2 = tau_c * tau_c;
    const double inverse_sec2 = 1.0 / (1.0 + tau2);
    const double sin_2chi = 2.0 * tau_c * inverse_sec2;
    const double cos_2chi = (1.0 - tau2) * inverse_sec2;
    const double chi = std::atan(tau_c);
    const double latitude_sum = clenshaw_sine_sum(series->delta, kKruegerOrder, sin_2chi, cos_2chi);
    const double phi = chi + latitude_sum;
    if (!std::isfinite(phi) || !std::isfinite(l)) return kInverseFailed;
    out[0] = phi;
    out[1] = l;
    const double inverse_cosh = 1.0 / std::sqrt(1.0 + sinh_eta_s * sinh_eta_s);
    if (!rotate_by_small_angle(sin_xi_s * inverse_cosh, r * inverse_cosh, latitude_sum,
                               &sines->sin_phi, &sines->cos_phi)) {
        sines->sin_phi = std::sin(phi);
        sines->cos_phi = std::cos(phi);
    }
    sines->sin_l = sinh_eta_s * inverse_r;
    sines->cos_l = cos_xi_s * inverse_r;
    return 0;
}
