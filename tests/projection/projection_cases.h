// Ellipsoids and independent references shared by the projection tests.
#ifndef LAGETRANS_TESTS_PROJECTION_PROJECTION_CASES_H
#define LAGETRANS_TESTS_PROJECTION_PROJECTION_CASES_H

#include <cmath>

#include "projection/ellipsoid_series.h"

namespace projection_cases {

struct Ellipsoid {
    const char *name;
    double a;  // semi-major axis, metres
    double b;  // semi-minor axis, metres
};

constexpr Ellipsoid kBessel{"Bessel", 6377397.155, 6356078.962818};
constexpr Ellipsoid kGrs80{"GRS80", 6378137.0, 6356752.314140347};
constexpr Ellipsoid kSphere{"Sphere", 6371000.0, 6371000.0};

constexpr double kDegree = kPi / 180.0;

// The tolerances that the transformation core passes.
constexpr double kTolAngle = 1e-10;   // radians
constexpr double kTolLength = 1e-4;   // metres
constexpr double kTolSeries = 1e-12;

// ∫_0^upper f by composite Simpson in long double; the integrands here are
// smooth, so 4000 intervals leave an error far below the checks.
template <typename F>
long double simpson(F f, long double upper) {
    const int intervals = 4000;
    const long double h = upper / intervals;
    long double sum = f(0.0L) + f(upper);
    for (int i = 1; i < intervals; ++i) sum += f(i * h) * ((i % 2) ? 4.0L : 2.0L);
    return sum * h / 3.0L;
}

// Meridian arc from the equator, k·∫_0^φ (1 − e²·sin²ψ)^(−3/2) dψ, metres.
inline double meridian_arc_by_quadrature(double a, double b, double phi) {
    const long double e2 = 1.0L - (static_cast<long double>(b) * b) / (static_cast<long double>(a) * a);
    const long double k = (1.0L - e2) * a;
    return static_cast<double>(k * simpson([e2](long double psi) {
                                   const long double s = std::sin(psi);
                                   return std::pow(1.0L - e2 * s * s, -1.5L);
                               }, phi));
}

}  // namespace projection_cases

#endif
