// Datum grids against PROJ's hgridshift: BeTA2007 and the nested test grid
// (parent, two children, a grandchild; both byte orders), forward and
// inverse, on points across the grids and exactly on the sub-grids'
// borders and corners. The largest differences are printed; they stay
// below 0.1 mm.
#include <gtest/gtest.h>
#include <proj.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "lagetrans/prepared.hpp"
#include "proj_pipeline.h"
#include "support/fixtures.h"
#include "support/ntv2_writer.h"

namespace {

const std::string kSystems = std::string(LAGETRANS_DATA_DIR) + "/systems";
const std::string kBeta2007 = LAGETRANS_BETA2007;

constexpr std::int32_t kDhdnGk3 = 103;
constexpr std::int32_t kEtrs89Utm32 = 432;
constexpr std::int32_t kDhdnGeographic = 900;
constexpr std::int32_t kEtrs89Geographic = 910;
constexpr double kMetresPerDegree = 111320.0;
constexpr double kGoal = 1e-4;  // metres

// PROJ's order: easting or longitude first. false where PROJ fails.
bool run(const Proj &proj, PJ_DIRECTION direction, double a, double b, double *out_a,
         double *out_b) {
    const PJ_COORD c = direction == PJ_FWD ? proj(a, b) : proj.inverse(a, b);
    if (!std::isfinite(c.v[0]) || !std::isfinite(c.v[1])) return false;
    *out_a = c.v[0];
    *out_b = c.v[1];
    return true;
}

std::string degrees_pipeline(const std::string &grid) {
    return "+proj=pipeline +step +proj=unitconvert +xy_in=deg +xy_out=rad"
           " +step +proj=hgridshift +grids=" +
           grid + " +step +proj=unitconvert +xy_in=rad +xy_out=deg";
}

// The example systems with grid for the pair; the test grids and BeTA2007
// run from Bessel to GRS80 by their ellipsoids, and so are applied inverse
// from an ETRS89 source to a DHDN target.
lagetrans::Transformation with_grid(const lagetrans::Directory &directory, std::int32_t source,
                                    std::int32_t target, const std::string &grid) {
    lagetrans::TransformationOptions options;
    options.grids = std::vector<std::string>{grid};
    return lagetrans::Transformation(directory, source, target, options);
}

struct Tally {
    double worst = 0;  // metres
    int compared = 0;
    int outside = 0;   // both refuse
    int beyond = 0;    // inverse: the source point lies beyond the grid
};

// Top-level extent of a grid, degrees.
struct Box {
    double south, north, west, east;
    bool holds(double lat, double lon) const {
        return lat >= south && lat <= north && lon >= west && lon <= east;
    }
};

// Geographic points (lat, lon degrees) through lagetrans 900 -> 910 (or
// back) and PROJ's hgridshift (forward or inverse).
// Inverse: a point whose source point lies beyond the grid (near its
// border) fails in lagetrans, as forward would fail there; PROJ gives its
// first approximation. Such points are counted apart.
Tally compare_geographic(const lagetrans::Directory &directory, const std::string &grid,
                         bool inverse, const std::vector<std::array<double, 2>> &points,
                         const Box &box) {
    const lagetrans::Transformation t =
        inverse ? with_grid(directory, kEtrs89Geographic, kDhdnGeographic, grid)
                : with_grid(directory, kDhdnGeographic, kEtrs89Geographic, grid);
    const Proj proj(degrees_pipeline(grid));
    Tally tally;
    for (const auto &p : points) {
        double out[4];
        const std::int32_t code = t.transform(p[0], p[1], 0.0, out);
        double lon = 0;
        double lat = 0;
        const bool proj_ok = run(proj, inverse ? PJ_INV : PJ_FWD, p[1], p[0], &lon, &lat);
        if (code == lagetrans::kOutsideGrids && !proj_ok) {
            ++tally.outside;
            continue;
        }
        if (inverse && code == lagetrans::kOutsideGrids && proj_ok && !box.holds(lat, lon)) {
            ++tally.beyond;
            continue;
        }
        // The height model may leave the height without a value (codes
        // from 1000 on): the position is complete.
        const bool complete = code == 0 || code > 1000;
        EXPECT_TRUE(complete) << code << " at " << p[0] << " " << p[1];
        EXPECT_TRUE(proj_ok) << p[0] << " " << p[1];
        if (!complete || !proj_ok) continue;
        const double d = std::hypot((out[0] - lat) * kMetresPerDegree,
                                    (out[1] - lon) * kMetresPerDegree * std::cos(lat * M_PI / 180));
        EXPECT_LT(d, kGoal) << p[0] << " " << p[1];
        tally.worst = std::fmax(tally.worst, d);
        ++tally.compared;
    }
    return tally;
}

void print(const char *what, const Tally &tally) {
    std::printf("%-44s max %.3g m over %d points (%d outside for both, %d inverse from beyond)\n",
                what, tally.worst, tally.compared, tally.outside, tally.beyond);
}

// Points on a lattice over a box, off the nodes.
std::vector<std::array<double, 2>> lattice(double south, double north, double west, double east,
                                           int steps) {
    std::vector<std::array<double, 2>> points;
    for (int i = 0; i <= steps; ++i) {
        for (int j = 0; j <= steps; ++j) {
            points.push_back({south + (north - south) * (i + 0.137) / steps,
                              west + (east - west) * (j + 0.291) / steps});
        }
    }
    return points;
}

// Every crossing of the sub-grids' borders and node lines of the nested
// grid, points a hair (1e-12 degrees) beside them, and points 0.001
// degrees beyond the parent's border, which both refuse. (Between about
// 1e-9 and 1e-4 of a step beyond the outer border PROJ still takes a point
// at the border's shift, lagetrans does not.)
std::vector<std::array<double, 2>> nested_borders() {
    std::vector<std::array<double, 2>> points;
    const double lats[] = {47, 49, 49.5, 50, 50.25, 50.5, 51, 55, 46.999, 55.001};
    const double lons[] = {5, 7, 8, 8.25, 8.5, 9, 10, 11, 15, 4.999, 15.001};
    for (double lat : lats) {
        for (double lon : lons) {
            for (double d : {0.0, 1e-12, -1e-12}) points.push_back({lat + d, lon - d});
        }
    }
    return points;
}

TEST(GridsAgainstProj, NestedTestGridBothByteOrdersBothDirections) {
    fixtures::TempDir dir;
    const lagetrans::Directory directory(kSystems);
    for (const bool big_endian : {false, true}) {
        const std::string grid = dir.file(big_endian ? "nested_be.gsb" : "nested_le.gsb");
        fixtures::write_file(grid, fixtures::ntv2_file(fixtures::nested_test_grids(),
                                                       fixtures::nested_test_shift, big_endian));
        std::vector<std::array<double, 2>> points = lattice(46.5, 55.5, 4.5, 15.5, 60);
        const std::vector<std::array<double, 2>> inner = lattice(49, 51, 7, 11, 40);
        points.insert(points.end(), inner.begin(), inner.end());
        const std::vector<std::array<double, 2>> borders = nested_borders();
        points.insert(points.end(), borders.begin(), borders.end());
        for (const bool inverse : {false, true}) {
            const Tally tally =
                compare_geographic(directory, grid, inverse, points, {47, 55, 5, 15});
            EXPECT_GT(tally.compared, 3000);
            EXPECT_GT(tally.outside, 100);
            print((std::string("nested ") + (big_endian ? "big-endian" : "little-endian") +
                   (inverse ? ", inverse" : ", forward"))
                      .c_str(),
                  tally);
        }
    }
}

TEST(GridsAgainstProj, Beta2007Geographic) {
    if (!std::filesystem::exists(kBeta2007)) GTEST_SKIP() << kBeta2007 << " is missing";
    const lagetrans::Directory directory(kSystems);
    const std::vector<std::array<double, 2>> points = lattice(46.8, 55.9, 5.2, 16.0, 70);
    for (const bool inverse : {false, true}) {
        const Tally tally = compare_geographic(directory, kBeta2007, inverse, points,
                                               {47, 55.3, 5.5, 15 + 2.0 / 3});
        EXPECT_GT(tally.compared, 3000);
        print(inverse ? "BeTA2007 910 -> 900 (inverse)" : "BeTA2007 900 -> 910", tally);
    }
}

TEST(GridsAgainstProj, Beta2007GaussKruegerToUtm) {
    if (!std::filesystem::exists(kBeta2007)) GTEST_SKIP() << kBeta2007 << " is missing";
    const lagetrans::Directory directory(kSystems);
    const lagetrans::Transformation forward =
        with_grid(directory, kDhdnGk3, kEtrs89Utm32, kBeta2007);
    const lagetrans::Transformation inverse =
        with_grid(directory, kEtrs89Utm32, kDhdnGk3, kBeta2007);
    const Proj proj("+proj=pipeline +step +inv +proj=tmerc +algo=poder_engsager +lat_0=0 "
                    "+lon_0=9 +k=1 +x_0=3500000 +y_0=0 +ellps=bessel +step +proj=hgridshift "
                    "+grids=" + kBeta2007 +
                    " +step +proj=utm +algo=poder_engsager +zone=32 +ellps=GRS80");
    Tally there;
    Tally back;
    for (int i = 0; i <= 60; ++i) {
        for (int j = 0; j <= 30; ++j) {
            const double north = 5240000.0 + 12345.6 * i;
            const double east = 3310000.0 + 12345.6 * j;
            double out[4];
            const std::int32_t code = forward.transform(north, east, 0.0, out);
            double e = 0;
            double n = 0;
            const bool ok = run(proj, PJ_FWD, east, north, &e, &n);
            if (code == lagetrans::kOutsideGrids && !ok) {
                ++there.outside;
                continue;
            }
            ASSERT_EQ(code, 0) << north << " " << east;
            ASSERT_TRUE(ok) << north << " " << east;
            const double d = std::hypot(out[0] - n, out[1] - 32e6 - e);
            EXPECT_LT(d, kGoal) << north << " " << east;
            there.worst = std::fmax(there.worst, d);
            ++there.compared;

            // And back from PROJ's UTM point.
            double in_gk[4];
            ASSERT_EQ(inverse.transform(n, e + 32e6, 0.0, in_gk), 0);
            double ge = 0;
            double gn = 0;
            ASSERT_TRUE(run(proj, PJ_INV, e, n, &ge, &gn));
            const double db = std::hypot(in_gk[0] - gn, in_gk[1] - ge);
            EXPECT_LT(db, kGoal) << north << " " << east;
            back.worst = std::fmax(back.worst, db);
            ++back.compared;
        }
    }
    EXPECT_GT(there.compared, 1000);
    print("BeTA2007 GK3 -> UTM32 (103 -> 432)", there);
    print("BeTA2007 UTM32 -> GK3 (432 -> 103, inverse)", back);
}

// The README's first command: the example points from DHDN Gauss-Krueger
// (zone per point) to ETRS89 / UTM (zone per point) with the shipped
// systems as they are, against PROJ's pipeline with BeTA2007 per point.
TEST(GridsAgainstProj, TheShippedSystemsGiveWhatProjGivesWithBeta2007) {
    const lagetrans::Directory directory(kSystems);
    const lagetrans::Transformation t(directory, 100, 489, lagetrans::HeightMode::normal);
    ASSERT_EQ(t.datum_step().grids.size(), 1u);
    const std::string examples = std::string(LAGETRANS_DATA_DIR) + "/examples/points.txt";
    std::FILE *file = std::fopen(examples.c_str(), "r");
    ASSERT_NE(file, nullptr);
    char line[256];
    Tally tally;
    while (std::fgets(line, sizeof line, file) != nullptr) {
        char id[64];
        double north = 0;
        double east = 0;
        double height = 0;
        if (line[0] == '#' ||
            std::sscanf(line, "%63s %lf %lf %lf", id, &north, &east, &height) != 4) {
            continue;
        }
        double out[4];
        const std::int32_t code = t.transform(north, east, height, out);
        ASSERT_TRUE(code == 0 || code > 1000) << id << " " << code;
        const int gk_zone = static_cast<int>(east / 1e6);
        const int utm_zone = static_cast<int>(out[1] / 1e6);
        const Proj proj("+proj=pipeline +step +inv +proj=tmerc +algo=poder_engsager +lat_0=0"
                        " +lon_0=" + std::to_string(3 * gk_zone) + " +k=1 +x_0=" +
                        std::to_string(gk_zone * 1000000 + 500000) +
                        " +y_0=0 +ellps=bessel +step +proj=hgridshift +grids=" + kBeta2007 +
                        " +step +proj=utm +algo=poder_engsager +zone=" +
                        std::to_string(utm_zone) + " +ellps=GRS80");
        double e = 0;
        double n = 0;
        ASSERT_TRUE(run(proj, PJ_FWD, east, north, &e, &n)) << id;
        const double d = std::hypot(out[0] - n, out[1] - utm_zone * 1e6 - e);
        EXPECT_LT(d, kGoal) << id;
        tally.worst = std::fmax(tally.worst, d);
        ++tally.compared;
    }
    std::fclose(file);
    EXPECT_GT(tally.compared, 40);
    print("shipped systems 100 -> 489, example points", tally);
}

}  // namespace
