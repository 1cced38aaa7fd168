// The NTv2 reader: both byte orders, the finest sub-grid at a point with
// borders and corners, the bilinear shift, and files it refuses.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "grid/ntv2_grid.h"
#include "support/ntv2_writer.h"

namespace {

using lagetrans::detail::GridFormatError;
using lagetrans::detail::Ntv2Grid;
using lagetrans::detail::parse_ntv2;

// The size goes along because the binary data holds zero bytes. Callers pass temporary strings and
// use the grid afterwards, so it must not point into these bytes.
Ntv2Grid parse(const std::string &bytes) {
    return parse_ntv2(reinterpret_cast<const unsigned char *>(bytes.data()), bytes.size());
}

// Both byte orders come from the same grids and the same shift function, so two parsed files may
// be compared for exact equality.
std::string nested_file(bool big_endian) {
    return fixtures::ntv2_file(fixtures::nested_test_grids(), fixtures::nested_test_shift,
                               big_endian);
}

// The sub-grid at a point given in degrees, east-positive.
std::string grid_at(const Ntv2Grid &grid, double lat, double lon) {
    // The reader takes arc seconds with longitude positive to the west, hence the factor 3600 and
    // the changed sign: 8.25 degrees east becomes -29700.
    const auto *sub = grid.find(lat * 3600, -lon * 3600);
    return sub == nullptr ? "outside" : sub->name;
}

TEST(Ntv2Grid, BothByteOrdersReadAlike) {
    const Ntv2Grid little = parse(nested_file(false));
    const Ntv2Grid big = parse(nested_file(true));
    EXPECT_FALSE(little.big_endian);
    EXPECT_TRUE(big.big_endian);
    EXPECT_EQ(little.source_datum, "TEST_F");
    EXPECT_EQ(little.target_datum, "TEST_T");
    ASSERT_EQ(little.subgrids.size(), 4u);
    ASSERT_EQ(big.subgrids.size(), 4u);
    // top_level and children hold indices into subgrids in file order: 0 is PARENT, 1 and 2 its
    // children CHILD1 and CHILD2, and 3 is GRAND below CHILD1.
    EXPECT_EQ(little.top_level, std::vector<std::size_t>{0});
    EXPECT_EQ(little.subgrids[0].children, (std::vector<std::size_t>{1, 2}));
    EXPECT_EQ(little.subgrids[1].children, std::vector<std::size_t>{3});
    // Nodes lie on both borders, so 17 rows are 16 steps: half a degree, 1800 seconds, in steps of
    // 112.5 seconds.
    EXPECT_EQ(little.subgrids[3].rows, 17);
    EXPECT_EQ(little.subgrids[3].columns, 17);
    // The size assertions above keep these indices valid in both grids.
    for (std::size_t k = 0; k < 4; ++k) {
        EXPECT_EQ(little.subgrids[k].shifts, big.subgrids[k].shifts) << k;
        EXPECT_EQ(little.subgrids[k].rows, big.subgrids[k].rows);
        EXPECT_EQ(little.subgrids[k].west, big.subgrids[k].west);
    }
}

TEST(Ntv2Grid, TheFinestSubGridHoldsThePointBordersIncluded) {
    const Ntv2Grid grid = parse(nested_file(false));
    struct Case {
        double lat, lon;
        const char *expected;
    };
    // A border point belongs to the finer grid, so GRAND wins over CHILD1 at its own corner.
    // Longitude 9.0 is the eastern border of CHILD1 and the western one of CHILD2; CHILD1 comes
    // first in the file and takes it, while 9.01 falls to CHILD2.
    const Case cases[] = {
        {50.25, 8.25, "GRAND"},   {50.0, 8.0, "GRAND"},     // inside; its corner
        {50.5, 8.5, "GRAND"},     {50.5, 8.3, "GRAND"},     // corner; northern border
        {50.6, 8.25, "CHILD1"},   {49.0, 7.0, "CHILD1"},    // beside it; child's corner
        {50.0, 9.0, "CHILD1"},    {51.0, 9.0, "CHILD1"},    // shared border: first child
        {50.0, 9.01, "CHILD2"},   {49.0, 11.0, "CHILD2"},   // second child; its corner
        {48.0, 8.0, "PARENT"},    {51.01, 9.0, "PARENT"},   // parent alone
        {47.0, 5.0, "PARENT"},    {55.0, 15.0, "PARENT"},   // parent's corners
        {46.99, 10.0, "outside"}, {50.0, 15.01, "outside"}, {55.01, 5.0, "outside"},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(grid_at(grid, c.lat, c.lon), c.expected) << c.lat << " " << c.lon;
    }
}

TEST(Ntv2Grid, ShiftsAreBilinearBetweenNodesAndExactOnThem) {
    const Ntv2Grid grid = parse(nested_file(false));
    const fixtures::Ntv2TestGrid parent = fixtures::nested_test_grids()[0];
    // The parent's shift is bilinear in latitude and longitude, so its
    // interpolation gives the function itself (to the floats' rounding);
    // on nodes it gives the stored floats.
    for (double lat : {47.0, 47.3, 48.77, 52.5, 55.0}) {
        // The longitudes jump from 6.9 to 12.0, past the children between 7 and 11, so the parent
        // answers at each point. With 47 and 55 north, 5 and 15 east, its outer borders are
        // covered too, where no further node follows to interpolate with.
        for (double lon : {5.0, 5.2, 6.9, 12.0, 14.99, 15.0}) {
            double lat_shift = 0;
            double lon_shift_west = 0;
            ASSERT_TRUE(grid.shift_at(lat * 3600, -lon * 3600, &lat_shift, &lon_shift_west));
            double expected_lat = 0;
            double expected_lon_east = 0;
            fixtures::nested_test_shift(parent, lat, lon, &expected_lat, &expected_lon_east);
            EXPECT_NEAR(lat_shift, expected_lat, 2e-6) << lat << " " << lon;
            // The longitude shift comes back positive to the west like the input, while the test
            // function gives it positive to the east.
            EXPECT_NEAR(-lon_shift_west, expected_lon_east, 2e-6) << lat << " " << lon;
        }
    }
    double lat_shift = 0;
    double lon_shift_west = 0;
    ASSERT_TRUE(grid.shift_at(52.5 * 3600, -12.0 * 3600, &lat_shift, &lon_shift_west));
    const auto &p = grid.subgrids[0];
    // Rows count from the south and columns from the east: (52.5 - 47) / 0.5 = 11 rows up and (15
    // - 12) / 0.5 = 6 columns to the west.
    const std::size_t node = 11 * static_cast<std::size_t>(p.columns) + 6;  // 52.5 N, 12 E
    // Each node takes two neighbouring entries, latitude shift first and longitude shift second.
    // Equality is exact because on a node the interpolation must add no rounding to the stored
    // float.
    EXPECT_EQ(lat_shift, static_cast<double>(p.shifts[2 * node]));
    EXPECT_EQ(lon_shift_west, static_cast<double>(p.shifts[2 * node + 1]));
    // 46 degrees north lies south of the parent's border at 47, so no sub-grid answers.
    EXPECT_FALSE(grid.shift_at(46 * 3600, -10 * 3600, &lat_shift, &lon_shift_west));
}

// A copy of the nested file with bytes from offset replaced.
std::string patched(const std::string &bytes, std::size_t offset, const void *value,
                    std::size_t size) {
    // Working on a copy leaves the good file intact for the other cases. The replaced range must
    // lie within the string, as memcpy does not check it.
    std::string copy = bytes;
    std::memcpy(&copy[offset], value, size);
    return copy;
}

// A header record is 16 bytes, an 8-byte key and then its value, so + 8 leaves the key alone. The
// value is written in the machine's own byte order, which must match that of the file.
std::string with_real(const std::string &bytes, int subgrid, const char *key, double value) {
    const auto grids = fixtures::nested_test_grids();
    return patched(bytes, fixtures::ntv2_record_offset(grids, subgrid, key) + 8, &value, 8);
}

// Sub-grid -1 selects the overview header at the start of the file. An integer fills only the
// first 4 of the 8 value bytes.
std::string with_integer(const std::string &bytes, int subgrid, const char *key,
                         std::int32_t value) {
    const auto grids = fixtures::nested_test_grids();
    return patched(bytes, fixtures::ntv2_record_offset(grids, subgrid, key) + 8, &value, 4);
}

std::string with_text(const std::string &bytes, int subgrid, const char *key,
                      const char *value) {
    const auto grids = fixtures::nested_test_grids();
    std::string padded(value);
    // Text values have a fixed width of 8 and are padded with blanks; a longer text would be cut.
    padded.resize(8, ' ');
    return patched(bytes, fixtures::ntv2_record_offset(grids, subgrid, key) + 8, padded.data(),
                   8);
}

// A node is four floats, 16 bytes, with the latitude shift first. Skipping five nodes hits the
// sixth, which the reader's message calls node 6.
std::string with_node(const std::string &bytes, int subgrid, float lat_shift) {
    const auto grids = fixtures::nested_test_grids();
    return patched(bytes, fixtures::ntv2_node_offset(grids, subgrid) + 16 * 5, &lat_shift, 4);
}

// Every case spoils one thing in an otherwise good file and names a part of the expected message,
// so a refusal for some other reason fails the test.
TEST(Ntv2Grid, HostileFilesAreRefusedWithTheirReason) {
    const std::string good = nested_file(false);
    const auto grids = fixtures::nested_test_grids();
    const double nan = std::nan("");
    struct Case {
        const char *what;
        std::string bytes;
        const char *reason;
    };
    std::string no_orec = good;
    no_orec[0] = 'X';
    std::vector<fixtures::Ntv2TestGrid> cycle = grids;
    // Closes the ring PARENT, GRAND, CHILD1, PARENT, which leaves no top-level grid.
    cycle[0].parent = "GRAND";
    std::vector<fixtures::Ntv2TestGrid> orphan = grids;
    orphan[2].parent = "NOBODY";
    std::vector<fixtures::Ntv2TestGrid> self = grids;
    self[1].parent = "CHILD1";
    std::vector<fixtures::Ntv2TestGrid> twins = grids;
    twins[2].name = "CHILD1";
    std::vector<fixtures::Ntv2TestGrid> beyond = grids;
    // 51.5 is 48 whole steps of 112.5 seconds above the southern border at 50.0, so the step check
    // passes and only the extent is wrong.
    beyond[3].north = 51.5;  // the grandchild reaches beyond its parent
    const auto file_of = [](const std::vector<fixtures::Ntv2TestGrid> &g) {
        return fixtures::ntv2_file(g, fixtures::nested_test_shift, false);
    };
    // Messages count sub-grids from 1, the helpers from 0. The cut 160 bytes into the last grid
    // leaves 10 of its 289 nodes. A step of 1700 seconds does not divide the parent's 28800, and
    // 3601 seconds is just over one degree.
    const Case cases[] = {
        {"empty", "", "too short"},
        {"cut in the overview", good.substr(0, 100), "too short"},
        {"cut in a header", good.substr(0, fixtures::ntv2_node_offset(grids, 1) - 40),
         "ends within the header of sub-grid 2"},
        {"cut in the nodes", good.substr(0, fixtures::ntv2_node_offset(grids, 3) + 160),
         "ends within the nodes of sub-grid 4"},
        {"no NUM_OREC", no_orec, "not an NTv2 grid"},
        {"NUM_OREC 12", with_integer(good, -1, "NUM_OREC", 12), "NUM_OREC is not 11"},
        {"NUM_SREC 10", with_integer(good, -1, "NUM_SREC", 10), "NUM_SREC is not 11"},
        {"degrees", with_text(good, -1, "GS_TYPE", "DEGREES"), "only SECONDS"},
        {"no sub-grid", with_integer(good, -1, "NUM_FILE", 0), "NUM_FILE is 0"},
        {"negative count", with_integer(good, -1, "NUM_FILE", -7), "NUM_FILE is -7"},
        {"huge count", with_integer(good, -1, "NUM_FILE", 2000000000), "NUM_FILE is 2000000000"},
        {"more sub-grids than bytes", with_integer(good, -1, "NUM_FILE", 5),
         "ends within the header of sub-grid 5"},
        {"NaN extent", with_real(good, 1, "N_LAT", nan), "not finite"},
        {"infinite step", with_real(good, 2, "LAT_INC", INFINITY), "not finite"},
        {"zero step", with_real(good, 0, "LONG_INC", 0), "not positive"},
        {"negative step", with_real(good, 0, "LAT_INC", -1800), "not positive"},
        {"empty extent", with_real(good, 0, "S_LAT", 55 * 3600), "extent is empty"},
        {"beyond the pole", with_real(good, 0, "N_LAT", 91 * 3600), "beyond the poles"},
        {"steps not whole", with_real(good, 0, "LAT_INC", 1700), "no whole number of steps"},
        {"count disagrees", with_integer(good, 1, "GS_COUNT", 100), "GS_COUNT is 100"},
        {"huge count of nodes", with_real(good, 0, "LAT_INC", 1e-3), "no whole number of steps"},
        {"NaN shift", with_node(good, 2, std::nanf("")), "node 6 is not finite"},
        {"shift beyond a degree", with_node(good, 0, 3601.0f), "beyond one degree"},
        {"cycle of parents", file_of(cycle), "form a cycle"},
        {"own parent", file_of(self), "form a cycle"},
        {"missing parent", file_of(orphan), "NOBODY of sub-grid CHILD2 is not in the file"},
        {"two of a name", file_of(twins), "two sub-grids are named CHILD1"},
        {"child beyond parent", file_of(beyond), "GRAND extends beyond its parent CHILD1"},
    };
    for (const Case &c : cases) {
        try {
            parse(c.bytes);
            // Reached only when parse did not throw. The failure is not fatal, so the remaining
            // cases still run.
            ADD_FAILURE() << c.what << ": accepted";
        } catch (const GridFormatError &error) {
            EXPECT_NE(std::string(error.what()).find(c.reason), std::string::npos)
                << c.what << ": " << error.what();
        }
    }
}

TEST(Ntv2Grid, ARepeatedHeaderKeyIsRefused) {
    const auto grids = fixtures::nested_test_grids();
    std::string bytes = nested_file(false);
    // The record of N_LAT of the first sub-grid renamed to S_LAT.
    std::memcpy(&bytes[fixtures::ntv2_record_offset(grids, 0, "N_LAT")], "S_LAT   ", 8);
    // The try block below would pass silently if nothing were thrown, so the throw itself is
    // checked first.
    EXPECT_THROW(parse(bytes), GridFormatError);
    try {
        parse(bytes);
    } catch (const GridFormatError &error) {
        EXPECT_NE(std::string(error.what()).find("names S_LAT twice"), std::string::npos);
    }
}

}  // namespace
