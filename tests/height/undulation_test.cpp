// compute_undulation: the way into GRS80, the fundamental-point term, the
// grid check and the result.
#include "height/undulation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "height/fundamental_point.h"
#include "height/height_model_file.h"
#include "height_model_text.h"
#include "support/fixtures.h"

namespace {

using height_test::kDegree;
using height_test::kGrs80A;
using height_test::kGrs80B;
using height_test::ModelText;

// A 3 x 3 grid over 10 to 12 E, 50 to 52 N.
ModelText small_model() {
    return ModelText("10 12 1", "50 52 1",
                     height_test::grid_lines({10, 20, 30, 40, 80, 60, 70, 75, 90}));
}

// The same extent with N equal to the longitude in degrees: bilinear
// interpolation reproduces it exactly, so the result tells where in GRS80
// the point was looked up.
ModelText longitude_model() {
    return ModelText("10 12 1", "50 52 1",
                     height_test::grid_lines({10, 11, 12, 10, 11, 12, 10, 11, 12}));
}

struct Outcome {
    std::int32_t code;
    double undulation;
};

Outcome undulation_at(const std::string &bytes, double lon_deg, double lat_deg) {
    fixtures::TempDir dir;
    dir.write("hoehe.ini", bytes);
    Outcome out{-1, -1.0};
    out.code = compute_undulation(dir.path().c_str(), lon_deg * kDegree, lat_deg * kDegree,
                                  &out.undulation);
    return out;
}

TEST(Undulation, HandComputedCells) {
    struct Case {
        double lon, lat, expected;
    };
    // Corners and weights worked out by hand: (1-u)(1-v) N1 + u(1-v) N2 +
    // (1-u) v N3 + u v N4.
    const Case cases[] = {
        {10.25, 50.5, 0.375 * 10 + 0.125 * 20 + 0.375 * 40 + 0.125 * 80},
        {11.5, 51.75, 0.125 * 80 + 0.125 * 60 + 0.375 * 75 + 0.375 * 90},
        {10.75, 51.25, 0.1875 * 40 + 0.5625 * 80 + 0.0625 * 70 + 0.1875 * 75},
    };
    const std::string text = small_model().text();
    for (const Case &c : cases) {
        const Outcome out = undulation_at(text, c.lon, c.lat);
        EXPECT_EQ(out.code, 0);
        // The round trip through geocentric coordinates moves the point by
        // well under a millimetre.
        EXPECT_NEAR(out.undulation, c.expected, 1e-6) << c.lon << " " << c.lat;
    }
}

TEST(Undulation, OutsideTheGridNoGridLineIsRead) {
    // The file ends right after line 31: a point outside is 108 all the
    // same, since the check comes before any grid line.
    ModelText text = small_model();
    text.grid = "";
    for (const auto &p : {std::pair<double, double>{9.99, 51}, {12.01, 51}, {11, 49.99}, {11, 52.01}}) {
        const Outcome out = undulation_at(text.text(), p.first, p.second);
        EXPECT_EQ(out.code, 108) << p.first << " " << p.second;
        EXPECT_EQ(out.undulation, 0.0);
    }
    // Inside, the missing grid is the end of the file.
    EXPECT_EQ(undulation_at(text.text(), 11, 51).code, 100);
}

TEST(Undulation, PointOnTheLowerBoundOfAVanishingSpacing) {
    // This longitude passes the check against the lower bound in radians
    // and lies 1e-15 degrees below it once turned into degrees: with a
    // spacing of 1e-300 its column is about -1e285. No file holds such a
    // grid; the reading ends with 100.
    const ModelText text("7.5900000000000007 8 1e-300", "50 52 1",
                         height_test::grid_lines(std::vector<double>(21, 45.0)));
    fixtures::TempDir dir;
    dir.write("hoehe.ini", text.text());
    double n = -1.0;
    EXPECT_EQ(compute_undulation(dir.path().c_str(), 0.13247049022636961, 50.5 * kDegree, &n),
              100);
    EXPECT_EQ(n, 0.0);
}

TEST(Undulation, NoConvergenceOnGrs80) {
    // A GRS80 semi-minor axis of 1000 km defeats the iteration.
    const Outcome out = undulation_at(small_model().set(4, "1000000").text(), 11, 51);
    EXPECT_EQ(out.code, 90);
    EXPECT_EQ(out.undulation, 0.0);
}

TEST(Undulation, RotationTurnsTheAxes) {
    // A rotation about Z by +0.01 degree turns the axes, so the point's
    // longitude in GRS80 is 0.01 degree less.
    ModelText text = longitude_model();
    text.set(10, height_test::number(0.01 * kDegree));
    const Outcome out = undulation_at(text.text(), 11.3, 50.5);
    EXPECT_EQ(out.code, 0);
    EXPECT_NEAR(out.undulation, 11.29, 1e-7);
}

TEST(Undulation, SecondStage) {
    const double plain = undulation_at(longitude_model().text(), 11.3, 50.5).undulation;
    ASSERT_NEAR(plain, 11.3, 1e-7);

    // Lines 15 to 20 all 0: the second stage stays off even with a scale of 0.
    ModelText off = longitude_model();
    off.set(21, "0");
    const Outcome skipped = undulation_at(off.text(), 11.3, 50.5);
    EXPECT_EQ(skipped.code, 0);
    EXPECT_EQ(skipped.undulation, plain);

    // A second stage that repeats the first undoes it: into the
    // intermediate system and back out.
    const char *stage[10] = {"120.5", "-80.25", "310", "2e-6", "-3e-6", "4e-5",
                             "1.00001", "3900000", "900000", "5000000"};
    ModelText both = longitude_model();
    for (int i = 0; i < 10; ++i) {
        both.set(5 + i, stage[i]);
        both.set(15 + i, stage[i]);
    }
    const Outcome undone = undulation_at(both.text(), 11.3, 50.5);
    EXPECT_EQ(undone.code, 0);
    EXPECT_NEAR(undone.undulation, plain, 1e-7);

    // The first stage alone does move the point.
    ModelText first = longitude_model();
    for (int i = 0; i < 10; ++i) first.set(5 + i, stage[i]);
    EXPECT_GT(std::fabs(undulation_at(first.text(), 11.3, 50.5).undulation - plain), 1e-4);
}

// A height model record with both ellipsoids GRS80 and the fundamental
// point at 13.4 E, 52.45 N.
HeightModel rauenberg_model(double xi_arcsec, double eta_arcsec, double zeta) {
    HeightModel m{};
    m.bessel_a = m.grs80_a = kGrs80A;
    m.bessel_b = m.grs80_b = kGrs80B;
    m.rauenberg_longitude = 13.4 * kDegree;
    m.rauenberg_latitude = 52.45 * kDegree;
    m.rauenberg_xi = xi_arcsec * kDegree / 3600.0;
    m.rauenberg_eta = eta_arcsec * kDegree / 3600.0;
    m.rauenberg_zeta = zeta;
    return m;
}

TEST(Undulation, FundamentalPointTermAtRauenberg) {
    HeightModel m = rauenberg_model(3.0, -2.0, 40.0);
    m.bessel_a = 6377397.155;
    m.bessel_b = 6356078.962818189;
    // At the fundamental point itself the separation is its height anomaly.
    EXPECT_NEAR(fundamental_point_term(m, m.rauenberg_latitude, m.rauenberg_longitude), 40.0,
                1e-9);
    // A position of 0 switches the term off.
    HeightModel off = m;
    off.rauenberg_latitude = 0.0;
    EXPECT_EQ(fundamental_point_term(off, 0.9, 0.2), 0.0);
    off = m;
    off.rauenberg_longitude = 0.0;
    EXPECT_EQ(fundamental_point_term(off, 0.9, 0.2), 0.0);
}

TEST(Undulation, DeflectionTiltsTheSeparation) {
    // A deflection xi (eta) tilts the Bessel ellipsoid against GRS80: the
    // separation falls northward (eastward) by xi (eta) times the distance.
    // The distance uses the mean radius of curvature at Rauenberg: the
    // harmonic mean of the meridian radius M and the prime-vertical radius N.
    const double phi = 52.45 * kDegree;
    const double e2 = 1.0 - (kGrs80B * kGrs80B) / (kGrs80A * kGrs80A);
    const double w = std::sqrt(1.0 - e2 * std::sin(phi) * std::sin(phi));
    const double meridian_radius = kGrs80A * (1.0 - e2) / (w * w * w);
    const double prime_vertical_radius = kGrs80A / w;
    const double radius = 2.0 / (1.0 / meridian_radius + 1.0 / prime_vertical_radius);
    const double step = 0.01 * kDegree;
    const double xi = 5.0 * kDegree / 3600.0;

    const HeightModel north = rauenberg_model(5.0, 0.0, 0.0);
    const double dn_north = fundamental_point_term(north, phi + step, 13.4 * kDegree);
    EXPECT_NEAR(dn_north, -radius * xi * step, 1e-5);
    EXPECT_LT(dn_north, -0.02);

    const HeightModel east = rauenberg_model(0.0, 5.0, 0.0);
    const double dn_east = fundamental_point_term(east, phi, 13.4 * kDegree + step);
    EXPECT_NEAR(dn_east, -radius * xi * step * std::cos(phi), 1e-5);
    EXPECT_LT(dn_east, -0.01);
}

TEST(Undulation, ResultIsGridMinusSeparation) {
    // Constant grid 45 m; at Rauenberg the undulation is 45 - zeta.
    const std::string grid = height_test::grid_lines(std::vector<double>(9, 45.0));
    ModelText text("13 14 0.5", "52 53 0.5", grid);
    text.set(25, "13.4").set(26, "52.45").set(27, "3.0").set(28, "-2.0").set(29, "39.25");
    const Outcome at_r = undulation_at(text.text(), 13.4, 52.45);
    EXPECT_EQ(at_r.code, 0);
    EXPECT_NEAR(at_r.undulation, 45.0 - 39.25, 1e-6);
    // Elsewhere the tilt shows: xi = 3" raises the undulation northward.
    const Outcome north = undulation_at(text.text(), 13.4, 52.95);
    EXPECT_GT(north.undulation - at_r.undulation, 0.5);
}

// Open file descriptors of this process.
int open_descriptors() {
    int count = 0;
    for (const auto &entry : std::filesystem::directory_iterator("/proc/self/fd")) {
        (void)entry;
        ++count;
    }
    return count;
}

TEST(Undulation, FileIsClosedOnEveryPath) {
    if (!std::filesystem::exists("/proc/self/fd")) GTEST_SKIP() << "no /proc/self/fd here";
    const std::string good = small_model().text();
    ModelText no_grid = small_model();
    no_grid.grid = "";
    const std::string files[] = {good, small_model().set(1, "0").text(),
                                 small_model().set(31, "x").text(), no_grid.text(),
                                 small_model().set(4, "1000000").text(), "0\n", "x",
                                 small_model().text().substr(0, good.size() - 6)};
    fixtures::TempDir dir;
    const int before = open_descriptors();
    for (const std::string &bytes : files) {
        dir.write("hoehe.ini", bytes);
        double n;
        for (const double lat : {50.5, 55.0}) compute_undulation(dir.path().c_str(), 10.25 * kDegree, lat * kDegree, &n);
    }
    EXPECT_EQ(open_descriptors(), before);
}

TEST(Undulation, ConcurrentCallsAgree) {
    fixtures::TempDir dir;
    dir.write("hoehe.ini", fixtures::scramble(small_model().body(), 11));
    double expected;
    ASSERT_EQ(compute_undulation(dir.path().c_str(), 11.5 * kDegree, 51.75 * kDegree, &expected), 0);
    std::vector<std::thread> threads;
    std::vector<int> mismatches(8, 0);
    for (int t = 0; t < 8; ++t) {
        threads.emplace_back([&, t] {
            for (int i = 0; i < 200; ++i) {
                double n;
                if (compute_undulation(dir.path().c_str(), 11.5 * kDegree, 51.75 * kDegree, &n) != 0 ||
                    n != expected) {
                    ++mismatches[t];
                }
            }
        });
    }
    for (std::thread &t : threads) t.join();
    for (int t = 0; t < 8; ++t) EXPECT_EQ(mismatches[t], 0) << "thread " << t;
}

}  // namespace
