// Soldner Berlin (data/systems, EPSG:3068) as the target of trans_dll, from
// DHDN geographic coordinates and from DHDN Gauss-Krueger zone 4, against
// GeographicLib's Cassini-Soldner and exact transverse Mercator on the
// Bessel ellipsoid; and back from Soldner. All in the one Bessel datum, so
// the projections and the plane constants alone decide the result.
#include <GeographicLib/CassiniSoldner.hpp>
#include <GeographicLib/Geodesic.hpp>
#include <GeographicLib/TransverseMercatorExact.hpp>
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "lagetrans.h"
#include "support/fixtures.h"

namespace {

const std::string kSystems = std::string(LAGETRANS_DATA_DIR) + "/systems";

constexpr int kDhdnGk4 = 104;
constexpr int kDhdnGeographic = 900;
constexpr int kSoldnerBerlin = 950;

constexpr double kBesselA = 6377397.155;
constexpr double kBesselF = 1 / 299.1528128;
constexpr double kOriginLat = 52.4186482777778;
constexpr double kOriginLon = 13.6272036666667;
constexpr double kFalseEasting = 40000.0;
constexpr double kFalseNorthing = 10000.0;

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

// Success, or only the height model missing: the point is complete.
bool complete(const Result &r) { return r.code == 0 || r.code > 1000; }

class SoldnerTarget : public ::testing::Test {
protected:
    const GeographicLib::Geodesic bessel{kBesselA, kBesselF};
    const GeographicLib::CassiniSoldner soldner{kOriginLat, kOriginLon, bessel};
    const GeographicLib::TransverseMercatorExact gauss_krueger{kBesselA, kBesselF, 1.0};

    template <typename Body>
    void each_point(Body body) {
        // Berlin and its surroundings, 60 km around the origin.
        for (int i = 0; i < 15; ++i) {
            for (int j = 0; j < 15; ++j) {
                body(52.0 + 0.9 * (i + 0.3) / 15, 12.7 + 1.8 * (j + 0.6) / 15, 35.0 + 7 * j);
            }
        }
    }
};

TEST_F(SoldnerTarget, FromDhdnGeographic) {
    double worst = 0;
    each_point([&](double lat, double lon, double h) {
        double e, n;
        soldner.Forward(lat, lon, e, n);
        const Result r = trans(lat, lon, h, kDhdnGeographic, kSoldnerBerlin);
        ASSERT_TRUE(complete(r)) << r.code;
        worst = std::fmax(worst, std::fabs(r.out[0] - (n + kFalseNorthing)));
        worst = std::fmax(worst, std::fabs(r.out[1] - (e + kFalseEasting)));
        EXPECT_EQ(r.out[2], h);
    });
    EXPECT_LT(worst, 0.001);
    std::printf("DHDN -> Soldner Berlin: worst %.2e m\n", worst);
}

TEST_F(SoldnerTarget, FromGaussKruegerZone4AndBack) {
    double worst = 0, worst_back = 0;
    each_point([&](double lat, double lon, double h) {
        double gk_y, gk_x;
        gauss_krueger.Forward(12.0, lat, lon, gk_y, gk_x);
        gk_y += 4500000.0;
        double e, n;
        soldner.Forward(lat, lon, e, n);
        const Result r = trans(gk_x, gk_y, h, kDhdnGk4, kSoldnerBerlin);
        ASSERT_TRUE(complete(r)) << r.code;
        worst = std::fmax(worst, std::fabs(r.out[0] - (n + kFalseNorthing)));
        worst = std::fmax(worst, std::fabs(r.out[1] - (e + kFalseEasting)));

        const Result b = trans(n + kFalseNorthing, e + kFalseEasting, h, kSoldnerBerlin, kDhdnGk4);
        ASSERT_TRUE(complete(b)) << b.code;
        worst_back = std::fmax(worst_back, std::fabs(b.out[0] - gk_x));
        worst_back = std::fmax(worst_back, std::fabs(b.out[1] - gk_y));
    });
    EXPECT_LT(worst, 0.001);
    EXPECT_LT(worst_back, 0.001);
    std::printf("GK 4 -> Soldner Berlin: worst %.2e m, back %.2e m\n", worst, worst_back);
}

}  // namespace
