/*
 * Tests whether a point can belong to its source system. source_limits() derives the fixed
 * quantities once from the definition record, check_source_point() tests each point against them
 * and returns the first misfit it finds, and describe() turns that result into text.
 */
#include "source_fit.h"

#include <cmath>

#include "core/gauss_krueger_zone.h"
#include "core/geocentric.h"
#include "core/plane_reduction.h"
#include "lagetrans.h"
#include "projection/ellipsoid_series.h"

namespace lagetrans::detail {

namespace {

// Tolerance of the meridian-arc series, as the projections use it.
constexpr double kSeriesTolerance = 1e-12;

// A geocentric point farther than this from the surface of its ellipsoid
// is no point of a survey, metres.
constexpr double kSurfaceDistance = 100000.0;

// Longitudes of central meridians a zone code may give, degrees.
constexpr double kLongitudeLimit = 180.0;

}  // namespace

SourceLimits source_limits(const char *projection_type, const double *record,
                           std::int32_t zone_number) {
    SourceLimits limits;
    limits.kind = coordinate_kind(projection_type);
    limits.record = record;
    limits.zone_number = zone_number;
    decode_central_meridian(record[LAGETRANS_ORIGIN_LON], &limits.meridian);
    if (limits.kind == kSoldnerCoordinates || limits.kind == kGaussKruegerCoordinates) {
        const double a = record[LAGETRANS_SEMI_MAJOR];
        const double e2 = squared_eccentricity(a, record[LAGETRANS_SEMI_MINOR]);
        double s = 0.0;
        double e = 0.0;
        const double phi0 = record[LAGETRANS_ORIGIN_LAT];
        // When either series fails, quadrant stays 0.0 and check_source_point() skips the pole
        // test instead of refusing points.
        if (arc_factor_sum(e2, kSeriesTolerance, &s) &&
            arc_correction_sum(e2, phi0, kSeriesTolerance, &e)) {
            limits.quadrant = meridian_arc(a, e2, s, 0.0, kHalfPi);
            limits.arc_at_origin = meridian_arc(a, e2, s, e, phi0);
        }
    }
    return limits;
}

SourceFit check_source_point(const SourceLimits &limits, double x, double y, double h) {
    // A NaN height is refused here as well, so a caller that treats it as missing must replace it
    // first, as SourcePlausibility::fits does.
    if (!std::isfinite(x) || !std::isfinite(y) || !std::isfinite(h)) return SourceFit::not_finite;
    const double *record = limits.record;
    switch (limits.kind) {
    case kGeographicCoordinates:
        if (std::fabs(x) > 90.0) return SourceFit::latitude_range;
        if (std::fabs(y) > 180.0) return SourceFit::longitude_range;
        return SourceFit::fits;
    case kGeocentricCoordinates: {
        double plh[3];
        // For a geocentric system h is the third coordinate, not a height; the height comes back
        // in plh[2]. The negated comparison also refuses a NaN result.
        if (geocentric_to_geographic(record[LAGETRANS_SEMI_MAJOR], record[LAGETRANS_SEMI_MINOR], x,
                                     y, h, plh) != 0 ||
            !(std::fabs(plh[2]) <= kSurfaceDistance)) {
            return SourceFit::far_from_surface;
        }
        return SourceFit::fits;
    }
    case kSoldnerCoordinates:
    case kGaussKruegerCoordinates: {
        double xr = x;
        double yr = y;
        reduce_plane_coordinates(record, &xr, &yr);
        // Soldner northings go into the pole test as reduced, Gauss-Krueger ones in the conformal
        // form that the zone split returns.
        double x_along = xr;
        if (limits.kind == kGaussKruegerCoordinates) {
            std::int32_t zone = 0;
            double x_conformal = 0.0;
            double y_conformal = 0.0;
            gauss_krueger_source_zone(record, xr, yr, &zone, &x_conformal, &y_conformal);
            x_along = x_conformal;
            const CentralMeridian &m = limits.meridian;
            // With a width of 3 and a base of 0, zone 5 gives meridian 15, zone 60 gives 180 and
            // still passes, and zone 61 gives 183 and is refused.
            if (m.lambda0 == 0.0 && m.width != 0) {
                // A zone code: the zone moves the meridian, which must be
                // one of the earth's.
                const double meridian = static_cast<double>(m.width) * zone + m.base;
                if (std::fabs(meridian) > kLongitudeLimit) return SourceFit::wrong_zone;
            } else if (zone != limits.zone_number) {
                // An explicit meridian: the zone digits must be the file's.
                return SourceFit::wrong_zone;
            }
        }
        // The northing counts from the latitude of origin, so that arc is added first. With a
        // quadrant of 10,000 km and an origin arc of 5,500 km, 4,400 km reaches 9,900 and fits,
        // while 4,600 km reaches 10,100 and is refused.
        if (limits.quadrant > 0.0 &&
            !(std::fabs(x_along + limits.arc_at_origin) <= limits.quadrant)) {
            return SourceFit::beyond_quadrant;
        }
        return SourceFit::fits;
    }
    // Other kinds have no limit here beyond finite coordinates.
    default:
        return SourceFit::fits;
    }
}

}  // namespace lagetrans::detail

namespace lagetrans {

const char *describe(SourceFit fit) noexcept {
    switch (fit) {
    case SourceFit::fits: return "";
    case SourceFit::not_finite: return "a coordinate is not a finite number";
    case SourceFit::wrong_zone: return "easting of another zone than the source system's";
    case SourceFit::beyond_quadrant: return "northing beyond the pole";
    case SourceFit::latitude_range: return "latitude beyond 90 degrees";
    case SourceFit::longitude_range: return "longitude beyond 180 degrees";
    case SourceFit::far_from_surface: return "geocentric point far from the ellipsoid's surface";
    }
    // Reached only by a value outside the listed enumerators; its empty text is the same as for a
    // fit.
    return "";
}

}  // namespace lagetrans
