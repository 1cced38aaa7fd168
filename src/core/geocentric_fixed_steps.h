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

#include "core/geocentric.h"

// Passes of Bowring's formula. The first leaves about 1e-13 rad at 10 km
// above the ellipsoid (2e-10 at 400 km), rounding (2e-16) within 100 m of
// it and 1.6e-15 within 1 km; the second takes everything to rounding.
constexpr int kBowringPasses = 2;
constexpr int kNearSurfacePasses = 1;

// As geocentric_to_geographic: plh receives phi, lambda (radians), h
// (metres). Result 0, or 90 from the iteration for the points it serves.
std::int32_t geocentric_to_geographic_fixed(double a, double b, double x, double y, double z,
                                            double *plh);

// The same, with *sines of plh's phi and lambda (within rounding), the
// longitude's cosine as the arc sine gives it, never negative: the steps
// after the conversion need them, and the formula has them without calls
// of the sine and cosine.
std::int32_t geocentric_to_geographic_fixed_sines(double a, double b, double x, double y,
                                                  double z, double *plh, GeographicSines *sines);

// The same for a caller that needs the height and the sines alone, not the
// angles (whose arc tangent and arc sine it leaves out): *h, *sines.
std::int32_t geocentric_to_height_and_sines(double a, double b, double x, double y, double z,
                                            double *h, GeographicSines *sines);

// The same by a single pass, for a point that lies near the ellipsoid and
// whose position is what matters: within rounding (2e-16 rad) for heights
// within 100 m, 1.6e-15 rad (0.01 nm) within 1 km, 1e-13 rad at 10 km; the
// height as the formula gives it from that latitude.
std::int32_t geocentric_to_geographic_near_surface(double a, double b, double x, double y,
                                                   double z, double *plh,
                                                   GeographicSines *sines);

// passes of the formula for count points (at most kPointBlock,
// projection/point_block.h): xyz and plh hold three values per point,
// sines and codes one; with angles false, plh's phi and lambda are not
// numbers. A point whose code is not 0 has nothing written.
void geocentric_to_geographic_block(int passes, bool angles, double a, double b, int count,
                                    const double *xyz, double *plh, GeographicSines *sines,
                                    std::int32_t *codes);

#endif
