// The grid of "hoehe.ini": the value stream, forward-only reading of the
// four cell values, and the bilinear interpolation.
#include "height/height_grid.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "config/line_reader.h"
#include "config/text_file.h"
#include "height_model_text.h"
#include "support/fixtures.h"

namespace {

// Reads the cell from a file that holds grid lines only, plain (key 0) or
// scrambled with a key header.
std::int32_t read_cell(const std::string &grid, const GridCell &cell, double *values,
                       int key = 0) {
    fixtures::TempDir dir;
    dir.write("grid", key == 0 ? grid : fixtures::scramble(grid, key));
    std::FILE *file = open_text_file(dir.file("grid").c_str());
    EXPECT_NE(file, nullptr);
    std::int32_t config_key = 0;
    if (key != 0) {
        EXPECT_TRUE(read_config_key(file, &config_key));
    }
    for (int i = 0; i < 4; ++i) values[i] = -1.0;
    const std::int32_t code = read_grid_cell(file, config_key, cell, values);
    close_text_file(file);
    return code;
}

// The stream 0, 1, 2, ..., count - 1: every value names its own number.
std::vector<double> numbered(int count) {
    std::vector<double> v;
    for (int m = 0; m < count; ++m) v.push_back(m);
    return v;
}

TEST(HeightGrid, Columns) {
    EXPECT_EQ(grid_columns({5.0, 16.0, 0.1}), 111);
    EXPECT_EQ(grid_columns({5.0, 16.0, 0.25}), 45);
    // 0.3 / 0.1 falls a hair short of 3; the addend still counts 4 columns.
    ASSERT_LT(0.3 / 0.1, 3.0);
    EXPECT_EQ(grid_columns({0.0, 0.3, 0.1}), 4);
}

TEST(HeightGrid, FirstValueOfTheSecondRowOfA111ColumnGrid) {
    // Value 111 stands on grid line 15 at place 6, so its right-hand
    // neighbour is the first value of line 16.
    const std::string grid = height_test::grid_lines(numbered(111 * 3));
    double values[4];
    ASSERT_EQ(read_cell(grid, GridCell{111, 222, 0.0, 0.0}, values), 0);
    EXPECT_EQ(values[0], 111.0);
    EXPECT_EQ(values[1], 112.0);
    EXPECT_EQ(values[2], 222.0);
    EXPECT_EQ(values[3], 223.0);
}

TEST(HeightGrid, EveryPlaceAndEveryNarrowWidth) {
    // Grids of 1 to 9 columns: with fewer than eight the upper pair can lie
    // on the line already read, and either pair can straddle a line end.
    for (int columns = 1; columns <= 9; ++columns) {
        const std::string grid = height_test::grid_lines(numbered(columns * 6 + 1));
        for (int k = 0; k < columns * 4; ++k) {
            double values[4];
            ASSERT_EQ(read_cell(grid, GridCell{k, k + columns, 0.5, 0.5}, values), 0)
                << columns << " columns, k " << k;
            EXPECT_EQ(values[0], k);
            EXPECT_EQ(values[1], k + 1);
            EXPECT_EQ(values[2], k + columns);
            EXPECT_EQ(values[3], k + columns + 1) << columns << " columns, k " << k;
        }
    }
}

TEST(HeightGrid, CommentsBlankLinesTabsAndScrambling) {
    // Comment and blank lines between grid lines are not counted; further
    // spaces and tabs may follow the separating space.
    const std::string grid =
        "# row 0\n"
        "0 1  2 \t3 4\t 5 6\n"
        "\n"
        "   # still row 0\n"
        "7 8 9 10 11 12 13   \n"
        "# end\n"
        "14 15 16 17\n";
    for (int key : {0, 5}) {
        double values[4];
        ASSERT_EQ(read_cell(grid, GridCell{5, 12, 0, 0}, values, key), 0) << "key " << key;
        EXPECT_EQ(values[0], 5.0);
        EXPECT_EQ(values[1], 6.0);
        EXPECT_EQ(values[2], 12.0);
        EXPECT_EQ(values[3], 13.0);
        ASSERT_EQ(read_cell(grid, GridCell{2, 16, 0, 0}, values, key), 0) << "key " << key;
        EXPECT_EQ(values[0], 2.0);
        EXPECT_EQ(values[1], 3.0);
        EXPECT_EQ(values[2], 16.0);
        EXPECT_EQ(values[3], 17.0);
    }
}

TEST(HeightGrid, ReadFailures) {
    struct Case {
        const char *what;
        std::string grid;
        GridCell cell;
        std::int32_t code;
    };
    const Case cases[] = {
        {"no data at a value", "1 2 999999.0 4 5 6 7\n8 9\n", {1, 2, 0, 0}, 109},
        {"no data written without a fraction", "1 2 999999 4 5 6 7\n8 9\n", {1, 2, 0, 0}, 109},
        {"a value next to no data", "1 2 999999.5 4 5 6 7\n8 9\n", {1, 2, 0, 0}, 0},
        {"no data in the upper pair", "1 2 3 4 5 6 7\n8 999999.0\n", {0, 7, 0, 0}, 109},
        {"a line short of the place", "1 2 3 4 5\n8 9\n", {6, 7, 0, 0}, 109},
        {"a word in place of a value", "1 2 x 4 5 6 7\n", {1, 3, 0, 0}, 109},
        {"the file ends before the upper pair", "1 2 3 4 5 6 7\n", {0, 7, 0, 0}, 100},
        {"the file ends before the neighbour", "1 2 3 4 5 6 7\n", {6, 7, 0, 0}, 100},
        {"the file ends before the first value", "", {0, 7, 0, 0}, 100},
    };
    for (const Case &c : cases) {
        double values[4];
        EXPECT_EQ(read_cell(c.grid, c.cell, values), c.code) << c.what;
    }
}

TEST(HeightGrid, PointOnTheUpperBounds) {
    // Two rows of seven columns, 10 to 16 E and 50 to 51 N: each row one
    // line. A point on the upper latitude bound still reads the row above.
    const GridRange lon{10.0, 16.0, 1.0};
    const GridRange lat{50.0, 51.0, 1.0};
    const std::string two_rows = height_test::grid_lines(numbered(14));
    GridCell cell = locate_grid_cell(lon, lat, 12.5, 51.0);
    EXPECT_EQ(cell.lower_left, 9);
    EXPECT_EQ(cell.upper_left, 16);
    EXPECT_EQ(cell.v, 0.0);
    double values[4];
    EXPECT_EQ(read_cell(two_rows, cell, values), 100);

    // With the row above present its weight is 0.
    const std::string three_rows = height_test::grid_lines(numbered(21));
    ASSERT_EQ(read_cell(three_rows, cell, values), 0);
    EXPECT_EQ(interpolate_grid_cell(values, cell.u, cell.v), 9.5);

    // On the upper longitude bound the right-hand neighbour is the first
    // value of the next row, with weight 0.
    cell = locate_grid_cell(lon, lat, 16.0, 50.25);
    EXPECT_EQ(cell.lower_left, 6);
    EXPECT_EQ(cell.upper_left, 13);
    EXPECT_EQ(cell.u, 0.0);
    ASSERT_EQ(read_cell(three_rows, cell, values), 0);
    EXPECT_EQ(values[1], 7.0);
    EXPECT_EQ(values[3], 14.0);
    EXPECT_EQ(interpolate_grid_cell(values, cell.u, cell.v), 6.0 + 0.25 * 7.0);

    // A no-data value is refused even where its weight is 0.
    std::vector<double> with_gap = numbered(21);
    with_gap[7] = 999999.0;
    EXPECT_EQ(read_cell(height_test::grid_lines(with_gap), cell, values), 109);
}

TEST(HeightGrid, PointAHairBelowTheLowerBoundWithAVanishingSpacing) {
    // The bounds are checked in radians, so a point on a lower bound can
    // come back a hair below it in degrees. With a spacing of 1e-300 its
    // quotient is then about -1e285, beyond every 64-bit integer: it
    // saturates like any other quotient of such a grid, and the reading
    // ends with 100 instead of at some value number of the conversion's
    // choosing.
    const GridRange fine{7.59, 8.0, 1e-300};
    const GridRange plain{50.0, 52.0, 1.0};
    const double below = std::nextafter(7.59, 0.0);
    const GridCell cells[] = {locate_grid_cell(fine, plain, below, 50.5),
                              locate_grid_cell(plain, fine, 50.5, below)};
    for (const GridCell &cell : cells) {
        EXPECT_EQ(cell.lower_left, INT64_MAX);
        EXPECT_EQ(cell.upper_left, INT64_MAX);
        double values[4];
        EXPECT_EQ(read_cell(height_test::grid_lines(numbered(21)), cell, values), 100);
    }
}

TEST(HeightGrid, CellAndInterpolation) {
    const GridRange lon{10.0, 12.0, 1.0};
    const GridRange lat{50.0, 52.0, 1.0};
    const GridCell cell = locate_grid_cell(lon, lat, 11.5, 51.75);
    EXPECT_EQ(cell.lower_left, 4);
    EXPECT_EQ(cell.upper_left, 7);
    EXPECT_EQ(cell.u, 0.5);
    EXPECT_EQ(cell.v, 0.75);
    // Corners 80, 60 (lower), 75, 90 (upper): weights 1/8, 1/8, 3/8, 3/8.
    const double values[4] = {80, 60, 75, 90};
    EXPECT_EQ(interpolate_grid_cell(values, cell.u, cell.v), 79.375);
    // The corners themselves.
    EXPECT_EQ(interpolate_grid_cell(values, 0, 0), 80.0);
    EXPECT_EQ(interpolate_grid_cell(values, 1, 0), 60.0);
    EXPECT_EQ(interpolate_grid_cell(values, 0, 1), 75.0);
    EXPECT_EQ(interpolate_grid_cell(values, 1, 1), 90.0);
}

}  // namespace
