#include "core/geocentric_fixed_steps.h"

#include <cmath>
#include <limits>

#include "core/geocentric.h"

namespace {

// Passes of Bowring's formula. The first leaves about 1e-13 rad at 10 km
// above the ellipsoid (2e-10 at 400 km), rounding (2e-16) within 100 m of
// it and 1.6e-15 within 1 km; the second takes everything to rounding.
constexpr int kBowringPasses = 2;
constexpr int kNearSurfacePasses = 1;

// With angles false, plh[0] and plh[1] are not numbers: the caller needs
// the sines alone.
std::int32_t bowring(int passes, bool angles, double a, double b, double x, double y, double z,
                     double *plh, GeographicSines *sines) {
    const double e2 = ((a - b) * (a + b)) / (a * a);   // e²
    const double ep2 = ((a - b) * (a + b)) / (b * b);  // e'²
    const double p = std::sqrt(x * x + y * y);          // distance from the polar axis
    if (!(p > e2 * a) || !std::isfinite(p + z)) {
        const std::int32_t code = geocentric_to_geographic(a, b, x, y, z, plh);
        if (code != 0) return code;
        sines->sin_phi = std::sin(plh[0]);
        sines->cos_phi = std::cos(plh[0]);
        sines->sin_lambda = std::sin(plh[1]);
        sines->cos_lambda = std::cos(plh[1]);
        return 0;
    }

    // β and φ as unnormalised pairs (sine, cosine): the direction of the
    // point gives β; per pass tan φ = (z + e'²·b·sin³β)/(p − e²·a·cos³β)
    // and tan β = (b/a)·tan φ, so that a pass takes one root and one
    // division.
    double sin_beta = a * z;
    double cos_beta = b * p;
    double sin_phi = 0.0;
    double cos_phi = 1.0;
    for (int pass = 0; pass < passes; ++pass) {
        const double scale = 1.0 / std::sqrt(sin_beta * sin_beta + cos_beta * cos_beta);
        const double s = sin_beta * scale;
        const double c = cos_beta * scale;
        sin_phi = z + ep2 * b * (s * s * s);
        cos_phi = p - e2 * a * (c * c * c);
        sin_beta = b * sin_phi;
        cos_beta = a * cos_phi;
    }
    const double scale = 1.0 / std::sqrt(sin_phi * sin_phi + cos_phi * cos_phi);
    const double sin_p = sin_phi * scale;
    const double cos_p = cos_phi * scale;
    if (angles) {
        plh[0] = std::atan(sin_phi / cos_phi);
        plh[1] = geocentric_longitude(y, p);
    } else {
        plh[0] = std::numeric_limits<double>::quiet_NaN();
        plh[1] = plh[0];
    }
    // h = p·cos φ + z·sin φ − a·√(1 − e²·sin²φ), the distance along the normal.
    plh[2] = p * cos_p + z * sin_p - a * std::sqrt(1.0 - e2 * sin_p * sin_p);
    sines->sin_phi = sin_p;
    sines->cos_phi = cos_p;
    const double inverse_p = 1.0 / p;
    sines->sin_lambda = y * inverse_p;
    sines->cos_lambda = std::fabs(x) * inverse_p;
    return 0;
}

}  // namespace

std::int32_t geocentric_to_geographic_fixed(double a, double b, double x, double y, double z,
                                            double *plh) {
    GeographicSines sines;
    return bowring(kBowringPasses, true, a, b, x, y, z, plh, &sines);
}

std::int32_t geocentric_to_geographic_fixed_sines(double a, double b, double x, double y,
                                                  double z, double *plh, GeographicSines *sines) {
    return bowring(kBowringPasses, true, a, b, x, y, z, plh, sines);
}

std::int32_t geocentric_to_geographic_near_surface(double a, double b, double x, double y,
                                                   double z, double *plh,
                                                   GeographicSines *sines) {
    return bowring(kNearSurfacePasses, true, a, b, x, y, z, plh, sines);
}

std::int32_t geocentric_to_height_and_sines(double a, double b, double x, double y, double z,
                                            double *h, GeographicSines *sines) {
    double plh[3];
    const std::int32_t code = bowring(kBowringPasses, false, a, b, x, y, z, plh, sines);
    if (code == 0) *h = plh[2];
    return code;
}
