// trans_dll on the reference systems of data/systems against PROJ, on
// explicit pipelines with the same datum shift (DHDN -> ETRS89, EPSG:1776,
// in the coordinate-frame sense), a few hundred points over Germany per
// pair of systems. Plane coordinates agree to 1 mm, geographic to 1e-8
// degrees, geocentric to 1 mm. Soldner targets are checked against
// GeographicLib's Cassini-Soldner, since PROJ's cass is a truncated series.
#include <GeographicLib/CassiniSoldner.hpp>
#include <GeographicLib/Geodesic.hpp>
#include <gtest/gtest.h>
#include <proj.h>

#include <cmath>
#include <string>
#include <vector>

#include "lagetrans.h"
#include "proj_pipeline.h"
#include "support/fixtures.h"

namespace {

const std::string kSystems = std::string(LAGETRANS_DATA_DIR) + "/systems";

// Lagestatus numbers of data/systems/DEFAULT.
constexpr int kDhdnGk = 100;  // zone code 600.3
constexpr int kDhdnGk3 = 103;
constexpr int kDhdnGk4 = 104;
constexpr int kEtrs89Utm = 489;  // zone code 417.6
constexpr int kEtrs89Utm32 = 432;
constexpr int kEtrs89Utm33 = 433;
constexpr int kEtrs89Utm32WithoutZone = 532;  // EPSG:25832, no zone number in the easting
constexpr int kEtrs89Utm33WithoutZone = 533;
constexpr int kEtrs89Geographic = 910;
constexpr int kEtrs89Geocentric = 911;
constexpr int kSoldnerBerlin = 950;

// The datum shift as PROJ steps; the rotations are those of EPSG:1776 with
// the signs of the coordinate-frame convention, in arc seconds.
const std::string kHelmert =
    " +step +proj=helmert +x=598.1 +y=73.7 +z=418.2 +rx=-0.202 +ry=-0.045 +rz=2.455"
    " +s=6.7 +convention=coordinate_frame +exact";
const std::string kToDegrees = " +step +proj=unitconvert +xy_in=rad +xy_out=deg";
const std::string kFromDegrees = " +step +proj=unitconvert +xy_in=deg +xy_out=rad";

std::string gauss_krueger(int zone) {
    return " +proj=tmerc +algo=poder_engsager +lat_0=0 +lon_0=" + std::to_string(3 * zone) +
           " +k=1 +x_0=" + std::to_string(zone * 1000000 + 500000) + " +y_0=0 +ellps=bessel";
}

std::string utm(int zone) {
    return " +proj=utm +algo=poder_engsager +zone=" + std::to_string(zone) + " +ellps=GRS80";
}

struct Result {
    int32_t code;
    double out[4];
};

Result trans(double x, double y, double z, int32_t source, int32_t target) {
    Result r{};
    lagetrans_char names[6][LAGETRANS_SYSTEM_NAME_SIZE];
    int32_t codes[2];
    r.code = trans_dll(x, y, z, source, target, fixtures::wide(kSystems).data(), "E", r.out,
                       names[0], codes, names[1], names[2], names[3], names[4], names[5]);
    return r;
}

// The point is complete: success, or a code of the height model only
// (data/systems may hold no height model, or one that ends short of a
// point).
bool complete(const Result &r) { return r.code == 0 || r.code > 1000; }

struct Geographic {
    double lat, lon, h;
};

// Points over a box, h from -50 to 3000 m.
std::vector<Geographic> points(double lat0, double lat1, double lon0, double lon1, int rows,
                               int columns) {
    std::vector<Geographic> p;
    for (int i = 0; i < rows; ++i) {
        for (int j = 0; j < columns; ++j) {
            const double lat = lat0 + (lat1 - lat0) * (i + 0.37) / rows;
            const double lon = lon0 + (lon1 - lon0) * (j + 0.61) / columns;
            p.push_back({lat, lon, -50.0 + 3050.0 * ((i * columns + j) % 7) / 6.0});
        }
    }
    return p;
}

// The worst differences of a comparison.
struct Worst {
    double first = 0, second = 0, third = 0;
    void add(double d1, double d2, double d3) {
        first = std::fmax(first, std::fabs(d1));
        second = std::fmax(second, std::fabs(d2));
        third = std::fmax(third, std::fabs(d3));
    }
};

TEST(ProjTransformation, DatumShiftIsEpsg1776) {
    // PROJ's own operation EPSG:1776 (position vector, as published) against
    // the coordinate-frame pipeline of these tests and of data/systems. The
    // EPSG operation rotates with the small-angle matrix, which differs from
    // the full rotation by less than 0.5 mm; a wrong sign of a rotation would
    // move the point by up to 76 m.
    PJ_CONTEXT *context = proj_context_create();
    PJ *epsg = proj_create_from_database(context, "EPSG", "1776",
                                        PJ_CATEGORY_COORDINATE_OPERATION, 0, nullptr);
    if (epsg == nullptr) {
        proj_context_destroy(context);
        GTEST_SKIP() << "proj.db is not installed: EPSG:1776 cannot be looked up";
    }
    const Proj explicit_shift(
        "+proj=pipeline +step +proj=cart +ellps=bessel" + kHelmert +
        " +step +inv +proj=cart +ellps=GRS80");
    for (const Geographic &g : points(47.3, 55.0, 5.9, 15.0, 6, 6)) {
        const PJ_COORD e = proj_trans(epsg, PJ_FWD, proj_coord(g.lat, g.lon, 0, 0));
        const PJ_COORD m = explicit_shift(g.lon * M_PI / 180, g.lat * M_PI / 180, 0.0);
        EXPECT_NEAR(e.v[0], m.v[1] * 180 / M_PI, 1e-8);
        EXPECT_NEAR(e.v[1], m.v[0] * 180 / M_PI, 1e-8);
    }
    proj_destroy(epsg);
    proj_context_destroy(context);
}

// Gauss-Krueger zone gk_zone to UTM zone utm_zone, and back; the UTM
// system with the zone number in front of its easting (zE-N) or without.
void gauss_krueger_and_utm(int gk_zone, int gk_lagestatus, int utm_zone, int utm_lagestatus,
                           double lon0, double lon1, bool zone_prefix = true) {
    const double prefix = zone_prefix ? utm_zone * 1000000.0 : 0.0;
    const Proj dhdn_to_gk("+proj=pipeline" + kFromDegrees + " +step" + gauss_krueger(gk_zone));
    const Proj gk_to_utm("+proj=pipeline +step +inv" + gauss_krueger(gk_zone) +
                         " +step +proj=cart +ellps=bessel" + kHelmert +
                         " +step +inv +proj=cart +ellps=GRS80 +step" + utm(utm_zone));
    Worst there, back;
    int count = 0;
    for (const Geographic &g : points(47.3, 55.0, lon0, lon1, 16, 16)) {
        const PJ_COORD gk = dhdn_to_gk(g.lon, g.lat, g.h);
        const PJ_COORD expected = gk_to_utm(gk.v[0], gk.v[1], g.h);
        // Points: X (northing) before Y (easting).
        const Result r = trans(gk.v[1], gk.v[0], g.h, gk_lagestatus, utm_lagestatus);
        ASSERT_TRUE(complete(r)) << r.code;
        there.add(r.out[0] - expected.v[1], r.out[1] - prefix - expected.v[0],
                  r.out[2] - expected.v[2]);

        const Result b = trans(r.out[0], r.out[1], r.out[2], utm_lagestatus, gk_lagestatus);
        ASSERT_TRUE(complete(b)) << b.code;
        const PJ_COORD expected_back =
            gk_to_utm.inverse(r.out[1] - prefix, r.out[0], r.out[2]);
        back.add(b.out[0] - expected_back.v[1], b.out[1] - expected_back.v[0],
                 b.out[2] - expected_back.v[2]);
        ++count;
    }
    EXPECT_GE(count, 256);
    EXPECT_LT(there.first, 0.001);
    EXPECT_LT(there.second, 0.001);
    EXPECT_LT(there.third, 0.001);
    EXPECT_LT(back.first, 0.001);
    EXPECT_LT(back.second, 0.001);
    EXPECT_LT(back.third, 0.001);
    std::printf("GK %d <-> UTM %d%s: worst there %.2e %.2e %.2e m, back %.2e %.2e %.2e m\n",
                gk_zone, utm_zone, zone_prefix ? " (zE-N)" : "", there.first, there.second, there.third, back.first,
                back.second, back.third);
}

TEST(ProjTransformation, GaussKruegerZone3ToUtm32AndBack) {
    gauss_krueger_and_utm(3, kDhdnGk3, 32, kEtrs89Utm32, 7.5, 10.5);
}

TEST(ProjTransformation, GaussKruegerZone4ToUtm33AndBack) {
    gauss_krueger_and_utm(4, kDhdnGk4, 33, kEtrs89Utm33, 10.5, 13.5);
}

// EPSG:25832 and 25833: the easting without the zone number.
TEST(ProjTransformation, GaussKruegerToUtmWithoutZoneNumberAndBack) {
    gauss_krueger_and_utm(3, kDhdnGk3, 32, kEtrs89Utm32WithoutZone, 7.5, 10.5, false);
    gauss_krueger_and_utm(4, kDhdnGk4, 33, kEtrs89Utm33WithoutZone, 10.5, 13.5, false);
}

// The zone-coded systems choose the zone per point: the nearest central
// meridian, on both sides.
TEST(ProjTransformation, ZoneCodedSystemsChooseTheNearestZone) {
    Worst worst;
    int count = 0;
    for (const Geographic &g : points(47.3, 55.0, 5.9, 15.0, 16, 20)) {
        const int gk_zone = static_cast<int>(g.lon / 3 + 0.5);
        const Proj dhdn_to_gk("+proj=pipeline" + kFromDegrees + " +step" + gauss_krueger(gk_zone));
        const PJ_COORD gk = dhdn_to_gk(g.lon, g.lat, g.h);
        const Result r = trans(gk.v[1], gk.v[0], g.h, kDhdnGk, kEtrs89Utm);
        ASSERT_TRUE(complete(r)) << r.code;
        // The zone chosen is that of the point's ETRS89 longitude.
        const Proj gk_to_etrs89("+proj=pipeline +step +inv" + gauss_krueger(gk_zone) +
                                " +step +proj=cart +ellps=bessel" + kHelmert +
                                " +step +inv +proj=cart +ellps=GRS80" + kToDegrees);
        const PJ_COORD e = gk_to_etrs89(gk.v[0], gk.v[1], g.h);
        const int utm_zone = static_cast<int>((e.v[0] + 183) / 6 + 0.5);
        const Proj to_utm("+proj=pipeline" + kFromDegrees + " +step" + utm(utm_zone));
        const PJ_COORD expected = to_utm(e.v[0], e.v[1], e.v[2]);
        EXPECT_EQ(static_cast<int>(r.out[1] / 1000000), utm_zone);
        worst.add(r.out[0] - expected.v[1], r.out[1] - utm_zone * 1000000.0 - expected.v[0],
                  r.out[2] - expected.v[2]);
        ++count;
    }
    EXPECT_EQ(count, 320);
    EXPECT_LT(worst.first, 0.001);
    EXPECT_LT(worst.second, 0.001);
    EXPECT_LT(worst.third, 0.001);
}

TEST(ProjTransformation, GaussKruegerToEtrs89GeographicAndGeocentric) {
    Worst geographic, geocentric;
    int count = 0;
    for (const Geographic &g : points(47.3, 55.0, 5.9, 15.0, 16, 16)) {
        const int zone = static_cast<int>(g.lon / 3 + 0.5);
        const Proj dhdn_to_gk("+proj=pipeline" + kFromDegrees + " +step" + gauss_krueger(zone));
        const Proj gk_to_xyz("+proj=pipeline +step +inv" + gauss_krueger(zone) +
                             " +step +proj=cart +ellps=bessel" + kHelmert);
        const Proj xyz_to_geographic("+proj=pipeline +step +inv +proj=cart +ellps=GRS80" +
                                     kToDegrees);
        const PJ_COORD gk = dhdn_to_gk(g.lon, g.lat, g.h);
        const PJ_COORD xyz = gk_to_xyz(gk.v[0], gk.v[1], g.h);
        const PJ_COORD lonlat = xyz_to_geographic(xyz.v[0], xyz.v[1], xyz.v[2]);

        const Result r = trans(gk.v[1], gk.v[0], g.h, kDhdnGk, kEtrs89Geographic);
        ASSERT_TRUE(complete(r)) << r.code;
        geographic.add(r.out[0] - lonlat.v[1], r.out[1] - lonlat.v[0], r.out[2] - lonlat.v[2]);

        const Result c = trans(gk.v[1], gk.v[0], g.h, kDhdnGk, kEtrs89Geocentric);
        ASSERT_EQ(c.code, 0);  // no height model needed
        geocentric.add(c.out[0] - xyz.v[0], c.out[1] - xyz.v[1], c.out[2] - xyz.v[2]);
        EXPECT_EQ(c.out[3], g.h);
        ++count;
    }
    EXPECT_EQ(count, 256);
    EXPECT_LT(geographic.first, 1e-8);
    EXPECT_LT(geographic.second, 1e-8);
    EXPECT_LT(geographic.third, 0.001);
    EXPECT_LT(geocentric.first, 0.001);
    EXPECT_LT(geocentric.second, 0.001);
    EXPECT_LT(geocentric.third, 0.001);
    std::printf("GK -> ETRS89: worst %.2e %.2e deg %.2e m; geocentric %.2e %.2e %.2e m\n",
                geographic.first, geographic.second, geographic.third, geocentric.first,
                geocentric.second, geocentric.third);
}

TEST(ProjTransformation, Etrs89GeocentricToGaussKrueger) {
    const Proj etrs89_to_xyz("+proj=pipeline" + kFromDegrees + " +step +proj=cart +ellps=GRS80");
    Worst worst;
    int count = 0;
    for (const Geographic &g : points(47.3, 55.0, 5.9, 15.0, 16, 16)) {
        const PJ_COORD xyz = etrs89_to_xyz(g.lon, g.lat, g.h);
        const Proj xyz_to_dhdn("+proj=pipeline +step +inv" + kHelmert.substr(6) +
                               " +step +inv +proj=cart +ellps=bessel" + kToDegrees);
        const PJ_COORD dhdn = xyz_to_dhdn(xyz.v[0], xyz.v[1], xyz.v[2]);
        const int zone = static_cast<int>(dhdn.v[0] / 3 + 0.5);
        const Proj to_gk("+proj=pipeline" + kFromDegrees + " +step" + gauss_krueger(zone));
        const PJ_COORD expected = to_gk(dhdn.v[0], dhdn.v[1], dhdn.v[2]);

        const Result r = trans(xyz.v[0], xyz.v[1], xyz.v[2], kEtrs89Geocentric, kDhdnGk);
        ASSERT_TRUE(complete(r)) << r.code;
        worst.add(r.out[0] - expected.v[1], r.out[1] - expected.v[0], r.out[2] - expected.v[2]);
        ++count;
    }
    EXPECT_EQ(count, 256);
    EXPECT_LT(worst.first, 0.001);
    EXPECT_LT(worst.second, 0.001);
    EXPECT_LT(worst.third, 0.001);
    std::printf("ETRS89 XYZ -> GK: worst %.2e %.2e %.2e m\n", worst.first, worst.second,
                worst.third);
}

TEST(ProjTransformation, Etrs89ToSoldnerBerlinAgainstGeographicLib) {
    // DHDN geographic from PROJ, Cassini-Soldner from GeographicLib.
    const Proj etrs89_to_dhdn("+proj=pipeline" + kFromDegrees +
                              " +step +proj=cart +ellps=GRS80 +step +inv" + kHelmert.substr(6) +
                              " +step +inv +proj=cart +ellps=bessel" + kToDegrees);
    const double a = 6377397.155;
    const GeographicLib::Geodesic bessel(a, 1 / 299.1528128);
    const GeographicLib::CassiniSoldner soldner(52.4186482777778, 13.6272036666667, bessel);
    Worst worst;
    int count = 0;
    for (const Geographic &g : points(52.2, 52.8, 12.9, 14.0, 15, 15)) {
        const PJ_COORD dhdn = etrs89_to_dhdn(g.lon, g.lat, g.h);
        double easting, northing;
        soldner.Forward(dhdn.v[1], dhdn.v[0], easting, northing);
        const Result r = trans(g.lat, g.lon, g.h, kEtrs89Geographic, kSoldnerBerlin);
        ASSERT_TRUE(complete(r)) << r.code;
        worst.add(r.out[0] - (northing + 10000.0), r.out[1] - (easting + 40000.0),
                  r.out[2] - dhdn.v[2]);
        ++count;
    }
    EXPECT_EQ(count, 225);
    EXPECT_LT(worst.first, 0.001);
    EXPECT_LT(worst.second, 0.001);
    EXPECT_LT(worst.third, 0.001);
    std::printf("ETRS89 -> Soldner Berlin: worst %.2e %.2e %.2e m\n", worst.first, worst.second,
                worst.third);
}

}  // namespace
