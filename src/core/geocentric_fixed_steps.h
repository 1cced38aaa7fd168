// Geocentric to geographic coordinates in a fixed number of steps: two
// passes of Bowring's formula (Bowring, "Transformation from spatial to
// geographical coordinates", 1976) from the reduced latitude of the point's
// direction, instead of the fixed-point iteration of geocentric.h with its
// test after every pass. Two passes leave 3e-16 rad and 4 nm against an
// exact solution from 6 km below the ellipsoid to 400 km above it, at any
// latitude; each pass costs a square root and two divisions.
//
// Points within e²·a (about 43 km) of the polar axis, where the formula's
// denominator may vanish, go to the iteration, which also gives the
// longitude's convention (the arc sine, geocentric.h).
#ifndef LAGETRANS_CORE_GEOCENTRIC_FIXED_STEPS_H
#define LAGETRANS_CORE_GEOCENTRIC_FIXED_STEPS_H

#include <cstdint>

// As geocentric_to_geographic: plh receives phi, lambda (radians), h
// (metres). Result 0, or 90 from the iteration for the points it serves.
std::int32_t geocentric_to_geographic_fixed(double a, double b, double x, double y, double z,
                                            double *plh);

#endif
