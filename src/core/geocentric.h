// Geographic and geocentric coordinates on an ellipsoid given by its
// semi-axes a and b (metres). Latitude phi and longitude lambda in radians,
// heights and X, Y, Z in metres (Z along the polar axis, X toward
// longitude 0).
#ifndef LAGETRANS_CORE_GEOCENTRIC_H
#define LAGETRANS_CORE_GEOCENTRIC_H

#include <cstdint>

// Closed form; cannot fail. xyz receives X, Y, Z.
void geographic_to_geocentric(double a, double b, double phi, double lambda, double h,
                              double *xyz);

// Fixed-point iteration of at most 20 passes. On success (result 0) plh
// receives phi, lambda, h; on 90 (no convergence) plh is not written.
std::int32_t geocentric_to_geographic(double a, double b, double x, double y, double z,
                                      double *plh);

#endif
