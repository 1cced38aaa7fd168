// Krüger's series for four points at a time (transverse_mercator_series.h
// for the formulas, lanes.h for the lanes): the blocks of the fast
// Gauss-Krueger projection. This file is compiled once for each lane
// target (lane_target.h).
#include "projection/krueger_lanes.h"

#include <cmath>

#include "projection/clenshaw_sum.h"
#include "projection/inverse_lane_blocks.h"
#include "projection/lane_math.h"
#include "projection/small_angle.h"

namespace LAGETRANS_LANE_TARGET {

namespace {

// The series of the hyperbolic functions below, summed by Horner's scheme.
// 1/(2k + 1): artanh; 1/(2k + 1)!, 1/(2k)!: sinh and cosh;
// (−1)^k·(2k)!/(4^k·(k!)²·(2k + 1)): asinh.
constexpr double kArtanhCoefficients[kMaxArtanhTerms] = {
    1.0,      1.0 / 3,  1.0 / 5,  1.0 / 7,  1.0 / 9,  1.0 / 11, 1.0 / 13,
    1.0 / 15, 1.0 / 17, 1.0 / 19, 1.0 / 21, 1.0 / 23, 1.0 / 25, 1.0 / 27,
    1.0 / 29, 1.0 / 31, 1.0 / 33, 1.0 / 35, 1.0 / 37, 1.0 / 39};
constexpr double kOddFactorials[kMaxSinhTerms] = {
    1.0,          1.0 / 6,          1.0 / 120,          1.0 / 5040,
    1.0 / 362880, 1.0 / 39916800.0, 1.0 / 6227020800.0, 1.0 / 1307674368000.0};
constexpr double kEvenFactorials[7] = {1.0,         1.0 / 2,         1.0 / 24,         1.0 / 720,
                                       1.0 / 40320, 1.0 / 3628800.0, 1.0 / 479001600.0};
constexpr double kAsinhCoefficients[9] = {1.0,           -1.0 / 6,       3.0 / 40,
                                          -5.0 / 112,    35.0 / 1152,    -63.0 / 2816,
                                          231.0 / 13312, -143.0 / 10240, 6435.0 / 557056};

// x·Σ_{k<terms} c_k·x^2k.
Lanes odd_series(const double *c, int terms, Lanes x) { return x * horner(c, terms - 1, x * x); }

// Below this |x| sinh, cosh and asinh come from their series to rounding
// (the first term left out is below 1e-18 of the value); in the lanes
// beyond it, from expm1 and log1p. Over the zones the arguments are far
// smaller: sinh η' of a point 7° of longitude from the central meridian
// at the equator is 0.12, and less further north.
constexpr double kShortHyperbolic = 0.125;

// sinh x and cosh x.
void lane_sinh_cosh(Lanes x, Lanes *sinh_x, Lanes *cosh_x) {
    const Lanes x2 = x * x;
    *sinh_x = x * horner(kOddFactorials, 6, x2);
    *cosh_x = horner(kEvenFactorials, 6, x2);
    const LaneMask beyond = !(lane_fabs(x) <= lanes_of(kShortHyperbolic));
    if (!any_lane(beyond)) return;
    // By expm1, exact near 0.
    const Lanes em1 = lane_expm1(x);
    const Lanes exp_minus = 1.0 / (em1 + 1.0);
    const Lanes sinh_e = 0.5 * em1 * (em1 + 2.0) * exp_minus;
    *sinh_x = select(beyond, sinh_e, *sinh_x);
    *cosh_x = select(beyond, sinh_e + exp_minus, *cosh_x);
}

// asinh s, given √(1 + s²).
Lanes lane_asinh(Lanes s, Lanes root) {
    const Lanes value = odd_series(kAsinhCoefficients, 9, s);
    const LaneMask beyond = !(lane_fabs(s) <= lanes_of(kShortHyperbolic));
    if (!any_lane(beyond)) return value;
    // asinh s = log1p(|s| + s²/(1 + √(1 + s²))) with the sign of s.
    const Lanes abs_s = lane_fabs(s);
    const Lanes by_log = lane_copysign(lane_log1p(abs_s + abs_s * abs_s / (1.0 + root)), s);
    return select(beyond, by_log, value);
}

// Karney's τ' = tan χ of the conformal latitude from τ = tan φ:
// τ' = τ·√(1 + σ²) − σ·√(1 + τ²), σ = sinh(e·artanh(e·τ/√(1 + τ²))).
// Both functions by their series, their arguments being small (below
// 0.28, 0.0067 on the earth's ellipsoids): a few multiplications each
// instead of a logarithm and an exponential.
Lanes conformal_tangent(const KruegerSeries *series, Lanes tau) {
    const Lanes sec = lane_sqrt(1.0 + tau * tau);
    const Lanes x = series->e * tau / sec;  // e·sin φ
    const Lanes u = series->e * odd_series(kArtanhCoefficients, series->artanh_terms, x);
    const Lanes sigma = odd_series(kOddFactorials, series->sinh_terms, u);
    return tau * lane_sqrt(1.0 + sigma * sigma) - sigma * sec;
}

// Krüger's sum Σ c_k sin 2kζ of one of the two series (α forward, β
// inverse) at ζ = ξ + iη, from the sines and cosines of ξ and η by their
// double angles: the real and the imaginary part.
void krueger_sum(const double *coefficients, Lanes sin_xi, Lanes cos_xi, Lanes sinh_eta,
                 Lanes cosh_eta, Lanes *sum_r, Lanes *sum_i) {
    const Lanes sin_2xi = 2.0 * sin_xi * cos_xi;
    const Lanes cos_2xi = (cos_xi - sin_xi) * (cos_xi + sin_xi);
    const Lanes sinh_2eta = 2.0 * sinh_eta * cosh_eta;
    const Lanes cosh_2eta = cosh_eta * cosh_eta + sinh_eta * sinh_eta;
    clenshaw_complex_sine_sum(coefficients, kKruegerOrder, sin_2xi * cosh_2eta,
                              cos_2xi * sinh_2eta, cos_2xi * cosh_2eta, -sin_2xi * sinh_2eta,
                              sum_r, sum_i);
}

// Four points of krueger_forward_block.
void krueger_forward_lanes(const KruegerSeries *series, Lanes tan_phi, Lanes sin_l, Lanes cos_l,
                           Lanes *easting, Lanes *northing, LaneMask *finite) {
    // Conformal latitude, and the spherical transverse Mercator of (χ, l):
    // ξ' = atan2(τ', cos l), η' = asinh(sin l/r), r = √(τ'² + cos² l).
    const Lanes tau_c = conformal_tangent(series, tan_phi);
    const Lanes inverse_r = 1.0 / lane_sqrt(tau_c * tau_c + cos_l * cos_l);
    const Lanes xi = lane_atan2(tau_c, cos_l);
    const Lanes sinh_eta = sin_l * inverse_r;
    // cosh η' = √(1 + sinh²η') = √(1 + τ'²)/r.
    const Lanes cosh_eta = lane_sqrt(1.0 + tau_c * tau_c) * inverse_r;
    const Lanes eta = lane_asinh(sinh_eta, cosh_eta);

    // Krüger's sum from the sines and cosines of ξ' and η'.
    const Lanes sin_xi = tau_c * inverse_r;
    const Lanes cos_xi = cos_l * inverse_r;
    Lanes sum_r;
    Lanes sum_i;
    krueger_sum(series->alpha, sin_xi, cos_xi, sinh_eta, cosh_eta, &sum_r, &sum_i);
    *northing = series->rectifying_radius * (xi + sum_r) - series->origin_northing;
    *easting = series->rectifying_radius * (eta + sum_i);
    *finite = lane_finite(*northing) & lane_finite(*easting);
}

// Four points of krueger_inverse_block: the angles, their sines, and the
// lanes with a finite point.
void krueger_inverse_lanes(const KruegerSeries *series, Lanes y, Lanes x, Lanes *phi, Lanes *l,
                           Lanes *sin_phi, Lanes *cos_phi, Lanes *sin_l, Lanes *cos_l,
                           LaneMask *finite) {
    const Lanes xi = (x + series->origin_northing) * series->inverse_radius;
    const Lanes eta = y * series->inverse_radius;
    // sin, cos ξ and sinh, cosh η, and from them the double angles of the
    // series.
    Lanes sin_xi;
    Lanes cos_xi;
    lane_sin_cos(xi, &sin_xi, &cos_xi);
    Lanes sinh_eta;
    Lanes cosh_eta;
    lane_sinh_cosh(eta, &sinh_eta, &cosh_eta);
    Lanes sum_r;
    Lanes sum_i;
    krueger_sum(series->beta, sin_xi, cos_xi, sinh_eta, cosh_eta, &sum_r, &sum_i);

    // The spherical point (ξ', η') = (ξ − Σr, η − Σi): its sines by the
    // addition theorems from the small sums (below 1e-3 over every zone),
    // by the library's functions where the sums are larger (far beyond any
    // zone).
    Lanes sin_xi_s;
    Lanes cos_xi_s;
    const LaneMask small =
        rotate_lanes_by_small_angle(sin_xi, cos_xi, -sum_r, &sin_xi_s, &cos_xi_s) &
        (lane_fabs(sum_i) <= lanes_of(kSmallAngle));
    Lanes sinh_i;
    Lanes cosh_i;
    small_angle(sum_i, 1.0, &sinh_i, &cosh_i);
    Lanes sinh_eta_s = sinh_eta * cosh_i - cosh_eta * sinh_i;
    for (int k = 0; k < kLanes; ++k) {
        if (small[k]) continue;
        sin_xi_s[k] = std::sin(xi[k] - sum_r[k]);
        cos_xi_s[k] = std::cos(xi[k] - sum_r[k]);
        sinh_eta_s[k] = std::sinh(eta[k] - sum_i[k]);
    }

    // Conformal latitude and longitude of the spherical point: with
    // r = √(sinh²η' + cos²ξ'), τ' = tan χ = sin ξ'/r, sin l = sinh η'/r,
    // cos l = cos ξ'/r, and sin χ = sin ξ'/cosh η', cos χ = r/cosh η'.
    const Lanes r = lane_sqrt(sinh_eta_s * sinh_eta_s + cos_xi_s * cos_xi_s);
    const Lanes inverse_r = 1.0 / r;
    const Lanes tau_c = sin_xi_s * inverse_r;
    *l = lane_atan2(sinh_eta_s, cos_xi_s);

    // φ = χ + Σ δ_j·sin 2jχ, with sin 2χ and cos 2χ from τ' = tan χ.
    const Lanes tau2 = tau_c * tau_c;
    const Lanes inverse_sec2 = 1.0 / (1.0 + tau2);
    const Lanes sin_2chi = 2.0 * tau_c * inverse_sec2;
    const Lanes cos_2chi = (1.0 - tau2) * inverse_sec2;
    const Lanes chi = lane_atan(tau_c);
    const Lanes latitude_sum = clenshaw_sine_sum(series->delta, kKruegerOrder, sin_2chi, cos_2chi);
    *phi = chi + latitude_sum;
    *finite = lane_finite(*phi) & lane_finite(*l);
    const Lanes inverse_cosh = 1.0 / lane_sqrt(1.0 + sinh_eta_s * sinh_eta_s);
    const LaneMask rotated = rotate_lanes_by_small_angle(
        sin_xi_s * inverse_cosh, r * inverse_cosh, latitude_sum, sin_phi, cos_phi);
    for (int k = 0; k < kLanes; ++k) {
        if (rotated[k]) continue;
        (*sin_phi)[k] = std::sin((*phi)[k]);
        (*cos_phi)[k] = std::cos((*phi)[k]);
    }
    *sin_l = sinh_eta_s * inverse_r;
    *cos_l = cos_xi_s * inverse_r;
}

}  // namespace

void krueger_forward_block(const KruegerSeries *series, int count, const double *tan_phi,
                           const double *sin_l, const double *cos_l, double *easting,
                           double *northing, std::int32_t *codes) {
    for (int first = 0; first < count; first += kLanes) {
        const int n = count - first < kLanes ? count - first : kLanes;
        Lanes e;
        Lanes x;
        LaneMask finite;
        krueger_forward_lanes(series, load_lanes(tan_phi + first, n), load_lanes(sin_l + first, n),
                              load_lanes(cos_l + first, n), &e, &x, &finite);
        store_lanes(e, easting + first, n);
        store_lanes(x, northing + first, n);
        for (int k = 0; k < n; ++k) codes[first + k] = finite[k] ? 0 : kKruegerForwardFailed;
    }
}

void krueger_inverse_block(const KruegerSeries *series, int count, const double *y,
                           const double *x, double *phi, double *l, PointSines *sines,
                           std::int32_t *codes) {
    inverse_block_by_lanes(count, y, x, phi, l, sines, codes,
                           [series](Lanes y4, Lanes x4, Lanes *phi4, Lanes *l4, Lanes *sin_phi,
                                    Lanes *cos_phi, Lanes *sin_l, Lanes *cos_l,
                                    std::int32_t *lane_codes) {
                               LaneMask finite;
                               krueger_inverse_lanes(series, y4, x4, phi4, l4, sin_phi, cos_phi,
                                                     sin_l, cos_l, &finite);
                               for (int k = 0; k < kLanes; ++k) {
                                   lane_codes[k] = finite[k] ? 0 : kKruegerInverseFailed;
                               }
                           });
}

}  // namespace LAGETRANS_LANE_TARGET
