/*
 * Checks both directions of the zone handling around a conformal projection. On the source side,
 * an easting yields a zone digit and unscaled coordinates, and the digit with the decoded meridian
 * then turns a longitude difference into a longitude. On the target side, a longitude picks the
 * zone and its meridian, and the plane coordinates are then scaled and prefixed with the zone.
 */
#include "core/gauss_krueger_zone.h"

#include <gtest/gtest.h>

#include "core/angle_units.h"
#include "core/test_records.h"

namespace {

using records::Record;

// Uses the real decoder, so the zone tests also depend on its base and width: 417.6 gives base
// -183 and width 6.
CentralMeridian decoded(double slot) {
    CentralMeridian m{};
    decode_central_meridian(slot, &m);
    return m;
}

TEST(GaussKruegerSource, ZoneDigitComesFromTheEastingWithItsConstant) {
    Record r = records::neutral(records::kBesselA, records::kBesselB);
    r[LAGETRANS_ADD_CONST_Y] = 500000.0;
    r[LAGETRANS_MERIDIAN_SCALE] = 0.9996;
    struct Case {
        double reduced_y;  // easting after the additive constant is removed
        int zone;
        double y_conformal;
    };
    const Case cases[] = {
        {3000000.0, 3, 0.0},                       // 3 500 000 published
        {2999999.0, 3, -1.0 / 0.9996},             // 3 499 999: still zone 3
        {31800000.0, 32, -200000.0 / 0.9996},      // 32 300 000 published
        {3400000.0, 3, 400000.0 / 0.9996},         // 3 900 000 published
    };
    for (const Case &c : cases) {
        int32_t zone = -1;
        double xc = 0, yc = 0;
        // The constant is added back only to find the digit: 2999999 + 500000 = 3499999 gives zone
        // 3, where the reduced value alone would give 2. The conformal easting is then (2999999 -
        // 3000000) / 0.9996, and the northing is divided by the same scale.
        gauss_krueger_source_zone(r.data(), 5800000.0, c.reduced_y, &zone, &xc, &yc);
        EXPECT_EQ(zone, c.zone) << c.reduced_y;
        EXPECT_DOUBLE_EQ(yc, c.y_conformal) << c.reduced_y;
        EXPECT_DOUBLE_EQ(xc, 5800000.0 / 0.9996);
    }
}

TEST(GaussKruegerSource, LongitudeFromZoneCodeOrExplicitMeridian) {
    const double dl = 0.01;
    double lambda = 0;
    // Zone code: zone 3 of 600.3 lies on 9 degrees.
    CentralMeridian m = decoded(600.3);
    gauss_krueger_source_longitude(&m, 3, dl, &lambda);
    EXPECT_DOUBLE_EQ(lambda, 9 * kRadiansPerDegree + dl);
    // UTM zone 33 of 417.6 lies on 15 degrees.
    m = decoded(417.6);
    // The meridian is base plus width times zone: -183 + 6 * 33 = 15 degrees.
    gauss_krueger_source_longitude(&m, 33, dl, &lambda);
    EXPECT_DOUBLE_EQ(lambda, 15 * kRadiansPerDegree + dl);
    // An explicit meridian is not moved by the zone digit.
    m = decoded(12.0);
    gauss_krueger_source_longitude(&m, 4, dl, &lambda);
    EXPECT_DOUBLE_EQ(lambda, 12 * kRadiansPerDegree + dl);
}

TEST(GaussKruegerTarget, NearestZoneOfAZoneCode) {
    struct Case {
        double slot;
        double longitude_degrees;
        int zone;
        double meridian_degrees;
    };
    const Case cases[] = {
        {600.3, 10.4, 3, 9.0},  {600.3, 10.6, 4, 12.0}, {600.3, 7.49, 2, 6.0},
        {600.3, 13.6, 5, 15.0}, {417.6, 11.9, 32, 9.0}, {417.6, 12.1, 33, 15.0},
        {417.6, -1.0, 30, -3.0},
    };
    for (const Case &c : cases) {
        const CentralMeridian m = decoded(c.slot);
        int32_t zone = -1;
        double meridian = 0;
        // The zone is the nearest whole number to (longitude - base) / width: (11.9 + 183) / 6 =
        // 32.48 gives 32, and 12.1 gives 32.52 and so 33. The 77 is a zone number that must be
        // ignored when the slot holds a zone code with a width.
        gauss_krueger_target_zone(&m, 77, c.longitude_degrees * kRadiansPerDegree, &zone,
                                  &meridian);
        EXPECT_EQ(zone, c.zone) << c.slot << " " << c.longitude_degrees;
        EXPECT_DOUBLE_EQ(meridian, c.meridian_degrees * kRadiansPerDegree);
    }
}

TEST(GaussKruegerTarget, ExplicitMeridianTakesTheZoneNumber) {
    const CentralMeridian m = decoded(9.0);
    int32_t zone = -1;
    double meridian = 0;
    // The longitude of 13 degrees has no influence here: the zone number passed in and the
    // meridian from the slot come back unchanged.
    gauss_krueger_target_zone(&m, 3, 13.0 * kRadiansPerDegree, &zone, &meridian);
    EXPECT_EQ(zone, 3);
    EXPECT_EQ(meridian, 9.0 * kRadiansPerDegree);
}

TEST(GaussKruegerTarget, MeridianZeroWithoutWidthFallsBackToTheZoneNumber) {
    // A slot of exactly 0, and a zone code whose tenth digit is 0: no zone
    // can be chosen, so the explicit meridian 0 and the zone number apply.
    for (double slot : {0.0, 609.0}) {
        const CentralMeridian m = decoded(slot);
        int32_t zone = -1;
        // Starts at 1 so that the expected 0 must really have been written.
        double meridian = 1;
        gauss_krueger_target_zone(&m, 31, 1.5 * kRadiansPerDegree, &zone, &meridian);
        EXPECT_EQ(zone, 31) << slot;
        EXPECT_EQ(meridian, 0.0) << slot;
    }
}

TEST(GaussKruegerTarget, ScaleAndZonePrefix) {
    Record r = records::neutral(records::kGrs80A, records::kGrs80B);
    r[LAGETRANS_MERIDIAN_SCALE] = 0.9996;
    double x = 0, y = 0;
    // The conformal easting is passed before the northing, but x, the northing, is the first
    // output. Scaling comes before the prefix, so y is -999.6 + 32000000 = 31999000.4.
    gauss_krueger_target_plane(r.data(), 32, -1000.0, 5800000.0, &x, &y);
    EXPECT_DOUBLE_EQ(x, 5800000.0 * 0.9996);
    EXPECT_DOUBLE_EQ(y, -1000.0 * 0.9996 + 32000000.0);
    // Zone number 0: no prefix.
    gauss_krueger_target_plane(r.data(), 0, -1000.0, 5800000.0, &x, &y);
    EXPECT_DOUBLE_EQ(y, -1000.0 * 0.9996);
}

}  // namespace
