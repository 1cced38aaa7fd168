// Gauss-Krueger zones: the zone number in the millions of an easting, the
// scale m0 of the central meridian, and the choice of a target zone.
//
// Plane coordinates here are the reduced ones (after
// reduce_plane_coordinates, before restore_plane_coordinates): X northing,
// Y easting with the zone number times 1000000 in it, metres. The conformal
// coordinates on the projection's side are unscaled, Y measured from the
// zone's central meridian.
#ifndef LAGETRANS_CORE_GAUSS_KRUEGER_ZONE_H
#define LAGETRANS_CORE_GAUSS_KRUEGER_ZONE_H

#include <cstdint>

#include "core/central_meridian.h"

// Source side, before conformal_to_geographic: the zone is the millions of
// the easting with its additive constant put back; the zone's millions are
// removed and both coordinates divided by m0 (meridian_scale). Cannot fail.
void gauss_krueger_source_zone(const double *record, double x, double y, std::int32_t *zone,
                               double *x_conformal, double *y_conformal);

// Source side, after conformal_to_geographic: the absolute longitude
// (radians) from the longitude difference delta_lambda (radians) to the
// zone's central meridian. For a zone code the zone moves the meridian; an
// explicit meridian lambda0 is added as it is (the zone then does not move
// it). Cannot fail.
void gauss_krueger_source_longitude(const CentralMeridian *meridian, std::int32_t zone,
                                    double delta_lambda, double *lambda);

// Target side, before geographic_to_conformal: for a zone code the zone
// whose central meridian is nearest to the longitude lambda (radians);
// otherwise zone_number with the explicit meridian. A zone code of width 0
// cannot choose a zone and is taken as the explicit meridian 0 with
// zone_number. central_meridian in radians. Cannot fail.
// The central meridian of zone n of a zone code, radians, as
// gauss_krueger_target_zone gives it.
double gauss_krueger_zone_meridian(const CentralMeridian *meridian, std::int32_t zone);

void gauss_krueger_target_zone(const CentralMeridian *meridian, std::int32_t zone_number,
                               double lambda, std::int32_t *zone, double *central_meridian);

// Target side, after geographic_to_conformal: the conformal easting and
// northing times m0, and the zone number put in front of the easting.
// Cannot fail.
void gauss_krueger_target_plane(const double *record, std::int32_t zone, double y_conformal,
                                double x_conformal, double *x, double *y);

#endif
