// Geocentric to geographic coordinates in closed form (Vermeille, "Direct
// transformation from geocentric coordinates to geodetic coordinates",
// 2002): one cube root and a few square roots instead of the fixed-point
// iteration of geocentric.h, exact to rounding for every point outside the
// evolute of the meridian ellipse (some tens of kilometres around the
// centre of the earth). Points there and on the polar axis go to the
// iteration, which also gives the longitude's convention (the arc sine).
#ifndef LAGETRANS_CORE_GEOCENTRIC_CLOSED_FORM_H
#define LAGETRANS_CORE_GEOCENTRIC_CLOSED_FORM_H

#include <cstdint>

// As geocentric_to_geographic: plh receives phi, lambda (radians), h
// (metres). Result 0, or 90 from the iteration for the points it serves.
std::int32_t geocentric_to_geographic_closed(double a, double b, double x, double y, double z,
                                             double *plh);

#endif
