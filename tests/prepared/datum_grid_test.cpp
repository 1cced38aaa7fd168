// Transformations with datum grids: the position from the grid and the
// heights from the seven parameters, the inverse, which lines of
// grids.txt apply, the cascade of several grids, points outside (801, or
// marked with the fallback), load failures naming the file, and the datum
// step as the Transformation describes it.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "example_points.h"
#include "lagetrans.h"
#include "lagetrans/prepared.hpp"
#include "support/fixtures.h"
#include "support/ntv2_writer.h"

namespace {

using lagetrans::GridError;
using lagetrans::HeightMode;
using lagetrans::Transformation;
using lagetrans::TransformationOptions;

// For 900 and 910 the tests pass latitude and then longitude in degrees, for 911 geocentric X, Y
// and Z in metres.
constexpr std::int32_t kDhdnGeographic = 900;
constexpr std::int32_t kEtrs89Geographic = 910;
constexpr std::int32_t kEtrs89Geocentric = 911;
constexpr std::int32_t kDhdnGk3 = 103;
constexpr std::int32_t kDhdnGk5 = 105;

// The example systems with grids: grids.txt and grid files beside them.
class GridDirectory {
public:
    // The copy may bring its own grids.txt, so that is removed first: afterwards the lines given
    // here are the only ones in the directory. Removing a file that does not exist is no error.
    // With an empty argument no list is written.
    explicit GridDirectory(const std::string &grids_txt) {
        fixtures::copy_directory(prepared_test::example_directory(), dir_.path());
        std::filesystem::remove(dir_.file("grids.txt"));
        if (!grids_txt.empty()) dir_.write("grids.txt", grids_txt);
    }
    // Const although it writes, since only the disk changes and not the member. Grid files named
    // in grids.txt are added before the Directory is built.
    void add(const std::string &name, const std::string &bytes) const { dir_.write(name, bytes); }
    const std::string &path() const { return dir_.path(); }
    std::string file(const std::string &name) const { return dir_.file(name); }

private:
    fixtures::TempDir dir_;
};

// The byte order is a parameter so that both get read: the inverse test below takes big-endian,
// the other tests the default.
std::string nested(bool big_endian = false) {
    return fixtures::ntv2_file(fixtures::nested_test_grids(), fixtures::nested_test_shift,
                               big_endian);
}

// A single-grid file over an extent (degrees) with a constant shift
// (seconds, longitude positive east).
std::string constant_grid(double south, double north, double west, double east, double lat_shift,
                          double lon_shift) {
    // One grid without a parent, with nodes every half degree. The shift ignores the position, so
    // interpolation between nodes gives the same constant back and a test can tell from the result
    // which grid was used.
    const std::vector<fixtures::Ntv2TestGrid> grids = {
        {"ALL", "NONE", south, north, west, east, 0.5, 0.5}};
    return fixtures::ntv2_file(
        grids,
        [=](const fixtures::Ntv2TestGrid &, double, double, double *dlat, double *dlon) {
            *dlat = lat_shift;
            *dlon = lon_shift;
        },
        false);
}

// Leaves the member grids unset, so the lines of grids.txt decide. A list set there replaces those
// lines, even when it is empty.
TransformationOptions options(HeightMode heights, bool fallback = false) {
    TransformationOptions o;
    o.heights = heights;
    o.grid_fallback = fallback;
    return o;
}

// For a geographic target out[0] and out[1] are the position and out[2] and out[3] the heights;
// for a geocentric one out[0] to out[2] are X, Y and Z.
struct Result {
    std::int32_t code;
    double out[4];
};

Result run(const Transformation &t, double x, double y, double h) {
    Result r{};
    r.code = t.transform(x, y, h, r.out);
    return r;
}

// Compares the bytes, which is stricter than ==: 0.0 and -0.0 count as different. A NaN matches a
// NaN with the same bits.
bool same_bits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// Each point goes through the grid and through trans_dll, which knows only the seven parameters.
// The position is checked against the function that filled the grid, the heights against
// trans_dll.
TEST(DatumGrids, ThePositionIsTheGridsAndTheHeightsTheSevenParameters) {
    const GridDirectory dir("nested.gsb 900 -> 910\n");
    dir.add("nested.gsb", nested());
    const lagetrans::Directory loaded(dir.path());
    const fixtures::Ntv2TestGrid parent = fixtures::nested_test_grids()[0];
    // The letter is the height mode as trans_dll takes it; the Transformation gets the matching
    // enum value, so both run in the same mode.
    for (const char mode : {'E', 'N'}) {
        const HeightMode heights = mode == 'N' ? HeightMode::normal : HeightMode::ellipsoidal;
        const Transformation grid(loaded, kDhdnGeographic, kEtrs89Geographic, heights);
        // Where only the parent holds the point its shift is the fixture's
        // bilinear function.
        for (const auto &p : {std::array<double, 2>{48.1, 6.3}, {52.77, 13.1}, {54.0, 9.9}}) {
            const Result r = run(grid, p[0], p[1], 120.0);
            ASSERT_EQ(r.code, 0);
            double dlat = 0;
            double dlon = 0;
            fixtures::nested_test_shift(parent, p[0], p[1], &dlat, &dlon);
            // The shifts are in seconds of arc and the results in degrees, hence the division by
            // 3600: a shift of 3.6 seconds moves the point by 0.001 degrees.
            EXPECT_NEAR(r.out[0], p[0] + dlat / 3600, 1e-9);
            EXPECT_NEAR(r.out[1], p[1] + dlon / 3600, 1e-9);
            const fixtures::TransDllResult seven = fixtures::call_trans_dll(
                dir.path(), p[0], p[1], 120.0, kDhdnGeographic, kEtrs89Geographic, mode);
            ASSERT_EQ(seven.code, 0);
            // Compared by bits and not within a tolerance: the heights have to be those of the
            // seven-parameter calculation itself, not merely close to them.
            EXPECT_TRUE(same_bits(r.out[2], seven.out[2])) << r.out[2] << " " << seven.out[2];
            EXPECT_TRUE(same_bits(r.out[3], seven.out[3])) << r.out[3] << " " << seven.out[3];
            // The seven parameters put the point some metres elsewhere.
            EXPECT_GT(std::hypot(r.out[0] - seven.out[0], r.out[1] - seven.out[1]), 1e-6);
        }
    }
}

TEST(DatumGrids, TheInverseUndoesTheForwardAlsoOnSubGridBorders) {
    const GridDirectory dir("nested.gsb 900 -> 910\n");
    dir.add("nested.gsb", nested(true));
    const lagetrans::Directory loaded(dir.path());
    const Transformation forward(loaded, kDhdnGeographic, kEtrs89Geographic);
    const Transformation inverse(loaded, kEtrs89Geographic, kDhdnGeographic);
    // An ASSERT, because the next line reads element 0 and must not be reached with an empty list.
    ASSERT_EQ(inverse.datum_step().grids.size(), 1u);
    EXPECT_TRUE(inverse.datum_step().grids[0].inverse);
    EXPECT_FALSE(forward.datum_step().grids[0].inverse);
    int compared = 0;
    for (double lat : {47.01, 49.0, 49.5, 50.0, 50.25, 50.5, 51.0, 53.3}) {
        for (double lon : {5.01, 7.0, 8.0, 8.25, 8.5, 9.0, 10.0, 11.0, 14.9}) {
            const Result there = run(forward, lat, lon, 50.0);
            ASSERT_EQ(there.code, 0) << lat << " " << lon;
            // The height from the forward run goes back in with the position, so the inverse
            // starts from the complete result.
            const Result back = run(inverse, there.out[0], there.out[1], there.out[2]);
            ASSERT_EQ(back.code, 0) << lat << " " << lon;
            // The inverse settles where the forward shift misses by less
            // than 1e-12 rad (6e-11 degrees, 6 micrometres); on a border,
            // where parent and child agree to their floats' rounding, the
            // point may come back by that much.
            EXPECT_NEAR(back.out[0], lat, 6e-11) << lat << " " << lon;
            EXPECT_NEAR(back.out[1], lon, 6e-11) << lat << " " << lon;
            ++compared;
        }
    }
    // 8 latitudes by 9 longitudes; the count shows that the whole raster was compared.
    EXPECT_EQ(compared, 72);
}

TEST(DatumGrids, OnlyTheLinesNamingThePairApplyElseTheSevenParametersBits) {
    // Besides the pairs this exercises the reading of the list: a comment, an empty line, leading
    // blanks and double blanks. With two numbers on each side the line joins 2 x 2 = 4 pairs, each
    // of them in both directions.
    const GridDirectory dir("# comment\n\n  nested.gsb  900 950 -> 910 911\n");
    dir.add("nested.gsb", nested());
    const lagetrans::Directory loaded(dir.path());
    const std::vector<prepared_test::Point> points =
        prepared_test::points_in(dir.path(), kEtrs89Geographic, kDhdnGk3, 40);
    // An empty list is not the same as no list: it switches the grids off for 900 -> 910 although
    // grids.txt names that pair.
    TransformationOptions no_grids;
    no_grids.grids = std::vector<std::string>{};
    // 103 -> 105 is named by no line; 900 -> 910 with an empty list of grids.
    const Transformation unlisted(loaded, kDhdnGk3, kDhdnGk5);
    const Transformation seven(loaded, kDhdnGeographic, kEtrs89Geographic, no_grids);
    EXPECT_TRUE(unlisted.datum_step().grids.empty());
    EXPECT_TRUE(seven.datum_step().grids.empty());
    for (const prepared_test::Point &p : points) {
        const Result r = run(unlisted, p[0], p[1], p[2]);
        const fixtures::TransDllResult t =
            fixtures::call_trans_dll(dir.path(), p[0], p[1], p[2], kDhdnGk3, kDhdnGk5, 'E');
        // The code is compared with that of trans_dll and not with 0, so a point that fails there
        // has to fail here in the same way.
        EXPECT_EQ(r.code, t.code);
        EXPECT_TRUE(prepared_test::same_bits(r.out, t.out, 4));
    }
    for (double lat : {47.5, 50.3, 54.9}) {
        const Result r = run(seven, lat, 9.5, 10.0);
        const fixtures::TransDllResult t = fixtures::call_trans_dll(
            dir.path(), lat, 9.5, 10.0, kDhdnGeographic, kEtrs89Geographic, 'E');
        EXPECT_EQ(r.code, t.code);
        EXPECT_TRUE(prepared_test::same_bits(r.out, t.out, 4));
    }
    // Both sides of a line hold several Lagestatus: 950 -> 911 applies too.
    EXPECT_EQ(Transformation(loaded, 950, kEtrs89Geocentric).datum_step().grids.size(), 1u);
    // The same line read from right to left: 911 stands on its right side and 950 on its left.
    EXPECT_EQ(Transformation(loaded, kEtrs89Geocentric, 950).datum_step().grids.size(), 1u);
    // 950 and 900 stand on the same side of the arrow, so the line does not join them and the
    // seven parameters remain.
    EXPECT_TRUE(Transformation(loaded, 950, kDhdnGeographic).datum_step().grids.empty());
}

// The geocentric result is checked against X, Y and Z computed here from the geographic result for
// the same point. Both targets must therefore take their position from the grid.
TEST(DatumGrids, GeocentricTargetsAndSourcesTakeTheGridsPosition) {
    const GridDirectory dir("nested.gsb 900 -> 910 911\n");
    dir.add("nested.gsb", nested());
    const lagetrans::Directory loaded(dir.path());
    const Transformation to_geographic(loaded, kDhdnGeographic, kEtrs89Geographic);
    const Transformation to_geocentric(loaded, kDhdnGeographic, kEtrs89Geocentric);
    const Transformation from_geocentric(loaded, kEtrs89Geocentric, kDhdnGeographic);
    const double a = 6378137.0;
    const double f = 1 / 298.257222101;
    // First eccentricity squared from the flattening, as the formulas below need it.
    const double e2 = f * (2 - f);
    for (const auto &p : {std::array<double, 2>{50.25, 8.25}, {52.0, 13.0}, {49.5, 10.5}}) {
        const Result g = run(to_geographic, p[0], p[1], 300.0);
        const Result c = run(to_geocentric, p[0], p[1], 300.0);
        ASSERT_EQ(g.code, 0);
        ASSERT_EQ(c.code, 0);
        const double phi = g.out[0] * M_PI / 180;
        const double lambda = g.out[1] * M_PI / 180;
        // Radius of curvature in the prime vertical at this latitude. X and Y use it as it is, Z
        // uses it multiplied by 1 - e2.
        const double n = a / std::sqrt(1 - e2 * std::sin(phi) * std::sin(phi));
        // out[2] is the height above the target ellipsoid, which belongs with the shifted latitude
        // and longitude; the input height of 300 would not fit here.
        EXPECT_NEAR(c.out[0], (n + g.out[2]) * std::cos(phi) * std::cos(lambda), 1e-6);
        EXPECT_NEAR(c.out[1], (n + g.out[2]) * std::cos(phi) * std::sin(lambda), 1e-6);
        EXPECT_NEAR(c.out[2], (n * (1 - e2) + g.out[2]) * std::sin(phi), 1e-6);
        const Result back = run(from_geocentric, c.out[0], c.out[1], c.out[2]);
        ASSERT_EQ(back.code, 0);
        // 1e-10 degrees of latitude is about 0.01 mm.
        EXPECT_NEAR(back.out[0], p[0], 1e-10);
        EXPECT_NEAR(back.out[1], p[1], 1e-10);
    }
}

// Compares the strict and the lenient setting at points outside the grid, which covers 47 to 55 N
// and 5 to 15 E.
TEST(DatumGrids, OutsideEveryGridFailsOrWithTheFallbackIsMarked) {
    const GridDirectory dir("nested.gsb 900 -> 910\n");
    dir.add("nested.gsb", nested());
    const lagetrans::Directory loaded(dir.path());
    // 46 N lies outside the grid and inside the height model; 17 E outside both.
    for (const char mode : {'E', 'N'}) {
        const HeightMode heights = mode == 'N' ? HeightMode::normal : HeightMode::ellipsoidal;
        const Transformation strict(loaded, kDhdnGeographic, kEtrs89Geographic, heights);
        const Transformation lenient(loaded, kDhdnGeographic, kEtrs89Geographic,
                                     options(heights, true));
        EXPECT_TRUE(lenient.datum_step().grid_fallback);
        // Each point misses the grid on one side: 4.9 E is west of 5, 55.1 N is north of 55 and 17
        // E is east of 15.
        for (const auto &p : {std::array<double, 2>{48.0, 4.9}, {55.1, 10.0}, {52.0, 17.0}}) {
            const Result failed = run(strict, p[0], p[1], 100.0);
            EXPECT_EQ(failed.code, lagetrans::kOutsideGrids);
            for (double v : failed.out) EXPECT_EQ(v, 0.0);
            const Result marked = run(lenient, p[0], p[1], 100.0);
            const fixtures::TransDllResult seven = fixtures::call_trans_dll(
                dir.path(), p[0], p[1], 100.0, kDhdnGeographic, kEtrs89Geographic, mode);
            // The mark is added to the code of the seven parameters, so that code is not lost: 0
            // becomes 2000, and without_grid_fallback gives 0 again.
            EXPECT_EQ(marked.code, seven.code + lagetrans::kGridFallback);
            EXPECT_TRUE(lagetrans::is_grid_fallback(marked.code));
            EXPECT_EQ(lagetrans::without_grid_fallback(marked.code), seven.code);
            // With the fallback all four outputs must be exactly those of trans_dll, not a mixture
            // with anything from the grid.
            EXPECT_TRUE(prepared_test::same_bits(marked.out, seven.out, 4));
        }
    }
    // With normal heights 17 E is beyond the height model as well: 3000 + c.
    const Transformation lenient(loaded, kDhdnGeographic, kEtrs89Geographic,
                                 options(HeightMode::normal, true));
    const Result both = run(lenient, 52.0, 17.0, 100.0);
    EXPECT_GT(both.code, 3000);
    // A code with the mark and a second condition gets both texts, joined by a semicolon. Taking
    // 2000 away leaves the code whose text comes second.
    EXPECT_EQ(lagetrans::message(both.code),
              lagetrans::message(2000) + "; " + lagetrans::message(both.code - 2000));
    // Inside, the fallback changes nothing.
    const Result inside = run(lenient, 50.25, 8.25, 100.0);
    EXPECT_EQ(inside.code, 0);
}

// Constant shifts of different size show which grid answered: 1 second for the southern one, 2
// seconds for the northern ones.
TEST(DatumGrids, CascadedGridsAreTriedInOrderAndAGapBetweenThemFails) {
    const GridDirectory dir("south.gsb 900 -> 910\nnorth.gsb 900 -> 910\n");
    // Shifts of 1" and 2" in latitude; the grids overlap from 50 to 51 N.
    dir.add("south.gsb", constant_grid(47, 51, 5, 15, 1.0, 0.0));
    dir.add("north.gsb", constant_grid(50, 55, 5, 15, 2.0, 0.0));
    // Not named in grids.txt, so it takes part only where the options list it. It starts at 52 N,
    // which leaves a gap of one degree above the southern grid.
    dir.add("far_north.gsb", constant_grid(52, 55, 5, 15, 2.0, 0.0));
    const lagetrans::Directory loaded(dir.path());
    // Returns the latitude shift in seconds, or the negated code on failure, so -801 stands for
    // code 801. Rounding to a millionth of a second removes the noise of the subtraction and lets
    // the checks below use EXPECT_EQ.
    const auto shift_at = [](const Transformation &t, double lat) {
        const Result r = run(t, lat, 10.0, 0.0);
        return r.code == 0 ? std::round((r.out[0] - lat) * 3600 * 1e6) / 1e6 : -r.code;
    };
    const Transformation listed(loaded, kDhdnGeographic, kEtrs89Geographic);
    EXPECT_EQ(listed.datum_step().grids.size(), 2u);
    EXPECT_EQ(shift_at(listed, 48.0), 1.0);
    EXPECT_EQ(shift_at(listed, 50.5), 1.0);  // both: the first
    EXPECT_EQ(shift_at(listed, 51.0), 1.0);  // on the first's border
    EXPECT_EQ(shift_at(listed, 53.0), 2.0);
    EXPECT_EQ(shift_at(listed, 56.0), -801.0);

    TransformationOptions reversed;
    // The order of the options replaces that of grids.txt. At 50.5 N, where both grids hold the
    // point, the northern one now answers; 48 N is still found in the second.
    reversed.grids = std::vector<std::string>{dir.file("north.gsb"), dir.file("south.gsb")};
    const Transformation given(loaded, kDhdnGeographic, kEtrs89Geographic, reversed);
    EXPECT_EQ(shift_at(given, 50.5), 2.0);
    EXPECT_EQ(shift_at(given, 48.0), 1.0);
    EXPECT_EQ(given.datum_step().grids[0].path, dir.file("north.gsb"));

    TransformationOptions gap;
    gap.grids = std::vector<std::string>{dir.file("south.gsb"), dir.file("far_north.gsb")};
    const Transformation with_gap(loaded, kDhdnGeographic, kEtrs89Geographic, gap);
    // 51.5 N lies between the grids, and no grid is stretched to reach it. 52.0 N is on the lower
    // border of the second grid and belongs to it.
    EXPECT_EQ(shift_at(with_gap, 51.5), -801.0);
    EXPECT_EQ(shift_at(with_gap, 52.0), 2.0);

    // The inverse of the cascade: each grid inverted in turn.
    const Transformation back(loaded, kEtrs89Geographic, kDhdnGeographic);
    // The input is now in the target system, so the forward shift is added first: 48 N plus 1
    // second has to come back as 48 N, a shift of -1.
    EXPECT_EQ(shift_at(back, 48.0 + 1.0 / 3600), -1.0);
    EXPECT_EQ(shift_at(back, 53.0 + 2.0 / 3600), -2.0);
}

// A grid given through the options comes without an arrow, so its direction is taken from the
// ellipsoids in the file compared with those of the two systems.
TEST(DatumGrids, AGivenGridRunsForwardUnlessItsEllipsoidsSayOtherwise) {
    // The test grid runs from Bessel (DHDN) to GRS80 (ETRS89) by its axes.
    const GridDirectory dir("");
    dir.add("nested.gsb", nested());
    const lagetrans::Directory loaded(dir.path());
    TransformationOptions given;
    given.grids = std::vector<std::string>{dir.file("nested.gsb")};
    const Transformation forward(loaded, kDhdnGeographic, kEtrs89Geographic, given);
    const Transformation backward(loaded, kEtrs89Geographic, kDhdnGeographic, given);
    // Both systems are DHDN, so the ellipsoids do not speak for the inverse and the grid runs
    // forward.
    const Transformation bessel_only(loaded, kDhdnGeographic, kDhdnGk3, given);
    EXPECT_FALSE(forward.datum_step().grids.at(0).inverse);
    EXPECT_TRUE(backward.datum_step().grids.at(0).inverse);
    EXPECT_FALSE(bessel_only.datum_step().grids.at(0).inverse);
    const Result there = run(forward, 50.3, 8.2, 0.0);
    const Result back = run(backward, there.out[0], there.out[1], 0.0);
    // 1e-11 degrees of latitude is about a micrometre.
    EXPECT_NEAR(back.out[0], 50.3, 1e-11);
    EXPECT_NEAR(back.out[1], 8.2, 1e-11);
}

// The Directory loads in spite of unusable grids; the error comes from the constructor of a
// Transformation whose pair needs one.
TEST(DatumGrids, AGridThatCannotBeUsedIsALoadErrorNamingTheFile) {
    const GridDirectory dir("missing.gsb 900 -> 910\ncut.gsb 950 -> 910\n");
    // An NTv2 file has 176 bytes of file header, 176 of sub-grid header and then 16 per node. 1000
    // bytes therefore end halfway through the 41st node of the first sub-grid: 352 + 40 x 16 =
    // 992.
    dir.add("cut.gsb", nested().substr(0, 1000));
    const lagetrans::Directory loaded(dir.path());  // the directory itself loads
    struct Case {
        std::int32_t source, target;
        std::string file, reason;
    };
    // The second case shows that the inverse direction needs the same file. The third meets only
    // the line for 950, so the missing file of the other line plays no part.
    const Case cases[] = {
        {kDhdnGeographic, kEtrs89Geographic, dir.file("missing.gsb"), "cannot be opened"},
        {kEtrs89Geographic, kDhdnGeographic, dir.file("missing.gsb"), "cannot be opened"},
        {950, kEtrs89Geographic, dir.file("cut.gsb"), "ends within the nodes of sub-grid 1"},
    };
    for (const Case &c : cases) {
        try {
            // The object is dropped at once, since only the constructor is under test. The line
            // after it is reached only when nothing was thrown.
            Transformation(loaded, c.source, c.target);
            ADD_FAILURE() << c.source << " -> " << c.target << " loaded";
        } catch (const GridError &error) {
            EXPECT_EQ(error.file(), c.file);
            EXPECT_NE(error.reason().find(c.reason), std::string::npos) << error.reason();
            EXPECT_EQ(std::string(error.what()), c.file + ": " + error.reason());
        }
    }
    // Pairs without those grids, and the seven parameters asked for, work.
    EXPECT_NO_THROW(Transformation(loaded, kDhdnGk3, kDhdnGk5));
    TransformationOptions no_grids;
    no_grids.grids = std::vector<std::string>{};
    // The empty list overrides the line that names the missing file, so this pair loads although
    // its grid does not exist.
    EXPECT_NO_THROW(Transformation(loaded, kDhdnGeographic, kEtrs89Geographic, no_grids));

    // Given grids are loaded by the Transformation.
    TransformationOptions given;
    // Given grids apply to the pair asked for whatever grids.txt says: no line names 103 -> 105,
    // and still the file is required.
    given.grids = std::vector<std::string>{dir.file("none.gsb")};
    EXPECT_THROW(Transformation(loaded, kDhdnGk3, kDhdnGk5, given), GridError);
    // A directory in place of a file. On Linux opening one for reading can succeed and only the
    // read fails, so this is a different case from a missing file.
    given.grids = std::vector<std::string>{dir.path()};
    EXPECT_THROW(Transformation(loaded, kDhdnGk3, kDhdnGk5, given), GridError);

    // A file over the bound is refused before it is read.
    {
        // Creates an empty file, because resize_file works only on one that exists.
        std::FILE *f = std::fopen(dir.file("huge.gsb").c_str(), "wb");
        ASSERT_NE(f, nullptr);
        std::fclose(f);
        // One byte over the bound, the smallest size that has to be refused. The file is enlarged
        // without writing its content, which on common file systems takes hardly any disk space.
        std::filesystem::resize_file(dir.file("huge.gsb"),
                                     static_cast<std::uintmax_t>(lagetrans::kMaxGridFileBytes) + 1);
        given.grids = std::vector<std::string>{dir.file("huge.gsb")};
        try {
            Transformation(loaded, kDhdnGk3, kDhdnGk5, given);
            ADD_FAILURE() << "a file over the bound loaded";
        } catch (const GridError &error) {
            EXPECT_NE(error.reason().find("at most 268435456"), std::string::npos)
                << error.reason();
        }
    }
}

// The pair asked for, 103 -> 105, is in none of these lists. The error comes all the same, because
// the whole list has to be readable before it can be said which lines apply.
TEST(DatumGrids, AFaultyGridListFailsEveryTransformationThatReadsIt) {
    const char *const faulty[] = {
        "nested.gsb 900 910\n",       // no arrow
        "nested.gsb 900 ->\n",        // an empty side
        "nested.gsb -> 910\n",        // the other
        "nested.gsb 9x0 -> 910\n",    // no number
        "nested.gsb 900 -> 910 -> 911\n",
        "\"nested.gsb 900 -> 910\n",  // a quote not closed
        "nested.gsb 900 -> 99999999999\n",
    };
    for (const char *list : faulty) {
        // The comment and the empty line put the faulty one in third place; both count towards the
        // line number in the message.
        const GridDirectory dir(std::string("# head\n\n") + list);
        dir.add("nested.gsb", nested());
        const lagetrans::Directory loaded(dir.path());
        try {
            Transformation(loaded, kDhdnGk3, kDhdnGk5);
            ADD_FAILURE() << list << " accepted";
        } catch (const GridError &error) {
            // The error names the list and not the grid file, which is intact.
            EXPECT_EQ(error.file(), dir.file("grids.txt")) << list;
            // rfind with position 0 can match only at the start, so this checks that the reason
            // begins with the line number.
            EXPECT_EQ(error.reason().rfind("line 3: ", 0), 0u) << error.reason();
        }
        TransformationOptions no_grids;
        no_grids.grids = std::vector<std::string>{};
        // With a list in the options the faulty grids.txt has no effect.
        EXPECT_NO_THROW(Transformation(loaded, kDhdnGk3, kDhdnGk5, no_grids));
    }
    // Quoted paths may hold blanks; absolute paths are taken as they are.
    const GridDirectory dir("");
    dir.add("with blank.gsb", nested());
    // The first line holds a path relative to the directory, the second the absolute path of the
    // same file, followed by a tab and ended by CR LF. Both have to give the same full path.
    dir.add("grids.txt", "\"with blank.gsb\" 900 -> 910\n\"" + dir.file("with blank.gsb") +
                             "\"\t950 -> 910\r\n");
    const lagetrans::Directory loaded(dir.path());
    EXPECT_EQ(Transformation(loaded, 900, 910).datum_step().grids.at(0).path,
              dir.file("with blank.gsb"));
    EXPECT_EQ(Transformation(loaded, 950, 910).datum_step().grids.at(0).path,
              dir.file("with blank.gsb"));
}

// Loading does not ask whether a grid covers the area of the systems; that shows only point by
// point. 47 N and 50 N are within the grid's latitudes, but 10 E is far from its 80 to 70 W.
TEST(DatumGrids, AGridThatCoversNothingOfTheInputLoadsAndFailsEachPoint) {
    const GridDirectory dir("canada.gsb 900 -> 910\n");
    dir.add("canada.gsb", constant_grid(45, 50, -80, -70, 0.5, 0.5));
    const lagetrans::Directory loaded(dir.path());
    const Transformation t(loaded, kDhdnGeographic, kEtrs89Geographic);
    for (double lat : {47.0, 50.0, 54.0}) EXPECT_EQ(run(t, lat, 10.0, 0.0).code, 801);
}

TEST(DatumGrids, AnInverseThatDoesNotSettleFails) {
    // A latitude shift that rises and falls by the step itself between
    // nodes: the iteration of the inverse swings and does not settle.
    const std::vector<fixtures::Ntv2TestGrid> grids = {{"WILD", "NONE", 47, 55, 5, 15, 0.5, 0.5}};
    const std::string wild = fixtures::ntv2_file(
        grids,
        [](const fixtures::Ntv2TestGrid &, double lat, double, double *dlat, double *dlon) {
            *dlat = std::lround(lat * 2) % 2 == 0 ? 0.0 : 1800.0;
            *dlon = 0;
        },
        false);
    const GridDirectory dir("wild.gsb 900 -> 910\n");
    dir.add("wild.gsb", wild);
    const lagetrans::Directory loaded(dir.path());
    const Transformation back(loaded, kEtrs89Geographic, kDhdnGeographic);
    int unsettled = 0;
    // 0.0625 is a power of two, so the steps add up without rounding: 96 latitudes, eight to each
    // half-degree cell.
    for (double lat = 48.0; lat < 54.0; lat += 0.0625) {
        const Result r = run(back, lat, 10.0, 0.0);
        // Which points settle is left open. Only the possible codes are fixed, and that 802 occurs
        // at least once.
        EXPECT_TRUE(r.code == 0 || r.code == 801 || r.code == 802) << r.code;
        if (r.code == lagetrans::kGridNoConvergence) ++unsettled;
    }
    EXPECT_GT(unsettled, 0);
}

TEST(DatumGrids, TheDatumStepAndTheTexts) {
    const GridDirectory dir("nested.gsb 900 -> 910\n");
    dir.add("nested.gsb", nested());
    const lagetrans::Directory loaded(dir.path());
    // The inverse direction is chosen so that the description has to show it.
    const Transformation t(loaded, kEtrs89Geographic, kDhdnGeographic);
    const lagetrans::DatumStep &step = t.datum_step();
    ASSERT_EQ(step.grids.size(), 1u);
    const lagetrans::DatumGrid &grid = step.grids[0];
    EXPECT_EQ(grid.path, dir.file("nested.gsb"));
    EXPECT_TRUE(grid.inverse);
    // The datum names stay as the file gives them, also for the inverse; the separate flag tells
    // the direction of use.
    EXPECT_EQ(grid.source_datum, "TEST_F");
    EXPECT_EQ(grid.target_datum, "TEST_T");
    EXPECT_EQ(grid.subgrids, 4u);
    EXPECT_EQ(grid.extent.south, 47.0);
    EXPECT_EQ(grid.extent.north, 55.0);
    // NTv2 files count longitude positive west and in seconds, the extent is in degrees positive
    // east. Whole degrees survive the conversion exactly, hence EXPECT_EQ.
    EXPECT_EQ(grid.extent.west, 5.0);
    EXPECT_EQ(grid.extent.east, 15.0);
    // One line for the grid and a last one for what happens outside, here the code because the
    // fallback is off.
    EXPECT_EQ(lagetrans::describe(step),
              "grid " + dir.file("nested.gsb") +
                  " (TEST_F -> TEST_T), inverse, 4 sub-grids, 47.0000 N to 55.0000 N, "
                  "5.0000 E to 15.0000 E\noutside every grid: code 801");
    // A DatumStep without grids stands for the seven parameters alone.
    EXPECT_EQ(lagetrans::describe(lagetrans::DatumStep{}),
              "seven parameters (datum lines of the definition files)");

    EXPECT_EQ(lagetrans::message(801),
              "Punkt außerhalb aller Gitter der Datumsverschiebung (NTv2)");
    EXPECT_EQ(lagetrans::message(802),
              "Keine Konvergenz bei der Umkehrung der Datumsverschiebung mit dem Gitter (NTv2)");
    EXPECT_EQ(lagetrans::message(2000),
              "Punkt außerhalb aller Gitter der Datumsverschiebung (NTv2), mit den sieben "
              "Parametern transformiert");
    EXPECT_EQ(lagetrans::message(2801), "");  // no such code
    // The exports do not know the new codes.
    lagetrans_char text[LAGETRANS_MESSAGE_SIZE];
    const std::vector<lagetrans_char> file = fixtures::wide("x");
    for (std::int32_t code : {801, 802, 2000}) {
        transfm_dll(code, file.data(), text);
        EXPECT_EQ(text[0], 0) << code;
    }
}

}  // namespace
