// Geographic <-> geocentric conversion against GeographicLib's Geocentric.
#include <GeographicLib/Geocentric.hpp>
#include <gtest/gtest.h>

#include <cmath>

#include "core/geocentric.h"

namespace {

// One test walks latitudes 45 to 56 and longitudes 4 to 17 degrees at four heights on each
// ellipsoid and compares both directions of the conversion. The inverse starts from the
// reference's x, y and z, not from the forward result, and is held against the reference's own
// Reverse. GeographicLib works in degrees and the functions under test in radians, hence this
// factor. Most errors are gathered as maxima per ellipsoid; the longitude is checked point by
// point.
constexpr double kDegree = 0.0174532925199433;

struct Ellipsoid {
    const char *name;
    double a, b;
};
constexpr Ellipsoid kEllipsoids[] = {
    {"Bessel", 6377397.155, 6356078.962818},
    {"GRS80", 6378137.0, 6356752.314140347},
};

TEST(GeocentricReference, BothDirectionsAgreeWithGeographicLib) {
    for (const Ellipsoid &e : kEllipsoids) {
        SCOPED_TRACE(e.name);
        const GeographicLib::Geocentric reference(e.a, (e.a - e.b) / e.a);
        double worst_xyz = 0, worst_lat = 0, worst_h = 0;
        for (double lat = 45.0; lat <= 56.0; lat += 0.37) {
            for (double lon = 4.0; lon <= 17.0; lon += 0.53) {
                for (double h : {-150.0, 0.0, 812.5, 4800.0}) {
                    double x, y, z;
                    reference.Forward(lat, lon, h, x, y, z);
                    double xyz[3];
                    geographic_to_geocentric(e.a, e.b, lat * kDegree, lon * kDegree, h, xyz);
                    worst_xyz = std::fmax(worst_xyz, std::fabs(xyz[0] - x));
                    worst_xyz = std::fmax(worst_xyz, std::fabs(xyz[1] - y));
                    worst_xyz = std::fmax(worst_xyz, std::fabs(xyz[2] - z));

                    double plh[3];
                    ASSERT_EQ(geocentric_to_geographic(e.a, e.b, x, y, z, plh), 0);
                    double rlat, rlon, rh;
                    reference.Reverse(x, y, z, rlat, rlon, rh);
                    worst_lat = std::fmax(worst_lat, std::fabs(plh[0] - rlat * kDegree));
                    // Geometrically the longitude depends on x and y alone, not on latitude or
                    // height, so its bound can be much tighter than the latitude's 1e-11.
                    EXPECT_NEAR(plh[1], rlon * kDegree, 1e-14);
                    worst_h = std::fmax(worst_h, std::fabs(plh[2] - rh));
                }
            }
        }
        // The degree constant itself differs from pi/180 by about 1e-16.
        EXPECT_LT(worst_xyz, 1e-6);
        // The inverse stops at a tenth of a millimetre.
        EXPECT_LT(worst_lat, 1e-11);
        EXPECT_LT(worst_h, 1e-4);
    }
}

}  // namespace
