/*
 * Turns the semi-axes and the ε of a geodesic into the coefficients of its length and longitude
 * series by evaluating fixed polynomials. The ellipsoid has to be prepared first, which works n
 * into the A3 and C3 polynomials so that later calls need only ε. An ε is then taken from cos²α0
 * and handed to geodesic_coefficients, which reads the prepared ellipsoid only for the longitude
 * part.
 */
#include "projection/geodesic_series.h"

#include <cmath>

#include "projection/clenshaw_sum.h"

namespace {

// C1_j and C1'_j as polynomials in ε: factor of ε^(j+2k) at [k].
constexpr double kC1[kGeodesicOrder][3] = {
    {-1.0 / 2, 3.0 / 16, -1.0 / 32},
    {-1.0 / 16, 1.0 / 32, -9.0 / 2048},
    {-1.0 / 48, 3.0 / 256, 0.0},
    {-5.0 / 512, 3.0 / 512, 0.0},
    {-7.0 / 1280, 0.0, 0.0},
    {-7.0 / 2048, 0.0, 0.0},
};

// The zeros stand for powers above ε^6: the third row starts at ε³ and goes on with ε⁵, and its
// next power would be ε⁷.
constexpr double kC1Reverse[kGeodesicOrder][3] = {
    {1.0 / 2, -9.0 / 32, 205.0 / 1536},
    {5.0 / 16, -37.0 / 96, 1335.0 / 4096},
    {29.0 / 96, -75.0 / 128, 0.0},
    {539.0 / 1536, -2391.0 / 2560, 0.0},
    {3467.0 / 7680, 0.0, 0.0},
    {38081.0 / 61440, 0.0, 0.0},
};

// Σ row[k]·(ε²)^k·ε^j, for the rows above.
void even_series(const double (*rows)[3], double epsilon, double *c) {
    const double eps2 = epsilon * epsilon;
    double eps_power = 1.0;
    for (int j = 0; j < kGeodesicOrder; ++j) {
        // Multiplied before use, so c[0] carries ε^1 and c[j] carries ε^(j+1).
        eps_power *= epsilon;
        c[j] = eps_power * horner(rows[j], 2, eps2);
    }
}

}  // namespace

void prepare_geodesic_ellipsoid(double a, double b, GeodesicEllipsoid *ellipsoid) {
    const double f = (a - b) / a;
    const double n = (a - b) / (a + b);
    const double n2 = n * n;
    ellipsoid->b = b;
    ellipsoid->f = f;
    ellipsoid->one_minus_f = b / a;
    ellipsoid->second_eccentricity2 = ((a - b) * (a + b)) / (b * b);

    // A3 and C3 to ε^5, with their factors in n (Karney 2013, eq. 24 f.).
    double *a3 = ellipsoid->a3_poly;
    // Terms are kept up to the fifth order in ε and n together, which is why the higher powers of
    // ε have fewer terms in n.
    a3[0] = 1.0;
    a3[1] = -(1.0 / 2 - n / 2);
    a3[2] = -(1.0 / 4 + n / 8 - 3.0 * n2 / 8);
    a3[3] = -(1.0 / 16 + 3.0 * n / 16 + n2 / 16);
    a3[4] = -(3.0 / 64 + n / 32);
    a3[5] = -3.0 / 128;
    double(*c3)[kGeodesicOrder] = ellipsoid->c3_poly;
    for (int j = 0; j < kGeodesicOrder - 1; ++j) {
        // C3_j begins with ε^j, so the entries below that power are never assigned later, yet
        // horner is given the whole row.
        for (int k = 0; k < kGeodesicOrder; ++k) c3[j][k] = 0.0;
    }
    c3[0][1] = 1.0 / 4 - n / 4;
    c3[0][2] = 1.0 / 8 - n2 / 8;
    c3[0][3] = 3.0 / 64 + 3.0 * n / 64 - n2 / 64;
    c3[0][4] = 5.0 / 128 + n / 64;
    c3[0][5] = 3.0 / 128;
    c3[1][2] = 1.0 / 16 - 3.0 * n / 32 + n2 / 32;
    c3[1][3] = 3.0 / 64 - n / 32 - 3.0 * n2 / 64;
    c3[1][4] = 3.0 / 128 + n / 128;
    c3[1][5] = 5.0 / 256;
    c3[2][3] = 5.0 / 192 - 3.0 * n / 64 + 5.0 * n2 / 192;
    c3[2][4] = 3.0 / 128 - 5.0 * n / 192;
    c3[2][5] = 7.0 / 512;
    c3[3][4] = 7.0 / 512 - 7.0 * n / 256;
    c3[3][5] = 7.0 / 512;
    c3[4][5] = 21.0 / 2560;

    // On the meridian k² = e'² and √(1 + k²) = a/b, so ε reduces to (a − b)/(a + b) = n and can be
    // passed directly.
    geodesic_coefficients(ellipsoid, n, false, &ellipsoid->meridian);
}

double geodesic_epsilon(const GeodesicEllipsoid *ellipsoid, double cos2_alpha0) {
    const double k2 = ellipsoid->second_eccentricity2 * cos2_alpha0;
    // Equal to (√(1 + k²) − 1)/(√(1 + k²) + 1), but without subtracting nearly equal numbers when
    // k² is small. For k² = 0.21 the root is 1.1 + 1 = 2.1 and ε = 0.21/4.41 = 1/21. On the
    // equator k² = 0 gives ε = 0.
    const double root = std::sqrt(1.0 + k2) + 1.0;
    return k2 / (root * root);
}

void geodesic_coefficients(const GeodesicEllipsoid *ellipsoid, double epsilon,
                           bool with_longitude, GeodesicCoefficients *coefficients) {
    const double eps2 = epsilon * epsilon;
    // For k² ≥ 0, ε stays below 1 and the divisor is positive. At ε = 0, A1 is 1 and both sets of
    // C1 coefficients vanish.
    coefficients->a1 = (1.0 + eps2 * (1.0 / 4 + eps2 * (1.0 / 64 + eps2 / 256))) / (1.0 - epsilon);
    even_series(kC1, epsilon, coefficients->c1);
    even_series(kC1Reverse, epsilon, coefficients->c1_reverse);
    if (!with_longitude) return;
    coefficients->a3 = horner(ellipsoid->a3_poly, kGeodesicOrder - 1, epsilon);
    for (int j = 0; j < kGeodesicOrder - 1; ++j) {
        coefficients->c3[j] = horner(ellipsoid->c3_poly[j], kGeodesicOrder - 1, epsilon);
    }
}
