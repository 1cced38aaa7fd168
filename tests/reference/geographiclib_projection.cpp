// The Gauss-Krueger and Soldner projections against GeographicLib's exact
// transverse Mercator (scale 1 on the central meridian) and its
// Cassini-Soldner projection, which solves the geodesics exactly; on the
// Bessel ellipsoid and on GRS80, with the tolerances that the core passes.
#include <cmath>
#include <iterator>
#include <string>

#include <GeographicLib/CassiniSoldner.hpp>
#include <GeographicLib/Geodesic.hpp>
#include <GeographicLib/TransverseMercatorExact.hpp>
#include <gtest/gtest.h>

#include "projection/projections.h"

namespace {

// Two parameterised tests run each projection forward from geographic points and back from the
// reference's plane coordinates, so each direction is judged by itself. Points and origins are
// kept in degrees for GeographicLib and turned into radians at each call of the core. Deviations
// are gathered as maxima and checked after the sweep, for Soldner separately near and far from the
// central meridian. The unnamed namespace keeps this type apart from the like-named ones in the
// other tests.
struct Ellipsoid {
    const char *name;
    double a;
    double b;
};

constexpr Ellipsoid kBessel{"Bessel", 6377397.155, 6356078.962818};
constexpr Ellipsoid kGrs80{"GRS80", 6378137.0, 6356752.314140347};

const double kDegree = GeographicLib::Math::degree();
constexpr double kLon0 = 9.0;  // central meridian, degrees

class AgainstGeographicLib : public ::testing::TestWithParam<Ellipsoid> {
protected:
    // Reads the current parameter, so it works only inside a running TEST_P. GeographicLib wants a
    // and the flattening, the core a and b.
    double flattening() const { return (GetParam().a - GetParam().b) / GetParam().a; }
};

// Gauss-Krueger: 0.1 mm and 1e-11 rad for latitudes 47 to 56 degrees and up
// to 3.5 degrees from the central meridian.
TEST_P(AgainstGeographicLib, GaussKrueger) {
    const Ellipsoid &el = GetParam();
    const GeographicLib::TransverseMercatorExact tm(el.a, flattening(), 1.0);
    double worst_length = 0.0;
    double worst_angle = 0.0;
    for (double lat0 : {0.0, 52.4}) {
        double origin_east;
        double origin_north;
        tm.Forward(kLon0, lat0, kLon0, origin_east, origin_north);
        for (double lat = 47.0; lat <= 56.0; lat += 0.5) {
            for (double dl = -3.5; dl <= 3.5; dl += 0.125) {
                double east;
                double north;
                tm.Forward(kLon0, lat, kLon0 + dl, east, north);
                // The reference counts northings from the equator, the core from lat0.
                north -= origin_north;

                double plane[2];
                ASSERT_EQ(geographic_to_conformal(el.a, el.b, lat * kDegree, (kLon0 + dl) * kDegree,
                                                  lat0 * kDegree, kLon0 * kDegree, plane, 1e-4,
                                                  1e-12),
                          0);
                worst_length = std::fmax(worst_length, std::fabs(plane[0] - east));
                worst_length = std::fmax(worst_length, std::fabs(plane[1] - north));

                double geo[2];
                ASSERT_EQ(conformal_to_geographic(el.a, el.b, east, north, lat0 * kDegree, geo,
                                                  1e-10, 1e-12),
                          0);
                // The inverse is given no central meridian and returns the offset from it, so
                // geo[1] is compared with dl. Comparing with kLon0 + dl would show a false error
                // of 9 degrees, about 0.157 rad.
                worst_angle = std::fmax(worst_angle, std::fabs(geo[0] - lat * kDegree));
                worst_angle = std::fmax(worst_angle, std::fabs(geo[1] - dl * kDegree));
            }
        }
    }
    EXPECT_LT(worst_length, 1e-4);
    // On the ground 1e-11 rad is about 0.06 mm, of the same size as the bound on the lengths.
    EXPECT_LT(worst_angle, 1e-11);
}

// Soldner, by ordinate: 0.02 mm and 3e-12 rad from 3 km to 2 degrees from
// the central meridian; 0.25 mm and 1e-10 rad closer in, where the guard
// inside the arc sine and arc cosine shows.
TEST_P(AgainstGeographicLib, Soldner) {
    const Ellipsoid &el = GetParam();
    const GeographicLib::Geodesic geodesic(el.a, flattening());
    const double near_ordinates[] = {0.0, 1.0, 50.0, 150.0, 199.0, 201.0, 250.0, 500.0, 1000.0, 2000.0};
    const double far_ordinates[] = {3e3, 5e3, 1e4, 2e4, 5e4, 8e4, 1.1e5, 1.4e5, 1e9};
    for (double lat0 : {0.0, 52.4}) {
        const GeographicLib::CassiniSoldner cassini(lat0, kLon0, geodesic);
        // Each group has its own maxima, because one shared bound would have to be the near one,
        // which is over ten times looser in length.
        for (bool far : {false, true}) {
            double worst_length = 0.0;
            double worst_angle = 0.0;
            for (double lat = 47.0; lat <= 56.0; lat += 0.5) {
                const double *begin = far ? far_ordinates : near_ordinates;
                const double *end = far ? std::end(far_ordinates) : std::end(near_ordinates);
                for (const double *ordinate = begin; ordinate != end; ++ordinate) {
                    // Turns metres along the parallel into degrees of longitude: 3000 m at
                    // latitude 47 is 3000 / 4349375, about 0.00069 rad or 0.0395 degrees. The cap
                    // of 2 degrees makes 1e9 stand for the edge at every latitude; from 51.5
                    // degrees on, 1.4e5 m reaches it too.
                    const double l = std::fmin(*ordinate / (el.a * std::cos(lat * kDegree)) / kDegree, 2.0);
                    // Both sides of the meridian are tried; for ordinate 0 the two passes give the
                    // same point.
                    for (double sign : {1.0, -1.0}) {
                        const double lon = kLon0 + sign * l;
                        double east;
                        double north;
                        // The reference is centred on lat0 and kLon0, so its northing is used as
                        // it comes.
                        cassini.Forward(lat, lon, east, north);

                        double plane[2];
                        ASSERT_EQ(geographic_to_soldner(el.a, el.b, lat * kDegree, lon * kDegree,
                                                        lat0 * kDegree, kLon0 * kDegree, plane,
                                                        1e-10, 1e-4, 1e-12),
                                  0);
                        worst_length = std::fmax(worst_length, std::fabs(plane[0] - east));
                        worst_length = std::fmax(worst_length, std::fabs(plane[1] - north));

                        double geo[2];
                        ASSERT_EQ(soldner_to_geographic(el.a, el.b, east, north, lat0 * kDegree,
                                                        kLon0 * kDegree, geo, 1e-10, 1e-4, 1e-12),
                                  0);
                        worst_angle = std::fmax(worst_angle, std::fabs(geo[0] - lat * kDegree));
                        // This inverse is given kLon0 and returns the full longitude, so it is
                        // compared with lon, not with the offset as in the Gauss-Krueger test.
                        worst_angle = std::fmax(worst_angle, std::fabs(geo[1] - lon * kDegree));
                    }
                }
            }
            EXPECT_LT(worst_length, far ? 2e-5 : 2.5e-4) << "origin " << lat0 << (far ? " far" : " near");
            EXPECT_LT(worst_angle, far ? 3e-12 : 1e-10) << "origin " << lat0 << (far ? " far" : " near");
        }
    }
}

// Each test runs once per ellipsoid; the names end up in the test names and so may hold only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Ellipsoids, AgainstGeographicLib, ::testing::Values(kBessel, kGrs80),
                         [](const auto &info) { return std::string(info.param.name); });

}  // namespace
