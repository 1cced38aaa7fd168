// Soldner forward and inverse: the sphere's closed form, the central
// meridian, the origin, symmetry, the short series near the central
// meridian and round trips.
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

// Forward with the core's tolerances; out = ordinate y, abscissa x.
std::int32_t forward(const Ellipsoid &el, double phi, double lambda, double phi0, double lambda0,
                     double *out) {
    return geographic_to_soldner(el.a, el.b, phi, lambda, phi0, lambda0, out, kTolAngle,
                                 kTolLength, kTolSeries);
}

// Inverse with the core's tolerances; out = latitude, longitude.
std::int32_t inverse(const Ellipsoid &el, double y, double x, double phi0, double lambda0,
                     double *out) {
    return soldner_to_geographic(el.a, el.b, y, x, phi0, lambda0, out, kTolAngle, kTolLength,
                                 kTolSeries);
}

// On the sphere: x = a·(arctan(tan φ / cos l) − φ0), y = a·arcsin(cos φ·sin l).
// The guard of 1e-15 inside the arc cosine costs up to about 0.3 mm at a few
// kilometres, and less further out.
TEST(SoldnerOnSphere, MatchesClosedForm) {
    const double a = kSphere.a;
    const double phi0 = 0.9;
    const double lambda0 = 0.25;
    for (double lat : {-50.0, 10.0, 52.0, 70.0}) {
        for (double dl : {-6.0, -0.5, 0.1, 2.0, 10.0}) {
            const double phi = lat * kDegree;
            const double l = dl * kDegree;
            double plane[2];
            ASSERT_EQ(forward(kSphere, phi, lambda0 + l, phi0, lambda0, plane), 0);
            const double x = a * (std::atan2(std::tan(phi), std::cos(l)) - phi0);
            const double y = a * std::asin(std::cos(phi) * std::sin(l));
            EXPECT_NEAR(plane[0], y, 2e-5) << lat << " " << dl;
            EXPECT_NEAR(plane[1], x, 1e-6) << lat << " " << dl;

            double geo[2];
            ASSERT_EQ(inverse(kSphere, y, x, phi0, lambda0, geo), 0);
            const double d = x / a + phi0;
            EXPECT_NEAR(geo[0], std::asin(std::sin(d) * std::cos(y / a)), 1e-12);
            EXPECT_NEAR(geo[1], lambda0 + std::atan2(std::tan(y / a), std::cos(d)), 1e-11);
        }
    }
}

class SoldnerOnEllipsoid : public ::testing::TestWithParam<Ellipsoid> {};

TEST_P(SoldnerOnEllipsoid, CentralMeridianAndOrigin) {
    const Ellipsoid &el = GetParam();
    const double phi0 = 52.4 * kDegree;
    const double lambda0 = 13.6 * kDegree;
    for (double lat : {10.0, 47.0, 52.4, 56.0, 80.0}) {
        const double phi = lat * kDegree;
        double plane[2];
        ASSERT_EQ(forward(el, phi, lambda0, phi0, lambda0, plane), 0);
        EXPECT_EQ(plane[0], 0.0);
        EXPECT_NEAR(plane[1],
                    meridian_arc_by_quadrature(el.a, el.b, phi) -
                        meridian_arc_by_quadrature(el.a, el.b, phi0),
                    2e-6)
            << lat;

        double geo[2];
        ASSERT_EQ(inverse(el, 0.0, plane[1], phi0, lambda0, geo), 0);
        EXPECT_NEAR(geo[0], phi, 1e-11) << lat;
        EXPECT_EQ(geo[1], lambda0);
    }
    double plane[2];
    ASSERT_EQ(forward(el, phi0, lambda0, phi0, lambda0, plane), 0);
    EXPECT_EQ(plane[0], 0.0);
    EXPECT_NEAR(plane[1], 0.0, 1e-8);
    double geo[2];
    ASSERT_EQ(inverse(el, 0.0, 0.0, phi0, lambda0, geo), 0);
    EXPECT_NEAR(geo[0], phi0, 1e-12);
    EXPECT_EQ(geo[1], lambda0);
}

TEST_P(SoldnerOnEllipsoid, MirroredPoints) {
    const Ellipsoid &el = GetParam();
    const double phi0 = 52.4 * kDegree;
    const double lambda0 = 10.0 * kDegree;
    for (double lat : {47.0, 55.0}) {
        for (double dl : {2e-5, 0.01, 1.0, 2.5}) {
            double east[2];
            double west[2];
            ASSERT_EQ(forward(el, lat * kDegree, lambda0 + dl * kDegree, phi0, lambda0, east), 0);
            ASSERT_EQ(forward(el, lat * kDegree, lambda0 - dl * kDegree, phi0, lambda0, west), 0);
            EXPECT_GT(east[0], 0.0);
            EXPECT_NEAR(east[0], -west[0], 1e-7) << lat << " " << dl;
            EXPECT_NEAR(east[1], west[1], 1e-7) << lat << " " << dl;

            double geo_east[2];
            double geo_west[2];
            ASSERT_EQ(inverse(el, east[0], east[1], phi0, lambda0, geo_east), 0);
            ASSERT_EQ(inverse(el, -east[0], east[1], phi0, lambda0, geo_west), 0);
            // The number of terms of the arc-parameter iteration follows its
            // passes, which may differ by one between the two sides.
            EXPECT_NEAR(geo_east[0], geo_west[0], 1e-13);
            EXPECT_NEAR(geo_east[1] - lambda0, lambda0 - geo_west[1], 1e-11);
        }
    }
}

// Below 5e-5 rad of longitude difference the ordinate comes from the short
// series, below 200 m of ordinate the longitude does; at each border the
// two ways agree.
TEST_P(SoldnerOnEllipsoid, ShortSeriesMeetTheRigorousOnes) {
    const Ellipsoid &el = GetParam();
    const double phi0 = 52.4 * kDegree;
    const double lambda0 = 0.0;  // so that λ − λ0 is exactly the border
    for (double lat : {47.0, 52.4, 56.0}) {
        const double phi = lat * kDegree;
        for (double sign : {1.0, -1.0}) {
            const double border = sign * 5e-5;
            double rigorous[2];
            double short_series[2];
            ASSERT_EQ(forward(el, phi, lambda0 + border, phi0, lambda0, rigorous), 0);
            ASSERT_EQ(forward(el, phi, lambda0 + std::nextafter(border, 0.0), phi0, lambda0,
                              short_series),
                      0);
            EXPECT_NEAR(rigorous[0], short_series[0], 1e-3) << lat;
            EXPECT_NE(rigorous[0], short_series[0]);
            EXPECT_EQ(rigorous[1], short_series[1]);

            const double y_border = sign * 200.0;
            double geo_rigorous[2];
            double geo_short[2];
            ASSERT_EQ(inverse(el, y_border, 1000.0, phi0, lambda0, geo_rigorous), 0);
            ASSERT_EQ(inverse(el, std::nextafter(y_border, 0.0), 1000.0, phi0, lambda0, geo_short),
                      0);
            EXPECT_NEAR(geo_rigorous[1], geo_short[1], 1e-10) << lat;
            EXPECT_NE(geo_rigorous[1], geo_short[1]);
            EXPECT_EQ(geo_rigorous[0], geo_short[0]);
        }
    }
}

// There and back to better than 1e-11 rad out to 2 degrees, with the core's
// tolerances: inside both short-series bands, and from 3 km of ordinate
// outwards. In between the forward ordinate is rigorous while the inverse
// longitude comes from its short series, and the guard inside the arc
// cosine (a²·1e-15/y, some 0.2 mm at 200 m) shows. The longitude's share
// grows with 1/cos φ: at 75 degrees and 3 km it reaches 1.07e-11 rad.
TEST_P(SoldnerOnEllipsoid, RoundTrip) {
    const Ellipsoid &el = GetParam();
    const double lambda0 = 10.0 * kDegree;
    const double ordinates[] = {0.0, 1.0, 50.0, 3e3, 1e4, 3e4, 6e4, 1e5, 1.4e5, 1e9};
    double worst = 0.0;
    for (double lat0 : {0.0, 52.4}) {
        for (double lat = 20.0; lat <= 70.0; lat += 2.5) {
            const double phi = lat * kDegree;
            for (double ordinate : ordinates) {
                const double l = std::fmin(ordinate / (el.a * std::cos(phi)), 2.0 * kDegree);
                for (double sign : {1.0, -1.0}) {
                    const double lambda = lambda0 + sign * l;
                    double plane[2];
                    ASSERT_EQ(forward(el, phi, lambda, lat0 * kDegree, lambda0, plane), 0);
                    double geo[2];
                    ASSERT_EQ(inverse(el, plane[0], plane[1], lat0 * kDegree, lambda0, geo), 0);
                    worst = std::fmax(worst,
                                      std::fmax(std::fabs(geo[0] - phi), std::fabs(geo[1] - lambda)));
                }
            }
        }
    }
    EXPECT_LT(worst, 1e-11);
}

INSTANTIATE_TEST_SUITE_P(Ellipsoids, SoldnerOnEllipsoid, ::testing::Values(kBessel, kGrs80),
                         [](const auto &info) { return std::string(info.param.name); });

}  // namespace
