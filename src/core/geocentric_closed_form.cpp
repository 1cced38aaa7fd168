/*
 * Finds latitude and height from one root k, computed without iteration, and longitude from y and
 * the axis distance; points the root formulas cannot take go to the iteration.
 */
#include "core/geocentric_closed_form.h"

#include <cmath>

#include "core/geocentric.h"

std::int32_t geocentric_to_geographic_closed(double a, double b, double x, double y, double z,
                                             double *plh) {
    const double e2 = ((a - b) * (a + b)) / (a * a);
    const double e4 = e2 * e2;
    const double distance = std::sqrt(x * x + y * y);  // from the polar axis
    const double p = (distance / a) * (distance / a);
    const double q = (1.0 - e2) * (z / a) * (z / a);
    const double r = (p + q - e4) / 6.0;
    // Negated comparisons also catch NaN; r > 0 keeps the divisions by r, t and v defined.
    if (!(distance > 0.0) || !(r > 0.0) || !std::isfinite(p + q)) {
        return geocentric_to_geographic(a, b, x, y, z, plh);
    }
    const double s = e4 * p * q / (4.0 * r * r * r);
    const double t = std::cbrt(1.0 + s + std::sqrt(s * (2.0 + s)));
    const double u = r * (1.0 + t + 1.0 / t);
    const double v = std::sqrt(u * u + e4 * q);
    const double w = e2 * (u + v - q) / (2.0 * v);
    const double k = std::sqrt(u + v + w * w) - w;
    const double d = k * distance / (k + e2);
    const double dz = std::sqrt(d * d + z * z);
    // Half-angle form: d > 0 keeps the divisor positive, even at z = 0.
    plh[0] = 2.0 * std::atan(z / (d + dz));
    plh[1] = geocentric_longitude(y, distance);
    // On the equator at distance a, k = 1 - e2, so the height is 0.
    plh[2] = (k + e2 - 1.0) / k * dz;
    return 0;
}
