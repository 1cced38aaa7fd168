#include "core/geocentric_fixed_steps.h"

#include <cmath>

#include "core/geocentric.h"

namespace {

// Passes of Bowring's formula. The first leaves about 1e-13 rad at 10 km
// above the ellipsoid (2e-10 at 400 km); the second takes that to rounding.
constexpr int kBowringPasses = 2;

}  // namespace

std::int32_t geocentric_to_geographic_fixed(double a, double b, double x, double y, double z,
                                            double *plh) {
    const double e2 = ((a - b) * (a + b)) / (a * a);   // e²
    const double ep2 = ((a - b) * (a + b)) / (b * b);  // e'²
    const double p = std::sqrt(x * x + y * y);          // distance from the polar axis
    if (!(p > e2 * a) || !std::isfinite(p + z)) return geocentric_to_geographic(a, b, x, y, z, plh);

    // tan β of the point's direction, then per pass
    // tan φ = (z + e'²·b·sin³β)/(p − e²·a·cos³β) and tan β = (b/a)·tan φ.
    double tan_beta = (a * z) / (b * p);
    double tan_phi = 0.0;
    for (int pass = 0; pass < kBowringPasses; ++pass) {
        const double cos_beta = 1.0 / std::sqrt(1.0 + tan_beta * tan_beta);
        const double sin_beta = tan_beta * cos_beta;
        tan_phi = (z + ep2 * b * (sin_beta * sin_beta * sin_beta)) /
                  (p - e2 * a * (cos_beta * cos_beta * cos_beta));
        tan_beta = (b / a) * tan_phi;
    }
    const double cos_phi = 1.0 / std::sqrt(1.0 + tan_phi * tan_phi);
    const double sin_phi = tan_phi * cos_phi;
    plh[0] = std::atan(tan_phi);
    plh[1] = geocentric_longitude(y, p);
    // h = p·cos φ + z·sin φ − a·√(1 − e²·sin²φ), the distance along the normal.
    plh[2] = p * cos_phi + z * sin_phi - a * std::sqrt(1.0 - e2 * sin_phi * sin_phi);
    return 0;
}
