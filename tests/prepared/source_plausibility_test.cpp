// Areas of use (extents.txt), the lines of it that a Directory passes over,
// and how well samples of points fit the systems of a directory as their
// source: the ground of the refusal of a wrong source system and of
// "lagetrans detect".
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <string>
#include <vector>

#include "example_points.h"
#include "lagetrans/prepared.hpp"
#include "support/fixtures.h"

namespace {

TEST(PreparedExtents, TheExampleSystemsHaveTheirAreasOfUse) {
    const lagetrans::Directory loaded(prepared_test::example_directory());
    EXPECT_TRUE(loaded.notes().empty());
    for (const lagetrans::System &system : loaded.systems()) {
        EXPECT_TRUE(loaded.extent(system.lagestatus).has_value()) << system.lagestatus;
    }
    const lagetrans::Extent gk3 = loaded.extent(103).value();
    EXPECT_EQ(gk3.west, 7.5);
    EXPECT_EQ(gk3.north, 55.09);
    EXPECT_TRUE(gk3.contains(9.0, 51.0));
    EXPECT_FALSE(gk3.contains(11.0, 51.0));
    EXPECT_FALSE(loaded.extent(12345).has_value());
}

// Every fault of a line is named with its line and the line passed over;
// the good lines around it count.
TEST(PreparedExtents, MalformedLinesAreNamedAndPassedOver) {
    const struct {
        const char *line;
        const char *note;
    } cases[] = {
        {"103 7.5 47.27 10.51", "no value for north"},
        {"103 7.5 x 10.51 55.09", "south \"x\" is not a number"},
        {"103 7,5 47.27 10.51 55.09", "west \"7,5\" is not a number"},
        {"103 7.5 47.27 10.51 55.09 66", "text after the four values"},
        {"103 7.5 47.27 10.51 nan", "north \"nan\" is not a number"},
        {"103 190 47.27 10.51 55.09", "a longitude beyond 180 degrees"},
        {"103 7.5 -91 10.51 55.09", "a latitude beyond 90 degrees"},
        {"103 10.51 47.27 7.5 55.09", "west lies east of east"},
        {"103 7.5 55.09 10.51 47.27", "south lies north of north"},
        {"GK3 7.5 47.27 10.51 55.09", "does not start with a Lagestatus"},
        {"99999999999 7.5 47.27 10.51 55.09", "does not start with a Lagestatus"},
        {"105 1 2 3 4", "Lagestatus 105 was given before"},
        {"777 1 2 3 4", "Lagestatus 777 has an area of use but is not in the catalogue"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.line);
        fixtures::TempDir dir;
        fixtures::copy_directory(prepared_test::example_directory(), dir.path());
        std::string text = fixtures::read_file(dir.file("extents.txt"));
        // The line replaces the one of 103, CR LF and all.
        const std::size_t at = text.find("\n103 ");
        ASSERT_NE(at, std::string::npos);
        text.replace(at + 1, text.find('\n', at + 1) - at - 1, std::string(c.line) + "\r");
        dir.write("extents.txt", text);
        const lagetrans::Directory loaded(dir.path());
        ASSERT_EQ(loaded.notes().size(), 1u);
        const lagetrans::LoadNote &note = loaded.notes()[0];
        EXPECT_NE(note.text.find(c.note), std::string::npos) << note.text;
        EXPECT_EQ(note.file, dir.file("extents.txt"));
        const std::string line = std::string(c.line);
        // A repeated 105 is the file's own line further down; 777 is no
        // line's fault.
        if (line.rfind("105", 0) != 0 && line.rfind("777", 0) != 0) {
            const std::size_t number =
                1 + std::count(text.begin(), text.begin() + static_cast<long>(at) + 1, '\n');
            EXPECT_EQ(note.line, static_cast<std::int64_t>(number));
        }
        EXPECT_FALSE(loaded.extent(103).has_value());
        EXPECT_TRUE(loaded.extent(104).has_value());
    }
}

TEST(PreparedExtents, ADirectoryWithoutTheFileHasNoAreas) {
    fixtures::TempDir dir;
    fixtures::copy_directory(prepared_test::example_directory(), dir.path());
    std::remove(dir.file("extents.txt").c_str());
    const lagetrans::Directory loaded(dir.path());
    EXPECT_TRUE(loaded.notes().empty());
    EXPECT_FALSE(loaded.extent(103).has_value());
    // Without an area the checks of check_source alone decide: a GK zone 3
    // point fits the zone-coded UTM system too (in zone 3, at 165 degrees
    // west).
    const double x = 5650000.0, y = 3500000.0, h = 100.0;
    const lagetrans::SystemFit utm = loaded.fit(489, 1, &x, &y, &h);
    EXPECT_EQ(utm.fitting, 1u);
    EXPECT_FALSE(utm.has_extent);
    const lagetrans::Directory example(prepared_test::example_directory());
    EXPECT_EQ(example.fit(489, 1, &x, &y, &h).fitting, 0u);
}

struct Sample {
    std::vector<double> x, y, h;
};

// Points on a grid inside the area of use of system, carried into it from
// ETRS89 (the datums differ by less than the margin), those that reach it.
Sample sample_in(const lagetrans::Directory &loaded, std::int32_t system) {
    const lagetrans::Transformation into(loaded, 910, system);
    const lagetrans::Extent area = loaded.extent(system).value();
    const double margin_lon = (area.east - area.west) * 0.02;
    const double margin_lat = (area.north - area.south) * 0.02;
    Sample sample;
    constexpr int kSteps = 7;
    for (int i = 0; i < kSteps; ++i) {
        for (int k = 0; k < kSteps; ++k) {
            const double lat = area.south + margin_lat +
                               (area.north - area.south - 2 * margin_lat) * i / (kSteps - 1);
            const double lon = area.west + margin_lon +
                               (area.east - area.west - 2 * margin_lon) * k / (kSteps - 1);
            double out[4];
            const std::int32_t code = into.transform(lat, lon, 100.0, out);
            if (code >= 1 && code < 1000) continue;  // the height model does not matter
            sample.x.push_back(out[0]);
            sample.y.push_back(out[1]);
            sample.h.push_back(out[2]);
        }
    }
    return sample;
}

const lagetrans::SystemFit *fit_of(const std::vector<lagetrans::SystemFit> &fits,
                                   std::int32_t lagestatus) {
    for (const lagetrans::SystemFit &fit : fits) {
        if (fit.lagestatus == lagestatus) return &fit;
    }
    return nullptr;
}

// Points of one system fit it (and the zone-coded system of their datum)
// best; exchanged, they fit hardly any system. Without zone numbers UTM
// zones 32 and 33 are hard to tell apart: most points of one lie in the
// area of the other six degrees away. Soldner Berlin's northings and
// eastings are alike: exchanged, most stay in Berlin.
TEST(PreparedSystemFit, PointsFitTheirOwnSystemBest) {
    const lagetrans::Directory loaded(prepared_test::example_directory());
    const struct {
        std::int32_t system;
        std::vector<std::int32_t> best;  // the first entries, in any order
        std::int32_t next;               // the one after them (0: any)
        bool exchanged_fit;              // exchanged, most points fit some system
    } cases[] = {
        {103, {103, 100}, 0, false}, {104, {104, 100}, 0, false}, {432, {432, 489}, 0, false},
        {433, {433, 489}, 0, false}, {532, {532}, 533, false},    {533, {533, 532}, 0, false},
        {910, {910}, 0, false},      {911, {911}, 0, false},      {950, {950}, 0, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.system);
        const Sample sample = sample_in(loaded, c.system);
        const std::size_t n = sample.x.size();
        ASSERT_GE(n, 40u);
        const std::vector<lagetrans::SystemFit> fits =
            loaded.fits(n, sample.x.data(), sample.y.data(), sample.h.data());
        ASSERT_EQ(fits.size(), 14u);
        std::vector<std::int32_t> best;
        for (std::size_t k = 0; k < c.best.size(); ++k) {
            best.push_back(fits[k].lagestatus);
            EXPECT_EQ(fits[k].fitting, n) << fits[k].lagestatus;
            EXPECT_TRUE(fits[k].has_extent);
        }
        std::sort(best.begin(), best.end());
        std::vector<std::int32_t> expected = c.best;
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(best, expected);
        EXPECT_LT(fits[c.best.size()].fitting, n);
        if (c.next != 0) {
            EXPECT_EQ(fits[c.best.size()].lagestatus, c.next);
            EXPECT_GT(fits[c.best.size()].fitting, n / 2);
        }
        std::size_t swapped = 0;
        for (const lagetrans::SystemFit &fit : fits) swapped = std::max(swapped, fit.fitting_swapped);
        EXPECT_EQ(swapped > n / 2, c.exchanged_fit) << swapped;
        EXPECT_EQ(loaded.fit(c.system, n, sample.x.data(), sample.y.data(), sample.h.data()).fitting,
                  n);
    }
}

// Easting and northing exchanged: no system takes them as given, their own
// takes them exchanged. Missing heights (NaN) count as 0, but not for a
// geocentric system, whose Z they are.
TEST(PreparedSystemFit, ExchangedAxesAndMissingHeights) {
    const lagetrans::Directory loaded(prepared_test::example_directory());
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const std::vector<double> east = {3500000.5, 3512345.1, 3460000.0};
    const std::vector<double> north = {5650000.25, 5651234.55, 5400000.0};
    const std::vector<double> heights = {nan, 120.5, nan};
    const std::vector<lagetrans::SystemFit> fits =
        loaded.fits(3, east.data(), north.data(), heights.data());
    EXPECT_EQ(fits[0].lagestatus, 103);
    EXPECT_EQ(fits[0].fitting, 0u);
    EXPECT_EQ(fits[0].fitting_swapped, 3u);
    EXPECT_DOUBLE_EQ(fits[0].swapped_share(), 1.0);
    EXPECT_EQ(fit_of(fits, 100)->fitting_swapped, 3u);

    const double gx = 3783000.0, gy = 900000.0, gz = nan;
    const lagetrans::SystemFit geocentric = loaded.fit(911, 1, &gx, &gy, &gz);
    EXPECT_EQ(geocentric.fitting, 0u);
    EXPECT_EQ(geocentric.fitting_swapped, 0u);
    const lagetrans::SystemFit unknown = loaded.fit(12345, 1, &gx, &gy, nullptr);
    EXPECT_EQ(unknown.points, 1u);
    EXPECT_EQ(unknown.fitting, 0u);
    EXPECT_DOUBLE_EQ(unknown.share(), 0.0);
    EXPECT_TRUE(loaded.fits(0, nullptr, nullptr, nullptr).size() == 14u);
}

}  // namespace
