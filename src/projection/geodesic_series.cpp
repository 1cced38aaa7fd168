/*
 * Turns the semi-axes of an ellipsoid into the constants its geodesic series need. Powers of n are
 * folded into the A3 and C3 factors once, which leaves geodesic_coefficients polynomials in ε
 * alone to evaluate.
 */
#include "projection/geodesic_series.h"

#include <cmath>

#include "projection/geodesic_coefficients.h"

void prepare_geodesic_ellipsoid(double a, double b, GeodesicEllipsoid *ellipsoid) {
    const double f = (a - b) / a;
    const double n = (a - b) / (a + b);
    const double n2 = n * n;
    ellipsoid->b = b;
    ellipsoid->f = f;
    ellipsoid->one_minus_f = b / a;
    // (a² − b²)/b², factored so that no two nearly equal squares are subtracted.
    ellipsoid->second_eccentricity2 = ((a - b) * (a + b)) / (b * b);

    // A3 and C3 to ε^5, with their factors in n (Karney 2013, eq. 24 f.).
    double *a3 = ellipsoid->a3_poly;
    a3[0] = 1.0;
    a3[1] = -(1.0 / 2 - n / 2);
    a3[2] = -(1.0 / 4 + n / 8 - 3.0 * n2 / 8);
    a3[3] = -(1.0 / 16 + 3.0 * n / 16 + n2 / 16);
    a3[4] = -(3.0 / 64 + n / 32);
    a3[5] = -3.0 / 128;
    double(*c3)[kGeodesicOrder] = ellipsoid->c3_poly;
    // C3_(j+1) starts at ε^(j+1), yet whole rows are evaluated, so the lower entries must be zero:
    // c3[2][0..2], for example.
    for (int j = 0; j < kGeodesicOrder - 1; ++j) {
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

    // With longitude off, meridian.a3 and meridian.c3 stay unset and must not be read.
    geodesic_coefficients(ellipsoid, n, false, &ellipsoid->meridian);
}

