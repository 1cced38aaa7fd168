#include "core/geocentric.h"

#include <cmath>

#include "core/angle_units.h"
#include "core/geocentric_lanes.h"
#include "core/geocentric_terms.h"
#include "projection/lane_target.h"

namespace {

// At most this many passes of the inverse iteration.
constexpr int kMaxPasses = 20;

}  // namespace

void geographic_to_geocentric(double a, double b, double phi, double lambda, double h,
                              double *xyz) {
    const GeographicSines sines = {std::sin(phi), std::cos(phi), std::sin(lambda),
                                   std::cos(lambda)};
    geographic_to_geocentric_sines(a, b, &sines, h, xyz);
}

void geographic_to_geocentric_sines(double a, double b, const GeographicSines *sines, double h,
                                    double *xyz) {
    geocentric_of(a, b, sines->sin_phi, sines->cos_phi, sines->sin_lambda, sines->cos_lambda, h,
                  xyz);
}

void geographic_to_geocentric_block(double a, double b, int count, const GeographicSines *sines,
                                    const double *h, const PreparedSimilarity *similarity,
                                    double *xyz, double *shifted) {
    LAGETRANS_LANES_CALL(geocentric_block, a, b, count, sines, h, similarity, xyz, shifted);
}

std::int32_t geocentric_to_geographic(double a, double b, double x, double y, double z,
                                      double *plh) {
    // Distance from the polar axis, metres.
    const double p = std::sqrt(x * x + y * y);

    if (p == 0.0) {
        // On the polar axis latitude is a pole, the longitude is free and the
        // height is measured along the axis from the pole.
        plh[0] = (z < 0.0 ? -90.0 : 90.0) * kRadiansPerDegree;
        plh[1] = 0.0;
        plh[2] = std::fabs(z) - b;
        return 0;
    }

    // e'^2 = (a^2 - b^2) / b^2, the second eccentricity squared, and
    // c = a^2 / b, the polar radius of curvature.
    const double ep2 = ((a * a - b * b) / b) / b;
    const double c = a * a / b;

    const double lambda = geocentric_longitude(y, p);

    // t = tan(phi); its value on the sphere through the point, a^2 Z / (b^2 p),
    // starts the iteration.
    const double q = a * a * z / (b * b * p);
    double t = q;
    double t_prev = 0.0;
    double h = 1.0;
    double h_prev = 0.0;

    // Converged when latitude moves by less than 0.1 mm on the ellipsoid
    // (0.0001 / a radians, expressed in tan(phi)) and height by less than
    // 0.1 mm.
    auto converged = [&]() {
        return std::fabs(t - t_prev) <= (0.0001 / a) * (1.0 + t * t) &&
               std::fabs(h - h_prev) <= 0.0001;
    };

    for (int pass = 0; !converged() && pass < kMaxPasses; ++pass) {
        // Prime-vertical radius N = c / V with V^2 = 1 + e'^2 cos^2(phi) and
        // cos^2(phi) = 1 / (1 + t^2).
        const double n = c / std::sqrt(1.0 + ep2 / (1.0 + t * t));
        const double cos_phi = std::sqrt(1.0 / (1.0 + t * t));
        t_prev = t;
        h_prev = h;
        h = p / cos_phi - n;
        t = q / (1.0 + ep2 * h / (n + h));
    }
    if (!converged()) return 90;

    plh[0] = std::atan(t);
    plh[1] = lambda;
    plh[2] = h;
    return 0;
}
