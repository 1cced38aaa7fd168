// Geographic and geocentric coordinates on an ellipsoid given by its
// semi-axes a and b (metres). Latitude phi and longitude lambda in radians,
// heights and X, Y, Z in metres (Z along the polar axis, X toward
// longitude 0).
#ifndef LAGETRANS_CORE_GEOCENTRIC_H
#define LAGETRANS_CORE_GEOCENTRIC_H

#include <cmath>
#include <cstdint>

// The sines and cosines of a point's latitude and longitude, for the fast
// evaluation's steps that have them from a step before.
struct GeographicSines {
    double sin_phi;
    double cos_phi;
    double sin_lambda;
    double cos_lambda;
};

// Closed form; cannot fail. xyz receives X, Y, Z.
void geographic_to_geocentric(double a, double b, double phi, double lambda, double h,
                              double *xyz);

// The same from the sines and cosines of phi and lambda.
void geographic_to_geocentric_sines(double a, double b, const GeographicSines *sines, double h,
                                    double *xyz);

// Fixed-point iteration of at most 20 passes. On success (result 0) plh
// receives phi, lambda, h; on 90 (no convergence) plh is not written.
struct PreparedSimilarity;

// geographic_to_geocentric_sines for count points (at most kPointBlock,
// projection/point_block.h), four at a time: sines and h one per point, xyz
// three per point; where similarity is not nullptr, shifted receives each
// point moved by it, as apply_similarity (datum_shift.h) moves it.
void geographic_to_geocentric_block(double a, double b, int count, const GeographicSines *sines,
                                    const double *h, const PreparedSimilarity *similarity,
                                    double *xyz, double *shifted);

std::int32_t geocentric_to_geographic(double a, double b, double x, double y, double z,
                                      double *plh);

// The longitude of a point at distance p > 0 from the polar axis, from the
// arc sine of y/p: right for |lambda| < 90 degrees only (points with X > 0),
// which every system of the library lies within. Both conversions to
// geographic coordinates take it from here.
inline double geocentric_longitude(double y, double p) { return std::asin(y / p); }

#endif
