// Gauss-Krueger forward and inverse: the sphere's closed form, the central
// meridian against the meridian arc, symmetry, the poles and round trips.
#include <cmath>
#include <string>

#include <gtest/gtest.h>

#include "projection/projections.h"
#include "projection_cases.h"

namespace {

using projection_cases::Ellipsoid;
using projection_cases::kBessel;
using projection_cases::kDegree;
using projection_cases::kGrs80;
using projection_cases::kSphere;
using projection_cases::kTolAngle;
using projection_cases::kTolLength;
using projection_cases::kTolSeries;
using projection_cases::meridian_arc_by_quadrature;

// Forward with the core's tolerances; out = easting, northing.
std::int32_t forward(const Ellipsoid &el, double phi, double lambda, double phi0, double lambda0,
                     double *out) {
    // The result code is passed through unchanged, so callers can compare it with 0 or with an
    // error code. Both longitudes go in as absolute values.
    return geographic_to_conformal(el.a, el.b, phi, lambda, phi0, lambda0, out, kTolLength,
                                   kTolSeries);
}

// Inverse with the core's tolerances; out = latitude, longitude difference.
std::int32_t inverse(const Ellipsoid &el, double y, double x, double phi0, double *out) {
    // The plane coordinates go in as easting, then northing, the same order forward writes them.
    // No central meridian is passed, which is why the longitude comes back as a difference from
    // it.
    return conformal_to_geographic(el.a, el.b, y, x, phi0, out, kTolAngle, kTolSeries);
}

// On the sphere the transverse Mercator projection has a closed form:
// x = a·(arctan(tan φ / cos l) − φ0), y = a·artanh(cos φ·sin l).
TEST(ConformalOnSphere, MatchesClosedForm) {
    const double a = kSphere.a;
    const double phi0 = 0.4;
    for (double lat : {-60.0, 0.0, 30.0, 52.0, 75.0}) {
        for (double dl : {-9.0, -1.0, 0.5, 3.0, 12.0}) {
            const double phi = lat * kDegree;
            const double l = dl * kDegree;
            double plane[2];
            // The central meridian is 0.2 rad rather than 0, so a forward that failed to subtract
            // it would miss the closed form, which sees only l.
            ASSERT_EQ(forward(kSphere, phi, 0.2 + l, phi0, 0.2, plane), 0);
            // With l within 12 degrees, cos l is positive, so atan2 agrees with the plain
            // arctangent. At latitude 0 it gives 0, and x is -0.4·a.
            const double x = a * (std::atan2(std::tan(phi), std::cos(l)) - phi0);
            const double y = a * std::atanh(std::cos(phi) * std::sin(l));
            EXPECT_NEAR(plane[0], y, 1e-6) << lat << " " << dl;
            EXPECT_NEAR(plane[1], x, 1e-6) << lat << " " << dl;

            double geo[2];
            // The inverse gets the closed-form y and x, not plane, so an error in forward can't
            // hide or cause one here.
            ASSERT_EQ(inverse(kSphere, y, x, phi0, geo), 0);
            const double d = x / a + phi0;
            // d is the latitude at which the northing meets the central meridian. For y = 0 the
            // cosh is 1 and the sinh is 0, so the expected result is latitude d and longitude
            // difference 0.
            EXPECT_NEAR(geo[0], std::asin(std::sin(d) / std::cosh(y / a)), 1e-12);
            EXPECT_NEAR(geo[1], std::atan2(std::sinh(y / a), std::cos(d)), 1e-12);
        }
    }
}

class ConformalOnEllipsoid : public ::testing::TestWithParam<Ellipsoid> {};

TEST_P(ConformalOnEllipsoid, CentralMeridianIsTheMeridianArc) {
    const Ellipsoid &el = GetParam();
    const double phi0 = 52.4 * kDegree;
    const double lambda0 = 9.0 * kDegree;
    for (double lat : {0.0, 30.0, 47.0, 52.4, 56.0, 85.0}) {
        const double phi = lat * kDegree;
        double plane[2];
        ASSERT_EQ(forward(el, phi, lambda0, phi0, lambda0, plane), 0);
        // 0 but for the rounding of the complex Gudermann function.
        EXPECT_NEAR(plane[0], 0.0, 1e-8) << lat;
        // Northing counts from phi0, hence the difference of two arcs from a separate quadrature.
        // It is negative for latitudes south of 52.4 degrees and 0 at 52.4 itself.
        EXPECT_NEAR(plane[1],
                    meridian_arc_by_quadrature(el.a, el.b, phi) -
                        meridian_arc_by_quadrature(el.a, el.b, phi0),
                    2e-6)
            << lat;

        double geo[2];
        // The easting is a literal 0.0 instead of the rounded plane[0], which lets the next check
        // demand a longitude difference of exactly 0.
        ASSERT_EQ(inverse(el, 0.0, plane[1], phi0, geo), 0);
        EXPECT_EQ(geo[1], 0.0);
        EXPECT_NEAR(geo[0], phi, 1e-12) << lat;
    }
}

TEST_P(ConformalOnEllipsoid, OriginMapsToZero) {
    const Ellipsoid &el = GetParam();
    for (double lat0 : {0.0, 52.4}) {
        const double phi0 = lat0 * kDegree;
        double plane[2];
        ASSERT_EQ(forward(el, phi0, 0.15, phi0, 0.15, plane), 0);
        EXPECT_NEAR(plane[0], 0.0, 1e-9);
        EXPECT_NEAR(plane[1], 0.0, 1e-6);
        double geo[2];
        ASSERT_EQ(inverse(el, 0.0, 0.0, phi0, geo), 0);
        EXPECT_NEAR(geo[0], phi0, 1e-12);
        EXPECT_EQ(geo[1], 0.0);
    }
    // With all inputs zero the latitude must be exactly 0 too, stricter than the 1e-12 allowed in
    // the loop.
    double geo[2];
    ASSERT_EQ(inverse(el, 0.0, 0.0, 0.0, geo), 0);
    EXPECT_EQ(geo[0], 0.0);
    EXPECT_EQ(geo[1], 0.0);
}

TEST_P(ConformalOnEllipsoid, MirroredPoints) {
    const Ellipsoid &el = GetParam();
    const double phi0 = 52.4 * kDegree;
    const double lambda0 = 12.0 * kDegree;
    for (double lat : {47.0, 54.0}) {
        for (double dl : {0.001, 1.5, 3.5}) {
            double east[2];
            double west[2];
            ASSERT_EQ(forward(el, lat * kDegree, lambda0 + dl * kDegree, phi0, lambda0, east), 0);
            ASSERT_EQ(forward(el, lat * kDegree, lambda0 - dl * kDegree, phi0, lambda0, west), 0);
            // Fixes the sign: east is positive. The mirror check alone would also pass with the
            // signs swapped or with both eastings 0.
            EXPECT_GT(east[0], 0.0);
            EXPECT_NEAR(east[0], -west[0], 1e-8);
            EXPECT_NEAR(east[1], west[1], 1e-8);

            double geo_east[2];
            double geo_west[2];
            ASSERT_EQ(inverse(el, east[0], east[1], phi0, geo_east), 0);
            // Only the easting changes sign and the northing is reused, so the two inputs are
            // exact mirror images, free of the rounding in west. That permits the much tighter
            // 1e-15.
            ASSERT_EQ(inverse(el, -east[0], east[1], phi0, geo_west), 0);
            EXPECT_NEAR(geo_east[0], geo_west[0], 1e-15);
            EXPECT_NEAR(geo_east[1], -geo_west[1], 1e-15);
        }
    }
}

// There and back to better than 1e-11 rad up to 3 degrees from the central
// meridian, with the core's tolerances.
TEST_P(ConformalOnEllipsoid, RoundTrip) {
    const Ellipsoid &el = GetParam();
    const double lambda0 = 9.0 * kDegree;
    double worst = 0.0;
    for (double lat0 : {0.0, 52.4}) {
        for (double lat = 0.0; lat <= 80.0; lat += 2.5) {
            // Steps of 0.25 and 2.5 are exact in binary, so the loops hit 0 and both end values:
            // 33 latitudes by 25 longitudes for each origin.
            for (double dl = -3.0; dl <= 3.0; dl += 0.25) {
                const double phi = lat * kDegree;
                const double l = dl * kDegree;
                double plane[2];
                ASSERT_EQ(forward(el, phi, lambda0 + l, lat0 * kDegree, lambda0, plane), 0);
                double geo[2];
                ASSERT_EQ(inverse(el, plane[0], plane[1], lat0 * kDegree, geo), 0);
                // The inverse's longitude is compared with l, not with lambda0 + l, because it is
                // relative to the central meridian.
                worst = std::fmax(worst, std::fmax(std::fabs(geo[0] - phi), std::fabs(geo[1] - l)));
            }
        }
    }
    EXPECT_LT(worst, 1e-11);
}

// The ellipsoid's name becomes the test name suffix, so it must be unique and made of characters
// GoogleTest accepts.
INSTANTIATE_TEST_SUITE_P(Ellipsoids, ConformalOnEllipsoid, ::testing::Values(kBessel, kGrs80),
                         [](const auto &info) { return std::string(info.param.name); });

// The isometric latitude is infinite at the poles: a result code, and out
// is left alone.
TEST(ConformalForward, PolesAreReported) {
    for (double phi : {kHalfPi, -kHalfPi}) {
        // The -7.0 values are markers: exact comparison afterwards shows whether the failing call
        // wrote to the output.
        double plane[2] = {-7.0, -7.0};
        EXPECT_EQ(forward(kBessel, phi, 0.2, 0.9, 0.15, plane), 501);
        EXPECT_EQ(plane[0], -7.0);
        EXPECT_EQ(plane[1], -7.0);
    }
    // A thousandth of a degree short of the pole the isometric latitude is still finite, so the
    // call must succeed with finite coordinates.
    double plane[2];
    EXPECT_EQ(forward(kBessel, 89.999 * kDegree, 0.2, 0.9, 0.15, plane), 0);
    EXPECT_TRUE(std::isfinite(plane[0]) && std::isfinite(plane[1]));
}

}  // namespace
