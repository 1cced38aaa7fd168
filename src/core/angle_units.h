// Angles: degrees at the library's interface and in its files, radians in
// every computation.
#ifndef LAGETRANS_CORE_ANGLE_UNITS_H
#define LAGETRANS_CORE_ANGLE_UNITS_H

// Radians per degree. Used exactly as written (not derived from pi), so that
// results agree to the last digit with every other implementation of these
// transformations: degrees become radians by multiplying with it, radians
// become degrees by dividing by it.
constexpr double kRadiansPerDegree = 0.0174532925199433;

#endif
