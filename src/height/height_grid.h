// The grid of absolute height anomalies in "hoehe.ini", read forward only,
// and its bilinear interpolation.
//
// The values form one stream, row after row from the lower latitude bound
// northward, each row from the lower longitude bound eastward, seven values
// to a line; rows do not start new lines. A point needs four values: the
// lower pair of its cell and the pair one row above. The reader passes over
// the lines before the first of them and stops at the line holding the
// fourth, so that the grid is never held as a whole.
#ifndef LAGETRANS_HEIGHT_HEIGHT_GRID_H
#define LAGETRANS_HEIGHT_HEIGHT_GRID_H

#include <cstdint>
#include <cstdio>

#include "height/grid_range.h"

// Values per grid line.
constexpr int kGridValuesPerLine = 7;

// The value that marks a grid point without a value, metres.
constexpr double kGridNoData = 999999.0;

// The cell of a point: the numbers of its lower-left and upper-left values
// in the stream (their right-hand neighbours follow them) and the point's
// place in the cell as fractions of the spacings.
struct GridCell {
    std::int64_t lower_left;  // k: value number of the lower-left corner
    std::int64_t upper_left;  // k2: value number of the upper-left corner
    double u;                 // fraction of the longitude spacing, 0 to 1
    double v;                 // fraction of the latitude spacing, 0 to 1
};

// Values per row: the longitude range in spacings plus one. The addend
// 1.000005 counts a quotient that falls a hair short of a whole number as
// that number.
std::int64_t grid_columns(const GridRange &longitude);

// The cell around (longitude, latitude), decimal degrees inside both ranges.
GridCell locate_grid_cell(const GridRange &longitude_range, const GridRange &latitude_range,
                          double longitude, double latitude);

// Reads the four values of cell from file, positioned at the first grid
// line, with the line reader's config_key: values[0..3] = lower left, lower
// right, upper left, upper right. Result 0, 109 (a value unreadable or
// 999999.0) or 100 (the file ends before a needed line).
std::int32_t read_grid_cell(std::FILE *file, std::int32_t config_key, const GridCell &cell,
                            double *values);

// The values of one grid line as the reader takes them. Within a line a
// value is found in two ways: at its place, by passing over the values
// before it, or right after the value before it, where the reader stood.
// For a regular line both give the same, but blanks other than spaces and
// tabs can make them differ, so a reader that holds the grid in memory
// keeps both.
struct GridLineValues {
    double at_place[kGridValuesPerLine];         // value found at place p
    double after_place[kGridValuesPerLine - 1];  // value read after the one at place p
    std::uint8_t unreadable_at;                  // bit p: at_place[p] gives 109
    std::uint8_t unreadable_after;               // bit p: after_place[p] gives 109
};

// The value at place (0 to 6) of a grid line: the values before it are
// passed over, each up to the next space and the spaces and tabs after it,
// and the number is read with "%lf". *end receives the end of its
// characters (the next space, line end or end of text). Result 0, or 109
// when no number can be read there or it is 999999.0.
std::int32_t grid_value_at_place(const char *line, int place, double *value, const char **end);

// The value read with "%lf" from text on, as right after another value;
// *end as above. Result 0 or 109.
std::int32_t grid_value_after(const char *text, double *value, const char **end);

// Every value that the reader can take from line.
void read_grid_line_values(const char *line, GridLineValues *values);

// Gives grid line number index (from 0, comment lines not counted) of a
// grid held in memory into *line; false when the file ends before it.
typedef bool (*GridLineLookup)(const void *grid, std::int64_t index, GridLineValues *line);

// read_grid_cell on a grid held in memory, with the same results for the
// same file.
std::int32_t read_grid_cell_held(GridLineLookup lookup, const void *grid, const GridCell &cell,
                                 double *values);

// Bilinear interpolation of the four cell values, u along the longitude
// and v along the latitude, metres.
double interpolate_grid_cell(const double *values, double u, double v);

#endif
