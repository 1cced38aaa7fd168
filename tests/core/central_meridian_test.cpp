#include "core/central_meridian.h"

#include <gtest/gtest.h>

#include "core/angle_units.h"

namespace {

struct DecodeCase {
    double slot;
    double lambda0_degrees;
    int base;
    int width;
};

TEST(DecodeCentralMeridian, ZoneCodesAndExplicitMeridians) {
    const DecodeCase cases[] = {
        {600.3, 0.0, 0, 3},     // 3-degree Gauss-Krueger: zone n on 3n
        {417.6, 0.0, -183, 6},  // UTM: zone n on 6n - 183
        {600.6, 0.0, 0, 6},     // 6-degree zones: 0.6 is 0.59999... in binary
        {609.0, 0.0, 9, 0},     // zone code without width
        {360.5, 0.0, -240, 5},  // just above 360: still a zone code
        {9.0, 9.0, 0, 0},
        {360.0, 360.0, 0, 0},   // not a zone code
        {0.0, 0.0, 0, 0},
    };
    for (const DecodeCase &c : cases) {
        CentralMeridian m{-1.0, -1, -1};
        decode_central_meridian(c.slot, &m);
        EXPECT_EQ(m.base, c.base) << c.slot;
        EXPECT_EQ(m.width, c.width) << c.slot;
        EXPECT_EQ(m.lambda0, c.lambda0_degrees * kRadiansPerDegree) << c.slot;
    }
}

TEST(DecodeCentralMeridian, HugeZoneCodeIsDefined) {
    // Far outside the 32-bit range: no undefined conversion, a defined value.
    CentralMeridian m{};
    decode_central_meridian(1.0e300, &m);
    EXPECT_EQ(m.base, INT32_MIN);
    EXPECT_EQ(m.lambda0, 0.0);
}

}  // namespace
