/*
 * Turns an ellipsoid and a latitude of origin into the constants of Krüger's transverse Mercator
 * series, and gives scalar and block entry points to the projection. The tables hold polynomials
 * in the third flattening n; prepare_krueger_series evaluates them once, so that no point pays for
 * it. Scalar calls are blocks of one point, and the block functions hand over to a lane
 * compilation. The series has to be prepared before any projection call.
 */
#include "projection/transverse_mercator_series.h"

#include <cmath>

#include "projection/clenshaw_sum.h"
#include "projection/krueger_lanes.h"
#include "projection/lane_target.h"

namespace {

// Coefficient j (1…6) of a series as a polynomial in n: p[k] is the factor
// of n^(j+k), k = 0 … 6 − j (Krüger's series as Karney gives them,
// "Transverse Mercator with an accuracy of a few nanometers", 2011).
struct SeriesRow {
    double p[kKruegerOrder];
};

// The rows shorten because powers beyond n^6 are dropped: the first runs from n to n^6, the last
// has n^6 alone. Entries left out are zero.
constexpr SeriesRow kAlpha[kKruegerOrder] = {
    {{1.0 / 2, -2.0 / 3, 5.0 / 16, 41.0 / 180, -127.0 / 288, 7891.0 / 37800}},
    {{13.0 / 48, -3.0 / 5, 557.0 / 1440, 281.0 / 630, -1983433.0 / 1935360}},
    {{61.0 / 240, -103.0 / 140, 15061.0 / 26880, 167603.0 / 181440}},
    {{49561.0 / 161280, -179.0 / 168, 6601661.0 / 7257600}},
    {{34729.0 / 80640, -3418889.0 / 1995840}},
    {{212378941.0 / 319334400}},
};

// The reverse series, in the convention that subtracts the sum; hence its first row begins with
// +n/2 just as kAlpha's does.
constexpr SeriesRow kBeta[kKruegerOrder] = {
    {{1.0 / 2, -2.0 / 3, 37.0 / 96, -1.0 / 360, -81.0 / 512, 96199.0 / 604800}},
    {{1.0 / 48, 1.0 / 15, -437.0 / 1440, 46.0 / 105, -1118711.0 / 3870720}},
    {{17.0 / 480, -37.0 / 840, -209.0 / 4480, 5569.0 / 90720}},
    {{4397.0 / 161280, -11.0 / 504, -830251.0 / 7257600}},
    {{4583.0 / 161280, -108847.0 / 3991680}},
    {{20648693.0 / 638668800}},
};

// From conformal latitude χ to geographic latitude: φ = χ + Σ δ_j·sin 2jχ.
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
        // With j counted from 0, n_power is n^(j+1) and the row's polynomial has degree 5 − j: j =
        // 2 gives n³·(p0 + p1·n + p2·n² + p3·n³).
        c[j] = n_power * horner(rows[j].p, kKruegerOrder - 1 - j, n);
    }
}

}  // namespace

bool series_suit_ellipsoid(double a, double b) {
    // The negated comparisons also turn away NaN axes. Equal axes pass with n = 0; b > a is
    // refused, as the root for e would be of a negative number.
    if (!(a > 0.0) || !(b > 0.0) || !std::isfinite(a) || !std::isfinite(b) || b > a) return false;
    const double n = (a - b) / (a + b);
    return n <= kMaxSeriesThirdFlattening;
}

void prepare_krueger_series(double a, double b, double phi0, KruegerSeries *series) {
    const double n = (a - b) / (a + b);
    const double n2 = n * n;
    // The product form avoids the cancellation of a² − b² computed from rounded squares.
    series->e = std::sqrt((a - b) * (a + b)) / a;
    // Each series to the first term below 2^-56 of its first at the
    // largest argument, sin φ = 1: Bessel's and GRS80's eccentricity
    // (0.082) take 8 and 4 terms.
    const double x2 = series->e * series->e;
    // Counts the terms of artanh(x)/x = 1 + x²/3 + x⁴/5 + …: with k terms counted, term is x^(2k),
    // and dividing by 2k + 1 gives the next one. A sphere has x² = 0 and stays at one term.
    series->artanh_terms = 1;
    for (double term = x2; series->artanh_terms < kMaxArtanhTerms &&
                           term / (2 * series->artanh_terms + 1) > 0x1p-56;
         term *= x2) {
        ++series->artanh_terms;
    }
    // e·artanh(e·sin φ) at the pole, its greatest value.
    const double u = series->e * std::atanh(series->e);
    const double u2 = u * u;
    series->sinh_terms = 1;
    for (double term = u2 / 6.0; series->sinh_terms < kMaxSinhTerms && term > 0x1p-56;
         term *= u2 / ((2.0 * series->sinh_terms + 2.0) * (2.0 * series->sinh_terms + 3.0))) {
        ++series->sinh_terms;
    }
    // The radius whose quarter circle is as long as the meridian quadrant; for n = 0 it is a
    // itself.
    series->rectifying_radius = a / (1.0 + n) * (1.0 + n2 * (1.0 / 4 + n2 * (1.0 / 64 + n2 / 256)));
    series->inverse_radius = 1.0 / series->rectifying_radius;
    evaluate_rows(kAlpha, n, series->alpha);
    evaluate_rows(kBeta, n, series->beta);
    evaluate_rows(kDelta, n, series->delta);
    // Zero for the call below, so that the northing of phi0 is not measured from a stale origin.
    // That call needs all the other fields, so it comes last.
    series->origin_northing = 0.0;
    // krueger_forward writes only on success; if phi0 fails, the origin northing stays 0.
    double origin[2] = {0.0, 0.0};
    krueger_forward(series, phi0, 0.0, origin);
    series->origin_northing = origin[1];
}

std::int32_t krueger_forward(const KruegerSeries *series, double phi, double l, double *out) {
    return krueger_forward_sines(series, std::tan(phi), std::sin(l), std::cos(l), out);
}

std::int32_t krueger_forward_sines(const KruegerSeries *series, double tan_phi, double sin_l,
                                   double cos_l, double *out) {
    std::int32_t code = 0;
    double easting;
    double northing;
    krueger_forward_block(series, 1, &tan_phi, &sin_l, &cos_l, &easting, &northing, &code);
    if (code != 0) return code;
    out[0] = easting;
    out[1] = northing;
    return 0;
}

void krueger_forward_block(const KruegerSeries *series, int count, const double *tan_phi,
                           const double *sin_l, const double *cos_l, double *easting,
                           double *northing, std::int32_t *codes) {
    LAGETRANS_LANES_CALL(krueger_forward_block, series, count, tan_phi, sin_l, cos_l, easting,
                         northing, codes);
}

std::int32_t krueger_inverse(const KruegerSeries *series, double y, double x, double *out) {
    PointSines sines;
    return krueger_inverse_sines(series, y, x, out, &sines);
}

std::int32_t krueger_inverse_sines(const KruegerSeries *series, double y, double x, double *out,
                                   PointSines *sines) {
    std::int32_t code = 0;
    double phi;
    double l;
    // The block gets the caller's sines directly, whereas the angles reach out only after the code
    // is checked.
    krueger_inverse_block(series, 1, &y, &x, &phi, &l, sines, &code);
    if (code != 0) return code;
    out[0] = phi;
    out[1] = l;
    return 0;
}

void krueger_inverse_block(const KruegerSeries *series, int count, const double *y,
                           const double *x, double *phi, double *l, PointSines *sines,
                           std::int32_t *codes) {
    LAGETRANS_LANES_CALL(krueger_inverse_block, series, count, y, x, phi, l, sines, codes);
}
