// The fast Soldner (Cassini-Soldner) projection from Karney's geodesic
// series (geodesic_series.h). The abscissa of a point P is the meridian arc
// from the origin to the footpoint F, where the geodesic through P that
// meets the central meridian at right angles crosses it; the ordinate is
// that geodesic's length from F to P, positive to the east.
//
// Soldner → geographic is a direct geodesic problem: F from the meridian
// arc by the reverted series, then the point at distance y with azimuth 90°
// at F, without iteration. Geographic → Soldner asks for the spherical
// longitude ω of P from F, the root of ω − f·sin α0·I3 = l: three Newton
// steps from l, each with the series at the current footpoint, take it to
// the last bits within 2° of the meridian, and a fixed fourth pass gives
// the footpoint and the ordinate.
//
// Angles are radians, lengths metres; plane pairs (y ordinate, x
// abscissa) as in projections.h.
#ifndef LAGETRANS_PROJECTION_SOLDNER_GEODESIC_H
#define LAGETRANS_PROJECTION_SOLDNER_GEODESIC_H

#include <cstdint>

#include "projection/geodesic_series.h"
#include "projection/point_sines.h"

// Codes of the projections for a point that gives no finite result: the
// forward, and the inverse's footpoint and arc (the reference's codes of
// those steps).
constexpr std::int32_t kSoldnerForwardFailed = 403;
constexpr std::int32_t kSoldnerFootpointFailed = 203;
constexpr std::int32_t kSoldnerArcFailed = 206;

struct SoldnerSeries {
    GeodesicEllipsoid ellipsoid;
    double meridian_factor;   // b·A1(n): the meridian arc per unit of its series
    double origin_arc;        // meridian arc from the equator to phi0, metres
};

// The series of the ellipsoid (a, b) with the latitude of origin phi0. Call
// only where series_suit_ellipsoid(a, b) (transverse_mercator_series.h).
void prepare_soldner_series(double a, double b, double phi0, SoldnerSeries *series);

// (phi, l = λ − λ0) to out[0] = ordinate y, out[1] = abscissa x, as
// geographic_to_soldner. Result 0, or 403 when the point gives no finite
// coordinates.
std::int32_t soldner_geodesic_forward(const SoldnerSeries *series, double phi, double l,
                                      double *out);

// (y, x) to out[0] = latitude, out[1] = longitude difference from the
// central meridian. Result 0; 203 when x gives no finite footpoint, 206
// when y gives no finite point (the reference's codes of those steps).
std::int32_t soldner_geodesic_inverse(const SoldnerSeries *series, double y, double x,
                                      double *out);

// The same with *sines of the latitude and longitude difference found
// (within rounding of those of out's angles).
std::int32_t soldner_geodesic_inverse_sines(const SoldnerSeries *series, double y, double x,
                                            double *out, PointSines *sines);

// soldner_geodesic_forward for count points (at most kPointBlock,
// point_block.h): the ordinate, abscissa and code of each; the results of a
// failed point are not numbers.
void soldner_forward_block(const SoldnerSeries *series, int count, const double *phi,
                           const double *l, double *y, double *x, std::int32_t *codes);

// soldner_geodesic_inverse_sines for count points; the sines of a failed
// point are not written.
void soldner_inverse_block(const SoldnerSeries *series, int count, const double *y,
                           const double *x, double *phi, double *l, PointSines *sines,
                           std::int32_t *codes);

#endif
