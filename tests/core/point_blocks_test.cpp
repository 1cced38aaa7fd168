// The fast kernels' blocks: every point's bits are those it has alone,
// whatever the points beside it in the block, among them points far
// outside any zone (whose sines take another argument reduction), points
// that are not numbers and points on the polar axis.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include "core/geocentric_fixed_steps.h"
#include "projection/point_block.h"
#include "projection/soldner_geodesic.h"
#include "projection/transverse_mercator_series.h"

namespace {

constexpr double kBesselA = 6377397.155;
constexpr double kBesselB = 6356078.962818;
const double kNan = std::numeric_limits<double>::quiet_NaN();

bool same_bits(const void *a, const void *b, std::size_t size) {
    return std::memcmp(a, b, size) == 0;
}

// A failed point's results are not numbers, of whatever sign and payload
// the operations leave; a transformed point's are the same bits.
bool same_result(std::int32_t code, double a, double b) {
    if (code != 0) return std::isnan(a) && std::isnan(b);
    return same_bits(&a, &b, sizeof a);
}

// Blocks of ordinary points, from ordinary on in steps (irregular, so that
// their last bits vary), with one stranger among them at each position.
std::vector<std::vector<double>> blocks_with(double stranger, double ordinary, double step) {
    std::vector<std::vector<double>> blocks;
    for (int round = 0; round < 60; ++round) {
        for (int position = 0; position < kPointBlock; ++position) {
            std::vector<double> block(kPointBlock);
            for (int i = 0; i < kPointBlock; ++i) {
                block[i] = ordinary + step * (i + kPointBlock * round) * (1.0 + 0.37 * i / 7.0);
            }
            block[position] = stranger;
            blocks.push_back(block);
        }
    }
    return blocks;
}

// An inverse kernel's block against each of its points alone:
// inverse(count, y, x, phi, l, sines, codes) as the kernels' block calls.
template <typename Inverse>
void expect_inverse_points_as_alone(Inverse inverse, const double *y, const double *x) {
    double phi[kPointBlock], l[kPointBlock];
    PointSines sines[kPointBlock];
    std::int32_t codes[kPointBlock];
    inverse(kPointBlock, y, x, phi, l, sines, codes);
    for (int i = 0; i < kPointBlock; ++i) {
        double phi1, l1;
        PointSines sines1;
        std::int32_t code1;
        inverse(1, &y[i], &x[i], &phi1, &l1, &sines1, &code1);
        ASSERT_EQ(code1, codes[i]) << i;
        if (code1 == 0) {
            EXPECT_TRUE(same_bits(&phi1, &phi[i], sizeof phi1)) << i;
            EXPECT_TRUE(same_bits(&l1, &l[i], sizeof l1)) << i;
            EXPECT_TRUE(same_bits(&sines1, &sines[i], sizeof sines1)) << i;
        }
    }
}

// A forward kernel's block against each of its points alone:
// forward(first, count, a, b, codes) projects the points first … first +
// count − 1 of the block to the pairs (a, b).
template <typename Forward>
void expect_forward_points_as_alone(Forward forward) {
    double a[kPointBlock], b[kPointBlock];
    std::int32_t codes[kPointBlock];
    forward(0, kPointBlock, a, b, codes);
    for (int i = 0; i < kPointBlock; ++i) {
        double a1, b1;
        std::int32_t code1;
        forward(i, 1, &a1, &b1, &code1);
        ASSERT_EQ(code1, codes[i]) << i;
        EXPECT_TRUE(same_result(code1, a1, a[i])) << i;
        EXPECT_TRUE(same_result(code1, b1, b[i])) << i;
    }
}

TEST(PointBlocks, KruegerPointsKeepTheirBitsBesideAnyOther) {
    KruegerSeries series;
    prepare_krueger_series(kBesselA, kBesselB, 0.0, &series);
    // Northings: ordinary ones across a zone's latitudes and beyond it,
    // strangers far beyond the ellipsoid (ξ of some hundred radians, and
    // above 1e14 radians, where the sine's argument reduction changes) and
    // not a number.
    for (double stranger : {1e9, -4e8, 1e25, -3e24, kNan}) {
        for (const std::vector<double> &x : blocks_with(stranger, 3.3e6, 1733.3)) {
            std::vector<double> y(kPointBlock);
            for (int i = 0; i < kPointBlock; ++i) y[i] = -180000.0 + 23000.0 * i;
            ASSERT_NO_FATAL_FAILURE(expect_inverse_points_as_alone(
                [&series](int count, const double *yi, const double *xi, double *phi, double *l,
                          PointSines *sines, std::int32_t *codes) {
                    krueger_inverse_block(&series, count, yi, xi, phi, l, sines, codes);
                },
                y.data(), x.data()));
            double tan_phi[kPointBlock], sin_l[kPointBlock], cos_l[kPointBlock];
            for (int i = 0; i < kPointBlock; ++i) {
                tan_phi[i] = x[i] * 1e-7 - 0.3;  // strangers give far latitudes
                sin_l[i] = std::sin(y[i] * 1e-7);
                cos_l[i] = std::cos(y[i] * 1e-7);
            }
            ASSERT_NO_FATAL_FAILURE(expect_forward_points_as_alone(
                [&](int first, int count, double *easting, double *northing,
                    std::int32_t *codes) {
                    krueger_forward_block(&series, count, &tan_phi[first], &sin_l[first],
                                          &cos_l[first], easting, northing, codes);
                }));
        }
    }
}

TEST(PointBlocks, SoldnerPointsKeepTheirBitsBesideAnyOther) {
    SoldnerSeries series;
    prepare_soldner_series(kBesselA, kBesselB, 0.9148, &series);
    for (double stranger : {3e8, 1e25, kNan}) {
        for (const std::vector<double> &x : blocks_with(stranger, -90000.0, 97.0)) {
            std::vector<double> y(kPointBlock);
            std::vector<double> phi_in(kPointBlock);
            std::vector<double> l_in(kPointBlock);
            for (int i = 0; i < kPointBlock; ++i) {
                y[i] = -70000.0 + 9000.0 * i;
                phi_in[i] = 0.9148 + x[i] * 1.5e-7;  // strangers: far, and huge
                l_in[i] = y[i] * 1.5e-7;
            }
            ASSERT_NO_FATAL_FAILURE(expect_inverse_points_as_alone(
                [&series](int count, const double *yi, const double *xi, double *phi, double *l,
                          PointSines *sines, std::int32_t *codes) {
                    soldner_inverse_block(&series, count, yi, xi, phi, l, sines, codes);
                },
                y.data(), x.data()));
            ASSERT_NO_FATAL_FAILURE(expect_forward_points_as_alone(
                [&](int first, int count, double *east, double *north, std::int32_t *codes) {
                    soldner_forward_block(&series, count, &phi_in[first], &l_in[first], east,
                                          north, codes);
                }));
        }
    }
}

TEST(PointBlocks, BowringPointsKeepTheirBitsBesideAnyOther) {
    // Strangers: on the polar axis (the iteration serves them), at the
    // earth's centre, not a number.
    for (double stranger : {0.0, 1e-3, kNan}) {
        for (const std::vector<double> &x : blocks_with(stranger, 3.9e6, 11000.0)) {
            std::vector<double> xyz(3 * kPointBlock);
            for (int i = 0; i < kPointBlock; ++i) {
                xyz[3 * i] = x[i];
                xyz[3 * i + 1] = x[i] == stranger ? stranger : 6.1e5 + 7000.0 * i;
                xyz[3 * i + 2] = 4.95e6 - 3000.0 * i;
            }
            for (bool angles : {true, false}) {
                double plh[3 * kPointBlock];
                GeographicSines sines[kPointBlock];
                std::int32_t codes[kPointBlock];
                geocentric_to_geographic_block(kBowringPasses, angles, 6378137.0, 6356752.314,
                                               kPointBlock, xyz.data(), plh, sines, codes);
                for (int i = 0; i < kPointBlock; ++i) {
                    double plh1[3];
                    GeographicSines sines1;
                    std::int32_t code1;
                    geocentric_to_geographic_block(kBowringPasses, angles, 6378137.0,
                                                   6356752.314, 1, &xyz[3 * i], plh1, &sines1,
                                                   &code1);
                    ASSERT_EQ(code1, codes[i]) << i;
                    if (code1 != 0) continue;
                    EXPECT_TRUE(same_bits(plh1, &plh[3 * i], sizeof plh1)) << i;
                    EXPECT_TRUE(same_bits(&sines1, &sines[i], sizeof sines1)) << i;
                }
            }
        }
    }
}

}  // namespace
