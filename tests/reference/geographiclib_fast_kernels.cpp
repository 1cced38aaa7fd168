// The kernels of the fast evaluation against GeographicLib's exact
// projections and its geocentric conversion: Krüger's series against
// TransverseMercatorExact up to 10 degrees from the central meridian (the
// zones' 6 and, beyond 7 near the equator, the kernels' hyperbolic
// functions by expm1 and log1p instead of their series), the
// geodesic Soldner against CassiniSoldner up to 2 degrees from its origin,
// both within 10 nm and 1e-13 rad, on the ellipsoids of the example
// systems and two more of the earth's; the geocentric conversion in two
// passes of Bowring's formula within 5 nm and 1e-15 rad, in one pass
// within 2e-15 rad up to 1 km from the ellipsoid. The sines and cosines
// that the inverse kernels and the conversion give besides the angles,
// which the pipeline takes instead of calling the sine and cosine, within
// 2e-15 of the exact angles'.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include <GeographicLib/CassiniSoldner.hpp>
#include <GeographicLib/Geocentric.hpp>
#include <GeographicLib/Geodesic.hpp>
#include <GeographicLib/TransverseMercatorExact.hpp>
#include <gtest/gtest.h>

#include "core/geocentric_fixed_steps.h"
#include "projection/soldner_geodesic.h"
#include "projection/transverse_mercator_series.h"

namespace {

// Each test sweeps a grid of geographic points, takes reference coordinates from a GeographicLib
// object, runs the kernels on the same points in radians and keeps the largest deviations. The
// inverse kernels start from the reference's plane or geocentric coordinates, not from the forward
// kernels' output, so errors of the two directions can't cancel. A projection series is prepared
// once per origin and must be ready before the first point uses it. The maxima are printed before
// they are judged, so the figures appear even when a bound is missed, while a nonzero return code
// ends the test at once.
struct Ellipsoid {
    const char *name;
    double a;
    double b;
    // GeographicLib's constructors take a and the flattening, the kernels a and b. For Bessel this
    // gives 21318.192182 / 6377397.155, about 0.0033428 or 1/299.15.
    double flattening() const { return (a - b) / a; }
};

constexpr Ellipsoid kEllipsoids[] = {
    {"Bessel", 6377397.155, 6356078.962818},
    {"GRS80", 6378137.0, 6356752.314140347},
    {"Krassowsky", 6378245.0, 6356863.018773047},
    {"Hayford", 6378388.0, 6356911.946127947},
};

// Full double precision matters here. A factor cut to 15 digits, 0.0174532925199433, would shift
// an angle of 89.5 degrees by about 3e-16 rad, a good part of the 1e-15 rad allowed below.
const double kDegree = GeographicLib::Math::degree();

// The largest difference of the sines and cosines from those of phi and l.
double sines_error(double sin_phi, double cos_phi, double sin_l, double cos_l, double phi,
                   double l) {
    // The differences are absolute, so a sine of 0, as on the equator or the central meridian,
    // needs no special case.
    return std::max({std::fabs(sin_phi - std::sin(phi)), std::fabs(cos_phi - std::cos(phi)),
                     std::fabs(sin_l - std::sin(l)), std::fabs(cos_l - std::cos(l))});
}

// For the structure that the plane inverse kernels fill. The geocentric conversion fills another
// one, with sin_lambda and cos_lambda, so its test calls the six-argument form directly.
double sines_error(const PointSines &sines, double phi, double l) {
    return sines_error(sines.sin_phi, sines.cos_phi, sines.sin_l, sines.cos_l, phi, l);
}

class FastKernels : public ::testing::TestWithParam<Ellipsoid> {};

TEST_P(FastKernels, KruegerSeriesAgainstExactTransverseMercator) {
    const Ellipsoid &el = GetParam();
    ASSERT_TRUE(series_suit_ellipsoid(el.a, el.b));
    const GeographicLib::TransverseMercatorExact tm(el.a, el.flattening(), 1.0);
    double worst_length = 0.0;
    double worst_angle = 0.0;
    double worst_sine = 0.0;
    for (double lat0 : {0.0, 52.4}) {
        KruegerSeries series;
        prepare_krueger_series(el.a, el.b, lat0 * kDegree, &series);
        double origin_east;
        double origin_north;
        tm.Forward(0.0, lat0, 0.0, origin_east, origin_north);
        for (double lat = -70.0; lat <= 70.0; lat += 0.7) {
            for (double dl = -10.0; dl <= 10.0; dl += 0.25) {
                double east;
                double north;
                tm.Forward(0.0, lat, dl, east, north);
                north -= origin_north;
                double plane[2];
                ASSERT_EQ(krueger_forward(&series, lat * kDegree, dl * kDegree, plane), 0);
                worst_length = std::max({worst_length, std::fabs(plane[0] - east),
                                         std::fabs(plane[1] - north)});
                double geo[2];
                ASSERT_EQ(krueger_inverse(&series, east, north, geo), 0);
                worst_angle = std::max({worst_angle, std::fabs(geo[0] - lat * kDegree),
                                        std::fabs(geo[1] - dl * kDegree)});
                PointSines sines;
                ASSERT_EQ(krueger_inverse_sines(&series, east, north, geo, &sines), 0);
                worst_sine = std::max(worst_sine, sines_error(sines, lat * kDegree, dl * kDegree));
            }
        }
    }
    std::printf("%s Gauss-Krueger: %.3g m, %.3g rad, sines %.3g\n", el.name, worst_length,
                worst_angle, worst_sine);
    EXPECT_LE(worst_length, 1e-8);
    EXPECT_LE(worst_angle, 1e-13);
    EXPECT_LE(worst_sine, 2e-15);
}

TEST_P(FastKernels, GeodesicSoldnerAgainstCassiniSoldner) {
    const Ellipsoid &el = GetParam();
    const GeographicLib::Geodesic geodesic(el.a, el.flattening());
    double worst_length = 0.0;
    double worst_angle = 0.0;
    double worst_sine = 0.0;
    // The origins of Soldner Berlin (Müggelberg) and one on the equator.
    const double origins[][2] = {{52.4186482777778, 13.6272036666667}, {0.0, 9.0}};
    for (const auto &origin : origins) {
        // The reference is centred on the origin itself, so its northing needs no offset, unlike
        // the transverse Mercator's.
        const GeographicLib::CassiniSoldner cassini(origin[0], origin[1], geodesic);
        SoldnerSeries series;
        // Only the origin's latitude enters the series. Its longitude is left out because the
        // kernels work with the difference dl.
        prepare_soldner_series(el.a, el.b, origin[0] * kDegree, &series);
        for (double dphi = -2.0; dphi <= 2.0; dphi += 0.1) {
            for (double dl = -2.0; dl <= 2.0; dl += 0.0625) {
                // The kernel takes the full latitude but only the longitude difference, so dphi is
                // added to the origin here: 50.4 to 54.4 degrees around Berlin, -2 to 2 around the
                // equator.
                const double lat = origin[0] + dphi;
                double east;
                double north;
                cassini.Forward(lat, origin[1] + dl, east, north);
                double plane[2];
                ASSERT_EQ(soldner_geodesic_forward(&series, lat * kDegree, dl * kDegree, plane), 0);
                worst_length = std::max({worst_length, std::fabs(plane[0] - east),
                                         std::fabs(plane[1] - north)});
                double geo[2];
                ASSERT_EQ(soldner_geodesic_inverse(&series, east, north, geo), 0);
                worst_angle = std::max({worst_angle, std::fabs(geo[0] - lat * kDegree),
                                        std::fabs(geo[1] - dl * kDegree)});
                PointSines sines;
                ASSERT_EQ(soldner_geodesic_inverse_sines(&series, east, north, geo, &sines), 0);
                worst_sine = std::max(worst_sine, sines_error(sines, lat * kDegree, dl * kDegree));
            }
        }
    }
    std::printf("%s Soldner: %.3g m, %.3g rad, sines %.3g\n", el.name, worst_length,
                worst_angle, worst_sine);
    EXPECT_LE(worst_length, 1e-8);
    EXPECT_LE(worst_angle, 1e-13);
    EXPECT_LE(worst_sine, 2e-15);
}

TEST_P(FastKernels, FixedStepGeocentricAgainstGeographicLib) {
    const Ellipsoid &el = GetParam();
    const GeographicLib::Geocentric reference(el.a, el.flattening());
    double worst_angle = 0.0;
    double worst_height = 0.0;
    double worst_sine = 0.0;
    double worst_near_angle = 0.0;
    // The sweep stops half a degree short of the poles, where the longitude is undefined. Steps of
    // 0.5 are exact, so the equator is hit exactly.
    for (double lat = -89.5; lat <= 89.5; lat += 0.5) {
        for (double lon : {-60.0, 0.0, 7.3, 13.5, 45.0}) {
            // From below the ground to 400 km up; the single pass is tried only at -150, 0 and
            // 812.5 m.
            for (double h : {-6000.0, -150.0, 0.0, 812.5, 9000.0, 4e5}) {
                double x;
                double y;
                double z;
                reference.Forward(lat, lon, h, x, y, z);
                double plh[3];
                ASSERT_EQ(geocentric_to_geographic_fixed(el.a, el.b, x, y, z, plh), 0);
                worst_angle = std::max({worst_angle, std::fabs(plh[0] - lat * kDegree),
                                        std::fabs(plh[1] - lon * kDegree)});
                worst_height = std::max(worst_height, std::fabs(plh[2] - h));
                GeographicSines sines;
                ASSERT_EQ(geocentric_to_geographic_fixed_sines(el.a, el.b, x, y, z, plh, &sines),
                          0);
                worst_sine = std::max(worst_sine, sines_error(sines.sin_phi, sines.cos_phi,
                                                              sines.sin_lambda, sines.cos_lambda,
                                                              lat * kDegree, lon * kDegree));
                if (std::fabs(h) <= 1000.0) {
                    ASSERT_EQ(
                        geocentric_to_geographic_near_surface(el.a, el.b, x, y, z, plh, &sines),
                        0);
                    // Angles and sines share one maximum here, so both fall under the single bound
                    // of 2e-15.
                    worst_near_angle =
                        std::max({worst_near_angle, std::fabs(plh[0] - lat * kDegree),
                                  std::fabs(plh[1] - lon * kDegree),
                                  sines_error(sines.sin_phi, sines.cos_phi, sines.sin_lambda,
                                              sines.cos_lambda, lat * kDegree, lon * kDegree)});
                }
            }
        }
    }
    std::printf("%s geocentric: %.3g rad, %.3g m, sines %.3g; one pass near the surface %.3g\n",
                el.name, worst_angle, worst_height, worst_sine, worst_near_angle);
    // Near 1.56 rad, the largest latitude, neighbouring doubles are 2.2e-16 apart, so this leaves
    // between four and five such steps.
    EXPECT_LE(worst_angle, 1e-15);
    // Coordinates of 6.4e6 m have a spacing of about 9e-10 m, so 5 nm is only some five steps.
    EXPECT_LE(worst_height, 5e-9);
    EXPECT_LE(worst_sine, 2e-15);
    EXPECT_LE(worst_near_angle, 2e-15);
}

// The name becomes the last part of the test's name, so each must be unique and hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Ellipsoids, FastKernels, ::testing::ValuesIn(kEllipsoids),
                         [](const auto &info) { return std::string(info.param.name); });

}  // namespace
