/*
 * Checks the conversion from latitude, longitude and height to geocentric X, Y, Z and the
 * iterative way back. Most tests convert a known position forward and compare what returns. The
 * others feed coordinates directly to reach the polar axis and the failure code.
 */
#include "core/geocentric.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

constexpr double kDegree = 0.0174532925199433;

// The name only labels failures through SCOPED_TRACE; a and b are the semi-axes in metres.
struct Ellipsoid {
    const char *name;
    double a, b;
};
constexpr Ellipsoid kEllipsoids[] = {
    {"Bessel", 6377397.155, 6356078.962818},
    {"GRS80", 6378137.0, 6356752.314140347},
};

TEST(Geocentric, RoundTripOverGermany) {
    for (const Ellipsoid &e : kEllipsoids) {
        SCOPED_TRACE(e.name);
        for (double lat = 47.0; lat <= 55.0; lat += 2.0) {
            for (double lon = 5.0; lon <= 15.0; lon += 2.5) {
                for (double h : {-100.0, 0.0, 350.0, 5000.0}) {
                    double xyz[3];
                    geographic_to_geocentric(e.a, e.b, lat * kDegree, lon * kDegree, h, xyz);
                    double plh[3];
                    ASSERT_EQ(geocentric_to_geographic(e.a, e.b, xyz[0], xyz[1], xyz[2], plh), 0);
                    // The stop test allows 0.1 mm; a converged result is far better.
                    EXPECT_NEAR(plh[0], lat * kDegree, 1e-11);
                    EXPECT_NEAR(plh[1], lon * kDegree, 1e-15);
                    EXPECT_NEAR(plh[2], h, 1e-4);
                }
            }
        }
    }
}

TEST(Geocentric, SphereConvergesWithTheSphericalLatitude) {
    const double r = 6371000.0;
    double xyz[3];
    // With equal axes the geographic latitude equals the geocentric one, so 0.9 must return almost
    // exactly.
    geographic_to_geocentric(r, r, 0.9, 0.2, 120.0, xyz);
    double plh[3];
    ASSERT_EQ(geocentric_to_geographic(r, r, xyz[0], xyz[1], xyz[2], plh), 0);
    EXPECT_NEAR(plh[0], 0.9, 1e-14);
    EXPECT_NEAR(plh[2], 120.0, 1e-6);
}

TEST(Geocentric, LongitudeComesFromTheArcSine) {
    // X < 0: the longitude is mirrored about 90 degrees.
    double xyz[3];
    geographic_to_geocentric(6378137.0, 6356752.314140347, 0.5, 120.0 * kDegree, 0.0, xyz);
    double plh[3];
    ASSERT_EQ(geocentric_to_geographic(6378137.0, 6356752.314140347, xyz[0], xyz[1], xyz[2], plh), 0);
    // An arc sine only yields -90 to 90 degrees, and sin 120 = sin 60, so 120 degrees returns as
    // 60.
    EXPECT_NEAR(plh[1], 60.0 * kDegree, 1e-12);
}

TEST(Geocentric, PolarAxisGivesThePole) {
    const double a = 6378137.0, b = 6356752.314140347;
    double plh[3] = {-1, -1, -1};
    // On the axis X = Y = 0 fixes no longitude, and 0 is returned. The height is |Z| - b, so it is
    // positive beyond either pole.
    ASSERT_EQ(geocentric_to_geographic(a, b, 0.0, 0.0, b + 10.0, plh), 0);
    EXPECT_DOUBLE_EQ(plh[0], 90.0 * kDegree);
    EXPECT_EQ(plh[1], 0.0);
    EXPECT_NEAR(plh[2], 10.0, 1e-9);
    ASSERT_EQ(geocentric_to_geographic(a, b, 0.0, 0.0, -b - 5.0, plh), 0);
    EXPECT_DOUBLE_EQ(plh[0], -90.0 * kDegree);
    EXPECT_NEAR(plh[2], 5.0, 1e-9);
}

TEST(Geocentric, NonConvergenceIsCode90AndWritesNothing) {
    // The sevens are markers: they must survive both failing calls, so a caller may not read plh
    // after code 90.
    double plh[3] = {7, 7, 7};
    EXPECT_EQ(geocentric_to_geographic(6378137.0, 6356752.3, NAN, 1.0, 1.0, plh), 90);
    EXPECT_EQ(plh[0], 7);
    // A point near the centre of the Earth does not settle within 20 passes.
    EXPECT_EQ(geocentric_to_geographic(6378137.0, 6356752.3, 1000.0, 10.0, 30000.0, plh), 90);
    EXPECT_EQ(plh[2], 7);
}

}  // namespace
