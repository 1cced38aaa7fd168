// The four map projections of the library, computed rigorously on the
// ellipsoid given by its semi-axes a and b (metres). Angles are radians,
// lengths metres. Plane pairs are (easting, northing). Each operation
// returns 0 or its own result code and writes out only on success.
#ifndef LAGETRANS_PROJECTION_PROJECTIONS_H
#define LAGETRANS_PROJECTION_PROJECTIONS_H

#include <cstdint>

#include "projection/ellipsoid_series.h"

// Geographic (phi, lambda) to conformal Gauss-Krueger coordinates about the
// central meridian lambda0: out[0] = easting y, out[1] = northing x from the
// latitude of origin phi0, unscaled. Result 0 or 501 to 503.
std::int32_t geographic_to_conformal(double a, double b, double phi, double lambda,
                                     double phi0, double lambda0, double *out,
                                     double tol_xy, double tol);

// Conformal (y, x) back to geographic: out[0] = latitude, out[1] = longitude
// difference from the central meridian. Result 0 or 301 to 305.
std::int32_t conformal_to_geographic(double a, double b, double y, double x, double phi0,
                                     double *out, double tol_lat, double tol);

// Geographic (phi, lambda) to Soldner coordinates about the origin
// (phi0, lambda0): out[0] = ordinate y, out[1] = abscissa x.
// Result 0 or 401 to 405.
std::int32_t geographic_to_soldner(double a, double b, double phi, double lambda, double phi0,
                                   double lambda0, double *out, double tol_angle,
                                   double tol_length, double tol);

// Soldner (y, x) about the origin (phi0, lambda0) to geographic:
// out[0] = latitude, out[1] = longitude (lambda0 included).
// Result 0 or 201 to 208.
std::int32_t soldner_to_geographic(double a, double b, double y, double x, double phi0,
                                   double lambda0, double *out, double tol_angle,
                                   double tol_length, double tol);

// The same four with the opening of the projection (the powers of e² and
// the meridian arc at phi0, for tol) given, as compute_origin_arc computes
// it for a, b, phi0 and tol: the results are those of the functions above
// to the last bit. The conformal ones need b and tol only for the opening.
std::int32_t geographic_to_conformal_at(const OriginArc *arc, double a, double phi,
                                        double lambda, double phi0, double lambda0, double *out,
                                        double tol_xy);
std::int32_t conformal_to_geographic_at(const OriginArc *arc, double a, double y, double x,
                                        double phi0, double *out, double tol_lat, double tol);
std::int32_t geographic_to_soldner_at(const OriginArc *arc, double a, double b, double phi,
                                      double lambda, double phi0, double lambda0, double *out,
                                      double tol_angle, double tol_length, double tol);
std::int32_t soldner_to_geographic_at(const OriginArc *arc, double a, double b, double y,
                                      double x, double phi0, double lambda0, double *out,
                                      double tol_angle, double tol_length, double tol);

#endif
