#include "core/gauss_krueger_zone.h"

#include "core/angle_units.h"
#include "core/truncation.h"
#include "lagetrans.h"

namespace {

// Metres of easting per zone number in front of the easting.
constexpr double kZonePrefix = 1000000;

// Central meridian of zone n of a zone code, degrees: width * n + base.
// Formed in double so that no zone number can overflow it; the value is
// that of the integer expression wherever that one is defined.
double zone_meridian_degrees(const CentralMeridian *meridian, std::int32_t zone) {
    return static_cast<double>(meridian->width) * zone + meridian->base;
}

}  // namespace

void gauss_krueger_source_zone(const double *record, double x, double y, std::int32_t *zone,
                               double *x_conformal, double *y_conformal) {
    const double m0 = record[LAGETRANS_MERIDIAN_SCALE];
    *x_conformal = x / m0;
    const std::int32_t n = truncate_to_int32((y + record[LAGETRANS_ADD_CONST_Y]) / kZonePrefix);
    *zone = n;
    *y_conformal = (y - n * kZonePrefix) / m0;
}

void gauss_krueger_source_longitude(const CentralMeridian *meridian, std::int32_t zone,
                                    double delta_lambda, double *lambda) {
    *lambda = zone_meridian_degrees(meridian, zone) * kRadiansPerDegree + delta_lambda +
              meridian->lambda0;
}

double gauss_krueger_zone_meridian(const CentralMeridian *meridian, std::int32_t zone) {
    return zone_meridian_degrees(meridian, zone) * kRadiansPerDegree;
}

void gauss_krueger_target_zone(const CentralMeridian *meridian, std::int32_t zone_number,
                               double lambda, std::int32_t *zone, double *central_meridian) {
    if (meridian->lambda0 == 0.0 && meridian->width != 0) {
        // Nearest central meridian; the 0.5 rounds the zone's real-valued
        // index to the nearest whole zone.
        const std::int32_t n = truncate_to_int32(
            (lambda / kRadiansPerDegree - meridian->base) / meridian->width + 0.5);
        *zone = n;
        *central_meridian = gauss_krueger_zone_meridian(meridian, n);
        return;
    }
    *zone = zone_number;
    *central_meridian = meridian->lambda0;
}

void gauss_krueger_target_plane(const double *record, std::int32_t zone, double y_conformal,
                                double x_conformal, double *x, double *y) {
    const double m0 = record[LAGETRANS_MERIDIAN_SCALE];
    *x = x_conformal * m0;
    *y = y_conformal * m0 + zone * kZonePrefix;
}
